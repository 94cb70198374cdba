#include "shell/commands.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct Fixture {
  shell::State state;
  shell::CommandRegistry registry;
  std::atomic<int> plugin_runs{0};
  std::atomic<int> handler_runs{0};

  Fixture() {
    registry.add("fs.exists", [this](shell::State&, std::string_view args) {
      ++plugin_runs;
      return shell::Outcome::success(std::string(args));
    });
    registry.set_invoke_handler(
        [this](shell::State&, std::string_view cmd, std::string_view) -> std::optional<shell::Outcome> {
          ++handler_runs;
          if (cmd == "open_kivora") return shell::Outcome::failure("llave incorrecta o archivo corrupto");
          return std::nullopt;
        });
  }
};

TEST(CommandRegistry, RunsAllowedCommands) {
  Fixture f;
  const shell::AllowList allowed{"fs.exists", "open_kivora"};
  auto plugin = f.registry.dispatch(f.state, allowed, "fs.exists", R"({"path":"a"})");
  EXPECT_TRUE(plugin.ok());
  EXPECT_EQ(plugin.text(), R"({"path":"a"})");
  auto handled = f.registry.dispatch(f.state, allowed, "open_kivora", "{}");
  EXPECT_FALSE(handled.ok());
  EXPECT_EQ(handled.text(), "llave incorrecta o archivo corrupto");
  EXPECT_EQ(f.plugin_runs, 1);
  EXPECT_EQ(f.handler_runs, 1);
}

TEST(CommandRegistry, RefusesCommandsOutsideTheAllowListWithoutRunningThem) {
  Fixture f;
  const shell::AllowList allowed{"open_kivora"};
  for (const char* cmd : {"fs.exists", "close_kivora", "FS.EXISTS", "", "fs.exists "}) {
    auto outcome = f.registry.dispatch(f.state, allowed, cmd, "{}");
    EXPECT_FALSE(outcome.ok()) << cmd;
    EXPECT_EQ(outcome.text(), "command " + std::string(cmd) + " not allowed");
  }
  EXPECT_EQ(f.plugin_runs, 0);
  EXPECT_EQ(f.handler_runs, 0);
}

TEST(CommandRegistry, AllowedButUnknownCommandsAreHandedBackAndRefused) {
  Fixture f;
  const shell::AllowList allowed{"close_kivora"};
  auto outcome = f.registry.dispatch(f.state, allowed, "close_kivora", "{}");
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.text(), "command close_kivora not found");
  EXPECT_EQ(f.handler_runs, 1);
}

TEST(State, HoldsOneObjectPerType) {
  shell::State state;
  EXPECT_EQ(state.get<int>(), nullptr);
  state.manage(std::make_shared<int>(7));
  state.manage(std::make_shared<std::string>("x"));
  ASSERT_NE(state.get<int>(), nullptr);
  EXPECT_EQ(*state.get<int>(), 7);
  EXPECT_EQ(*state.get<std::string>(), "x");
  state.manage(std::make_shared<int>(8));
  EXPECT_EQ(*state.get<int>(), 8);
}

}  // namespace
