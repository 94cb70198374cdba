#include "shell/plugins.h"

#include <gtest/gtest.h>

#include "temp_folder.h"
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "shell/dialogs.h"
#include "shell/json.h"
#include "shell/path_scope.h"
#include "shell/platform/os_error.h"
#include "shell/platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PluginsTest : public testing::Test {
 protected:
  void SetUp() override {
    base_ = shell::testing::make_temp_folder("shell-plugins-");
    root_ = base_ / "app.kivorachat.desktop";
    fs::create_directories(root_);
    fs::create_directories(base_ / "picked");
    fs::create_directories(base_ / "saved");
    std::ofstream(base_ / "picked" / "memory.kivora", std::ios::binary) << std::string("KVRA\0\x01", 6);
    state_.manage(std::make_shared<shell::AppPaths>(shell::AppPaths{root_}));
    state_.manage(std::make_shared<shell::PathScope>(root_));
    state_.manage<shell::Dialogs>(
        std::make_shared<shell::ScriptedDialogs>((base_ / "picked" / "memory.kivora").string(), "yes",
                                                 (base_ / "saved" / "figures.csv").string()));
    for (const auto& plugin : {shell::fs_plugin(), shell::dialog_plugin(), shell::path_plugin()}) {
      plugin.setup(registry_, state_);
    }
  }
  void TearDown() override { fs::remove_all(base_); }

  shell::Outcome call(std::string_view cmd, const std::string& args) {
    static const shell::AllowList all{"fs.exists",   "fs.read_text_file", "fs.write_text_file", "fs.read_file",
                                      "fs.write_file", "fs.mkdir",        "fs.copy_file",       "fs.remove",
                                      "dialog.open", "dialog.ask",        "dialog.save",        "path.join",          "path.app_local_data_dir"};
    return registry_.dispatch(state_, all, cmd, args);
  }

  fs::path base_;
  fs::path root_;
  shell::State state_;
  shell::CommandRegistry registry_;
};

void expect_ok(const shell::Outcome& outcome, const std::string& json) {
  EXPECT_TRUE(outcome.ok()) << outcome.text();
  EXPECT_EQ(outcome.text(), json);
}

TEST_F(PluginsTest, WritesReadsAndRemovesInsideTheDataFolder) {
  expect_ok(call("fs.mkdir", R"({"path":"kivoras","recursive":true})"), "null");
  expect_ok(call("fs.mkdir", R"({"path":"kivoras","recursive":true})"), "null");
  expect_ok(call("fs.write_text_file", R"({"path":"kivoras/index.json","contents":"[{\"id\":\"ñ\"}]"})"), "null");
  EXPECT_EQ(read(root_ / "kivoras" / "index.json"), R"([{"id":"ñ"}])");
  expect_ok(call("fs.read_text_file", R"({"path":"kivoras/index.json"})"), R"("[{\"id\":\"ñ\"}]")");
  expect_ok(call("fs.write_text_file", R"({"path":"kivoras/index.json","contents":"[]"})"), "null");
  EXPECT_EQ(read(root_ / "kivoras" / "index.json"), "[]");
  expect_ok(call("fs.write_file", R"({"path":"kivoras/a.bin","data":"AP8="})"), "null");
  EXPECT_EQ(read(root_ / "kivoras" / "a.bin"), std::string("\0\xff", 2));
  expect_ok(call("fs.read_file", R"({"path":"kivoras/a.bin"})"), R"("AP8=")");
  expect_ok(call("fs.exists", R"({"path":"kivoras/a.bin"})"), "true");
  expect_ok(call("fs.remove", R"({"path":"kivoras/a.bin"})"), "null");
  expect_ok(call("fs.exists", R"({"path":"kivoras/a.bin"})"), "false");
  // Only the final files remain: atomic writes leave no temporary siblings.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_ / "kivoras")) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"index.json"});
}

TEST_F(PluginsTest, NamesKeepEveryCharacter) {
  expect_ok(call("fs.write_text_file", R"({"path":"memoria ñ 😀.json","contents":"[]"})"), "null");
  EXPECT_EQ(read(root_ / shell::platform::utf8_path("memoria ñ 😀.json")), "[]");
  expect_ok(call("fs.exists", R"({"path":"memoria ñ 😀.json"})"), "true");
  expect_ok(call("fs.read_text_file", R"({"path":"memoria ñ 😀.json"})"), R"("[]")");
}

TEST_F(PluginsTest, FailuresAreTextsNamingTheProblem) {
  struct Case {
    const char* cmd;
    const char* args;
    std::string contains;
  };
#ifdef _WIN32
  // Windows' own texts and codes, not errno's: file not found, access denied (a folder), path not found.
  const std::string missing = shell::platform::os_error_detail(2);
  const std::string folder = shell::platform::os_error_detail(5);
  const std::string no_folder = "(os error 3)";
#else
  const std::string missing = "No such file or directory (os error 2)";
  const std::string folder = "Is a directory";
  const std::string no_folder = "os error 2";
#endif
  const Case cases[] = {
      {"fs.read_text_file", R"({"path":"missing.json"})", missing},
      {"fs.read_file", R"({"path":""})", folder},
      {"fs.mkdir", R"({"path":"a/b","recursive":false})", "os error"},
      {"fs.remove", R"({"path":"missing"})", "os error 2"},
      {"fs.write_text_file", R"({"path":"nodir/x.json","contents":"[]"})", no_folder},
      {"fs.write_file", R"({"path":"x.bin","data":"not base64!"})", "base64"},
      {"fs.write_text_file", R"({"path":"x.json"})", "contents"},
      {"fs.read_text_file", R"({"file":"x.json"})", "path"},
      {"fs.read_text_file", R"([])", "expected an object"},
      {"fs.mkdir", R"({"path":"d","recursive":"yes"})", "recursive"},
      {"path.join", R"({"parts":"a"})", "parts"},
      {"dialog.ask", R"({"title":"t"})", "message"},
  };
  for (const auto& c : cases) {
    const auto outcome = call(c.cmd, c.args);
    EXPECT_FALSE(outcome.ok()) << c.cmd << " " << c.args;
    EXPECT_NE(outcome.text().find(c.contains), std::string::npos) << c.cmd << ": " << outcome.text();
  }
  EXPECT_FALSE(fs::exists(root_ / "x.bin"));
  EXPECT_FALSE(fs::exists(root_ / "x.json"));
}

TEST_F(PluginsTest, TextReadsRefuseBytesThatAreNotUtf8) {
  std::ofstream(root_ / "latin1.txt", std::ios::binary) << "caf\xe9";
  const auto text = call("fs.read_text_file", R"({"path":"latin1.txt"})");
  EXPECT_FALSE(text.ok());
  EXPECT_NE(text.text().find("not valid UTF-8"), std::string::npos) << text.text();
  expect_ok(call("fs.read_file", R"({"path":"latin1.txt"})"), R"("Y2Fm6Q==")");
}

TEST_F(PluginsTest, RefusesEverythingOutsideTheDataFolder) {
  const auto outside = (base_ / "picked" / "memory.kivora").generic_string();
  const std::pair<const char*, std::string> cases[] = {
      {"fs.read_file", R"({"path":")" + outside + R"("})"},
      {"fs.exists", R"({"path":"../picked/memory.kivora"})"},
      {"fs.copy_file", R"({"from":")" + outside + R"(","to":"copy.kivora"})"},
      {"fs.write_text_file", R"({"path":"../evil.txt","contents":"x"})"},
      {"fs.remove", R"({"path":")" + outside + R"("})"},
  };
  for (const auto& [cmd, args] : cases) {
    const auto outcome = call(cmd, args);
    EXPECT_FALSE(outcome.ok()) << cmd << " " << args;
    EXPECT_NE(outcome.text().find("not allowed"), std::string::npos) << outcome.text();
  }
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(base_ / "evil.txt"));
  EXPECT_FALSE(fs::exists(root_ / "copy.kivora"));
}

TEST_F(PluginsTest, TheDialogsPickBecomesReadable) {
  const auto picked = (base_ / "picked" / "memory.kivora").generic_string();
  expect_ok(call("dialog.open", R"({"filters":[{"name":"Kivora","extensions":["kivora"]}]})"),
            shell::json_string(fs::path(picked).make_preferred().string()));
  expect_ok(call("fs.exists", R"({"path":")" + picked + R"("})"), "true");
  expect_ok(call("fs.read_file", R"({"path":")" + picked + R"("})"), R"("S1ZSQQAB")");
  expect_ok(call("fs.copy_file", R"({"from":")" + picked + R"(","to":"copy.kivora"})"), "null");
  EXPECT_EQ(read(root_ / "copy.kivora"), read(picked));
  EXPECT_FALSE(call("fs.write_text_file", R"({"path":")" + picked + R"(","contents":"x"})").ok());
  EXPECT_FALSE(call("fs.remove", R"({"path":")" + picked + R"("})").ok());
  expect_ok(call("dialog.ask", R"({"message":"¿Quitar?"})"), "true");
}

TEST_F(PluginsTest, CopiesAFileOfManyPiecesWholeOverAnOlderCopy) {
  const auto picked = (base_ / "picked" / "memory.kivora").generic_string();
  // Over three pieces of a mebibyte, the last one short, with every byte value.
  std::string big(3 * (1 << 20) + 12345, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131) >> 3);
  std::ofstream(fs::path(picked), std::ios::binary | std::ios::trunc) << big;
  std::ofstream(root_ / "copy.kivora", std::ios::binary) << "older copy";
  expect_ok(call("dialog.open", R"({"filters":[{"name":"Kivora","extensions":["kivora"]}]})"),
            shell::json_string(fs::path(picked).make_preferred().string()));
  expect_ok(call("fs.copy_file", R"({"from":")" + picked + R"(","to":"copy.kivora"})"), "null");
  EXPECT_TRUE(read(root_ / "copy.kivora") == big);
  std::size_t siblings = 0;
  for (const auto& entry : fs::directory_iterator(root_)) siblings += entry.path().filename().string().starts_with(".");
  EXPECT_EQ(siblings, 0u) << "no temporary copy is left beside it";
}

TEST_F(PluginsTest, TheSaveDialogsChoiceBecomesWritableAndNothingElse) {
  const auto chosen = (base_ / "saved" / "figures.csv").generic_string();
  const auto beside = (base_ / "saved" / "other.csv").generic_string();
  EXPECT_FALSE(call("fs.write_text_file", R"({"path":")" + chosen + R"(","contents":"a,b"})").ok());
  expect_ok(call("dialog.save", R"({"filters":[{"name":"CSV","extensions":["csv"]}],"defaultName":"x.csv"})"),
            shell::json_string(fs::path(chosen).make_preferred().string()));
  expect_ok(call("fs.write_text_file", R"({"path":")" + chosen + R"(","contents":"a,b\n"})"), "null");
  EXPECT_EQ(read(chosen), "a,b\n");
  EXPECT_FALSE(call("fs.write_text_file", R"({"path":")" + beside + R"(","contents":"x"})").ok());
  EXPECT_FALSE(fs::exists(beside));
}

TEST_F(PluginsTest, ScriptedDialogsCanCancelAndDecline) {
  state_.manage<shell::Dialogs>(std::make_shared<shell::ScriptedDialogs>("", "no"));
  expect_ok(call("dialog.open", R"({"filters":[]})"), "null");
  expect_ok(call("dialog.save", R"({"filters":[]})"), "null");
  expect_ok(call("dialog.ask", R"({"message":"¿Quitar?","title":"KivoraChat"})"), "false");
}

TEST_F(PluginsTest, PathCommands) {
  expect_ok(call("path.app_local_data_dir", "{}"), shell::json_string(root_.string()));
  expect_ok(call("path.join", R"({"parts":[")" + root_.generic_string() + R"(","kivoras/x.kivora"]})"),
            shell::json_string((root_ / "kivoras" / "x.kivora").string()));
  expect_ok(call("path.join", R"({"parts":["a","./b","../c"]})"), shell::json_string((fs::path("a") / "c").string()));
}

}  // namespace
