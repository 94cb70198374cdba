#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "host/memory_loader.h"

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

 private:
  int fd_;
};

}  // namespace

kivora::Result<kivora::Bytes> read_memory_file(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    return kivora::fail("no se pudo leer el archivo: la ruta contiene un byte NUL");
  }
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return read_failure(errno);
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
