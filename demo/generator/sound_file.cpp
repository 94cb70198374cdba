/*
 * Assembles a WAV file in memory, header first and then the samples, and writes it in one go. The
 * helpers append numbers low byte first, as RIFF requires, whatever the byte order of the machine.
 */
#include "sound_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

namespace demo {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}
// Takes four characters and leaves out the literal's terminating zero.
void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool write_tone_wav(const std::string& path, double frequency, double seconds, int sample_rate) {
  const auto samples = static_cast<std::uint32_t>(seconds * sample_rate);
  const std::uint32_t data_size = samples * 2;
  std::vector<std::uint8_t> out;
  put_tag(out, "RIFF");
  // The RIFF size leaves out the tag and the size field itself, so 44 header bytes count as 36.
  // Two seconds at 16000 Hz give 32000 samples, 64000 data bytes and 64036 here.
  put32(out, 36 + data_size);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put32(out, 16);                                        // PCM format chunk size
  put16(out, 1);                                         // PCM
  put16(out, 1);                                         // mono
  put32(out, static_cast<std::uint32_t>(sample_rate));
  put32(out, static_cast<std::uint32_t>(sample_rate) * 2);  // bytes per second
  put16(out, 2);                                         // block align
  put16(out, 16);                                        // bits per sample
  put_tag(out, "data");
  put32(out, data_size);
  const double fade = 0.05 * sample_rate;  // short fades avoid clicks at both ends
  for (std::uint32_t i = 0; i < samples; ++i) {
    // At 16000 Hz a fade lasts 800 samples: sample 0 is silent, sample 400 is at half level, and
    // the end mirrors this.
    const double envelope = std::min({1.0, i / fade, (samples - i) / fade});
    const double value = 0.4 * envelope * std::sin(2 * std::numbers::pi * frequency * i / sample_rate);
    // Going through int16_t keeps the two's complement bits of negative samples; the factor 0.4
    // keeps peaks near 13107, well inside the range.
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace demo
