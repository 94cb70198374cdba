// kivora-bench-book: times a memory's A5 book against a floor of the same run that lays out the same texts as
// plain Pango paragraphs on A5 PDF pages, and measures, in fresh child processes, how much memory the book adds
// for a chat ten times longer: pages are written as they are made, so the growth must not follow the length.
//
//   kivora-bench-book [--messages N] [--long-messages N] [--runs N]
#include <cairo-pdf.h>
#include <fcntl.h>
#include <pango/pangocairo.h>
#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench_memories.h"
#include "bench_timing.h"
#include "book/make_book.h"
#include "host/memory_loader.h"
#include "kivora/packer.h"
#include "kivora/unpack.h"
#include "page_setup.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::seconds;
using bench::median;
using bench::status_kib;

constexpr double kGoal = 3.0;

struct Settings {
  std::size_t messages = 20'000;
  std::size_t long_messages = 200'000;
  int runs = 3;
};

// The texts the book prints: every message's text and every notice, in order.
std::vector<std::string> texts_of(const kivora::UnpackedMemory& memory) {
  rapidjson::Document chat;
  chat.Parse(reinterpret_cast<const char*>(memory.chat.data()), memory.chat.size());
  std::vector<std::string> texts;
  for (const auto& message : chat["messages"].GetArray()) {
    auto it = message.FindMember("text");
    if (it != message.MemberEnd() && it->value.IsString()) texts.emplace_back(it->value.GetString());
  }
  return texts;
}

// The floor: each text a Pango paragraph in the book's body fonts and size, the book's A5 text column, one after another
// down A5 pages of a PDF surface.
void plain_paragraphs(const std::vector<std::string>& texts, const fs::path& out) {
  const double width = 419.528, height = 595.276, margin = 40, column = width - 2 * margin;
  cairo_surface_t* surface = cairo_pdf_surface_create(out.c_str(), width, height);
  cairo_t* cr = cairo_create(surface);
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  pango_cairo_context_set_resolution(context, 72);
  PangoFontDescription* font = pango_font_description_new();
  const std::string families(book::kTextFamilies);
  pango_font_description_set_family(font, families.c_str());
  pango_font_description_set_size(font, 9 * PANGO_SCALE);
  double y = margin;
  for (const auto& text : texts) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, static_cast<int>(column * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    const double paragraph = static_cast<double>(h) / PANGO_SCALE + 4;
    if (y + paragraph > height - margin) {
      cairo_show_page(cr);
      y = margin;
    }
    cairo_move_to(cr, margin, y);
    pango_cairo_show_layout(cr, layout);
    y += paragraph;
    g_object_unref(layout);
  }
  pango_font_description_free(font);
  g_object_unref(context);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

kivora::Result<kivora::UnpackedMemory> unpack(const kivora::Bytes& file) {
  return kivora::unpack_memory(file, kivora::packer::test_key());
}

// Child mode: load the memory file, then make its book with the peak resident size reset just before.
int measure_peak(const char* memory_path, const char* out) {
  std::ifstream in(memory_path, std::ios::binary);
  const kivora::Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto memory = unpack(file);
  if (!memory) return 1;
  auto options = book::options_from_manifest(*memory);
  if (!options) return 1;
  const long before = status_kib("VmRSS");
  // Writing 5 to clear_refs resets VmHWM to the current resident size, so the peak is the book's alone.
  std::ofstream("/proc/self/clear_refs") << "5";
  const auto made = book::make_book(*memory, *options, out);
  if (!made) return 1;
  std::printf("%ld %ld %d\n", before, status_kib("VmHWM"), made->pages);
  return 0;
}

struct Peak {
  long before = -1;
  long peak = -1;
  int pages = 0;
};

Peak peak_in_child(const char* self, const fs::path& memory, const fs::path& out) {
  const fs::path report = out.string() + ".peak";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string program = self, mode = "--peak", memory_arg = memory.string(), out_arg = out.string();
  char* argv[] = {program.data(), mode.data(), memory_arg.data(), out_arg.data(), nullptr};
  pid_t pid = 0;
  Peak peak;
  if (posix_spawn(&pid, self, &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(report);
    in >> peak.before >> peak.peak >> peak.pages;
  }
  posix_spawn_file_actions_destroy(&actions);
  fs::remove(report);
  return peak;
}

void write_file(const fs::path& path, const kivora::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--peak") return measure_peak(argv[2], argv[3]);
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (flag == "--messages") settings.messages = static_cast<std::size_t>(value);
    else if (flag == "--long-messages") settings.long_messages = static_cast<std::size_t>(value);
    else if (flag == "--runs") settings.runs = static_cast<int>(value);
  }
  const fs::path scratch = fs::temp_directory_path() / ("kivora-bench-book-" + std::to_string(::getpid()));
  fs::create_directories(scratch);

  const auto file = bench::text_heavy_memory(settings.messages, true, kivora::packer::test_key());
  auto memory = unpack(file);
  if (!memory) {
    std::printf("FAILED: %s\n", memory.error().c_str());
    return 1;
  }
  auto options = book::options_from_manifest(*memory);
  if (!options) return 1;
  const auto texts = texts_of(*memory);
  std::printf("book of %zu messages (%zu texts), A5\n", settings.messages, texts.size());

  // The two take turns within each run, so that a change in the machine's load hits both alike.
  std::vector<double> floors, books;
  int pages = 0;
  for (int run = 0; run < settings.runs; ++run) {
    floors.push_back(seconds([&] { plain_paragraphs(texts, scratch / "floor.pdf"); }));
    books.push_back(seconds([&] {
      const auto made = book::make_book(*memory, *options, (scratch / "book.pdf").string());
      pages = made ? made->pages : 0;
    }));
  }
  if (pages == 0) {
    std::printf("  FAILED: no book was made\n");
    return 1;
  }
  const double floor = median(floors), made = median(books);
  std::printf("  floor, the texts as plain Pango paragraphs on A5 pages: %.3f s\n", floor);
  std::printf("  make_book (cover, contents, chapters measured on up to %u threads then drawn, bubbles): %.3f s, %d pages"
              " = %.2fx the floor (goal <= %.1fx)%s\n",
              std::clamp(std::thread::hardware_concurrency(), 1u, 4u), made, pages, made / floor, kGoal,
              made / floor <= kGoal ? "" : "  ABOVE GOAL");

  // Memory: the book's own peak for the chat and for one ten times longer, each in a fresh process.
  const fs::path short_path = scratch / "short.kivora", long_path = scratch / "long.kivora";
  write_file(short_path, file);
  write_file(long_path, bench::text_heavy_memory(settings.long_messages, true, kivora::packer::test_key()));
  const Peak short_peak = peak_in_child(argv[0], short_path, scratch / "short.pdf");
  const Peak long_peak = peak_in_child(argv[0], long_path, scratch / "long.pdf");
  const auto pdf_mb = [&](const char* name) { return static_cast<double>(fs::file_size(scratch / name)) / 1e6; };
  if (short_peak.peak < 0 || long_peak.peak < 0) {
    std::printf("  FAILED: a child did not report its peak\n");
  } else {
    const long short_growth = short_peak.peak - short_peak.before, long_growth = long_peak.peak - long_peak.before;
    std::printf("  memory, %zu messages: resident %ld KiB with the memory loaded, book's peak +%ld KiB, %d pages, %.1f MB PDF\n",
                settings.messages, short_peak.before, short_growth, short_peak.pages, pdf_mb("short.pdf"));
    std::printf("  memory, %zu messages: resident %ld KiB with the memory loaded, book's peak +%ld KiB, %d pages, %.1f MB PDF\n",
                settings.long_messages, long_peak.before, long_growth, long_peak.pages, pdf_mb("long.pdf"));
    std::printf("  the book's peak grows %.2fx for %.0fx the messages and %.1fx the PDF\n",
                static_cast<double>(long_growth) / static_cast<double>(std::max(1L, short_growth)),
                static_cast<double>(settings.long_messages) / static_cast<double>(settings.messages),
                pdf_mb("long.pdf") / pdf_mb("short.pdf"));
  }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  return 0;
}
