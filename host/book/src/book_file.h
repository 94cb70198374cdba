// The file a book is written to: a temporary sibling of the target, renamed over it only once complete.
#pragma once

#include <cstdio>
#include <string>

#include "kivora/result.h"

namespace book {

class BookFile {
 public:
  // Creates the temporary file beside `target`; fails with the host's text when that folder cannot be written.
  static kivora::Result<BookFile> create(const std::string& target);
  BookFile(BookFile&& other) noexcept;
  BookFile& operator=(BookFile&&) = delete;
  BookFile(const BookFile&) = delete;
  ~BookFile();  // removes the temporary file unless it was committed

  std::FILE* stream() const { return stream_; }
  bool failed() const { return failed_; }
  void mark_failed() { failed_ = true; }
  // Flushes, syncs and renames the file into place.
  kivora::Result<bool> commit();

 private:
  BookFile(std::string target, std::string temporary, std::FILE* stream)
      : target_(std::move(target)), temporary_(std::move(temporary)), stream_(stream) {}
  std::string target_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
  bool failed_ = false;
};

}  // namespace book
