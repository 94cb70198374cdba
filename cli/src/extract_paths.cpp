#include "extract_paths.h"

#include "shell/platform/windows_names.h"

namespace kivora_cli {

kivora::Result<std::vector<std::string>> safe_relative_parts(std::string_view name) {
  const auto refuse = [&](std::string_view why) {
    return kivora::fail("refusing media name \"" + std::string(name) + "\": " + std::string(why));
  };
  if (name.empty()) return refuse("it is empty");
  if (name.front() == '/') return refuse("it is an absolute path");
  // A backslash is a separator elsewhere (and in the archive reader), so it never reaches a file name.
  if (name.find('\\') != std::string_view::npos) return refuse("it contains a backslash");
  if (name.find('\0') != std::string_view::npos) return refuse("it contains a NUL byte");
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash - start);
    if (part.empty()) return refuse("it has an empty path segment");
    if (part == "." || part == "..") return refuse("it has a \".\" or \"..\" segment");
#ifdef _WIN32
    // Drive letters, streams, device names and names Windows would trim would not stay the file they name.
    if (auto fault = shell::platform::windows_name_fault(part)) return refuse(*fault);
#endif
    parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace kivora_cli
