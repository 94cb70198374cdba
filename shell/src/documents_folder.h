// The private folder that holds decrypted copies of documents opened with other applications.
//
// One folder per running instance, named "<prefix>XXXXXX" under a per-user base. The instance holds an
// exclusive lock on the folder's lock file for as long as it runs, so a later start can tell the folders
// of a crashed instance (no holder) from those of one still running, and remove only the former.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace shell {

inline constexpr std::string_view kDocumentsPrefix = "kivorachat-documents-";

// The user's runtime directory when it is usable (an absolute folder of this user, mode 0700: it is
// emptied when the user's last login ends); else the temporary directory.
std::filesystem::path private_documents_base(const char* runtime_dir, const std::filesystem::path& temp_dir);

// Removes the folders under `base` that an instance which is no longer running left behind; returns how many.
int remove_abandoned_documents(const std::filesystem::path& base);

class DocumentsFolder {
 public:
  // A new, locked folder under `base`, or none when it cannot be made.
  static std::optional<DocumentsFolder> create(const std::filesystem::path& base);

  DocumentsFolder(DocumentsFolder&& other) noexcept;
  DocumentsFolder& operator=(DocumentsFolder&&) = delete;
  DocumentsFolder(const DocumentsFolder&) = delete;
  DocumentsFolder& operator=(const DocumentsFolder&) = delete;
  // Removes the folder with everything in it, then releases the lock.
  ~DocumentsFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  DocumentsFolder(std::filesystem::path path, int lock_fd) : path_(std::move(path)), lock_fd_(lock_fd) {}

  std::filesystem::path path_;
  int lock_fd_ = -1;
};

}  // namespace shell
