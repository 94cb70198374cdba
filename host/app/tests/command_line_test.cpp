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

TEST(CommandLine, AsksForHelpOrVersionOnlyBeforeTheFileMarker) {
  struct Case {
    std::vector<std::string> args;
    bool help;
    bool version;
  };
  const Case cases[] = {
      {{"--help"}, true, false},
      {{"-h"}, true, false},
      {{"--version"}, false, true},
      {{"--automation", "--version", "/x.kivora"}, false, true},
      {{"--", "--help"}, false, false},
      {{"--", "--version"}, false, false},
      {{"/x.kivora"}, false, false},
  };
  for (const auto& c : cases) {
    const auto line = app::parse_command_line(c.args);
    EXPECT_EQ(line.help, c.help) << testing::PrintToString(c.args);
    EXPECT_EQ(line.version, c.version) << testing::PrintToString(c.args);
  }
}

TEST(CommandLine, VersionIsTheProductAndTheBuildVersionOnOneLine) {
  EXPECT_EQ(app::version_line(), "KivoraChat " KIVORA_PROJECT_VERSION "\n");
  EXPECT_TRUE(app::help_text().starts_with("Usage: kivorachat [OPTION]... [FILE]\n"));
}

}  // namespace
