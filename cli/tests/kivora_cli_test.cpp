// Runs the real `kivora` binary on files made by the packer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/memory_id.h"
#include "memory_fixtures.h"
#include "run_kivora.h"
#include "shell/platform/os_error.h"
#include "shell/platform/utf8_path.h"

namespace {

namespace fs = std::filesystem;
using host::testing::TempDir;
using host::testing::TestKeyEnv;
using kivora::packer::stored;
using kivora::packer::text;

std::string write_memory(const TempDir& dir, std::string_view name, kivora::ByteView bytes) {
  const auto path = dir.path() / shell::platform::utf8_path(name);
  host::testing::write_file(path, bytes);
  return shell::platform::utf8_text(path);
}

std::vector<std::string> files_under(const fs::path& root) {
  std::vector<std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) {
      const auto name = fs::relative(entry.path(), root).generic_u8string();
      files.emplace_back(name.begin(), name.end());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class KivoraCli : public ::testing::Test {
 protected:
  TestKeyEnv key_;
  TempDir dir_;
};

TEST_F(KivoraCli, HelpExplainsBothCommandsAndTheMasterKey) {
  const CliRun help = run_kivora({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  for (const char* needle : {"kivora open FILE", "kivora extract FILE DIR", "KIVORA_MASTER_KEY",
                             "kivorachat/master-key"}) {
    EXPECT_NE(help.out.find(needle), std::string::npos) << needle;
  }
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{}, {"open"}, {"list", "x"}, {"--version", "x"}}) {
    const CliRun usage = run_kivora(wrong);
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_TRUE(usage.out.empty());
    EXPECT_NE(usage.err.find("Usage: kivora"), std::string::npos);
  }
}

TEST_F(KivoraCli, VersionPrintsTheProductAndTheBuildVersionOnOneLine) {
  const CliRun version = run_kivora({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "kivora (KivoraChat) " KIVORA_PROJECT_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(KivoraCli, OpenPrintsTheOpenResultOnStandardOutput) {
  const auto file = host::testing::small_memory(R"({"title":"T"})", R"({"messages":[]})", {{"a.jpg", "A"}});
  const CliRun run = run_kivora({"open", write_memory(dir_, "m.kivora", file)});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, R"({"id":")" + host::memory_id(file) +
                         R"(","manifest":{"title":"T"},"chat":{"messages":[]},"media":["a.jpg"],"themes":[]})"
                         "\n");
}

// A name outside any ANSI code page, and a file whose sealed bytes hold CR LF pairs and ^Z: a program that reads
// names in the ANSI code page, or files in text mode, fails here on Windows.
TEST_F(KivoraCli, OpenReadsAnyFileNameAndEveryByte) {
  const std::string media(8192, '\x1a');
  const auto file = host::testing::small_memory(R"({"title":"T"})", R"({"messages":[]})", {{"a.bin", media}});
  const std::string_view sealed(reinterpret_cast<const char*>(file.data()), file.size());
  ASSERT_NE(sealed.find('\x1a'), std::string_view::npos);
  const CliRun run = run_kivora({"open", write_memory(dir_, "memoria \xC3\xB1 \xF0\x9F\x98\x80.kivora", file)});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, R"({"id":")" + host::memory_id(file) +
                         R"(","manifest":{"title":"T"},"chat":{"messages":[]},"media":["a.bin"],"themes":[]})"
                         "\n");
}

TEST_F(KivoraCli, OpenFailuresPrintOnlyTheErrorText) {
  const auto file = host::testing::small_memory("{}", "{");
  const std::string path = write_memory(dir_, "m.kivora", file);
  const CliRun bad_chat = run_kivora({"open", path});
  EXPECT_EQ(bad_chat.exit_code, 1);
  EXPECT_EQ(bad_chat.out, "");
  EXPECT_EQ(bad_chat.err, "chat.json inválido: Missing a name for object member. at line 1 column 2\n");

  const CliRun missing = run_kivora({"open", path + ".nope"});
  EXPECT_EQ(missing.exit_code, 1);
#ifdef _WIN32
  EXPECT_EQ(missing.err, "no se pudo leer el archivo: " + shell::platform::os_error_detail(2) + "\n");
#else
  EXPECT_EQ(missing.err, "no se pudo leer el archivo: No such file or directory (os error 2)\n");
#endif

  host::testing::ScopedEnv bad_key("KIVORA_MASTER_KEY", "not a key");
  const CliRun not_hex = run_kivora({"open", path});
  EXPECT_EQ(not_hex.exit_code, 1);
  EXPECT_EQ(not_hex.err, "master-key no es hex\n");
}

TEST_F(KivoraCli, ExtractWritesManifestChatAndMediaWithSubFolders) {
  auto accented = stored("media/voice/caf\xC3\xA9 1.ogg", text("ogg"));
  accented.flags |= kivora::packer::kFlagUtf8;
  const auto file = host::testing::memory_file({
      stored("manifest.json", text(R"({"title":"T"})")),
      stored("chat.json", text(R"({"messages":[]})")),
      stored("media/a.jpg", text("jpeg")),
      accented,
      stored("media/sub\\deep\\x.pdf", text("pdf")),
  });
  const fs::path out = dir_.path() / "out" / "nested";
  const CliRun run = run_kivora({"extract", write_memory(dir_, "m.kivora", file), out.string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(files_under(out), (std::vector<std::string>{"chat.json", "manifest.json", "media/a.jpg",
                                                         "media/sub/deep/x.pdf", "media/voice/caf\xC3\xA9 1.ogg"}));
  EXPECT_EQ(slurp(out / "manifest.json"), R"({"title":"T"})");
  EXPECT_EQ(slurp(out / "chat.json"), R"({"messages":[]})");
  EXPECT_EQ(slurp(out / "media" / "voice" / shell::platform::utf8_path("caf\xC3\xA9 1.ogg")), "ogg");
  EXPECT_EQ(slurp(out / "media" / "sub" / "deep" / "x.pdf"), "pdf");
}

TEST_F(KivoraCli, ExtractRefusesNamesThatLeaveTheFolderAndWritesNothing) {
  const char* escaping[] = {"media/../escaped.txt", "media/x/../../escaped.txt", "media//tmp/escaped.txt",
                            "media\\..\\escaped.txt", "media/a//b.txt"};
  for (const char* name : escaping) {
    const auto file = host::testing::memory_file({
        stored("manifest.json", text("{}")),
        stored("chat.json", text("{}")),
        stored("media/fine.jpg", text("fine")),
        stored(name, text("bad")),
    });
    const fs::path out = dir_.path() / "out";
    const CliRun run = run_kivora({"extract", write_memory(dir_, "m.kivora", file), out.string()});
    EXPECT_EQ(run.exit_code, 1) << name;
    EXPECT_NE(run.err.find("refusing media name"), std::string::npos) << name << ": " << run.err;
    EXPECT_TRUE(files_under(out).empty()) << name;
    EXPECT_FALSE(fs::exists(dir_.path() / "escaped.txt")) << name;
    EXPECT_FALSE(fs::exists("/tmp/escaped.txt")) << name;
  }
}

#ifndef _WIN32  // libstdc++ makes no links on Windows
TEST_F(KivoraCli, ExtractDoesNotFollowSymbolicLinksOutOfTheFolder) {
  const fs::path outside = dir_.path() / "outside";
  const fs::path out = dir_.path() / "out";
  fs::create_directories(outside);
  fs::create_directories(out);
  fs::create_directory_symlink(outside, out / "media");
  const auto file = host::testing::small_memory("{}", "{}", {{"a.jpg", "A"}});
  const CliRun run = run_kivora({"extract", write_memory(dir_, "m.kivora", file), out.string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("media/a.jpg"), std::string::npos) << run.err;
  EXPECT_TRUE(files_under(outside).empty());
}
#endif

}  // namespace
