#include "documents_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DocumentsFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/shell-documents-XXXXXX";
    base_ = fs::path(mkdtemp(tmpl));
  }
  void TearDown() override { fs::remove_all(base_); }

  fs::path make_folder(const std::string& name, bool with_lock) {
    const fs::path folder = base_ / name;
    fs::create_directory(folder);
    if (with_lock) std::ofstream(folder / ".lock");
    std::ofstream(folder / "letter.pdf") << "secret";
    return folder;
  }

  fs::path base_;
};

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

TEST_F(DocumentsFolderTest, BaseIsTheRuntimeDirOnlyWhenItIsPrivate) {
  const fs::path temp = "/some/tmp";
  const fs::path open_dir = base_ / "open";
  const fs::path private_dir = base_ / "private";
  fs::create_directory(open_dir);
  fs::create_directory(private_dir);
  ::chmod(open_dir.c_str(), 0755);
  ::chmod(private_dir.c_str(), 0700);
  struct Case {
    const char* runtime_dir;
    fs::path expected;
  };
  const std::string missing = (base_ / "missing").string();
  const std::string open_text = open_dir.string();
  const std::string private_text = private_dir.string();
  const Case cases[] = {
      {nullptr, temp},
      {"", temp},
      {"relative/runtime", temp},
      {missing.c_str(), temp},
      {open_text.c_str(), temp},
      {private_text.c_str(), private_dir},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::private_documents_base(c.runtime_dir, temp), c.expected) << (c.runtime_dir ? c.runtime_dir : "null");
  }
}

TEST_F(DocumentsFolderTest, FolderIsPrivateAndGoesWithItsOwner) {
  fs::path made;
  {
    auto folder = shell::DocumentsFolder::create(base_);
    ASSERT_TRUE(folder.has_value());
    made = folder->path();
    EXPECT_EQ(made.parent_path(), base_);
    EXPECT_TRUE(made.filename().string().starts_with(shell::kDocumentsPrefix));
    EXPECT_EQ(mode_of(made), 0700u);
    std::ofstream(made / "copy.pdf") << "decrypted";
    auto moved = std::move(*folder);
    folder.reset();
    EXPECT_TRUE(fs::exists(made / "copy.pdf")) << "a moved-from folder removes nothing";
  }
  EXPECT_FALSE(fs::exists(made));
}

TEST_F(DocumentsFolderTest, RemovesOnlyWhatNoRunningInstanceHolds) {
  auto running = shell::DocumentsFolder::create(base_);
  ASSERT_TRUE(running.has_value());
  std::ofstream(running->path() / "open.pdf") << "in use";
  const fs::path crashed = make_folder(std::string(shell::kDocumentsPrefix) + "crash1", true);
  const fs::path being_made = make_folder(std::string(shell::kDocumentsPrefix) + "young1", false);
  const fs::path crashed_before_locking = make_folder(std::string(shell::kDocumentsPrefix) + "old001", false);
  fs::last_write_time(crashed_before_locking, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  const fs::path someone_else = make_folder("other-app-XXXXXX", true);

  EXPECT_EQ(shell::remove_abandoned_documents(base_), 2);

  EXPECT_TRUE(fs::exists(running->path() / "open.pdf"));
  EXPECT_FALSE(fs::exists(crashed));
  EXPECT_TRUE(fs::exists(being_made));
  EXPECT_FALSE(fs::exists(crashed_before_locking));
  EXPECT_TRUE(fs::exists(someone_else));
  EXPECT_EQ(shell::remove_abandoned_documents(base_ / "missing"), 0);
}

}  // namespace
