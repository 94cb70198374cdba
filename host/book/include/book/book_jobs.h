// Books being made for the desktop app: each in a thread of its own, off the interface, into a private
// temporary file until the page asks to save it. The page polls a job's progress; the host never calls it.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "book/book_options.h"
#include "host/opened.h"
#include "kivora/result.h"

namespace book {

class BookJobs {
 public:
  struct Status {
    int pages_done = 0;
    int pages_total = 0;
    bool done = false;
    std::string error;  // empty unless the book failed
  };

  BookJobs() = default;
  BookJobs(const BookJobs&) = delete;
  BookJobs& operator=(const BookJobs&) = delete;
  ~BookJobs();  // cancels every job and waits for its thread

  // Starts a book of the loaded memory; returns the job's id.
  kivora::Result<std::string> start(std::shared_ptr<const host::Opened::Entry> memory, BookOptions options);
  std::optional<Status> status(const std::string& job) const;
  // Stops the job (if it still runs), removes its file and forgets it. An unknown job is not an error.
  void cancel(const std::string& job);
  // Puts a finished book at `path` (replacing what is there only once the copy is whole) and forgets the job.
  kivora::Result<bool> save(const std::string& job, const std::string& path);
  // The name the save dialog proposes: the book's title, safe as a file name, with ".pdf".
  std::optional<std::string> suggested_name(const std::string& job) const;
  // Whether the host saved a book at `path`: only those may be opened with the default application.
  bool saved_here(const std::string& path) const;

 private:
  struct Job;
  std::shared_ptr<Job> find(const std::string& job) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Job>> jobs_;
  std::set<std::string> saved_;
  std::uint64_t next_ = 1;
};

}  // namespace book
