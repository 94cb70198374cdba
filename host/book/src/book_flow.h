// Pages of a book as they fill: blocks go down the text column, a block that does not fit starts the next page
// and only a block taller than a page is cut, between its lines. Without a cairo context it only counts pages.
#pragma once

#include <cairo.h>

#include <functional>

#include "book_block.h"

namespace book {

class Flow {
 public:
  // `first_number` is the printed number of the flow's first page; `page_done` is told each page written.
  Flow(const BlockContext& context, cairo_t* cr, int first_number, std::function<void()> page_done);

  int pages_begun() const { return pages_; }   // pages since the flow began, the current one included
  int page_number() const { return first_number_ + pages_ - 1; }
  bool at_top() const { return y_ <= 0; }
  double room() const { return context_.page.body_height() - y_; }
  double top() const { return context_.page.margin_top + y_; }  // page y of the next line
  cairo_t* cr() const { return cr_; }

  void advance(double height) { y_ += height; }
  void break_page();
  void place(const Block& block);
  // Ends the last page.
  void finish();

 private:
  void footer();

  const BlockContext& context_;
  cairo_t* cr_;
  int first_number_;
  std::function<void()> page_done_;
  int pages_ = 1;
  double y_ = 0;
};

}  // namespace book
