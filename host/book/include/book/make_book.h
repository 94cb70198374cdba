// Typesets a memory's chat, or a period of it, as a PDF book: cover, contents, a chapter per month.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "book/book_options.h"
#include "host/media_source.h"
#include "kivora/result.h"
#include "kivora/unpack.h"

namespace book {

struct BookProgress {
  int pages_done = 0;   // pages written to the file so far
  int pages_total = 0;  // 0 until the book has been laid out once
};

struct BookSummary {
  int pages = 0;
  int chapters = 0;
  std::size_t messages = 0;
};

using ProgressCallback = std::function<void(const BookProgress&)>;

// Writes the book to `out_path` through a temporary file beside it, renamed into place only when the book is
// whole: a failure or a cancel leaves no file. `cancel` (may be null) is read between messages; a cancelled
// book fails with kCancelled. Pages are written as they are made, so memory does not grow with the book.
// Media not in `memory` are read from `media` (may be null).
kivora::Result<BookSummary> make_book(const kivora::UnpackedMemory& memory, const BookOptions& options,
                                      const std::string& out_path, const ProgressCallback& progress = {},
                                      const std::atomic<bool>* cancel = nullptr,
                                      const host::MediaSource* media = nullptr);

// The failure text of a cancelled book.
inline constexpr const char* kCancelled = "libro cancelado";

// The options a memory gives by itself: the title rule over its manifest, its subtitle and dedication, its own
// sender. Fails with the host's text when the manifest is not a usable object.
kivora::Result<BookOptions> options_from_manifest(const kivora::UnpackedMemory& memory);

}  // namespace book
