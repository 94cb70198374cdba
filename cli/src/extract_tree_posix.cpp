#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "extract_tree.h"

namespace kivora_cli {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

kivora::Error os_failure(std::string_view what, const std::string& path, int error) {
  return kivora::fail("cannot " + std::string(what) + " " + path + ": " + std::system_category().message(error));
}

kivora::Result<kivora::Ok> write_all(int fd, kivora::ByteView bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return os_failure("write", path, errno);
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return kivora::Ok{};
}

// Walks down `parts` from `root`, creating folders, then writes the last part as a file.
kivora::Result<kivora::Ok> write_under(int root, const std::vector<std::string>& parts, kivora::ByteView bytes,
                                       const std::string& shown) {
  Descriptor folder;
  int at = root;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (::mkdirat(at, parts[i].c_str(), 0755) != 0 && errno != EEXIST) {
      return os_failure("create folder for", shown, errno);
    }
    Descriptor next(::openat(at, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) return os_failure("open folder for", shown, errno);
    folder = std::move(next);
    at = folder.get();
  }
  Descriptor file(::openat(at, parts.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (file.get() < 0) return os_failure("create", shown, errno);
  return write_all(file.get(), bytes, shown);
}

}  // namespace

kivora::Result<kivora::Ok> write_tree(const std::string& directory, const std::vector<TreeFile>& files) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return kivora::fail("cannot create " + directory + ": " + error.message());
  const Descriptor root(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (root.get() < 0) return os_failure("open", directory, errno);

  for (const auto& [parts, bytes] : files) {
    std::string shown = directory;
    for (const auto& part : parts) shown.append("/").append(part);
    if (auto written = write_under(root.get(), parts, bytes, shown); !written) return kivora::fail(written.error());
  }
  return kivora::Ok{};
}

}  // namespace kivora_cli
