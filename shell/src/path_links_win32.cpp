#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/path_scope.h"

namespace shell {
namespace fs = std::filesystem;
namespace {

// What Windows itself reaches through `existing` (symbolic links, junctions and mount points followed), or
// nothing when it cannot be opened.
std::optional<fs::path> final_path(const fs::path& existing) {
  // No access asked: opening for attributes only works on folders (with backup semantics) and on files in use.
  HANDLE handle = CreateFileW(existing.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
  if (length >= buffer.size()) {
    buffer.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
  }
  CloseHandle(handle);
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  buffer.resize(length);
  // "\\?\C:\x" → "C:\x", "\\?\UNC\server\share" → "\\server\share", so it compares with the folder's own path.
  if (buffer.starts_with(L"\\\\?\\UNC\\")) {
    buffer = L"\\\\" + buffer.substr(8);
  } else if (buffer.starts_with(L"\\\\?\\")) {
    buffer = buffer.substr(4);
  }
  return fs::path(buffer);
}

}  // namespace

fs::path resolve_links(const fs::path& absolute) {
  const fs::path normal = absolute.lexically_normal();
  // The longest prefix that exists is resolved by Windows; what does not exist yet is appended as it is.
  std::vector<fs::path> missing;
  for (fs::path existing = normal;; existing = existing.parent_path()) {
    if (auto resolved = final_path(existing)) {
      for (auto it = missing.rbegin(); it != missing.rend(); ++it) *resolved /= *it;
      return resolved->lexically_normal();
    }
    if (existing == existing.parent_path() || !existing.has_relative_path()) return normal;
    missing.push_back(existing.filename());
  }
}

}  // namespace shell
