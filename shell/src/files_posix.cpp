#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace shell::files {
namespace fs = std::filesystem;
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Moves the temporary file written beside `path` over it, or removes it when anything failed.
Result<bool> replace_with(Fd& fd, const std::string& temp, const fs::path& path, bool written) {
  if (!written || ::fchmod(fd.get(), 0644) != 0 || ::fsync(fd.get()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return os_error("failed to write file", path, err);
  }
  if (::close(fd.release()) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return os_error("failed to write file", path, err);
  }
  return true;
}

std::string temporary_pattern(const fs::path& path) {
  return (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
}

}  // namespace

Result<Bytes> read(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return os_error("failed to open file", path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return os_error("failed to read file", path, errno);
  if (S_ISDIR(st.st_mode)) return os_error("failed to read file", path, EISDIR);
  // Read straight into a buffer of the file's size; keep going if the file grew meanwhile.
  Bytes out(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2);
    const ssize_t n = ::read(fd.get(), out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return os_error("failed to read file", path, errno);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  out.resize(used);
  return out;
}

Result<bool> write_atomic(const fs::path& path, std::string_view bytes) {
  std::string temp = temporary_pattern(path);
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return os_error("failed to write file", path, errno);
  return replace_with(fd, temp, path, write_all(fd.get(), bytes));
}

Result<bool> copy_atomic(const fs::path& from, const fs::path& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return os_error("failed to open file", from, errno);
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) return os_error("failed to read file", from, errno);
  if (S_ISDIR(st.st_mode)) return os_error("failed to read file", from, EISDIR);
  std::string temp = temporary_pattern(to);
  Fd out(::mkostemp(temp.data(), O_CLOEXEC));
  if (out.get() < 0) return os_error("failed to write file", to, errno);
  constexpr std::size_t kPiece = 1 << 20;
  std::vector<char> piece(kPiece);
  for (;;) {
    const ssize_t n = ::read(in.get(), piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::unlink(temp.c_str());
      return os_error("failed to read file", from, err);
    }
    if (n == 0) break;
    if (!write_all(out.get(), std::string_view(piece.data(), static_cast<std::size_t>(n)))) {
      return replace_with(out, temp, to, false);
    }
  }
  return replace_with(out, temp, to, true);
}

}  // namespace shell::files
