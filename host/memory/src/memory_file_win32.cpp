#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "host/memory_file.h"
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

// A disk file read by position through a handle of its own (shared for deletion, so the file may be renamed or
// removed while it is held); its size is the size at open.
class HandleFile final : public kivora::RandomAccess {
 public:
  HandleFile(HANDLE handle, std::uint64_t size) : handle_(handle), size_(size) {}
  std::uint64_t size() const override { return size_; }
  kivora::Result<kivora::Ok> read_at(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    std::size_t got = 0;
    while (got < out.size()) {
      OVERLAPPED at{};
      const std::uint64_t position = offset + got;
      at.Offset = static_cast<DWORD>(position & 0xffffffffu);
      at.OffsetHigh = static_cast<DWORD>(position >> 32);
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - got, std::size_t{1} << 30));
      DWORD read = 0;
      if (!ReadFile(handle_.get(), out.data() + got, want, &read, &at)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF) break;
        return read_failure(error);
      }
      if (read == 0) break;
      got += read;
    }
    if (got < out.size()) return kivora::fail("no se pudo leer el archivo: terminó antes de lo esperado");
    return kivora::Ok{};
  }

 private:
  FileHandle handle_;
  std::uint64_t size_;
};

}  // namespace

kivora::Result<std::shared_ptr<const kivora::RandomAccess>> open_memory_file(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    return kivora::fail("no se pudo leer el archivo: la ruta contiene un byte NUL");
  }
  const auto name = shell::platform::utf8_path(path);
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return read_failure(GetLastError());
  LARGE_INTEGER size{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
    // A pipe cannot be read by position: read it whole, once.
    CloseHandle(handle);
    auto bytes = read_memory_file(path);
    if (!bytes) return kivora::fail(bytes.error());
    return std::shared_ptr<const kivora::RandomAccess>(
        std::make_shared<kivora::BytesAccess>(std::make_shared<const kivora::Bytes>(std::move(bytes).value())));
  }
  return std::shared_ptr<const kivora::RandomAccess>(
      std::make_shared<HandleFile>(handle, static_cast<std::uint64_t>(size.QuadPart)));
}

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
