// Scoped file access: every path the page names must resolve inside the app's local data folder, except
// reads of files the user picked in the file dialog and writes of paths the user chose in the save dialog,
// during this run.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "shell/outcome.h"

namespace shell {

enum class Access { read, write };

class PathScope {
 public:
  explicit PathScope(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // The absolute, normalised path for `requested` (relative paths start at the root), with symbolic links of
  // its existing part resolved, or the refusal text when it lies outside what `access` permits.
  struct Resolved {
    bool ok;
    std::filesystem::path path;
    std::string error;
  };
  Resolved resolve(std::string_view requested, Access access) const;

  // Makes a file the user picked readable for the rest of the run.
  void grant_read(const std::filesystem::path& picked);
  // Makes a path the user chose to save under writable (and readable) for the rest of the run.
  void grant_write(const std::filesystem::path& chosen);

 private:
  bool inside_root(const std::filesystem::path& resolved) const;

  std::filesystem::path root_;
  mutable std::mutex mutex_;
  std::set<std::filesystem::path> picked_;
  std::set<std::filesystem::path> chosen_for_write_;
};

// The path with `..` and `.` removed and every symbolic link of its longest existing prefix resolved; the
// part that does not exist yet is appended lexically.
std::filesystem::path resolve_links(const std::filesystem::path& absolute);

// True when `path` equals `root` or lies beneath it (both already resolved).
bool is_within(const std::filesystem::path& path, const std::filesystem::path& root);

}  // namespace shell
