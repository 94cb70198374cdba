#include "book_flow.h"

#include <algorithm>
#include <string>

namespace book {
namespace {

// A block taller than a page starts on a fresh page unless at least this share of the page is left.
constexpr double kLeastRoomToCut = 0.25;

}  // namespace

Flow::Flow(const BlockContext& context, cairo_t* cr, int first_number, std::function<void()> page_done)
    : context_(context), cr_(cr), first_number_(first_number), page_done_(std::move(page_done)) {}

void Flow::footer() {
  const auto& page = context_.page;
  auto layout = context_.setter.layout(std::to_string(page_number()),
                                       {kTextFamilies, page.font_size * 0.8, PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL,
                                        PANGO_ALIGN_LEFT},
                                       -1);
  const double width = layout_width(layout.get());
  const double height = layout_height(layout.get());
  set_color(cr_, context_.colors.muted);
  cairo_move_to(cr_, (page.width - width) / 2, page.height - page.margin_bottom / 2 - height / 2);
  context_.drawer.show(cr_, layout.get());
}

void Flow::break_page() {
  if (cr_) {
    footer();
    cairo_show_page(cr_);
  }
  if (page_done_) page_done_();
  ++pages_;
  y_ = 0;
}

void Flow::finish() {
  if (cr_) {
    footer();
    cairo_show_page(cr_);
  }
  if (page_done_) page_done_();
}

void Flow::place(const Block& block) {
  const double body = context_.page.body_height();
  double space = at_top() ? 0 : block.space_before;
  const double left = context_.page.margin_x;
  if (space + block.height <= room()) {
    if (cr_) draw_block(cr_, context_, block, left, top() + space, 0, block.height);
    y_ += space + block.height;
    return;
  }
  if (block.height <= body) {
    break_page();
    if (cr_) draw_block(cr_, context_, block, left, top(), 0, block.height);
    y_ = block.height;
    return;
  }
  if (room() - space < body * kLeastRoomToCut) {
    break_page();
    space = 0;
  }
  y_ += space;
  const auto cuts = block.cut_points();
  double from = 0;
  while (from < block.height) {
    const double limit = from + room();
    auto it = std::upper_bound(cuts.begin(), cuts.end(), limit);
    double to = it == cuts.begin() ? limit : *std::prev(it);
    if (to <= from) to = std::min(block.height, limit);
    if (cr_) draw_block(cr_, context_, block, left, top(), from, to);
    y_ += to - from;
    from = to;
    if (from < block.height) break_page();
  }
}

}  // namespace book
