/*
 * Holds the vocabularies and the character-level tests that the theme validators share. The
 * functions are stateless and work on bytes with plain ASCII ranges, so the locale has no
 * influence. The two key lists are the whole vocabulary: a colour or metric name missing from them
 * makes the theme invalid.
 */
#include "theme_rules.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "kivora/theme.h"

namespace kivora {

const std::vector<std::string_view> kColorKeys = {
    "wa-green", "wa-green-dark", "wa-bg",     "wa-in",     "wa-out",       "wa-meta",       "wa-link", "wa-system-bg",
    "text",     "date-bg",       "date-text", "header-bg", "doodle-color", "bubble-border", "chip-bg",
};

const std::vector<std::string_view> kMetricKeys = {"bubble-border-width", "bubble-blur", "bubble-in-radius"};

namespace {

bool is_ascii_lower_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Counts the bytes that are not of the form 10xxxxxx. "año" is 61 C3 B1 6F; B1 is a continuation
// byte, so the result is 3.
std::size_t count_code_points(std::string_view text) {
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

bool is_theme_id(std::string_view text) {
  // The empty test must come first, because front() on an empty view is undefined.
  if (text.empty() || text.size() > kMaxThemeIdBytes || !is_ascii_lower_or_digit(text.front())) return false;
  return std::ranges::all_of(text, [](char c) { return is_ascii_lower_or_digit(c) || c == '-'; });
}

bool is_color_text(std::string_view text) {
  // The length test also guards front() against an empty text.
  if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return false;
  return std::ranges::all_of(text.substr(1), is_lower_hex);
}

bool is_simple_file_name(std::string_view text) {
  return !text.empty() && text.find_first_of("/\\") == std::string_view::npos;
}

// Only `text` is lowered, so "SCENE.HTML" matches ".html", but a suffix with capitals could not
// match.
bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view suffix) {
  // Without this test the subtraction below would wrap around for a short text.
  if (text.size() < suffix.size()) return false;
  return std::ranges::equal(text.substr(text.size() - suffix.size()), suffix,
                            [](char a, char b) { return ascii_lower(a) == b; });
}

bool is_color_key(std::string_view key) { return std::ranges::find(kColorKeys, key) != kColorKeys.end(); }

bool is_metric_key(std::string_view key) { return std::ranges::find(kMetricKeys, key) != kMetricKeys.end(); }

std::string shortest_decimal(double value) {
  // Always large enough: the longest shortest form, such as "-2.2250738585072014e-308", has 24 characters.
  char buffer[32];
  // to_chars writes no terminating NUL; the returned pointer marks the end of the digits.
  return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

}  // namespace kivora
