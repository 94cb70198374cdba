// kivora: opens and extracts memory files from the command line with the same code the desktop host uses.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#ifdef KIVORA_WITH_BOOK
#include "book_command.h"
#endif
#include "extract.h"
#include "host/memory_commands.h"
#include "host/memory_loader.h"
#include "host/version.h"
#include "shell/platform/process_io.h"

namespace {

// The book is typeset with Pango and Cairo, which only some builds carry: the help names what this one does.
#ifdef KIVORA_WITH_BOOK
#define KIVORA_BOOK_USAGE \
  "  or:  kivora book FILE OUT.pdf [--size a5|a4|letter] [--from YYYY-MM] [--to YYYY-MM] [--no-photos] [--lang es|en]\n"
#define KIVORA_BOOK_HELP                                                                              \
  "  book     typesets the chat as a PDF book: a cover, the contents, a chapter per month with its\n"   \
  "           messages as bubbles, photos and stickers. --size picks the page (default a5), --from and\n" \
  "           --to the first and last month printed (default the whole chat), --no-photos leaves photos\n" \
  "           and stickers out, --lang the book's language (default es). OUT.pdf is replaced only once\n"  \
  "           the book is complete; on failure no file is left.\n"
#else
#define KIVORA_BOOK_USAGE ""
#define KIVORA_BOOK_HELP ""
#endif

constexpr std::string_view kHelp =
    "Usage: kivora open FILE\n"
    "  or:  kivora extract FILE DIR\n"
    KIVORA_BOOK_USAGE
    "  or:  kivora --help | --version\n"
    "\n"
    "  open     opens a memory file and prints the open result (JSON: id, manifest, chat, media, themes)\n"
    "           on one line of standard output; on failure prints the error text on standard error.\n"
    "  extract  writes manifest.json, chat.json and every media file (under DIR/media/) of a memory file.\n"
    "           Media names that would land outside DIR are refused before anything is written.\n"
    KIVORA_BOOK_HELP
    "\n"
    "The master key (64 hexadecimal characters) is read from the environment variable KIVORA_MASTER_KEY,\n"
    "or else from the first line of $XDG_CONFIG_HOME/kivorachat/master-key (default ~/.config/...).\n"
    "Exit status: 0 on success, 1 on failure, 2 on a usage error.\n";

int fail_with(std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  return 1;
}

int usage_error() {
  std::fputs(kHelp.data(), stderr);
  return 2;
}

int run_open(const std::string& file) {
  host::Opened opened;
  const auto result = host::open_kivora_path(opened, file);
  if (!result) return fail_with(result.error());
  std::fwrite(result->data(), 1, result->size(), stdout);
  std::fputc('\n', stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int run_extract(const std::string& file, const std::string& directory) {
  const auto loaded = host::load_memory_file(file);
  if (!loaded) return fail_with(loaded.error());
  const auto written = kivora_cli::extract_memory(*loaded, directory);
  if (!written) return fail_with("kivora: " + written.error());
  std::printf("kivora: %zu files written to %s\n", *written, directory.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // `open` prints the open result byte for byte on every platform.
  shell::platform::binary_standard_streams();
  const auto args = shell::platform::utf8_arguments(argc, argv);
  const std::size_t count = args.size();
  const std::string_view command = count > 1 ? std::string_view(args[1]) : "";
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kHelp.data(), stdout);
    return 0;
  }
  if (command == "--version" && count == 2) {
    std::printf("kivora (%.*s) %.*s\n", static_cast<int>(host::kProductName.size()), host::kProductName.data(),
                static_cast<int>(host::kVersion.size()), host::kVersion.data());
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (command == "open" && count == 3) return run_open(args[2]);
  if (command == "extract" && count == 4) return run_extract(args[2], args[3]);
#ifdef KIVORA_WITH_BOOK
  if (command == "book") {
    const auto request = kivora_cli::parse_book_arguments(std::vector<std::string>(args.begin() + 2, args.end()));
    if (!request) {
      std::fprintf(stderr, "kivora: %s\n", request.error().c_str());
      return usage_error();
    }
    return kivora_cli::run_book(*request);
  }
#endif
  return usage_error();
}
