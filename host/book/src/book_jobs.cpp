#include "book/book_jobs.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "book/make_book.h"
#include "book_file.h"

namespace book {

struct BookJobs::Job {
  std::string title;
  std::string folder;  // private temporary folder holding the book
  std::string path;
  std::atomic<bool> cancel{false};
  std::atomic<int> pages_done{0};
  std::atomic<int> pages_total{0};
  std::atomic<bool> done{false};
  std::mutex mutex;
  std::string error;  // guarded by mutex, set before done
  std::thread thread;

  ~Job() {
    cancel = true;
    if (thread.joinable()) thread.join();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

BookJobs::~BookJobs() {
  std::map<std::string, std::shared_ptr<Job>> jobs;
  {
    std::lock_guard lock(mutex_);
    jobs.swap(jobs_);
  }
  for (auto& [id, job] : jobs) job->cancel = true;
}

kivora::Result<std::string> BookJobs::start(std::shared_ptr<const host::Opened::Entry> memory, BookOptions options) {
  auto job = std::make_shared<Job>();
  job->title = options.title;
  gchar* folder = g_dir_make_tmp("kivora-book-XXXXXX", nullptr);
  if (!folder) return kivora::fail("no se pudo preparar el libro: " + std::string(std::strerror(errno)));
  job->folder = folder;
  g_free(folder);
  job->path = (std::filesystem::path(job->folder) / "book.pdf").string();
  std::string id;
  {
    std::lock_guard lock(mutex_);
    id = "book-" + std::to_string(next_++);
    jobs_[id] = job;
  }
  Job* raw = job.get();
  raw->thread = std::thread([raw, memory = std::move(memory), options = std::move(options)] {
    // The book reads the manifest and the chat whole, and each photo from the memory's media as it is drawn.
    kivora::UnpackedMemory held;
    held.manifest = memory->manifest;
    held.chat = memory->chat;
    const auto made = make_book(
        held, options, raw->path,
        [raw](const BookProgress& progress) {
          raw->pages_total = progress.pages_total;
          raw->pages_done = progress.pages_done;
        },
        &raw->cancel, memory->media.get());
    {
      std::lock_guard lock(raw->mutex);
      if (!made) raw->error = made.error();
    }
    raw->done = true;
  });
  return id;
}

std::shared_ptr<BookJobs::Job> BookJobs::find(const std::string& job) const {
  std::lock_guard lock(mutex_);
  const auto it = jobs_.find(job);
  return it == jobs_.end() ? nullptr : it->second;
}

std::optional<BookJobs::Status> BookJobs::status(const std::string& id) const {
  const auto job = find(id);
  if (!job) return std::nullopt;
  Status status;
  status.done = job->done;
  status.pages_done = job->pages_done;
  status.pages_total = job->pages_total;
  if (status.done) {
    std::lock_guard lock(job->mutex);
    status.error = job->error;
  }
  return status;
}

void BookJobs::cancel(const std::string& id) {
  std::shared_ptr<Job> job;
  {
    std::lock_guard lock(mutex_);
    const auto it = jobs_.find(id);
    if (it == jobs_.end()) return;
    job = std::move(it->second);
    jobs_.erase(it);
  }
  job->cancel = true;
  // The job's thread is joined and its file removed when the last holder lets it go, here.
}

kivora::Result<bool> BookJobs::save(const std::string& id, const std::string& path) {
  const auto job = find(id);
  if (!job) return kivora::fail("libro desconocido");
  if (!job->done) return kivora::fail("el libro aún no está terminado");
  {
    std::lock_guard lock(job->mutex);
    if (!job->error.empty()) return kivora::fail(job->error);
  }
  // Copied into a temporary sibling of the target and renamed over it, so no half-written book is left.
  auto target = BookFile::create(path);
  if (!target) return kivora::fail(target.error());
  std::FILE* source = std::fopen(job->path.c_str(), "rb");
  if (!source) return kivora::fail("no se pudo leer el libro: " + std::string(std::strerror(errno)));
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, source)) > 0) {
    if (std::fwrite(buffer, 1, got, target->stream()) != got) {
      target->mark_failed();
      break;
    }
  }
  if (std::ferror(source)) target->mark_failed();
  std::fclose(source);
  if (auto committed = target->commit(); !committed) return kivora::fail(committed.error());
  {
    std::lock_guard lock(mutex_);
    saved_.insert(std::filesystem::absolute(path).lexically_normal().string());
  }
  cancel(id);
  return true;
}

std::optional<std::string> BookJobs::suggested_name(const std::string& id) const {
  const auto job = find(id);
  if (!job) return std::nullopt;
  std::string name;
  for (char c : job->title) {
    // Characters no file system or shell likes in a name; letters of any script stay.
    if (std::strchr("/\\:*?\"<>|", c) || static_cast<unsigned char>(c) < 0x20) continue;
    name += c;
  }
  while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(name.begin());
  if (name.empty()) name = "KivoraChat";
  return name + ".pdf";
}

bool BookJobs::saved_here(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return saved_.contains(std::filesystem::absolute(path).lexically_normal().string());
}

}  // namespace book
