// The memory id computed on a second thread from the blocks an open reads, so hashing overlaps decryption.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "kivora/random_access.h"

namespace host {

class BackgroundHash final : public kivora::BlockObserver {
 public:
  BackgroundHash();
  ~BackgroundHash() override;
  BackgroundHash(const BackgroundHash&) = delete;
  BackgroundHash& operator=(const BackgroundHash&) = delete;

  // Waits while a few blocks are already queued, so that a slow hash bounds the memory an open holds.
  void observe(std::shared_ptr<const kivora::Bytes> block) override;
  // The memory id of every block observed so far; waits for the hash to catch up.
  std::string id();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<const kivora::Bytes>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::uint64_t hash_;
  std::thread thread_;  // last member: started once everything it uses exists
};

}  // namespace host
