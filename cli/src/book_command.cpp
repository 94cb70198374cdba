#include "book_command.h"

#include <cstdio>

#include "book/make_book.h"
#include "host/memory_loader.h"

namespace kivora_cli {

kivora::Result<BookRequest> parse_book_arguments(const std::vector<std::string>& args) {
  BookRequest request;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (arg == "--no-photos") {
      request.photos = false;
    } else if (arg == "--size") {
      const auto* name = value();
      const auto size = name ? book::page_size_named(*name) : std::nullopt;
      if (!size) return kivora::fail("--size must be a5, a4 or letter");
      request.size = *size;
    } else if (arg == "--lang") {
      const auto* name = value();
      const auto lang = name ? book::language_named(*name) : std::nullopt;
      if (!lang) return kivora::fail("--lang must be es or en");
      request.lang = *lang;
    } else if (arg == "--from" || arg == "--to") {
      const auto* month = value();
      if (!month || !book::is_month_text(*month)) {
        return kivora::fail(arg + " needs a month written YYYY-MM, such as 2022-06" +
                            (month ? std::string(" (not \"") + *month + "\")" : std::string()));
      }
      (arg == "--from" ? request.from : request.to) = *month;
    } else if (arg.starts_with("--")) {
      return kivora::fail("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return kivora::fail("book needs FILE and OUT.pdf");
  if (!request.from.empty() && !request.to.empty() && request.from > request.to) {
    return kivora::fail("--from " + request.from + " comes after --to " + request.to);
  }
  request.file = positional[0];
  request.out = positional[1];
  return request;
}

int run_book(const BookRequest& request) {
  const auto fail = [](const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
  };
  const auto loaded = host::load_memory_file(request.file);
  if (!loaded) return fail(loaded.error());
  kivora::UnpackedMemory memory;  // the manifest and the chat; media are read from the file as they are drawn
  memory.manifest = loaded->manifest;
  memory.chat = loaded->chat;
  auto options = book::options_from_manifest(memory);
  if (!options) return fail(options.error());
  options->size = request.size;
  options->from = request.from;
  options->to = request.to;
  options->photos = request.photos;
  options->lang = request.lang;
  const auto made = book::make_book(memory, *options, request.out, {}, nullptr, loaded->media.get());
  if (!made) return fail("kivora: " + made.error());
  std::printf("kivora: %d pages, %d chapters, %zu messages written to %s\n", made->pages, made->chapters,
              made->messages, request.out.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace kivora_cli
