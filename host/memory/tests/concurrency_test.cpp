#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host/media_scheme.h"
#include "host/memory_commands.h"
#include "host/memory_id.h"
#include "memory_fixtures.h"

namespace host {
namespace {

// Opens, closes and media requests from several threads at once: every answer must be whole and consistent.
TEST(Concurrency, OpensClosesAndMediaRequestsOnSeveralThreads) {
  testing::TestKeyEnv key;
  Opened opened;
  constexpr int kMemories = 3;
  constexpr int kRounds = 10;
  std::vector<kivora::Bytes> files;
  std::vector<std::string> bodies;
  for (int m = 0; m < kMemories; ++m) {
    bodies.push_back(std::string(50'000 + m, static_cast<char>('a' + m)));
    files.push_back(testing::small_memory("{}", R"({"messages":[]})", {{"clip.mp4", bodies.back()}}));
  }

  std::atomic<int> failures{0};
  std::atomic<int> served{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int m = 0; m < kMemories; ++m) {
    threads.emplace_back([&, m] {
      for (int round = 0; round < kRounds; ++round) {
        const auto result = open_kivora(opened, files[m]);
        if (!result.ok() || !result->starts_with(R"({"id":")" + memory_id(files[m]))) ++failures;
        if (round % 3 == 2) close_kivora(opened, memory_id(files[m]));
      }
    });
  }
  for (int reader = 0; reader < 2; ++reader) {
    threads.emplace_back([&] {
      while (!stop.load()) {
        for (int m = 0; m < kMemories; ++m) {
          const auto response = serve_media(opened, "kivora://localhost/" + memory_id(files[m]) + "/clip.mp4");
          if (response.status == 404) continue;
          if (response.status != 200 || testing::as_string(response.body.view()) != bodies[m]) ++failures;
          ++served;
        }
      }
    });
  }
  for (int m = 0; m < kMemories; ++m) threads[m].join();
  stop = true;
  for (std::size_t t = kMemories; t < threads.size(); ++t) threads[t].join();

  EXPECT_EQ(failures.load(), 0);
  EXPECT_GT(served.load(), 0);
  // Each memory was last opened in a round that did not close it.
  EXPECT_EQ(opened.size(), static_cast<std::size_t>(kMemories));
}

}  // namespace
}  // namespace host
