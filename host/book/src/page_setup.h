// The page's geometry and the fonts the book sets its text in, for each page size.
#pragma once

#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "book/book_options.h"

namespace book {

struct PageSetup {
  double width = 0;  // points
  double height = 0;
  double margin_x = 0;
  double margin_top = 0;
  double margin_bottom = 0;
  double font_size = 0;  // body text, points

  double body_width() const { return width - 2 * margin_x; }
  double body_height() const { return height - margin_top - margin_bottom; }
};

PageSetup page_setup(PageSize size);

// The families tried in order for each character: Latin and most scripts, Arabic and Hebrew, CJK, then the
// colour emoji font, which Pango finds by itself for emoji (listed here it would also give the digits).
inline constexpr std::string_view kTextFamilies =
    "Noto Sans, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans CJK JP, DejaVu Sans";
inline constexpr std::string_view kHeadingFamilies =
    "Noto Serif, Noto Naskh Arabic, Noto Serif Hebrew, Noto Serif CJK JP, DejaVu Serif";

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// One Pango context for measuring and drawing alike, at 72 dpi so that its units are the PDF's points and with
// hinting off so that a text measured in the first pass is exactly the text drawn in the second.
class TextSetter {
 public:
  TextSetter();
  ~TextSetter();
  TextSetter(const TextSetter&) = delete;
  TextSetter& operator=(const TextSetter&) = delete;

  struct Style {
    std::string_view families = kTextFamilies;
    double size = 10;
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    PangoStyle slant = PANGO_STYLE_NORMAL;
    PangoAlignment align = PANGO_ALIGN_LEFT;
  };

  // A laid-out paragraph of plain text (never markup) wrapped at `width` points (no wrapping when <= 0).
  LayoutPtr layout(std::string_view text, const Style& style, double width) const;
  // The same for a short text that recurs (a time, a sender's name): laid out once and shared, never changed.
  LayoutPtr shared_layout(std::string_view text, const Style& style, double width) const;

 private:
  PangoContext* context_;
  // Bounded: emptied when full. Only the thread that owns the setter uses it.
  mutable std::unordered_map<std::string, LayoutPtr> shared_;
};

// Logical width and height of a layout in points.
double layout_width(PangoLayout* layout);
double layout_height(PangoLayout* layout);

}  // namespace book
