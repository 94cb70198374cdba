#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "extract_tree.h"
#include "shell/platform/os_error.h"
#include "shell/platform/utf8_path.h"

namespace kivora_cli {
namespace {

namespace fs = std::filesystem;
using shell::platform::utf8_path;

kivora::Error os_failure(std::string_view what, const std::string& path, DWORD error) {
  return kivora::fail("cannot " + std::string(what) + " " + path + ": " + shell::platform::os_error_text(error));
}

// A folder that exists and is a plain folder: no symbolic link, junction or mount point (any reparse point).
bool plain_folder(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

kivora::Result<kivora::Ok> make_folder(const fs::path& path, const std::string& shown) {
  if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return os_failure("create folder for", shown, GetLastError());
  }
  if (!plain_folder(path)) return kivora::fail("cannot open folder for " + shown + ": it is a link, not a folder");
  return kivora::Ok{};
}

kivora::Result<kivora::Ok> write_file(const fs::path& path, kivora::ByteView bytes, const std::string& shown) {
  // An existing link in the file's place is opened as itself (not followed) and refused.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return kivora::fail("cannot create " + shown + ": it is a link");
  }
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return os_failure("create", shown, GetLastError());
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
      const DWORD error = GetLastError();
      CloseHandle(file);
      return os_failure("write", shown, error);
    }
    bytes = bytes.subspan(written);
  }
  if (!CloseHandle(file)) return os_failure("write", shown, GetLastError());
  return kivora::Ok{};
}

}  // namespace

// Windows has no openat: each folder is made and checked to be a plain folder before anything goes into it.
kivora::Result<kivora::Ok> write_tree(const std::string& directory, const std::vector<TreeFile>& files) {
  const fs::path root = utf8_path(directory);
  std::error_code error;
  fs::create_directories(root, error);
  if (error) return kivora::fail("cannot create " + directory + ": " + error.message());
  for (const auto& [parts, bytes] : files) {
    std::string shown = directory;
    for (const auto& part : parts) shown.append("/").append(part);
    fs::path at = root;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      at /= utf8_path(parts[i]);
      if (auto made = make_folder(at, shown); !made) return made;
    }
    if (auto written = write_file(at / utf8_path(parts.back()), bytes, shown); !written) return written;
  }
  return kivora::Ok{};
}

}  // namespace kivora_cli
