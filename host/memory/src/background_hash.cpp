#include "background_hash.h"

#include <system_error>

#include "host/memory_id.h"

namespace host {
namespace {

constexpr std::size_t kMaxQueued = 8;

}  // namespace

BackgroundHash::BackgroundHash() : hash_(kFnv1a64Start) {
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread to spare: observe() hashes on the calling thread instead.
  }
}

BackgroundHash::~BackgroundHash() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundHash::observe(std::shared_ptr<const kivora::Bytes> block) {
  if (!thread_.joinable()) {
    hash_ = fnv1a64_continue(hash_, *block);
    return;
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.size() < kMaxQueued; });
  queue_.push_back(std::move(block));
  changed_.notify_all();
}

std::string BackgroundHash::id() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && !busy_; });
  return memory_id_text(hash_);
}

void BackgroundHash::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    auto block = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    changed_.notify_all();
    std::uint64_t hash = hash_;
    lock.unlock();
    hash = fnv1a64_continue(hash, *block);
    block.reset();  // back to the reader's pool before the next wait
    lock.lock();
    hash_ = hash;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace host
