// kivora-bench-export-open: times reopening a kept export's chat of 200,000 messages (its history file and its
// ZIP, open_export_entry) against reopening a memory holding the same chat (open_kivora_path_in_pieces) in the
// same run, and the first pieces handed over from each. Both hand the chat over the same way, so the export
// should cost no more than the memory.
//
//   kivora-bench-export-open [--messages N] [--runs N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sodium.h>

#include "bench_memories.h"
#include "bench_timing.h"
#include "host/export_commands.h"
#include "host/memory_commands.h"
#include "kivora/packer.h"

namespace {

namespace fs = std::filesystem;
using bench::seconds;
using bench::median;

void write_bytes(const fs::path& path, kivora::ByteView bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::exit(1);
  std::fclose(file);
}

bool ok(const kivora::Result<std::string>& result, const char* what) {
  if (result.ok()) return true;
  std::fprintf(stderr, "%s failed: %s\n", what, result.error().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t messages = 200'000;
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--messages") messages = std::strtoul(argv[i + 1], nullptr, 10);
    else if (flag == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }

  const kivora::MasterKey key = kivora::packer::test_key();
  std::string hex(2 * kivora::MasterKey::size() + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), key.data(), kivora::MasterKey::size());
  hex.pop_back();
  ::setenv("KIVORA_MASTER_KEY", hex.c_str(), 1);
  std::string scratch_pattern = (fs::temp_directory_path() / "kivora-bench-XXXXXX").string();
  const fs::path scratch = ::mkdtemp(scratch_pattern.data());

  const std::string chat = bench::text_heavy_chat(messages);
  write_bytes(scratch / "m.kivora", bench::text_heavy_memory(messages, false, key));
  write_bytes(scratch / "history.json", kivora::packer::text(chat));
  using kivora::packer::stored;
  write_bytes(scratch / "0.zip", kivora::packer::zip({stored("_chat.txt", kivora::packer::text("-")),
                                                      stored("IMG-1.jpg", kivora::packer::text("jpeg"))}));
  const std::string manifest = R"({"title":"Leo","displayName":"Leo","meSender":"Ana García","participants":["Ana García","Leo"]})";

  std::vector<double> memory_open, export_open, memory_pieces, export_pieces;
  bool fine = true;
  for (int run = 0; run < runs && fine; ++run) {
    host::Opened opened;
    std::string id;
    memory_open.push_back(seconds([&] {
      auto result = host::open_kivora_path_in_pieces(opened, (scratch / "m.kivora").string(), 200);
      fine = ok(result, "open_kivora_path_in_pieces") && fine;
      if (result.ok()) id = result->substr(7, 16);
    }));
    memory_pieces.push_back(seconds([&] {
      for (std::size_t from = 200; from < messages; from += 2000) fine = ok(host::chat_messages(opened, id, from, 2000), "chat_messages") && fine;
    }));
    export_open.push_back(seconds([&] {
      fine = ok(host::open_export_entry(opened, "e0", manifest, (scratch / "history.json").string(),
                                        {(scratch / "0.zip").string()}, 200),
                "open_export_entry") && fine;
    }));
    export_pieces.push_back(seconds([&] {
      for (std::size_t from = 200; from < messages; from += 2000) fine = ok(host::chat_messages(opened, "e0", from, 2000), "chat_messages") && fine;
    }));
  }
  fs::remove_all(scratch);
  if (!fine) return 1;

  const double memory = median(memory_open);
  const double kept = median(export_open);
  std::printf("%zu messages (%.1f MB of chat), medians of %d runs\n", messages, static_cast<double>(chat.size()) / 1e6, runs);
  std::printf("  reopen a memory (floor): %.3f s; reopen a kept export: %.3f s = %.2fx the memory (goal <= 1)\n", memory, kept,
              kept / memory);
  std::printf("  every piece after the first: memory %.3f s, kept export %.3f s = %.2fx\n", median(memory_pieces),
              median(export_pieces), median(export_pieces) / median(memory_pieces));
  return 0;
}
