// Drawing laid-out text on the page. Colour emoji are bitmap glyphs, which a PDF surface would embed at the
// text's size in points (a 9 pt emoji as 12 pixels, blurred on paper): they are drawn as pictures made at
// print resolution instead, each made once and shared by every place it appears.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <map>
#include <string>

#include "book_image.h"

namespace book {

class TextDrawer {
 public:
  // Draws the layout with its top left corner at the current point, as pango_cairo_show_layout does.
  void show(cairo_t* cr, PangoLayout* layout);

 private:
  bool colour_font(PangoFont* font);
  cairo_surface_t* emoji_picture(PangoLayoutRun* run, const char* text, double width, double ascent,
                                 double height);

  std::map<PangoFont*, bool> colour_;
  std::map<std::string, SurfacePtr> pictures_;  // bounded: emptied when full
};

}  // namespace book
