#include "app/startup_file.h"

#include <memory>
#include <mutex>

#include "shell/json.h"
#include "shell/path_scope.h"

namespace app {

shell::Plugin startup_file_plugin(std::optional<std::string> path) {
  struct Once {
    std::mutex mutex;
    std::optional<std::string> path;
  };
  auto once = std::make_shared<Once>();
  once->path = std::move(path);
  return shell::Plugin{"app", [once](shell::CommandRegistry& commands, shell::State&) {
                         commands.add("app.startup_file", [once](shell::State& state, std::string_view) {
                           std::optional<std::string> taken;
                           {
                             std::lock_guard lock(once->mutex);
                             taken = std::exchange(once->path, std::nullopt);
                           }
                           if (!taken) return shell::Outcome::success("null");
                           // The page copies the file into its library, as it does with a picked file.
                           if (auto* scope = state.get<shell::PathScope>()) scope->grant_read(*taken);
                           return shell::Outcome::success(shell::json_string(*taken));
                         });
                       }};
}

}  // namespace app
