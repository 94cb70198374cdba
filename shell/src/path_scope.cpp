#include "shell/path_scope.h"

#include <system_error>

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
  const fs::path asked(requested);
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
