// `kivora book`: its arguments and its run.
#pragma once

#include <string>
#include <vector>

#include "book/book_options.h"
#include "kivora/result.h"

namespace kivora_cli {

struct BookRequest {
  std::string file;
  std::string out;
  book::PageSize size = book::PageSize::a5;
  std::string from;
  std::string to;
  bool photos = true;
  book::Language lang = book::Language::es;
};

// FILE OUT.pdf and the options in any order after them; the failure says what is wrong.
kivora::Result<BookRequest> parse_book_arguments(const std::vector<std::string>& args);

// Opens the memory with the master key setting and writes the book; prints failures on standard error.
int run_book(const BookRequest& request);

}  // namespace kivora_cli
