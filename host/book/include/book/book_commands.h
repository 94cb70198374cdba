// The bridge commands of the book, for the desktop app's page:
//   book_start {request}       -> {"job"}: starts a book of a loaded memory (request as the book sheet sends it)
//   book_progress {job}        -> {"pagesDone", "pagesTotal", "done", "error"?}
//   book_cancel {job}          -> null
//   book_save {job}            -> the saved path, or null when the save dialog was cancelled
//   open_with_default {path}   -> null: opens a book saved by book_save with the system's default application
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "book/book_jobs.h"
#include "host/opened.h"
#include "kivora/result.h"

namespace book {

struct BookPlatform {
  // Asks where to save, proposing a name; nullopt when the user cancelled.
  std::function<std::optional<std::string>(const std::string& suggested_name)> pick_save_path;
  // Opens a file with the default application; false when none could be started.
  std::function<bool(const std::string& path)> open_with_default;
};

// Runs the named command; nullopt when the name is not one of the book's. Safe from several threads at once.
std::optional<kivora::Result<std::string>> handle_book_command(BookJobs& jobs, const host::Opened& opened,
                                                               const BookPlatform& platform,
                                                               std::string_view command, std::string_view args_json);

}  // namespace book
