#include "shell/path_scope.h"

#include <gtest/gtest.h>

#include "temp_folder.h"
#include <stdlib.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class PathScopeTest : public testing::Test {
 protected:
  void SetUp() override {
    base_ = shell::testing::make_temp_folder("shell-scope-");
    root_ = base_ / "data";
    fs::create_directories(root_ / "kivoras");
    fs::create_directories(base_ / "outside");
    std::ofstream(base_ / "outside" / "secret.txt") << "x";
    std::ofstream(root_ / "kivoras" / "index.json") << "[]";
  }
  void TearDown() override { fs::remove_all(base_); }

  fs::path base_;
  fs::path root_;
};

TEST_F(PathScopeTest, AllowsPathsInsideTheRoot) {
  shell::PathScope scope(root_);
  struct Case {
    std::string asked;
    fs::path expected;
  };
  const Case cases[] = {
      {"kivoras/index.json", root_ / "kivoras" / "index.json"},
      {"kivoras/new.kivora", root_ / "kivoras" / "new.kivora"},
      {"./kivoras/../kivoras/index.json", root_ / "kivoras" / "index.json"},
      {(root_ / "kivoras" / "index.json").string(), root_ / "kivoras" / "index.json"},
      {"", root_},
      {"not/yet/there.txt", root_ / "not" / "yet" / "there.txt"},
  };
  for (const auto& c : cases) {
    for (auto access : {shell::Access::read, shell::Access::write}) {
      const auto resolved = scope.resolve(c.asked, access);
      EXPECT_TRUE(resolved.ok) << c.asked << ": " << resolved.error;
      EXPECT_EQ(resolved.path, c.expected) << c.asked;
    }
  }
}

#ifndef _WIN32  // links made with POSIX calls; the Windows build tests links made on the Linux side
TEST_F(PathScopeTest, RefusesPathsThatLeaveTheRoot) {
  fs::create_directory_symlink(base_ / "outside", root_ / "escape");
  fs::create_symlink(base_ / "outside" / "secret.txt", root_ / "kivoras" / "link.txt");
  fs::create_symlink("../../outside/later.txt", root_ / "kivoras" / "dangling.txt");
  fs::create_symlink("/etc", root_ / "etc");
  shell::PathScope scope(root_);
  const std::string refused[] = {
      "../outside/secret.txt",
      "kivoras/../../outside/secret.txt",
      (base_ / "outside" / "secret.txt").string(),
      "/etc/hostname",
      "escape/secret.txt",
      "escape/new.txt",
      "kivoras/link.txt",
      "kivoras/dangling.txt",
      "etc/hostname",
      "..",
      std::string("kivoras/a\0b", 11),
  };
  for (const auto& asked : refused) {
    for (auto access : {shell::Access::read, shell::Access::write}) {
      const auto resolved = scope.resolve(asked, access);
      EXPECT_FALSE(resolved.ok) << asked;
      EXPECT_NE(resolved.error.find("not allowed"), std::string::npos) << resolved.error;
    }
  }
}
#endif

#ifndef _WIN32  // links made with POSIX calls; the Windows build tests links made on the Linux side
TEST_F(PathScopeTest, LinksThatStayInsideAreFollowed) {
  fs::create_symlink(root_ / "kivoras" / "index.json", root_ / "alias.json");
  shell::PathScope scope(root_);
  const auto resolved = scope.resolve("alias.json", shell::Access::read);
  ASSERT_TRUE(resolved.ok) << resolved.error;
  EXPECT_EQ(resolved.path, root_ / "kivoras" / "index.json");
}
#endif

TEST_F(PathScopeTest, PickedFilesAreReadableButNotWritable) {
  shell::PathScope scope(root_);
  const auto secret = base_ / "outside" / "secret.txt";
  EXPECT_FALSE(scope.resolve(secret.string(), shell::Access::read).ok);
  scope.grant_read(secret);
  EXPECT_TRUE(scope.resolve(secret.string(), shell::Access::read).ok);
  EXPECT_TRUE(scope.resolve("../outside/secret.txt", shell::Access::read).ok);
  EXPECT_FALSE(scope.resolve(secret.string(), shell::Access::write).ok);
  // The grant covers that file only, not its folder.
  EXPECT_FALSE(scope.resolve((base_ / "outside" / "other.txt").string(), shell::Access::read).ok);
}

#ifndef _WIN32  // links made with POSIX calls; the Windows build tests links made on the Linux side
TEST_F(PathScopeTest, ARootBehindALinkStillContainsItsFiles) {
  fs::create_directory_symlink(root_, base_ / "data-link");
  shell::PathScope scope(base_ / "data-link");
  EXPECT_TRUE(scope.resolve("kivoras/index.json", shell::Access::read).ok);
  EXPECT_FALSE(scope.resolve("../outside/secret.txt", shell::Access::read).ok);
}
#endif

TEST(IsWithin, ComparesWholeComponents) {
  struct Case {
    const char* path;
    const char* root;
    bool within;
  };
  const Case cases[] = {
      {"/a/b", "/a/b", true},        {"/a/b/c", "/a/b", true},  {"/a/bc", "/a/b", false},
      {"/a", "/a/b", false},         {"/a/b/c", "/a/b/", true}, {"/x/b/c", "/a/b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::is_within(c.path, c.root), c.within) << c.path << " in " << c.root;
}

}  // namespace
