// The book's bridge commands over a registry holding a packed memory: start, progress, save, cancel, open.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "book/book_commands.h"
#include "book_fixtures.h"
#include "kivora/unpack.h"
#include "memory_fixtures.h"

namespace {

using namespace book::testing;
using host::testing::TempDir;

constexpr const char* kMemory = "00000000000000aa";

class BookCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TempDir media;
    auto unpacked = kivora::unpack_memory(sample_memory_file(media.path()), kivora::packer::test_key());
    ASSERT_TRUE(unpacked) << unpacked.error();
    memory_ = new kivora::UnpackedMemory(std::move(*unpacked));
  }
  static void TearDownTestSuite() { delete memory_; }

  void SetUp() override {
    opened_.insert(kMemory, *memory_);
    platform_.pick_save_path = [this](const std::string& suggested) -> std::optional<std::string> {
      suggested_ = suggested;
      if (save_to_.empty()) return std::nullopt;
      return save_to_;
    };
    platform_.open_with_default = [this](const std::string& path) {
      opened_with_default_ = path;
      return true;
    };
  }

  kivora::Result<std::string> run(std::string_view command, const std::string& args) {
    auto result = book::handle_book_command(jobs_, opened_, platform_, command, args);
    EXPECT_TRUE(result.has_value()) << command;
    return result ? std::move(*result) : kivora::Result<std::string>(kivora::fail("not a book command"));
  }

  std::string start(const std::string& request) {
    const auto started = run("book_start", R"({"request":)" + request + "}");
    EXPECT_TRUE(started) << started.error();
    if (!started) return {};
    const auto at = started->find(R"("job":")");
    return started->substr(at + 7, started->find('"', at + 7) - at - 7);
  }

  // Polls as the page does until the job says it is done; the job's thread always ends.
  std::string wait_done(const std::string& job) {
    for (;;) {
      const auto progress = run("book_progress", R"({"job":")" + job + R"("})");
      if (!progress) return progress.error();
      if (progress->find(R"("done":true)") != std::string::npos) return *progress;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  static inline kivora::UnpackedMemory* memory_ = nullptr;
  TempDir dir_;
  host::Opened opened_;
  book::BookJobs jobs_;
  book::BookPlatform platform_;
  std::string save_to_;
  std::string suggested_;
  std::string opened_with_default_;
};

constexpr const char* kRequest =
    R"({"memoryId":"00000000000000aa","title":"Los tres: verano","meSender":"Ana","size":"a4","photos":false,)"
    R"("lang":"en","appearance":"dark","colors":{"wa-out":"#005c4b","wa-in":"#202c33","text":"#e9edef"}})";

TEST_F(BookCommands, ABookIsMadeOffTheCallersThreadAndSavedWhereTheDialogSays) {
  const std::string job = start(kRequest);
  const std::string done = wait_done(job);
  EXPECT_EQ(done.find("error"), std::string::npos) << done;
  EXPECT_NE(done.find(R"("pagesTotal":)"), std::string::npos);

  save_to_ = (dir_.path() / "saved.pdf").string();
  const auto saved = run("book_save", R"({"job":")" + job + R"("})");
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(*saved, "\"" + save_to_ + "\"");
  EXPECT_EQ(suggested_, "Los tres verano.pdf");
  EXPECT_NE(command_output("pdfinfo " + shell_quoted(fs::path(save_to_))).find("595.276 x 841.89 pts"), std::string::npos);
  EXPECT_NE(page_text(fs::path(save_to_), 2).find("Contents"), std::string::npos);
  // Only what was saved stays: the job is forgotten and its temporary book removed.
  EXPECT_FALSE(run("book_progress", R"({"job":")" + job + R"("})"));

  const auto open = run("open_with_default", R"({"path":")" + save_to_ + R"("})");
  ASSERT_TRUE(open) << open.error();
  EXPECT_EQ(opened_with_default_, save_to_);
}

TEST_F(BookCommands, OnlyABookThisHostSavedMayBeOpened) {
  const auto refused = run("open_with_default", R"({"path":"/usr/bin/xterm"})");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "solo se puede abrir un libro guardado");
  EXPECT_TRUE(opened_with_default_.empty());
}

TEST_F(BookCommands, ADismissedDialogKeepsTheBookForAnotherTry) {
  const std::string job = start(kRequest);
  wait_done(job);
  const auto dismissed = run("book_save", R"({"job":")" + job + R"("})");
  ASSERT_TRUE(dismissed);
  EXPECT_EQ(*dismissed, "null");
  EXPECT_TRUE(run("book_progress", R"({"job":")" + job + R"("})"));
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(BookCommands, ACancelledJobIsForgotten) {
  const std::string job = start(kRequest);
  EXPECT_TRUE(run("book_cancel", R"({"job":")" + job + R"("})"));
  const auto gone = run("book_progress", R"({"job":")" + job + R"("})");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error(), "libro desconocido");
}

TEST_F(BookCommands, BadRequestsAreRefusedWithTheirReason) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({"memoryId":"ffffffffffffffff","title":"T","meSender":"A"})", "memoria no abierta"},
      {R"({"memoryId":"00000000000000aa","size":"a3"})", "invalid args `size` for command `book_start`: expected a5, a4 or letter"},
      {R"({"memoryId":"00000000000000aa","from":"2022-13"})", "invalid args `from` for command `book_start`: expected a month YYYY-MM"},
      {R"({"memoryId":"00000000000000aa","photos":"yes"})", "invalid args `photos` for command `book_start`: expected a boolean"},
      {R"("x")", "invalid args `request` for command `book_start`: expected an object"},
  };
  for (const auto& [request, error] : cases) {
    const auto refused = run("book_start", R"({"request":)" + request + "}");
    ASSERT_FALSE(refused) << request;
    EXPECT_EQ(refused.error(), error);
  }
  EXPECT_FALSE(book::handle_book_command(jobs_, opened_, platform_, "open_kivora", "{}").has_value());
}

TEST_F(BookCommands, APeriodWithoutMessagesEndsTheJobWithTheHostsText) {
  const std::string job = start(R"({"memoryId":"00000000000000aa","title":"T","meSender":"Ana","from":"2030-01"})");
  const std::string done = wait_done(job);
  EXPECT_NE(done.find(R"("error":"no hay mensajes en el periodo elegido")"), std::string::npos) << done;
  const auto save = run("book_save", R"({"job":")" + job + R"("})");
  ASSERT_FALSE(save);
  EXPECT_EQ(save.error(), "no hay mensajes en el periodo elegido");
}

}  // namespace
