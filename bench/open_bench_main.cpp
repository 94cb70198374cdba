// kivora-bench-open: times opening two generated memories against the floor of the same run (libsodium pulling
// every frame of the same file) and measures the peak memory of an open in a fresh child process.
//
//   kivora-bench-open [--media-mb N] [--messages N] [--runs N]
//   kivora-bench-open --file MEMORY [--runs N]    the same figures for a memory file on disk (bench/big makes one
//                                                 of over 2 GB), against a floor that reads that file once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "bench_memories.h"
#include "bench_timing.h"
#include "host/memory_commands.h"
#include "host/memory_file.h"
#include "host/memory_id.h"
#include "kivora/packer.h"
#include "stream_floor.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::seconds;
using bench::median;
using bench::status_kib;

struct Settings {
  std::size_t media_mb = 200;
  std::size_t messages = 100'000;
  int runs = 5;
};

// Child mode: open the file by path once and report the peak resident size, before and after.
int measure_peak(const char* path) {
  const long before = status_kib("VmHWM");
  host::Opened opened;
  const auto result = host::open_kivora_path(opened, path);
  if (!result) {
    std::fprintf(stderr, "open failed: %s\n", result.error().c_str());
    return 1;
  }
  std::printf("%ld %ld\n", before, status_kib("VmHWM"));
  return 0;
}

// Runs this program in peak mode on `path` and returns (baseline KiB, peak KiB).
std::pair<long, long> peak_in_child(const char* self, const fs::path& path) {
  const fs::path out = path.string() + ".peak";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string mode = "--peak";
  std::string file = path.string();
  std::string program = self;
  char* argv[] = {program.data(), mode.data(), file.data(), nullptr};
  pid_t pid = 0;
  long before = -1, peak = -1;
  if (posix_spawn(&pid, self, &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    in >> before >> peak;
  }
  posix_spawn_file_actions_destroy(&actions);
  fs::remove(out);
  return {before, peak};
}

void write_file(const fs::path& path, const kivora::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void run_case(const char* self, const Settings& settings, const char* title, const kivora::Bytes& file,
              double time_goal, double peak_goal, const fs::path& scratch) {
  const kivora::MasterKey key = kivora::packer::test_key();
  const double mb = static_cast<double>(file.size()) / 1e6;
  std::printf("%s: %.1f MB file\n", title, mb);

  const fs::path path = scratch / "bench.kivora";
  write_file(path, file);

  // The measurements take turns within each run, so that a change in the machine's load hits them alike.
  std::size_t pulled = 0;
  host::Opened opened;
  const std::string id = host::memory_id(file);
  bool ok = true;
  std::vector<double> floors, opens, freshes, streams, wholes;
  for (int run = 0; run < settings.runs; ++run) {
    floors.push_back(seconds([&] { pulled = bench::pull_every_frame(file, key); }));
    opens.push_back(seconds([&] {
      ok = ok && host::open_kivora(opened, file).ok();
      host::close_kivora(opened, id);
    }));
    freshes.push_back(seconds([&] {
      kivora::Bytes payload;
      bench::pull_every_frame(file, key, &payload);
    }));
    // By path: read once by streaming, against reading the whole file and opening its bytes.
    streams.push_back(seconds([&] {
      ok = ok && host::open_kivora_path(opened, path.string()).ok();
      host::close_kivora(opened, id);
    }));
    wholes.push_back(seconds([&] {
      const auto bytes = host::read_memory_file(path.string());
      ok = ok && bytes.ok() && host::open_kivora(opened, *bytes).ok();
      host::close_kivora(opened, id);
    }));
  }
  if (!ok || pulled == 0) {
    std::printf("  FAILED: the memory did not open\n");
    return;
  }
  const double floor = median(floors), open = median(opens), fresh = median(freshes);
  const double stream = median(streams), whole = median(wholes);
  std::printf("  floor, libsodium pulling every frame (%.1f MB) into one reused buffer: %.3f s\n",
              static_cast<double>(pulled) / 1e6, floor);
  std::printf("  the same pull into a new payload buffer: %.3f s (%.2fx the floor)\n", fresh, fresh / floor);
  std::printf("  open_kivora: %.3f s = %.2fx the floor", open, open / floor);
  if (time_goal > 0) std::printf(" (goal <= %.1fx)", time_goal);
  std::printf(", %.2fx the pull into a new buffer\n", open / fresh);
  std::printf("  open_kivora_path, reading the file once: %.3f s = %.2fx the floor, %.2fx reading the whole file and "
              "opening its bytes (%.3f s)\n",
              stream, stream / floor, stream / whole, whole);

  const auto [before, peak] = peak_in_child(self, path);
  fs::remove(path);
  if (peak < 0) {
    std::printf("  peak memory: not measured\n");
    return;
  }
  const double peak_mb = static_cast<double>(peak) * 1024 / 1e6;
  const double added_mb = static_cast<double>(peak - before) * 1024 / 1e6;
  std::printf("  peak memory of open_kivora_path: %.1f MB (%.1f MB above the process before it) = %.2fx file size",
              peak_mb, added_mb, peak_mb / mb);
  if (peak_goal > 0) std::printf(" (goal <= %.1fx)", peak_goal);
  std::printf("\n");
}

// A memory file on disk: open_kivora_path (what `kivora open` runs) against reading the file once and pulling
// every frame into a small buffer, taking turns; then the peak of one open in a fresh process.
int run_file(const char* self, const fs::path& path, int runs, const kivora::MasterKey& key) {
  const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
  std::printf("memory file on disk: %.1f MB\n", mb);
  host::Opened opened;
  std::vector<double> floors, opens;
  std::size_t pulled = 0;
  bool ok = true;
  std::string failure;
  for (int run = 0; run < runs; ++run) {
    floors.push_back(seconds([&] { pulled = bench::pull_every_frame_from_file(path.c_str(), key); }));
    opens.push_back(seconds([&] {
      const auto result = host::open_kivora_path(opened, path.string());
      if (!result) failure = result.error();
      ok = ok && result.ok();
    }));
  }
  if (!ok || pulled == 0) {
    std::printf("  FAILED: the memory did not open: %s\n", failure.c_str());
    return 1;
  }
  const double floor = median(floors), open = median(opens);
  std::printf("  floor, the file read once and every frame (%.1f MB) pulled into a small buffer: %.3f s\n",
              static_cast<double>(pulled) / 1e6, floor);
  std::printf("  open_kivora_path (kivora open): %.3f s = %.2fx the floor (goal <= 1.5x)\n", open, open / floor);
  const auto [before, peak] = peak_in_child(self, path);
  if (peak < 0) {
    std::printf("  peak memory: not measured\n");
    return 1;
  }
  const double peak_mb = static_cast<double>(peak) * 1024 / 1e6;
  std::printf("  peak memory (VmHWM) of open_kivora_path: %.1f MB (%.1f MB above the process before it) = %.3fx the "
              "file (goal <= 0.15x)\n",
              peak_mb, static_cast<double>(peak - before) * 1024 / 1e6, peak_mb / mb);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--peak") return measure_peak(argv[2]);
  Settings settings;
  std::string file;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const auto value = std::strtoul(argv[i + 1], nullptr, 10);
    if (flag == "--file") file = argv[i + 1];
    else if (flag == "--media-mb") settings.media_mb = value;
    else if (flag == "--messages") settings.messages = value;
    else if (flag == "--runs") settings.runs = static_cast<int>(std::max(1ul, value));
  }
  // A file made elsewhere comes with its key in the environment.
  if (const char* given = std::getenv("KIVORA_MASTER_KEY"); !file.empty() && given != nullptr) {
    const auto key = kivora::packer::parse_key_hex(given);
    if (!key) {
      std::fprintf(stderr, "KIVORA_MASTER_KEY is not 64 hexadecimal characters\n");
      return 2;
    }
    return run_file("/proc/self/exe", file, settings.runs, *key);
  }
  // The packer's fixed test key, set for this process and its children only: not a secret.
  const kivora::MasterKey key = kivora::packer::test_key();
  std::string hex(2 * kivora::MasterKey::size() + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), key.data(), kivora::MasterKey::size());
  ::setenv("KIVORA_MASTER_KEY", hex.c_str(), 1);

  if (!file.empty()) return run_file("/proc/self/exe", file, settings.runs, key);

  std::string scratch_pattern = (fs::temp_directory_path() / "kivora-bench-XXXXXX").string();
  const fs::path scratch = ::mkdtemp(scratch_pattern.data());
  const char* self = "/proc/self/exe";
  {
    const kivora::Bytes media = bench::media_heavy_memory(settings.media_mb * 1'000'000, key);
    run_case(self, settings, "(a) media-heavy memory, stored entries, 64 KiB frames", media, 1.5, 2.2, scratch);
  }
  for (const bool deflate : {false, true}) {
    const kivora::Bytes chat = bench::text_heavy_memory(settings.messages, deflate, key);
    char title[160];
    std::snprintf(title, sizeof title, "(b%s) text-heavy memory, %zu messages in chat.json, %s entries, 64 KiB frames",
                  deflate ? "'" : "", settings.messages, deflate ? "deflated" : "stored");
    // With deflate the floor pulls only the compressed bytes, so the ratio shows the cost of inflating: no goal.
    run_case(self, settings, title, chat, deflate ? 0 : 3.0, 0, scratch);
  }
  fs::remove_all(scratch);
  return 0;
}
