#include <windows.h>

#include <algorithm>
#include <random>
#include <utility>

#include "files.h"
#include "shell/platform/utf8_path.h"

namespace shell::files {
namespace fs = std::filesystem;
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool close() {
    const bool ok = !valid() || CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    return ok;
  }

 private:
  HANDLE handle_;
};

bool write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A sibling name no other writer picks: the hidden-file dot as on POSIX, and random letters.
fs::path temporary_sibling(const fs::path& path) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring suffix;
  for (int i = 0; i < 8; ++i) suffix += static_cast<wchar_t>(kLetters[random() % (sizeof kLetters - 1)]);
  return path.parent_path() / (L"." + path.filename().wstring() + L"." + suffix);
}

}  // namespace

Result<Bytes> read(const fs::path& path) {
  // Binary by construction: ReadFile has no text mode, so no CR LF pair or ^Z ever changes the bytes.
  Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return os_error("failed to open file", path, GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) return os_error("failed to read file", path, GetLastError());
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return os_error("failed to read file", path, ERROR_DIRECTORY);
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  Bytes out(static_cast<std::size_t>(size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2);
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - used, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file.get(), out.data() + used, want, &got, nullptr)) {
      return os_error("failed to read file", path, GetLastError());
    }
    if (got == 0) break;
    used += got;
  }
  out.resize(used);
  return out;
}

Result<bool> copy_atomic(const fs::path& from, const fs::path& to) {
  const fs::path temp = temporary_sibling(to);
  // The system copies in pieces of its own; the copy then replaces `to` as a written file does.
  if (!CopyFileW(from.c_str(), temp.c_str(), TRUE)) {
    const DWORD error = GetLastError();
    DeleteFileW(temp.c_str());
    return os_error(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "failed to open file"
                                                                                     : "failed to write file",
                    error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? from : to, error);
  }
  if (!MoveFileExW(temp.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    DeleteFileW(temp.c_str());
    return os_error("failed to write file", to, error);
  }
  return true;
}

Result<bool> write_atomic(const fs::path& path, std::string_view bytes) {
  const fs::path temp = temporary_sibling(path);
  Handle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return os_error("failed to write file", path, GetLastError());
  if (!write_all(file.get(), bytes) || !FlushFileBuffers(file.get()) || !file.close()) {
    const DWORD error = GetLastError();
    DeleteFileW(temp.c_str());
    return os_error("failed to write file", path, error);
  }
  // Unlike rename(), a plain MoveFileW refuses to replace a file that exists.
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    DeleteFileW(temp.c_str());
    return os_error("failed to write file", path, error);
  }
  return true;
}

}  // namespace shell::files
