// A short tone as a 16-bit mono PCM WAV file.
#pragma once

#include <string>

namespace demo {

bool write_tone_wav(const std::string& path, double frequency, double seconds, int sample_rate = 16000);

}  // namespace demo
