#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(CommandLine, ReadsAutomationAndTheStartupFile) {
  const auto cwd = std::filesystem::current_path();
  struct Case {
    std::vector<std::string> args;
    bool automation;
    std::optional<std::string> file;
  };
  const Case cases[] = {
      {{}, false, std::nullopt},
      {{"--automation"}, true, std::nullopt},
      {{"/data/chat.kivora"}, false, "/data/chat.kivora"},
      {{"--automation", "/data/chat.kivora"}, true, "/data/chat.kivora"},
      {{"/data/chat.kivora", "--automation"}, true, "/data/chat.kivora"},
      {{"chat.kivora"}, false, (cwd / "chat.kivora").string()},
      {{"./a/../chat.kivora"}, false, (cwd / "chat.kivora").string()},
      {{"--unknown-flag", "/x.kivora", "/y.kivora"}, false, "/x.kivora"},
      {{"--", "--automation"}, false, (cwd / "--automation").string()},
      {{""}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto line = app::parse_command_line(c.args);
    EXPECT_EQ(line.automation, c.automation) << testing::PrintToString(c.args);
    EXPECT_EQ(line.startup_file, c.file) << testing::PrintToString(c.args);
  }
}

}  // namespace
