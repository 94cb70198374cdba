#include "shell/platform/windows_names.h"

#include <gtest/gtest.h>

#include "shell/navigation.h"

namespace {

using shell::platform::windows_name_fault;
using shell::platform::windows_safe_name;

TEST(WindowsNames, FindsWhatWindowsWouldNotKeepAsAPlainName) {
  const char* refused[] = {
      "C:evil.pdf", "a:b", "x.pdf:Zone.Identifier", "CON", "con", "NUL.txt", "Prn.tar.gz", "AUX", "COM1", "com9.log",
      "LPT1", "lpt0.x", "COM\xC2\xB9", "CONIN$", "conout$.txt", "CON .txt", "name.", "name ", "..", "a<b", "a>b",
      "a\"b", "a|b", "a?b", "a*b", "a\x01" "b", "a/b", "a\\b",
  };
  for (const char* name : refused) EXPECT_TRUE(windows_name_fault(name).has_value()) << name;
  const char* kept[] = {"memoria \xC3\xB1 \xF0\x9F\x98\x80.kivora", "CONSOLE", "COM10", "LPT", "nul_", "a.con",
                        ".hidden", "x.pdf", "a b.txt"};
  for (const char* name : kept) EXPECT_FALSE(windows_name_fault(name).has_value()) << name;
}

TEST(WindowsNames, SafeNamesChangeAsLittleAsPossible) {
  const struct {
    const char* name;
    const char* safe;
  } cases[] = {
      {"C:evil.pdf", "C_evil.pdf"}, {"a:b", "a_b"},       {"CON", "_CON"},       {"nul.txt", "_nul.txt"},
      {"COM1.log", "_COM1.log"},    {"name. ", "name"},   {"a?b*.txt", "a_b_.txt"}, {"plain.pdf", "plain.pdf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(windows_safe_name(c.name), c.safe) << c.name;
    EXPECT_FALSE(windows_name_fault(windows_safe_name(c.name)).has_value()) << c.name;
  }
}

#ifdef _WIN32
// A document's name from a memory never leaves the folder it is saved in, nor names a device or a stream.
TEST(WindowsNames, DocumentNamesStayPlainFilesInTheirFolder) {
  EXPECT_EQ(shell::file_name_from_uri("kivora://localhost/id/C%3Aevil.pdf"), "C_evil.pdf");
  EXPECT_EQ(shell::file_name_from_uri("kivora://localhost/id/CON"), "_CON");
  EXPECT_EQ(shell::file_name_from_uri("kivora://localhost/id/a%3Ab.txt"), "a_b.txt");
  EXPECT_EQ(shell::file_name_from_uri("kivora://localhost/id/report.pdf.."), "report.pdf");
  const std::filesystem::path folder = "C:\\docs";
  EXPECT_EQ(shell::unused_path(folder, shell::safe_file_name("C:evil.pdf")).parent_path(), folder);
}
#endif

}  // namespace
