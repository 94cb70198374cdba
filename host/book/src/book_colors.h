// The book's colours, taken from the reader's palette so that the bubbles print as the chat shows them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace book {

struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
};

// "#rgb", "#rrggbb", "#rrggbbaa" or "rgb(...)"/"rgba(...)"; anything else (a var(), a name) is nullopt.
std::optional<Rgb> parse_color(std::string_view text);

struct BookColors {
  Rgb paper{1, 1, 1};
  Rgb ink{0.07, 0.1, 0.13};          // headings, contents, footer
  Rgb muted{0.4, 0.47, 0.5};         // page numbers, cover's smaller lines
  Rgb accent{0.03, 0.37, 0.33};
  Rgb name{0.03, 0.37, 0.33};        // a sender's name inside an incoming bubble
  Rgb bubble_in{1, 1, 1};
  Rgb bubble_out{0.86, 0.97, 0.78};
  Rgb bubble_text{0.07, 0.1, 0.13};  // text inside bubbles
  Rgb meta{0.4, 0.47, 0.5};          // times inside bubbles
  Rgb link{0.01, 0.49, 0.71};
  Rgb day_bg{1, 1, 1};
  Rgb day_text{0.33, 0.4, 0.44};
  Rgb system_bg{0.99, 0.96, 0.8};
  Rgb chip_bg{0.0, 0.0, 0.0};
  double chip_alpha = 0.06;
  Rgb border{0.82, 0.82, 0.82};       // drawn round a bubble, a day heading or a notice too close to the paper
};

// Paper stays white for every palette: a dark page wastes ink, shows through thin paper and most printers
// leave a white frame round it. The bubbles, their text, the day headings and the notices keep the palette's
// own colours, so a dark palette prints as its dark bubbles on white paper.
BookColors book_colors(const std::map<std::string, std::string>& palette, bool dark);

// Contrast ratio of two colours, 1 (the same) to 21 (black on white).
double contrast(const Rgb& a, const Rgb& b);

// Relative luminance difference small enough that a shape needs an outline to stand out from the paper.
bool close_to(const Rgb& a, const Rgb& b);

}  // namespace book
