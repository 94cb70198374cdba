// Windows only: where the app keeps its data, and links made on the Linux side of wine (or by mklink).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/path_scope.h"
#include "shell/paths.h"
#include "shell/platform/utf8_path.h"

namespace {

namespace fs = std::filesystem;

TEST(LocalDataDir, IsUnderLocalAppData) {
  const std::string before = std::getenv("LOCALAPPDATA") ? std::getenv("LOCALAPPDATA") : "";
  _putenv_s("LOCALAPPDATA", "C:\\Users\\ana\\AppData\\Local");
  EXPECT_EQ(shell::local_data_dir("app.kivorachat.desktop"), fs::path(L"C:\\Users\\ana\\AppData\\Local\\app.kivorachat.desktop"));
  // Without the variable (and without HOME, which Windows does not set) it is still the known folder, never Temp.
  _putenv_s("LOCALAPPDATA", "");
  const auto fallback = shell::local_data_dir("app.kivorachat.desktop");
  EXPECT_TRUE(fallback.is_absolute()) << fallback;
  EXPECT_EQ(fallback.filename(), "app.kivorachat.desktop");
  EXPECT_NE(fallback.parent_path(), fs::temp_directory_path().parent_path());
  _putenv_s("LOCALAPPDATA", before.c_str());
}

// The fixture holds data/ and outside/, with links in data/ that lead out of it (see shell/CMakeLists.txt).
TEST(PathScopeLinks, LinksThatLeaveTheFolderAreRefused) {
  const fs::path fixture = shell::platform::utf8_path(KIVORA_LINK_FIXTURE);
  shell::PathScope scope(fixture / "data");
  for (const char* asked : {"escape/secret.txt", "kivoras/link.txt", "escape/new.txt"}) {
    for (auto access : {shell::Access::read, shell::Access::write}) {
      const auto resolved = scope.resolve(asked, access);
      EXPECT_FALSE(resolved.ok) << asked << " resolved to " << resolved.path;
    }
  }
  const auto inside = scope.resolve("kivoras/alias.json", shell::Access::read);
  ASSERT_TRUE(inside.ok) << inside.error;
  EXPECT_EQ(inside.path.filename(), "index.json");
}

TEST(PathScope, RefusesStreamsAndDevicesInsideTheFolder) {
  shell::PathScope scope("C:\\data");
  for (const char* asked : {"kivoras/index.json:hidden", "NUL", "kivoras/COM1.txt", "CON"}) {
    EXPECT_FALSE(scope.resolve(asked, shell::Access::write).ok) << asked;
  }
  EXPECT_TRUE(scope.resolve("kivoras/index.json", shell::Access::write).ok);
}

}  // namespace
