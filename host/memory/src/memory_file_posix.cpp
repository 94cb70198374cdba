#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "host/memory_file.h"

namespace host {
namespace {

kivora::Error read_failure(int error) {
  return kivora::fail("no se pudo leer el archivo: " + std::system_category().message(error) + " (os error " +
                      std::to_string(error) + ")");
}

// Closes the descriptor on every path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

kivora::Result<int> open_for_reading(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    return kivora::fail("no se pudo leer el archivo: la ruta contiene un byte NUL");
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return read_failure(errno);
  return fd;
}

// A regular file read by position through a descriptor of its own; its size is the size at open.
class DescriptorFile final : public kivora::RandomAccess {
 public:
  DescriptorFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  std::uint64_t size() const override { return size_; }
  kivora::Result<kivora::Ok> read_at(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    std::size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::pread(fd_.get(), out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return read_failure(errno);
      if (n == 0) return kivora::fail("no se pudo leer el archivo: terminó antes de lo esperado");
      got += static_cast<std::size_t>(n);
    }
    return kivora::Ok{};
  }

 private:
  FileDescriptor fd_;
  std::uint64_t size_;
};

}  // namespace

kivora::Result<std::shared_ptr<const kivora::RandomAccess>> open_memory_file(const std::string& path) {
  auto opened = open_for_reading(path);
  if (!opened) return kivora::fail(opened.error());
  FileDescriptor fd(*opened);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return read_failure(errno);
  if (S_ISDIR(status.st_mode)) return read_failure(EISDIR);
  if (!S_ISREG(status.st_mode)) {
    // A pipe or a device cannot be read by position: read it whole, once.
    auto bytes = read_memory_file(path);
    if (!bytes) return kivora::fail(bytes.error());
    return std::shared_ptr<const kivora::RandomAccess>(
        std::make_shared<kivora::BytesAccess>(std::make_shared<const kivora::Bytes>(std::move(bytes).value())));
  }
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::shared_ptr<const kivora::RandomAccess>(
      std::make_shared<DescriptorFile>(fd.release(), static_cast<std::uint64_t>(status.st_size)));
}

kivora::Result<kivora::Bytes> read_memory_file(const std::string& path) {
  auto opened = open_for_reading(path);
  if (!opened) return kivora::fail(opened.error());
  FileDescriptor fd(*opened);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return read_failure(errno);

  constexpr std::size_t kChunk = std::size_t{1} << 16;
  kivora::Bytes bytes(S_ISREG(status.st_mode) && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1
                                                                      : kChunk);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return read_failure(errno);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace host
