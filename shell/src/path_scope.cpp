#include "shell/path_scope.h"

#include <system_error>

#include "shell/platform/utf8_path.h"
#include "shell/platform/windows_names.h"

namespace shell {
namespace fs = std::filesystem;

bool is_within(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator on the root
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

bool PathScope::inside_root(const fs::path& resolved) const { return is_within(resolved, resolve_links(root_)); }

PathScope::Resolved PathScope::resolve(std::string_view requested, Access access) const {
  if (requested.find('\0') != std::string_view::npos) {
    return {false, {}, "path not allowed: contains a NUL character"};
  }
  const fs::path asked = platform::utf8_path(requested);
#ifdef _WIN32
  // A stream ("x.json:hidden") or a device ("NUL", "COM1.txt") is not a file of the folder, wherever it points.
  for (const auto& part : asked.relative_path()) {
    if (part == "." || part == "..") continue;
    if (auto fault = platform::windows_name_fault(platform::utf8_text(part))) {
      return {false, {}, "path not allowed: " + std::string(requested) + ": " + *fault};
    }
  }
#endif
  const fs::path absolute = asked.is_absolute() ? asked : root_ / asked;
  fs::path resolved = resolve_links(absolute);
  if (inside_root(resolved)) return {true, std::move(resolved), {}};
  {
    std::lock_guard lock(mutex_);
    if (chosen_for_write_.contains(resolved)) return {true, std::move(resolved), {}};
    if (access == Access::read && picked_.contains(resolved)) return {true, std::move(resolved), {}};
  }
  return {false, {}, "path not allowed: " + std::string(requested) + " is outside the app's data folder"};
}

void PathScope::grant_read(const fs::path& picked) {
  std::lock_guard lock(mutex_);
  picked_.insert(resolve_links(fs::absolute(picked)));
}

void PathScope::grant_write(const fs::path& chosen) {
  std::lock_guard lock(mutex_);
  chosen_for_write_.insert(resolve_links(fs::absolute(chosen)));
}

}  // namespace shell
