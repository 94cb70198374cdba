// A block of the chapter's flow: a message bubble, a system notice or a day heading, measured before it is
// placed so that the flow can keep it whole on a page, and drawn later, whole or a slice of it at a time.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "book/book_options.h"
#include "book_colors.h"
#include "book_message.h"
#include "book_texts.h"
#include "host/media_source.h"
#include "kivora/unpack.h"
#include "page_setup.h"
#include "text_drawing.h"

namespace book {

struct Piece {
  enum class Kind { text, image, chip };
  Kind kind = Kind::text;
  double x = 0;  // within the block
  double y = 0;
  double width = 0;
  double height = 0;
  LayoutPtr layout;  // text, or a chip's label
  Rgb color;
  std::string file;  // an image's media name
};

struct Block {
  double x = 0;  // within the text column
  double width = 0;
  double height = 0;
  double space_before = 0;  // dropped at the top of a page
  bool background = true;
  Rgb fill;
  bool outline = false;
  Rgb outline_color;
  double radius = 0;
  std::vector<Piece> pieces;

  // Heights inside the block where it may be cut when it is taller than a page: between lines and pieces.
  std::vector<double> cut_points() const;
  // Height of the block's photo or sticker, 0 when it has none.
  double photo_height() const;
};

struct BlockContext {
  const TextSetter& setter;
  const PageSetup& page;
  const BookColors& colors;
  const BookTexts& texts;
  const kivora::UnpackedMemory& memory;
  bool photos = true;
  TextDrawer& drawer;
  // Where the media come from when they are not in `memory` (a memory read back from its file).
  const host::MediaSource* media = nullptr;
};

// A message's bubble on its side; `name` is the sender shown above the text, empty for none. A photo is at most
// `photo_limit` points high when that is above 0.
Block message_block(const BlockContext& context, const BookMessage& message, bool own, std::string_view name,
                    double space_before, double photo_limit = 0);
// A system notice, centred.
Block notice_block(const BlockContext& context, std::string_view text, double space_before);
// The heading of a day, centred.
Block day_block(const BlockContext& context, std::string_view text, double space_before);

// Draws the part of the block between heights `from` and `to` with that part's top at (x, y) on the page.
// Images are decoded here, at no more than 300 dpi of their printed size.
void draw_block(cairo_t* cr, const BlockContext& context, const Block& block, double x, double y, double from,
                double to);

void set_color(cairo_t* cr, const Rgb& color, double alpha = 1.0);
void rounded_rect(cairo_t* cr, double x, double y, double width, double height, double radius);

}  // namespace book
