#include "app/startup_file.h"

#include <gtest/gtest.h>

#include "shell/path_scope.h"

namespace {

shell::Outcome ask(shell::CommandRegistry& registry, shell::State& state) {
  return registry.dispatch(state, shell::AllowList{"app.startup_file"}, "app.startup_file", "{}");
}

TEST(StartupFile, AnswersThePathOnceAndMakesItReadable) {
  shell::State state;
  auto scope = std::make_shared<shell::PathScope>("/tmp/kivora-startup-root");
  state.manage(scope);
  shell::CommandRegistry registry;
  app::startup_file_plugin("/home/ana/chat \"1\".kivora").setup(registry, state);

  EXPECT_FALSE(scope->resolve("/home/ana/chat \"1\".kivora", shell::Access::read).ok);
  auto first = ask(registry, state);
  EXPECT_TRUE(first.ok());
  EXPECT_EQ(first.text(), R"("/home/ana/chat \"1\".kivora")");
  EXPECT_TRUE(scope->resolve("/home/ana/chat \"1\".kivora", shell::Access::read).ok);
  EXPECT_FALSE(scope->resolve("/home/ana/chat \"1\".kivora", shell::Access::write).ok);
  for (int i = 0; i < 2; ++i) {
    auto later = ask(registry, state);
    EXPECT_TRUE(later.ok());
    EXPECT_EQ(later.text(), "null");
  }
}

TEST(StartupFile, IsNullWithoutAFile) {
  shell::State state;
  shell::CommandRegistry registry;
  app::startup_file_plugin(std::nullopt).setup(registry, state);
  EXPECT_EQ(ask(registry, state).text(), "null");
}

}  // namespace
