// Builds and runs the application: plugins, shared state, URI schemes and commands are registered first,
// then the application is built from a fixed configuration and runs its event loop.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shell/commands.h"
#include "shell/config.h"
#include "shell/scheme.h"
#include "shell/state.h"

namespace shell {

struct Plugin {
  std::string name;
  std::function<void(CommandRegistry&, State&)> setup;
};

struct RunOptions {
  // Lets WebDriver drive the window and answers dialogs from the environment instead of showing them.
  bool automation = false;
  // Under automation only: the dialog answers (an empty path means cancelled; ask is "yes" or "no").
  std::string scripted_open_file;
  std::string scripted_ask;
  std::string scripted_save_file;
};

class Builder {
 public:
  Builder();
  Builder& plugin(const Plugin& plugin);
  template <class T>
  Builder& manage(std::shared_ptr<T> value) {
    state_->manage(std::move(value));
    return *this;
  }
  Builder& register_uri_scheme(std::string name, SchemeHandler handler);
  Builder& invoke_handler(InvokeHandler handler);

  // Builds the application and runs the event loop until the last window closes. Returns the framework's
  // error text when building or running fails.
  std::optional<std::string> run(const AppConfig& config, const RunOptions& options);

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<CommandRegistry> commands_;
  std::map<std::string, SchemeHandler> schemes_;
};

}  // namespace shell
