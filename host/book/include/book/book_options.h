// What a book is made of besides the memory: the choices of the person who asks for it.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace book {

enum class PageSize { a5, a4, letter };
enum class Language { es, en };

struct BookOptions {
  PageSize size = PageSize::a5;
  // First and last month printed, "YYYY-MM"; empty for the chat's first or last month.
  std::string from;
  std::string to;
  bool photos = true;
  Language lang = Language::es;
  // The chat as the reader sees it: title as shown, subtitle, dedication (empty when none), own sender.
  std::string title;
  std::string subtitle;
  std::string dedication;
  std::string me_sender;
  // The palette's colours by key ("wa-in", "wa-out", "text", ...) and whether it is a dark one.
  std::map<std::string, std::string> colors;
  bool dark = false;
};

// "a5", "a4" or "letter".
std::optional<PageSize> page_size_named(std::string_view name);
// "es" or "en".
std::optional<Language> language_named(std::string_view name);
// True for "YYYY-MM" with a month 01..12.
bool is_month_text(std::string_view text);

}  // namespace book
