#include "files.h"

#include <system_error>

#include "shell/platform/os_error.h"
#include "shell/platform/utf8_path.h"

namespace shell::files {
namespace fs = std::filesystem;
namespace {

std::string fs_error(std::string_view what, const fs::path& path, const std::error_code& ec) {
  return std::string(what) + " " + platform::utf8_text(path) + ": " + ec.message() + " (os error " +
         std::to_string(ec.value()) + ")";
}

}  // namespace

std::string os_error(std::string_view what, const fs::path& path, unsigned long code) {
  return std::string(what) + " " + platform::utf8_text(path) + ": " + platform::os_error_detail(code);
}

Result<bool> make_dir(const fs::path& path, bool recursive) {
  std::error_code ec;
  if (recursive) {
    fs::create_directories(path, ec);
  } else if (!fs::create_directory(path, ec) && !ec) {
    ec = std::make_error_code(std::errc::file_exists);
  }
  if (ec) return fs_error("failed to create directory", path, ec);
  return true;
}

Result<bool> remove(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  if (ec || !fs::exists(status)) return fs_error("failed to remove", path, std::make_error_code(std::errc::no_such_file_or_directory));
  if (fs::is_directory(status)) {
    fs::remove_all(path, ec);
  } else {
    fs::remove(path, ec);
  }
  if (ec) return fs_error("failed to remove", path, ec);
  return true;
}

}  // namespace shell::files
