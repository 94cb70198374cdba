#include "shell/navigation.h"

#include <gtest/gtest.h>

#include "temp_folder.h"
#include <stdlib.h>

#include <fstream>

namespace {

using shell::NavigationKind;

TEST(ClassifyNavigation, KeepsTheViewInTheAppOrigin) {
  const std::vector<std::string> schemes{"kivora"};
  const std::pair<const char*, NavigationKind> cases[] = {
      {"app://localhost/index.html", NavigationKind::app},
      {"app://localhost", NavigationKind::app},
      {"app://localhost/", NavigationKind::app},
      {"about:srcdoc", NavigationKind::app},
      {"blob:app://localhost/4f1c-aa", NavigationKind::app},
      {"app://localhost.evil.example/", NavigationKind::refused},
      {"app://other/index.html", NavigationKind::refused},
      {"blob:https://example.com/4f1c", NavigationKind::refused},
      {"https://example.com/", NavigationKind::browser},
      {"HTTP://example.com/", NavigationKind::browser},
      {"kivora://localhost/0123456789abcdef/doc.pdf", NavigationKind::document},
      {"about:blank", NavigationKind::refused},
      {"file:///etc/passwd", NavigationKind::refused},
      {"data:text/html,hi", NavigationKind::refused},
      {"javascript:alert(1)", NavigationKind::refused},
      {"mailto:a@b.c", NavigationKind::refused},
      {"no-scheme", NavigationKind::refused},
  };
  for (const auto& [uri, kind] : cases) EXPECT_EQ(shell::classify_navigation(uri, schemes), kind) << uri;
}

TEST(PercentDecode, DecodesOnlyValidEscapes) {
  const std::pair<const char*, const char*> cases[] = {
      {"IMG%20001.JPG", "IMG 001.JPG"}, {"a%2Fb", "a/b"},   {"%e2%82%AC", "\xe2\x82\xac"},
      {"100%", "100%"},                 {"%4", "%4"},       {"%zz", "%zz"},
      {"a+b", "a+b"},                   {"%%41", "%A"},     {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(shell::percent_decode(in), out) << in;
}

TEST(FileNameFromUri, GivesOnePlainFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"kivora://localhost/0123456789abcdef/Informe%20final.pdf", "Informe final.pdf"},
      {"kivora://localhost/0123456789abcdef/a%2Fb.pdf", "a_b.pdf"},
      {"kivora://localhost/0123456789abcdef/..", "download"},
      {"kivora://localhost/0123456789abcdef/%2E%2E", "download"},
      {"kivora://localhost/0123456789abcdef/", "download"},
      {"kivora://localhost/id/doc.pdf?x=1#y", "doc.pdf"},
      {"kivora://localhost/id/line%0Abreak.txt", "line_break.txt"},
  };
  for (const auto& [uri, name] : cases) EXPECT_EQ(shell::file_name_from_uri(uri), name) << uri;
}

TEST(UnusedPath, NeverOverwrites) {
  const std::filesystem::path dir = shell::testing::make_temp_folder("shell-unused-");
  EXPECT_EQ(shell::unused_path(dir, "chat.txt"), dir / "chat.txt");
  std::ofstream(dir / "chat.txt") << "1";
  EXPECT_EQ(shell::unused_path(dir, "chat.txt"), dir / "chat (1).txt");
  std::ofstream(dir / "chat (1).txt") << "2";
  EXPECT_EQ(shell::unused_path(dir, "chat.txt"), dir / "chat (2).txt");
#ifndef _WIN32  // libstdc++ makes no symbolic links on Windows
  std::filesystem::create_symlink(dir / "missing", dir / "link");
  EXPECT_EQ(shell::unused_path(dir, "link"), dir / "link (1)");
#endif
  std::filesystem::remove_all(dir);
}

}  // namespace
