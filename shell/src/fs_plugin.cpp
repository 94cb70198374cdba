#include <string>

#include "files.h"
#include "shell/base64.h"
#include "shell/json.h"
#include "shell/path_scope.h"
#include "shell/platform/utf8_path.h"
#include "shell/plugins.h"

namespace shell {
namespace {

Outcome null_result() { return Outcome::success("null"); }

template <class T>
std::optional<Outcome> failed(const files::Result<T>& result) {
  if (const auto* error = std::get_if<std::string>(&result)) return Outcome::failure(*error);
  return std::nullopt;
}

// Reads the `key` path argument of `command` and resolves it within the scope for `access`.
struct PathArg {
  std::optional<Outcome> error;
  std::filesystem::path path;
};

PathArg scoped(State& state, const rapidjson::Value& args, std::string_view command, const char* key, Access access) {
  auto requested = string_arg(args, key);
  if (!requested) return {Outcome::failure(invalid_arg(command, key, "a string")), {}};
  auto* scope = state.get<PathScope>();
  if (!scope) return {Outcome::failure("file access is not available"), {}};
  auto resolved = scope->resolve(*requested, access);
  if (!resolved.ok) return {Outcome::failure(resolved.error), {}};
  return {std::nullopt, std::move(resolved.path)};
}

// Wraps a command body that receives the parsed argument object.
template <class Fn>
CommandFn with_args(std::string name, Fn fn) {
  return [name = std::move(name), fn = std::move(fn)](State& state, std::string_view args_json) -> Outcome {
    auto args = parse_args(args_json);
    if (!args) return Outcome::failure("invalid args for command `" + name + "`: expected an object");
    return fn(state, *args, name);
  };
}

std::string_view as_text(const files::Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void add_commands(CommandRegistry& commands) {
  commands.add("fs.exists", with_args("fs.exists", [](State& state, const rapidjson::Value& args, std::string_view cmd) {
                 auto target = scoped(state, args, cmd, "path", Access::read);
                 if (target.error) return std::move(*target.error);
                 std::error_code ec;
                 return Outcome::success(std::filesystem::exists(target.path, ec) ? "true" : "false");
               }));
  commands.add("fs.read_text_file",
               with_args("fs.read_text_file", [](State& state, const rapidjson::Value& args, std::string_view cmd) {
                 auto target = scoped(state, args, cmd, "path", Access::read);
                 if (target.error) return std::move(*target.error);
                 auto bytes = files::read(target.path);
                 if (auto error = failed(bytes)) return std::move(*error);
                 const auto text = as_text(std::get<files::Bytes>(bytes));
                 if (!is_valid_utf8(text)) {
                   return Outcome::failure("failed to read file " + platform::utf8_text(target.path) + ": not valid UTF-8 text");
                 }
                 return Outcome::success(json_string(text));
               }));
  commands.add("fs.read_file", with_args("fs.read_file", [](State& state, const rapidjson::Value& args, std::string_view cmd) {
                 auto target = scoped(state, args, cmd, "path", Access::read);
                 if (target.error) return std::move(*target.error);
                 auto bytes = files::read(target.path);
                 if (auto error = failed(bytes)) return std::move(*error);
                 return Outcome::success("\"" + base64_encode(std::get<files::Bytes>(bytes)) + "\"");
               }));
  commands.add("fs.write_text_file",
               with_args("fs.write_text_file", [](State& state, const rapidjson::Value& args, std::string_view cmd) {
                 auto target = scoped(state, args, cmd, "path", Access::write);
                 if (target.error) return std::move(*target.error);
                 auto contents = string_arg(args, "contents");
                 if (!contents) return Outcome::failure(invalid_arg(cmd, "contents", "a string"));
                 if (auto error = failed(files::write_atomic(target.path, *contents))) return std::move(*error);
                 return null_result();
               }));
  commands.add("fs.write_file", with_args("fs.write_file", [](State& state, const rapidjson::Value& args, std::string_view cmd) {
                 auto target = scoped(state, args, cmd, "path", Access::write);
                 if (target.error) return std::move(*target.error);
                 auto data = string_arg(args, "data");
                 if (!data) return Outcome::failure(invalid_arg(cmd, "data", "a base64 string"));
                 auto bytes = base64_decode(*data);
                 if (!bytes) return Outcome::failure(invalid_arg(cmd, "data", "a base64 string"));
                 if (auto error = failed(files::write_atomic(target.path, as_text(*bytes)))) return std::move(*error);
                 return null_result();
               }));
  commands.add("fs.mkdir", with_args("fs.mkdir", [](State& state, const rapidjson::Value& args, std::string_view cmd) {
                 auto target = scoped(state, args, cmd, "path", Access::write);
                 if (target.error) return std::move(*target.error);
                 bool recursive = false;
                 if (auto it = args.FindMember("recursive"); it != args.MemberEnd()) {
                   if (!it->value.IsBool()) return Outcome::failure(invalid_arg(cmd, "recursive", "a boolean"));
                   recursive = it->value.GetBool();
                 }
                 if (auto error = failed(files::make_dir(target.path, recursive))) return std::move(*error);
                 return null_result();
               }));
  commands.add("fs.copy_file", with_args("fs.copy_file", [](State& state, const rapidjson::Value& args, std::string_view cmd) {
                 auto from = scoped(state, args, cmd, "from", Access::read);
                 if (from.error) return std::move(*from.error);
                 auto to = scoped(state, args, cmd, "to", Access::write);
                 if (to.error) return std::move(*to.error);
                 if (auto error = failed(files::copy_atomic(from.path, to.path))) return std::move(*error);
                 return null_result();
               }));
  commands.add("fs.remove", with_args("fs.remove", [](State& state, const rapidjson::Value& args, std::string_view cmd) {
                 auto target = scoped(state, args, cmd, "path", Access::write);
                 if (target.error) return std::move(*target.error);
                 if (auto error = failed(files::remove(target.path))) return std::move(*error);
                 return null_result();
               }));
}

}  // namespace

Plugin fs_plugin() { return Plugin{"fs", [](CommandRegistry& commands, State&) { add_commands(commands); }}; }

}  // namespace shell
