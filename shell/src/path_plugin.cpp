#include "shell/json.h"
#include "shell/platform/utf8_path.h"
#include "shell/plugins.h"

namespace shell {
namespace {

Outcome app_local_data_dir(State& state, std::string_view) {
  auto* paths = state.get<AppPaths>();
  if (!paths) return Outcome::failure("the app's data folder is not known");
  return Outcome::success(json_string(platform::utf8_text(paths->local_data_dir)));
}

Outcome join(State&, std::string_view args_json) {
  auto args = parse_args(args_json);
  if (!args) return Outcome::failure("invalid args for command `path.join`: expected an object");
  auto parts = args->FindMember("parts");
  if (parts == args->MemberEnd() || !parts->value.IsArray()) {
    return Outcome::failure(invalid_arg("path.join", "parts", "an array of strings"));
  }
  std::filesystem::path joined;
  for (const auto& part : parts->value.GetArray()) {
    if (!part.IsString()) return Outcome::failure(invalid_arg("path.join", "parts", "an array of strings"));
    joined /= platform::utf8_path(std::string_view(part.GetString(), part.GetStringLength()));
  }
  return Outcome::success(json_string(platform::utf8_text(joined.lexically_normal())));
}

}  // namespace

Plugin path_plugin() {
  return Plugin{"path", [](CommandRegistry& commands, State&) {
                  commands.add("path.app_local_data_dir", app_local_data_dir);
                  commands.add("path.join", join);
                }};
}

}  // namespace shell
