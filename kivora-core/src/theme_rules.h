// The small text rules of theme packages: ids, colour texts, file names, vocabularies, lengths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kivora {

inline constexpr std::size_t kMaxThemeIdBytes = 32;
inline constexpr std::size_t kMaxLabelChars = 32;
inline constexpr std::size_t kMaxHintChars = 64;
inline constexpr std::size_t kMaxSceneFileBytes = 512 * 1024;
inline constexpr std::size_t kMaxPackageBytes = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxPalettes = 12;
inline constexpr double kMaxMetricValue = 24;

// Unicode code points in UTF-8 text (every byte that does not continue a sequence starts one).
std::size_t count_code_points(std::string_view text);

// 1 to 32 bytes of [a-z0-9-], not starting with "-".
bool is_theme_id(std::string_view text);

// "#" and 6 or 8 lower-case hexadecimal digits.
bool is_color_text(std::string_view text);

// Non-empty, and neither "/" nor "\" anywhere.
bool is_simple_file_name(std::string_view text);

// Whether the ASCII-lower-cased `text` ends in `suffix` (given in lower case).
bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view suffix);

bool is_color_key(std::string_view key);
bool is_metric_key(std::string_view key);

// The shortest decimal text that reads back as exactly `value` ("0.05" for both 0.05 and 0.050).
std::string shortest_decimal(double value);

// Inclusive range test that also refuses NaN.
inline bool within(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace kivora
