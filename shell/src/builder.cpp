/*
 * Collects commands, shared state and URI schemes, then hands them to the platform backend.
 * Plugins fill the registry and the state as they are added. The app's paths join the state only
 * when the run starts.
 */
#include "shell/builder.h"

#include <system_error>

#include "runtime.h"
#include "shell/path_scope.h"
#include "shell/paths.h"
#include "shell/plugins.h"

namespace shell {

Builder::Builder() : state_(std::make_shared<State>()), commands_(std::make_shared<CommandRegistry>()) {
  // The path commands belong to the framework's core set, present in every application.
  path_plugin().setup(*commands_, *state_);
}

// Setup runs at once, before run() has stored AppPaths and PathScope, so a command must look those
// up when it is called.
Builder& Builder::plugin(const Plugin& plugin) {
  plugin.setup(*commands_, *state_);
  return *this;
}

// A second handler under the same name replaces the first.
Builder& Builder::register_uri_scheme(std::string name, SchemeHandler handler) {
  schemes_[std::move(name)] = std::move(handler);
  return *this;
}

Builder& Builder::invoke_handler(InvokeHandler handler) {
  commands_->set_invoke_handler(std::move(handler));
  return *this;
}

std::optional<std::string> Builder::run(const AppConfig& config, const RunOptions& options) {
  if (!config.assets) return "the configuration has no embedded page";
  const auto data_dir = local_data_dir(config.identity.identifier);
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  if (ec) return "cannot create the app's data folder " + data_dir.string() + ": " + ec.message();

  // The GTK backend reads AppPaths without a null check, so it must be stored before run_backend.
  state_->manage(std::make_shared<AppPaths>(AppPaths{data_dir}));
  state_->manage(std::make_shared<PathScope>(data_dir));
  Runtime runtime{state_, commands_, schemes_};
  return run_backend(runtime, config, options);
}

}  // namespace shell
