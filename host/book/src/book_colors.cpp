#include "book_colors.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace book {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Rgb> parse_hex(std::string_view digits) {
  for (char c : digits) {
    if (hex_digit(c) < 0) return std::nullopt;
  }
  if (digits.size() == 3 || digits.size() == 4) {
    return Rgb{hex_digit(digits[0]) * 17 / 255.0, hex_digit(digits[1]) * 17 / 255.0, hex_digit(digits[2]) * 17 / 255.0};
  }
  if (digits.size() == 6 || digits.size() == 8) {
    const auto pair = [&](std::size_t i) { return (hex_digit(digits[i]) * 16 + hex_digit(digits[i + 1])) / 255.0; };
    return Rgb{pair(0), pair(2), pair(4)};
  }
  return std::nullopt;
}

std::optional<Rgb> parse_rgb_function(std::string_view text) {
  const auto open = text.find('(');
  const auto close = text.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  std::string inside(text.substr(open + 1, close - open - 1));
  double channels[3];
  const char* cursor = inside.c_str();
  for (double& channel : channels) {
    while (*cursor == ' ' || *cursor == ',') ++cursor;
    char* end = nullptr;
    const double value = std::strtod(cursor, &end);
    if (end == cursor) return std::nullopt;
    channel = *end == '%' ? value / 100.0 : value / 255.0;
    cursor = *end == '%' ? end + 1 : end;
  }
  const auto clamp = [](double v) { return std::fmin(1.0, std::fmax(0.0, v)); };
  return Rgb{clamp(channels[0]), clamp(channels[1]), clamp(channels[2])};
}

double luminance(const Rgb& c) {
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

}  // namespace

std::optional<Rgb> parse_color(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() > 1 && text.front() == '#') return parse_hex(text.substr(1));
  if (text.starts_with("rgb")) return parse_rgb_function(text);
  return std::nullopt;
}

double contrast(const Rgb& a, const Rgb& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

bool close_to(const Rgb& a, const Rgb& b) { return contrast(a, b) < 1.15; }

BookColors book_colors(const std::map<std::string, std::string>& palette, bool dark) {
  BookColors colors;
  const auto take = [&](const char* key, Rgb& into) {
    const auto it = palette.find(key);
    if (it == palette.end()) return false;
    const auto parsed = parse_color(it->second);
    if (parsed) into = *parsed;
    return parsed.has_value();
  };
  if (dark) {
    // Defaults of a dark chat for the keys a palette leaves out.
    colors.bubble_in = {0.13, 0.17, 0.2};
    colors.bubble_out = {0.0, 0.36, 0.29};
    colors.bubble_text = {0.91, 0.93, 0.94};
    colors.meta = {0.53, 0.59, 0.63};
    colors.day_bg = {0.09, 0.13, 0.16};
    colors.day_text = {0.53, 0.59, 0.63};
    colors.system_bg = {0.09, 0.13, 0.16};
    colors.chip_bg = {1, 1, 1};
    colors.chip_alpha = 0.1;
  }
  take("wa-in", colors.bubble_in);
  take("wa-out", colors.bubble_out);
  take("text", colors.bubble_text);
  take("wa-meta", colors.meta);
  take("wa-link", colors.link);
  take("date-bg", colors.day_bg);
  take("date-text", colors.day_text);
  take("wa-system-bg", colors.system_bg);
  if (take("chip-bg", colors.chip_bg)) colors.chip_alpha = 1.0;
  Rgb accent;
  // The header colour of a dark palette is close to black; the accent on white paper needs a visible one.
  if (take("wa-green", accent) && !close_to(accent, colors.paper) && luminance(accent) < 0.4) colors.accent = accent;
  take("bubble-border", colors.border);
  // Names sit on the incoming bubble: the accent where it reads there (a dark palette's accent is as dark as its
  // bubbles), else the link colour, else the text colour.
  colors.name = colors.bubble_text;
  for (const Rgb& candidate : {colors.accent, colors.link}) {
    if (contrast(candidate, colors.bubble_in) >= 3) {
      colors.name = candidate;
      break;
    }
  }
  return colors;
}

}  // namespace book
