#include "bench_memories.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kivora/packer.h"

namespace bench {
namespace {

using kivora::packer::deflated;
using kivora::packer::stored;
using kivora::packer::text;

// xorshift64*: fast, reproducible filler and choices.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

 private:
  std::uint64_t state_;
};

kivora::Bytes noise(Random& random, std::size_t size) {
  kivora::Bytes bytes(size);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint64_t word = random.next();
    for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
  }
  for (; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(random.next());
  return bytes;
}

std::string timestamp(std::size_t minutes_since_start) {
  // 2021-01-01 onwards with 30-day months: the text only has to look and sort like a timestamp.
  const std::size_t day = minutes_since_start / (24 * 60);
  const std::size_t minute_of_day = minutes_since_start % (24 * 60);
  char text[32];
  std::snprintf(text, sizeof text, "%04zu-%02zu-%02zuT%02zu:%02zu:%02zu", 2021 + day / 360, day % 360 / 30 + 1,
                day % 30 + 1, minute_of_day / 60, minute_of_day % 60, (minutes_since_start * 7) % 60);
  return text;
}

constexpr std::array<const char*, 24> kWords = {
    "hola", "qué", "tal", "vamos", "mañana", "al", "cine", "the", "movie", "was", "great", "café",
    "nos", "vemos", "luego", "😂", "I", "miss", "you", "llego", "tarde", "perdón", "dinner?", "sí"};

std::string sentence(Random& random) {
  std::string out;
  const std::size_t words = 2 + random.below(14);
  for (std::size_t w = 0; w < words; ++w) {
    if (w) out += ' ';
    out += kWords[random.below(kWords.size())];
  }
  if (random.below(20) == 0) out += " https://example.org/receta?id=" + std::to_string(random.below(100000));
  if (random.below(25) == 0) out += "\nY otra línea con \"comillas\"";
  return out;
}

// Escapes a text for a JSON string; only quotes, backslashes and control characters need it here.
std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\', out += c;
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

}  // namespace

kivora::Bytes media_heavy_memory(std::size_t total_media, const kivora::MasterKey& key) {
  Random random(42);
  std::vector<kivora::packer::ZipEntry> entries{
      stored("manifest.json", text(R"({"title":"Bench","displayName":"Bench","meSender":"Ana",)"
                                   R"("participants":["Ana","Leo"]})"))};
  std::string chat = R"({"messages":[)";
  constexpr std::size_t kFile = 5 * 1024 * 1024;
  const std::array<const char*, 4> extensions = {"jpg", "mp4", "opus", "pdf"};
  for (std::size_t n = 0, made = 0; made < total_media; ++n, made += kFile) {
    const std::string name = "file-" + std::to_string(n) + "." + extensions[n % extensions.size()];
    entries.push_back(stored("media/" + name, noise(random, kFile)));
    if (n) chat += ',';
    chat += R"({"id":)" + std::to_string(n) + R"(,"ts":")" + timestamp(n * 90) +
            R"(","sender":"Ana","kind":"media","attachment":{"fileName":")" + name +
            R"(","mediaKey":null,"kind":"unknown","omitted":false}})";
  }
  chat += "]}";
  entries.push_back(stored("chat.json", text(chat)));
  return kivora::packer::seal(kivora::packer::zip(entries), key, kBenchFrameSize);
}

std::string text_heavy_chat(std::size_t messages) {
  Random random(7);
  std::string chat = R"({"messages":[)";
  chat.reserve(messages * 160);
  std::size_t minutes = 0;
  for (std::size_t id = 0; id < messages; ++id) {
    minutes += 1 + random.below(random.below(10) == 0 ? 2000 : 30);
    const std::string ts = timestamp(minutes);
    const bool from_ana = random.below(2) == 0;
    const std::string sender = from_ana ? R"("Ana García")" : R"("Leo")";
    if (id) chat += ',';
    chat += R"({"id":)" + std::to_string(id) + R"(,"ts":")" + ts + "\",";
    const std::size_t kind = random.below(100);
    if (kind == 0) {
      chat += R"("sender":null,"kind":"system","text":"Los mensajes están cifrados de extremo a extremo."})";
    } else if (kind < 6) {
      chat += R"("sender":)" + sender + R"(,"kind":"media","attachment":{"fileName":"IMG-)" + std::to_string(id) +
              R"(.jpg","mediaKey":null,"kind":"image","omitted":false}})";
    } else {
      chat += R"("sender":)" + sender + R"(,"kind":"text","text":)" + json_string(sentence(random));
      if (random.below(40) == 0) chat += R"(,"edited":true)";
      chat += '}';
    }
  }
  chat += "]}";
  return chat;
}

kivora::Bytes text_heavy_memory(std::size_t messages, bool deflate, const kivora::MasterKey& key) {
  const std::string chat = text_heavy_chat(messages);
  const auto entry = deflate ? deflated : stored;
  const std::vector<kivora::packer::ZipEntry> entries{
      entry("manifest.json", text(R"({"title":"Ana y Leo","displayName":"Leo","meSender":"Ana García",)"
                                  R"("participants":["Ana García","Leo"]})")),
      entry("chat.json", text(chat)),
  };
  return kivora::packer::seal(kivora::packer::zip(entries), key, kBenchFrameSize);
}

}  // namespace bench
