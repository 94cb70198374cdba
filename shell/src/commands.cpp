/*
 * Keeps the named commands and one optional fallback handler, and runs them for a caller's allow
 * list.
 */
#include "shell/commands.h"

#include <utility>

namespace shell {

void CommandRegistry::add(std::string name, CommandFn fn) { commands_[std::move(name)] = std::move(fn); }

void CommandRegistry::set_invoke_handler(InvokeHandler handler) { invoke_ = std::move(handler); }

// The allow list comes first, so a refused name gets the same answer whether or not it exists.
// Registered commands win over the fallback, whose empty result means that it did not handle the
// command.
Outcome CommandRegistry::dispatch(State& state, const AllowList& allowed, std::string_view command,
                                  std::string_view args_json) const {
  if (!allowed.contains(command)) {
    return Outcome::failure("command " + std::string(command) + " not allowed");
  }
  if (auto it = commands_.find(command); it != commands_.end()) return it->second(state, args_json);
  if (invoke_) {
    if (auto handled = invoke_(state, command, args_json)) return std::move(*handled);
  }
  return Outcome::failure("command " + std::string(command) + " not found");
}

}  // namespace shell
