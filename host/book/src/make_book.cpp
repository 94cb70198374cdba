#include "book/make_book.h"

#include <cairo-pdf.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "book_block.h"
#include "book_colors.h"
#include "book_file.h"
#include "book_flow.h"
#include "book_texts.h"
#include "chat_messages.h"
#include "page_setup.h"

namespace book {
namespace {

struct ChapterMark {
  std::string month;
  int page = 0;  // printed page number, or pages since the chapters began in the first pass
};

struct ChapterRange {
  std::size_t begin = 0;  // message indexes
  std::size_t end = 0;
  std::string month;
};

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

std::string string_member(const rapidjson::Value& object, const char* name) {
  auto it = object.FindMember(name);
  if (it == object.MemberEnd() || !it->value.IsString()) return {};
  return {it->value.GetString(), it->value.GetStringLength()};
}

std::vector<std::string> participants_of(const kivora::UnpackedMemory& memory) {
  rapidjson::Document manifest;
  manifest.Parse(reinterpret_cast<const char*>(memory.manifest.data()), memory.manifest.size());
  std::vector<std::string> names;
  if (manifest.HasParseError() || !manifest.IsObject()) return names;
  const rapidjson::Value& root = manifest;
  auto it = root.FindMember("participants");
  if (it == root.MemberEnd() || !it->value.IsArray()) return names;
  for (const auto& name : it->value.GetArray()) {
    if (name.IsString()) names.emplace_back(name.GetString(), name.GetStringLength());
  }
  return names;
}

bool in_period(std::string_view month, const BookOptions& options) {
  return (options.from.empty() || month >= options.from) && (options.to.empty() || month <= options.to);
}

class Typesetter {
 public:
  Typesetter(const kivora::UnpackedMemory& memory, const BookOptions& options, const ChatMessages& messages,
             const host::MediaSource* media)
      : options_(options),
        page_(page_setup(options.size)),
        colors_(book_colors(options.colors, options.dark)),
        texts_(texts_for(options.lang)),
        context_{setter_, page_, colors_, texts_, memory, options.photos, drawer_, media},
        messages_(messages),
        participants_(participants_of(memory)),
        me_(folded_name(options.me_sender)) {}

  const PageSetup& page() const { return page_; }
  const BlockContext& context() const { return context_; }

  // Where each month's chapter lies among the messages: a chapter begins where a message of a later month than
  // the one before appears (a message that goes back in time stays in the chapter it appears in).
  std::vector<ChapterRange> chapter_ranges(const std::atomic<bool>* cancel, std::size_t* printed) const {
    std::vector<ChapterRange> ranges;
    *printed = 0;
    for (std::size_t i = 0; i < messages_.size(); ++i) {
      if (cancel && cancel->load(std::memory_order_relaxed)) return {};
      const auto message = messages_.at(i);
      if (!message || !in_period(message->month(), options_)) continue;
      ++*printed;
      if (ranges.empty() || message->month() > ranges.back().month) {
        if (!ranges.empty()) ranges.back().end = i;
        ranges.push_back({i, messages_.size(), std::string(message->month())});
      }
    }
    return ranges;
  }

  // One chapter from a fresh page on (the flow's current page when it is still empty); with a surface it is
  // drawn and bookmarked. False when cancelled.
  bool chapter(Flow& flow, cairo_surface_t* surface, const ChapterRange& range, const std::atomic<bool>* cancel) const {
    const bool group = participants_.size() > 2;
    const double font = page_.font_size;
    if (!flow.at_top()) flow.break_page();
    chapter_heading(flow, surface, range.month);
    std::string day;
    std::optional<std::string> last_sender;
    bool last_was_notice = true;
    for (std::size_t i = range.begin; i < range.end; ++i) {
      if (cancel && cancel->load(std::memory_order_relaxed)) return false;
      const auto message = messages_.at(i);
      if (!message || !in_period(message->month(), options_)) continue;
      std::optional<Block> day_heading;
      if (message->day() != day) {
        day = message->day();
        day_heading = day_block(context_, day_title(options_.lang, day), font * 1.1);
        last_sender.reset();
        last_was_notice = true;
      }
      Block block = message_or_notice(*message, group, last_sender, last_was_notice, 0);
      const double heading = day_heading ? day_heading->space_before + day_heading->height : 0;
      // A photo that does not fit in what is left of the page is made smaller, down to half its height, rather
      // than leave a large gap.
      const double overflow = heading + block.space_before + block.height - flow.room();
      const double photo = block.photo_height();
      if (overflow > 0 && photo > 0 && !flow.at_top() && photo - overflow >= photo / 2) {
        block = message_or_notice(*message, group, last_sender, last_was_notice, photo - overflow);
      }
      if (day_heading) {
        // A day's heading stays with its first message, or with that message's first lines when it is cut.
        const double body = page_.body_height();
        const double first = block.height <= body ? block.height : std::min(block.height, body * 0.25);
        if (!flow.at_top() && heading + block.space_before + first > flow.room()) flow.break_page();
        flow.place(*day_heading);
      }
      flow.place(block);
      const bool notice = message->kind == "system";
      last_was_notice = notice;
      last_sender = notice ? std::nullopt : message->sender;
    }
    return true;
  }

  // The contents' lines, as many pages as they take; returns the pages used.
  int contents(Flow& flow, const std::vector<ChapterMark>& marks) const {
    const double font = page_.font_size;
    auto heading = setter_.layout(texts_.contents, {kHeadingFamilies, font * 2, PANGO_WEIGHT_BOLD}, page_.body_width());
    if (cairo_t* cr = flow.cr()) {
      set_color(cr, colors_.ink);
      cairo_move_to(cr, page_.margin_x, flow.top());
      drawer_.show(cr, heading.get());
    }
    flow.advance(layout_height(heading.get()) + font * 1.5);
    const double row = font * 2;
    for (const auto& mark : marks) {
      if (flow.room() < row) flow.break_page();
      if (cairo_t* cr = flow.cr()) contents_row(cr, flow.top(), row, mark);
      flow.advance(row);
    }
    flow.finish();
    return flow.pages_begun();
  }

  void cover(cairo_t* cr, const std::string& period) const {
    const double font = page_.font_size;
    const double width = page_.body_width();
    const double x = page_.margin_x;
    double y = page_.height * 0.28;
    const auto centred = [&](std::string_view text, TextSetter::Style style, const Rgb& color, double after) {
      style.align = PANGO_ALIGN_CENTER;
      auto layout = setter_.layout(text, style, width);
      set_color(cr, color);
      cairo_move_to(cr, x, y);
      drawer_.show(cr, layout.get());
      y += layout_height(layout.get()) + after;
    };
    centred(options_.title, {kHeadingFamilies, font * 2.8, PANGO_WEIGHT_BOLD}, colors_.ink, font * 0.8);
    set_color(cr, colors_.accent);
    cairo_rectangle(cr, page_.width / 2 - font * 3, y, font * 6, 1.2);
    cairo_fill(cr);
    y += font * 1.4;
    if (!options_.subtitle.empty()) centred(options_.subtitle, {kTextFamilies, font * 1.3}, colors_.muted, font);
    centred(period, {kTextFamilies, font * 1.1}, colors_.ink, font * 2.5);
    if (!participants_.empty()) {
      std::string names;
      for (const auto& name : participants_) names += (names.empty() ? "" : "\n") + name;
      centred(texts_.participants, {kTextFamilies, font * 0.85, PANGO_WEIGHT_BOLD}, colors_.muted, font * 0.4);
      centred(names, {kTextFamilies, font}, colors_.ink, font * 2);
    }
    if (!options_.dedication.empty()) {
      y = std::max(y, page_.height * 0.7);
      centred(options_.dedication, {kHeadingFamilies, font * 1.1, PANGO_WEIGHT_NORMAL, PANGO_STYLE_ITALIC},
              colors_.ink, 0);
    }
    cairo_show_page(cr);
  }

 private:
  Block message_or_notice(const BookMessage& message, bool group, const std::optional<std::string>& last_sender,
                          bool last_was_notice, double photo_limit) const {
    const double font = page_.font_size;
    if (message.kind == "system") return notice_block(context_, message.text, font * 0.6);
    const bool own = folded_name(message.sender.value_or("")) == me_;
    const bool same_run = !last_was_notice && last_sender == message.sender;
    const std::string_view name =
        group && !own && !same_run && message.sender ? std::string_view(*message.sender) : std::string_view();
    return message_block(context_, message, own, name, same_run ? font * 0.2 : font * 0.6, photo_limit);
  }

  void chapter_heading(Flow& flow, cairo_surface_t* surface, const std::string& month) const {
    const double font = page_.font_size;
    const std::string title = month_title(options_.lang, month);
    auto layout = setter_.layout(title, {kHeadingFamilies, font * 2, PANGO_WEIGHT_BOLD}, page_.body_width());
    const double height = layout_height(layout.get());
    if (cairo_t* cr = flow.cr()) {
      set_color(cr, colors_.accent);
      cairo_move_to(cr, page_.margin_x, flow.top());
      drawer_.show(cr, layout.get());
      cairo_rectangle(cr, page_.margin_x, flow.top() + height + font * 0.3, page_.body_width(), 0.8);
      cairo_fill(cr);
      const std::string link = "page=" + std::to_string(flow.page_number());
      cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, title.c_str(), link.c_str(),
                                    CAIRO_PDF_OUTLINE_FLAG_OPEN);
    }
    flow.advance(height + font * 1.2);
  }

  void contents_row(cairo_t* cr, double y, double row, const ChapterMark& mark) const {
    const double font = page_.font_size;
    auto name = setter_.layout(month_title(options_.lang, mark.month), {kTextFamilies, font * 1.1}, -1);
    auto number = setter_.layout(std::to_string(mark.page), {kTextFamilies, font * 1.1}, -1);
    const double name_w = layout_width(name.get());
    const double number_w = layout_width(number.get());
    const double text_h = layout_height(name.get());
    const double top = y + (row - text_h) / 2;
    set_color(cr, colors_.ink);
    cairo_move_to(cr, page_.margin_x, top);
    drawer_.show(cr, name.get());
    cairo_move_to(cr, page_.margin_x + page_.body_width() - number_w, top);
    drawer_.show(cr, number.get());
    // Dotted leader between the month and its page.
    const double from = page_.margin_x + name_w + font * 0.6;
    const double to = page_.margin_x + page_.body_width() - number_w - font * 0.6;
    if (to > from) {
      const double dash[] = {0.01, font * 0.5};
      cairo_save(cr);
      set_color(cr, colors_.muted);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, 1);
      cairo_set_dash(cr, dash, 2, 0);
      cairo_move_to(cr, from, top + text_h * 0.78);
      cairo_line_to(cr, to, top + text_h * 0.78);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }

  const BookOptions& options_;
  PageSetup page_;
  BookColors colors_;
  const BookTexts& texts_;
  TextSetter setter_;
  mutable TextDrawer drawer_;
  BlockContext context_;
  const ChatMessages& messages_;
  std::vector<std::string> participants_;
  std::string me_;
};

// Measuring threads: the machine's cores, at most four, so that a book does not take the whole machine.
std::size_t measuring_threads() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<BookFile*>(closure);
  if (std::fwrite(data, 1, length, file->stream()) != length) {
    file->mark_failed();
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

kivora::Result<BookOptions> options_from_manifest(const kivora::UnpackedMemory& memory) {
  rapidjson::Document manifest;
  manifest.Parse(reinterpret_cast<const char*>(memory.manifest.data()), memory.manifest.size());
  if (manifest.HasParseError() || !manifest.IsObject()) return kivora::fail("manifest.json no es un objeto");
  BookOptions options;
  const std::string title = string_member(manifest, "title");
  const std::string display_name = string_member(manifest, "displayName");
  options.me_sender = string_member(manifest, "meSender");
  const auto participants = participants_of(memory);
  // The chat's title rule: a prepared title, else the other person of a two-person chat, else the chat's name.
  if (title != display_name) {
    options.title = title;
  } else if (participants.size() == 2) {
    const auto other = std::find_if(participants.begin(), participants.end(),
                                    [&](const std::string& name) { return name != options.me_sender; });
    options.title = other != participants.end() ? *other : display_name;
  } else {
    options.title = display_name;
  }
  options.subtitle = string_member(manifest, "subtitle");
  options.dedication = string_member(manifest, "dedication");
  return options;
}

kivora::Result<BookSummary> make_book(const kivora::UnpackedMemory& memory, const BookOptions& options,
                                      const std::string& out_path, const ProgressCallback& progress,
                                      const std::atomic<bool>* cancel, const host::MediaSource* media) {
  const std::string_view chat(reinterpret_cast<const char*>(memory.chat.data()), memory.chat.size());
  const auto messages = ChatMessages::of(chat);
  if (!messages) return kivora::fail("chat.json no tiene mensajes");
  Typesetter typesetter(memory, options, *messages, media);
  const auto& page = typesetter.page();
  const BlockContext& context = typesetter.context();

  std::size_t printed = 0;
  const auto ranges = typesetter.chapter_ranges(cancel, &printed);
  if (cancel && cancel->load()) return kivora::fail(kCancelled);
  if (printed == 0) return kivora::fail("no hay mensajes en el periodo elegido");
  // First pass: each chapter's length in pages, without drawing. Chapters begin on a page of their own, so
  // they are measured apart, on several threads, each with its own Pango context.
  std::vector<int> lengths(ranges.size(), 0);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopped{false};
  const auto measure = [&] {
    const Typesetter own(memory, options, *messages, media);
    for (std::size_t i = next++; i < ranges.size(); i = next++) {
      Flow flow(own.context(), nullptr, 1, {});
      if (!own.chapter(flow, nullptr, ranges[i], cancel)) {
        stopped = true;
        return;
      }
      lengths[i] = flow.pages_begun();
    }
  };
  {
    const std::size_t workers = std::min<std::size_t>(ranges.size(), measuring_threads()) - 1;
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < workers; ++i) threads.emplace_back(measure);
    measure();
  }
  if (stopped) return kivora::fail(kCancelled);
  std::vector<ChapterMark> marks;
  int chapter_pages = 0;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    marks.push_back({ranges[i].month, chapter_pages + 1});
    chapter_pages += lengths[i];
  }
  Flow contents_count(context, nullptr, 1, {});
  const int contents_pages = typesetter.contents(contents_count, marks);
  const int front = 1 + contents_pages;
  for (auto& mark : marks) mark.page += front;
  BookProgress state{0, front + chapter_pages};

  auto file = BookFile::create(out_path);
  if (!file) return kivora::fail(file.error());
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(write_to_file, &file.value(), page.width, page.height);
  std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface));
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, options.title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "KivoraChat");
  const auto page_done = [&] {
    ++state.pages_done;
    if (progress) progress(state);
  };

  const std::string period = period_title(options.lang, marks.front().month, marks.back().month);
  typesetter.cover(cr.get(), period);
  page_done();
  Flow contents(context, cr.get(), 2, page_done);
  typesetter.contents(contents, marks);
  Flow chapters(context, cr.get(), front + 1, page_done);
  bool whole = true;
  for (const auto& range : ranges) {
    whole = typesetter.chapter(chapters, surface, range, cancel);
    if (!whole) break;
  }
  if (whole) chapters.finish();
  cr.reset();
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (!whole) return kivora::fail(kCancelled);
  if (status != CAIRO_STATUS_SUCCESS && !file->failed()) {
    return kivora::fail(std::string("no se pudo escribir el libro: ") + cairo_status_to_string(status));
  }
  if (auto committed = file->commit(); !committed) return kivora::fail(committed.error());
  return BookSummary{front + chapters.pages_begun(), static_cast<int>(ranges.size()), printed};
}

}  // namespace book
