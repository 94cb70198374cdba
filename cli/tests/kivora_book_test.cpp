// `kivora book` on a packed memory: the book it writes, and what it says when it cannot write one.
#include <gtest/gtest.h>

#include "book_fixtures.h"
#include "memory_fixtures.h"
#include "run_kivora.h"

namespace {

using namespace book::testing;
using host::testing::TempDir;
using host::testing::TestKeyEnv;

class KivoraBook : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TempDir media;
    memory_ = new kivora::Bytes(sample_memory_file(media.path()));
  }
  static void TearDownTestSuite() { delete memory_; }

  void SetUp() override {
    memory_path_ = (dir_.path() / "chat.kivora").string();
    host::testing::write_file(memory_path_, *memory_);
  }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static inline kivora::Bytes* memory_ = nullptr;
  TestKeyEnv key_;
  TempDir dir_;
  std::string memory_path_;
};

TEST_F(KivoraBook, HelpAndUsageNameTheBookCommandAndItsOptions) {
  const CliRun help = run_kivora({"--help"});
  for (const char* needle : {"kivora book FILE OUT.pdf", "--size a5|a4|letter", "--from YYYY-MM", "--to YYYY-MM",
                             "--no-photos", "--lang es|en"}) {
    EXPECT_NE(help.out.find(needle), std::string::npos) << needle;
  }
}

TEST_F(KivoraBook, WritesTheBookWithTheChosenSizePeriodAndLanguage) {
  const std::string out = (dir_.path() / "book.pdf").string();
  const CliRun run = run_kivora({"book", memory_path_, out, "--size", "letter", "--from", "2022-07", "--lang", "en",
                                 "--no-photos"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("2 chapters"), std::string::npos) << run.out;
  EXPECT_NE(command_output("pdfinfo " + shell_quoted(out)).find("612 x 792 pts"), std::string::npos);
  EXPECT_NE(page_text(out, 1).find("July 2022 – September 2022"), std::string::npos);
  EXPECT_EQ(files(), (std::vector<std::string>{"book.pdf", "chat.kivora"}));
}

TEST_F(KivoraBook, AWrongKeyGivesTheHostsTextAndLeavesNoFile) {
  host::testing::ScopedEnv other_key("KIVORA_MASTER_KEY", std::string(64, '7'));
  const CliRun run = run_kivora({"book", memory_path_, (dir_.path() / "book.pdf").string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "llave incorrecta o archivo corrupto\n");
  EXPECT_EQ(files(), std::vector<std::string>{"chat.kivora"});
}

TEST_F(KivoraBook, ClearMessagesForWhatCannotBeDone) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string says;
  };
  const std::string out = (dir_.path() / "book.pdf").string();
  const std::vector<Case> cases{
      {{"book", memory_path_, out, "--from", "2022-6"}, 2, "kivora: --from needs a month written YYYY-MM, such as 2022-06 (not \"2022-6\")\n"},
      {{"book", memory_path_, out, "--to", "junio"}, 2, "kivora: --to needs a month written YYYY-MM"},
      {{"book", memory_path_, out, "--from", "2022-09", "--to", "2022-06"}, 2, "kivora: --from 2022-09 comes after --to 2022-06"},
      {{"book", memory_path_, out, "--size", "a3"}, 2, "kivora: --size must be a5, a4 or letter"},
      {{"book", memory_path_}, 2, "kivora: book needs FILE and OUT.pdf"},
      {{"book", memory_path_, out, "--from", "2024-01"}, 1, "kivora: no hay mensajes en el periodo elegido\n"},
      {{"book", memory_path_, (dir_.path() / "missing" / "book.pdf").string()}, 1,
       "kivora: no se pudo escribir el libro en " + (dir_.path() / "missing" / "book.pdf").string() +
           ": No such file or directory (os error 2)\n"},
      {{"book", memory_path_, dir_.path().string()}, 1, "kivora: no se pudo escribir el libro en " + dir_.path().string() + ": es una carpeta\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = run_kivora(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.says;
    EXPECT_EQ(run.err.substr(0, c.says.size()), c.says);
    EXPECT_EQ(files(), std::vector<std::string>{"chat.kivora"}) << c.says;
  }
}

TEST_F(KivoraBook, AnExistingBookIsReplacedWholeAndOnlyOnSuccess) {
  const fs::path out = dir_.path() / "book.pdf";
  { std::ofstream(out) << "old book"; }
  const CliRun failed = run_kivora({"book", memory_path_, out.string(), "--from", "2024-01"});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(read_all(out), "old book");
  const CliRun made = run_kivora({"book", memory_path_, out.string(), "--no-photos"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  EXPECT_EQ(read_all(out).substr(0, 5), "%PDF-");
  EXPECT_EQ(files(), (std::vector<std::string>{"book.pdf", "chat.kivora"}));
}

}  // namespace
