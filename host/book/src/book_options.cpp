#include "book/book_options.h"

namespace book {

std::optional<PageSize> page_size_named(std::string_view name) {
  if (name == "a5") return PageSize::a5;
  if (name == "a4") return PageSize::a4;
  if (name == "letter") return PageSize::letter;
  return std::nullopt;
}

std::optional<Language> language_named(std::string_view name) {
  if (name == "es") return Language::es;
  if (name == "en") return Language::en;
  return std::nullopt;
}

bool is_month_text(std::string_view text) {
  if (text.size() != 7 || text[4] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  return month >= 1 && month <= 12;
}

}  // namespace book
