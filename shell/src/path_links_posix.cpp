#include <system_error>

#include "shell/path_scope.h"

namespace shell {
namespace fs = std::filesystem;
namespace {

constexpr int kMaxLinkHops = 40;

// Resolves links component by component; the components that do not exist are appended as they are.
fs::path resolve_from(const fs::path& normal, int& hops) {
  fs::path result = normal.root_path();
  for (const auto& part : normal.relative_path()) {
    if (part == "..") {
      result = result.parent_path();
      continue;
    }
    if (part.empty() || part == ".") continue;
    const fs::path candidate = result / part;
    std::error_code ec;
    const auto status = fs::symlink_status(candidate, ec);
    if (!ec && fs::is_symlink(status) && hops < kMaxLinkHops) {
      ++hops;
      const fs::path target = fs::read_symlink(candidate, ec);
      if (ec) return candidate;
      result = resolve_from((target.is_absolute() ? target : result / target).lexically_normal(), hops);
      continue;
    }
    result = candidate;
  }
  return result;
}

}  // namespace

fs::path resolve_links(const fs::path& absolute) {
  int hops = 0;
  return resolve_from(absolute.lexically_normal(), hops);
}

}  // namespace shell
