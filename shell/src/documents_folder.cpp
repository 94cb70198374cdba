#include "documents_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace shell {
namespace fs = std::filesystem;
namespace {

constexpr const char* kLockName = ".lock";
// A folder whose lock file is missing is either being made right now or was left by a crash between its
// making and its locking; only the latter is old.
constexpr auto kBirthGrace = std::chrono::minutes(1);

bool usable_runtime_dir(const char* dir) {
  if (!dir || dir[0] != '/') return false;
  struct stat info {};
  return ::stat(dir, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 0777) == 0700;
}

int open_lock(const fs::path& folder, int extra_flags) {
  int fd;
  do {
    fd = ::open((folder / kLockName).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | extra_flags, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool lock_now(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// The lock file the descriptor names is still the one in the folder (a cleaner did not remove it first).
bool still_in_place(int fd, const fs::path& folder) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat((folder / kLockName).c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

bool ours(const fs::path& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

bool older_than_birth_grace(const fs::path& folder) {
  std::error_code ec;
  const auto written = fs::last_write_time(folder, ec);
  return !ec && fs::file_time_type::clock::now() - written > kBirthGrace;
}

}  // namespace

fs::path private_documents_base(const char* runtime_dir, const fs::path& temp_dir) {
  return usable_runtime_dir(runtime_dir) ? fs::path(runtime_dir) : temp_dir;
}

int remove_abandoned_documents(const fs::path& base) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path folder = it->path();
    if (!folder.filename().string().starts_with(kDocumentsPrefix) || !ours(folder)) continue;
    const int fd = open_lock(folder, 0);
    if (fd < 0) {
      if (errno != ENOENT || !older_than_birth_grace(folder)) continue;
    } else {
      const bool abandoned = lock_now(fd);
      if (!abandoned) {
        ::close(fd);
        continue;
      }
    }
    // Held while removing, so the folder's owner cannot be a running instance.
    std::error_code remove_error;
    fs::remove_all(folder, remove_error);
    if (fd >= 0) ::close(fd);
    if (!remove_error) ++removed;
  }
  return removed;
}

std::optional<DocumentsFolder> DocumentsFolder::create(const fs::path& base) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string pattern = (base / (std::string(kDocumentsPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return std::nullopt;  // mode 0700
    fs::path folder(pattern);
    const int fd = open_lock(folder, O_CREAT | O_EXCL);
    if (fd >= 0 && lock_now(fd) && still_in_place(fd, folder)) return DocumentsFolder(std::move(folder), fd);
    // Another start took this folder for abandoned between its making and its locking: make another.
    if (fd >= 0) ::close(fd);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  return std::nullopt;
}

DocumentsFolder::DocumentsFolder(DocumentsFolder&& other) noexcept
    : path_(std::move(other.path_)), lock_fd_(std::exchange(other.lock_fd_, -1)) {
  other.path_.clear();
}

DocumentsFolder::~DocumentsFolder() {
  if (!path_.empty()) {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

}  // namespace shell
