// What the builder hands to a backend: the registered state, commands and schemes.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shell/builder.h"

namespace shell {

struct Runtime {
  std::shared_ptr<State> state;
  std::shared_ptr<CommandRegistry> commands;
  std::map<std::string, SchemeHandler> schemes;
};

// Creates the windows of `config`, runs the event loop until the last one closes and returns the backend's
// error text if it cannot start.
std::optional<std::string> run_backend(Runtime& runtime, const AppConfig& config, const RunOptions& options);

}  // namespace shell
