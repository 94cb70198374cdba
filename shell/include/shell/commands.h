// Named bridge commands and the per-window allow-list that guards them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "shell/outcome.h"
#include "shell/state.h"

namespace shell {

using CommandFn = std::function<Outcome(State&, std::string_view args_json)>;
// The application's own handler: nullopt hands an unknown name back to the registry, which refuses it.
using InvokeHandler = std::function<std::optional<Outcome>(State&, std::string_view command, std::string_view args_json)>;

using AllowList = std::set<std::string, std::less<>>;

class CommandRegistry {
 public:
  void add(std::string name, CommandFn fn);
  void set_invoke_handler(InvokeHandler handler);

  // Refuses a command outside `allowed` without running anything; otherwise runs the plugin command of that
  // name or the invoke handler. Safe to call from several threads at once once setup is over.
  Outcome dispatch(State& state, const AllowList& allowed, std::string_view command, std::string_view args_json) const;

 private:
  std::map<std::string, CommandFn, std::less<>> commands_;
  InvokeHandler invoke_;
};

}  // namespace shell
