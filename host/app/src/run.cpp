#include "app/run.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/command_line.h"
#include "app/embedded_page.h"
#include "app/startup_file.h"
#include "book/book_commands.h"
#include "host/export_commands.h"
#include "host/media_scheme.h"
#include "host/media_server.h"
#include "host/memory_commands.h"
#include "shell/builder.h"
#include "shell/config_thread.h"
#include "shell/dialogs.h"
#include "shell/launcher.h"
#include "shell/navigation.h"
#include "shell/plugins.h"

namespace app {
namespace {

constexpr int kFailureStatus = 101;
constexpr std::size_t kConfigStack = 8 * 1024 * 1024;

[[noreturn]] void stop(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(kFailureStatus);
}

std::string env_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

shell::SchemeResponse serve(const shell::State& state, std::string_view uri) {
  auto* opened = state.get<host::Opened>();
  if (!opened) return {};
  auto media = host::serve_media(*opened, uri);
  shell::SchemeResponse response{media.status, std::move(media.headers), {}};
  if (!media.body.empty()) {
    // The body shares the registry's buffer: the response keeps that buffer alive, nothing is copied.
    auto held = std::make_shared<const kivora::SharedBytes>(std::move(media.body));
    response.body = shell::Body{held, held->data(), held->size()};
  }
  return response;
}

book::BookPlatform book_platform(shell::State& state) {
  book::BookPlatform platform;
  platform.pick_save_path = [&state](const std::string& suggested) -> std::optional<std::string> {
    auto* dialogs = state.get<shell::Dialogs>();
    if (!dialogs) return std::nullopt;
    return dialogs->pick_save_path({{"PDF", {"pdf"}}}, suggested);
  };
  platform.open_with_default = shell::open_with_default_application;
  return platform;
}

// The media server's base URL as a JSON text, or null when it could not start (media then come only through
// the kivora scheme).
std::string media_server_url_json(const host::MediaServer* server) {
  if (server == nullptr) return "null";
  return "\"" + server->base_url() + "\"";  // digits, letters, ':' '/' '.' only: no escaping needed
}

std::optional<shell::Outcome> invoke(shell::State& state, std::string_view command, std::string_view args) {
  if (command == "media_server_url") return shell::Outcome::success(media_server_url_json(state.get<host::MediaServer>()));
  auto* opened = state.get<host::Opened>();
  if (!opened) return std::nullopt;
  auto result = host::handle_memory_command(*opened, command, args);
  if (!result) result = host::handle_export_command(*opened, command, args);
  if (!result) {
    if (auto* books = state.get<book::BookJobs>()) {
      result = book::handle_book_command(*books, *opened, book_platform(state), command, args);
    }
  }
  if (!result) return std::nullopt;
  if (!result->ok()) return shell::Outcome::failure(result->error());
  return shell::Outcome::success(std::move(*result).value());
}

}  // namespace

int run(int argc, char** argv) {
  const auto line = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (line.help || line.version) {
    // Answered before any window or display is touched, so they work without a desktop session.
    const auto text = line.help ? help_text() : version_line();
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }

  shell::Builder builder;
  builder.plugin(shell::dialog_plugin()).plugin(shell::fs_plugin()).plugin(startup_file_plugin(line.startup_file));
  auto opened = std::make_shared<host::Opened>();
  builder.manage(opened);
  builder.manage(std::make_shared<book::BookJobs>());
  auto media_server = host::MediaServer::start(opened, std::string(shell::kAppOrigin));
  if (media_server) {
    builder.manage(std::shared_ptr<host::MediaServer>(std::move(media_server).value()));
  } else {
    std::fprintf(stderr, "%s\n", media_server.error().c_str());
  }
  builder.register_uri_scheme("kivora", serve);
  builder.invoke_handler(invoke);

  shell::ThreadError thread_error{};
  auto config = shell::run_on_thread_with_stack<kivora::Result<shell::AppConfig>>(
      kConfigStack, [] { return build_config(embedded_page()); }, thread_error);
  if (thread_error == shell::ThreadError::cannot_create) stop("unable to create thread with 8MiB stack");
  if (!config || !config->ok()) {
    stop("the generated application context failed during creation: " + (config ? config->error() : std::string()));
  }

  shell::RunOptions options;
  options.automation = line.automation;
  if (line.automation) {
    options.scripted_open_file = env_or_empty("KIVORA_TEST_OPEN_FILE");
    options.scripted_ask = env_or_empty("KIVORA_TEST_ASK");
    options.scripted_save_file = env_or_empty("KIVORA_TEST_SAVE_FILE");
  }
  if (auto error = builder.run(config->value(), options)) stop("error while running the application: " + *error);
  return 0;
}

}  // namespace app
