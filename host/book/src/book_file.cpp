#include "book_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <cstring>
#include <filesystem>

namespace book {
namespace {

std::string system_failure(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error) + " (os error " + std::to_string(error) + ")";
}

}  // namespace

kivora::Result<BookFile> BookFile::create(const std::string& target) {
  const std::filesystem::path path(target);
  if (path.filename().empty()) return kivora::fail("no se pudo escribir el libro en " + target + ": no es un archivo");
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return kivora::fail("no se pudo escribir el libro en " + target + ": es una carpeta");
  }
  std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return kivora::fail(system_failure("no se pudo escribir el libro en", target, errno));
  // mkstemp makes the file private; a saved book is an ordinary document.
  ::fchmod(fd, 0644);
  std::FILE* stream = ::fdopen(fd, "wb");
  if (!stream) {
    const int saved = errno;
    ::close(fd);
    ::unlink(pattern.c_str());
    return kivora::fail(system_failure("no se pudo escribir el libro en", target, saved));
  }
  return BookFile(target, pattern, stream);
}

BookFile::BookFile(BookFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), stream_(other.stream_),
      failed_(other.failed_) {
  other.stream_ = nullptr;
  other.temporary_.clear();
}

BookFile::~BookFile() {
  if (stream_) std::fclose(stream_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

kivora::Result<bool> BookFile::commit() {
  const bool flushed = std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
  const int flush_error = errno;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (failed_ || !flushed || !closed) {
    return kivora::fail(system_failure("no se pudo escribir el libro en", target_, failed_ ? EIO : flush_error));
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    return kivora::fail(system_failure("no se pudo escribir el libro en", target_, errno));
  }
  temporary_.clear();
  return true;
}

}  // namespace book
