#include "shell/dialogs.h"
#include "shell/json.h"
#include "shell/path_scope.h"
#include "shell/platform/utf8_path.h"
#include "shell/plugins.h"

namespace shell {
namespace {

std::vector<FileFilter> read_filters(const rapidjson::Value& args) {
  std::vector<FileFilter> filters;
  auto it = args.FindMember("filters");
  if (it == args.MemberEnd() || !it->value.IsArray()) return filters;
  for (const auto& item : it->value.GetArray()) {
    if (!item.IsObject()) continue;
    FileFilter filter;
    filter.name = string_arg(item, "name").value_or("");
    if (auto exts = item.FindMember("extensions"); exts != item.MemberEnd() && exts->value.IsArray()) {
      for (const auto& ext : exts->value.GetArray()) {
        if (ext.IsString()) filter.extensions.emplace_back(ext.GetString(), ext.GetStringLength());
      }
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

Outcome open(State& state, std::string_view args_json) {
  auto args = parse_args(args_json);
  if (!args) return Outcome::failure("invalid args for command `dialog.open`: expected an object");
  auto* dialogs = state.get<Dialogs>();
  if (!dialogs) return Outcome::failure("dialogs are not available");
  auto picked = dialogs->pick_file(read_filters(*args));
  if (!picked) return Outcome::success("null");
  // The page copies the picked file into its library, so it must be able to read it.
  if (auto* scope = state.get<PathScope>()) scope->grant_read(platform::utf8_path(*picked));
  return Outcome::success(json_string(*picked));
}

Outcome ask(State& state, std::string_view args_json) {
  auto args = parse_args(args_json);
  if (!args) return Outcome::failure("invalid args for command `dialog.ask`: expected an object");
  auto message = string_arg(*args, "message");
  if (!message) return Outcome::failure(invalid_arg("dialog.ask", "message", "a string"));
  auto* dialogs = state.get<Dialogs>();
  if (!dialogs) return Outcome::failure("dialogs are not available");
  return Outcome::success(dialogs->ask(*message, string_arg(*args, "title").value_or("")) ? "true" : "false");
}

Outcome save(State& state, std::string_view args_json) {
  auto args = parse_args(args_json);
  if (!args) return Outcome::failure("invalid args for command `dialog.save`: expected an object");
  auto* dialogs = state.get<Dialogs>();
  if (!dialogs) return Outcome::failure("dialogs are not available");
  auto picked = dialogs->pick_save_path(read_filters(*args), string_arg(*args, "defaultName").value_or(""));
  if (!picked) return Outcome::success("null");
  // The page writes the file it asked to save, wherever the user chose to put it.
  if (auto* scope = state.get<PathScope>()) scope->grant_write(platform::utf8_path(*picked));
  return Outcome::success(json_string(*picked));
}

}  // namespace

Plugin dialog_plugin() {
  return Plugin{"dialog", [](CommandRegistry& commands, State&) {
                  commands.add("dialog.open", open);
                  commands.add("dialog.ask", ask);
                  commands.add("dialog.save", save);
                }};
}

}  // namespace shell
