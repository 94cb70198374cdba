#include <windows.h>

#include <algorithm>
#include <string>

#include "host/memory_loader.h"
#include "shell/platform/os_error.h"
#include "shell/platform/utf8_path.h"

namespace host {
namespace {

kivora::Error read_failure(DWORD error) {
  return kivora::fail("no se pudo leer el archivo: " + shell::platform::os_error_detail(error));
}

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

// The path is UTF-8 and opened by its wide name; ReadFile has no text mode, so every byte arrives as written.
kivora::Result<kivora::Bytes> read_memory_file(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    return kivora::fail("no se pudo leer el archivo: la ruta contiene un byte NUL");
  }
  const auto name = shell::platform::utf8_path(path);
  FileHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return read_failure(GetLastError());
  LARGE_INTEGER size{};
  const bool sized = GetFileType(file.get()) == FILE_TYPE_DISK && GetFileSizeEx(file.get(), &size) && size.QuadPart > 0;

  constexpr std::size_t kChunk = std::size_t{1} << 16;
  kivora::Bytes bytes(sized ? static_cast<std::size_t>(size.QuadPart) + 1 : kChunk);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - used, std::size_t{1} << 30));
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + used, want, &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE) break;  // the writing end of a pipe closed: its end of file
      return read_failure(error);
    }
    if (got == 0) break;
    used += got;
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace host
