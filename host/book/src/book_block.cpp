#include "book_block.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "book_image.h"
#include "media_length.h"

namespace book {
namespace {

constexpr double kBubbleShare = 0.8;       // widest bubble, of the text column
constexpr double kPhotoHeightShare = 0.55;  // tallest photo, of the page's body
constexpr double kDpi = 300;

struct Metrics {
  double font;
  double small;
  double pad_x;
  double pad_y;
  double gap;
  double max_width;
  double inner_max;
};

Metrics metrics_for(const BlockContext& c) {
  const double font = c.page.font_size;
  Metrics m{font, font * 0.78, font * 0.75, font * 0.45, font * 0.3, c.page.body_width() * kBubbleShare, 0};
  m.inner_max = m.max_width - 2 * m.pad_x;
  return m;
}

// Whether the paragraph's first line reads right to left, as Pango resolved it from the text.
bool right_to_left(PangoLayout* layout) {
  const PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  return line && line->resolved_dir == PANGO_DIRECTION_RTL;
}

std::optional<kivora::SharedBytes> media_named(const BlockContext& c, const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (const auto it = c.memory.media.find(name); it != c.memory.media.end()) return it->second;
  if (c.media == nullptr) return std::nullopt;
  const auto size = c.media->size(name);
  if (!size) return std::nullopt;
  auto bytes = c.media->read(name, 0, static_cast<std::size_t>(*size));
  if (!bytes) return std::nullopt;
  return kivora::SharedBytes(std::move(bytes).value());
}

std::string with_length(std::string label, const kivora::SharedBytes* bytes) {
  if (!bytes) return label;
  if (const auto seconds = media_seconds(bytes->view())) label += " · " + duration_text(*seconds);
  return label;
}

// A file name without what follows its last ".", for a contact card's chip.
std::string stem(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

class BubbleBuilder {
 public:
  BubbleBuilder(const BlockContext& context, Block& block) : c_(context), m_(metrics_for(context)), block_(block) {}

  // `recurring` texts (a sender's name, a label) are laid out once and shared; they must not be widened.
  void text(std::string_view text, Rgb color, double size, PangoWeight weight = PANGO_WEIGHT_NORMAL,
            PangoStyle slant = PANGO_STYLE_NORMAL, bool recurring = false) {
    Piece piece;
    piece.kind = Piece::Kind::text;
    const TextSetter::Style style{kTextFamilies, size, weight, slant, PANGO_ALIGN_LEFT};
    piece.layout = recurring ? c_.setter.shared_layout(text, style, m_.inner_max)
                             : c_.setter.layout(text, style, m_.inner_max);
    piece.width = std::min(m_.inner_max, layout_width(piece.layout.get()));
    piece.height = layout_height(piece.layout.get());
    piece.color = color;
    rtl_.push_back(!recurring && right_to_left(piece.layout.get()));
    add(std::move(piece));
  }

  void chip(std::string_view label) {
    Piece piece;
    piece.kind = Piece::Kind::chip;
    const double inset = m_.font * 0.5;
    piece.layout = c_.setter.layout(label, {kTextFamilies, m_.small, PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL,
                                            PANGO_ALIGN_LEFT},
                                    m_.inner_max - 2 * inset);
    piece.width = std::min(m_.inner_max, layout_width(piece.layout.get()) + 2 * inset);
    piece.height = layout_height(piece.layout.get()) + 2 * inset * 0.6;
    piece.color = c_.colors.bubble_text;
    rtl_.push_back(false);
    add(std::move(piece));
  }

  void image(const std::string& file, ImageSize size, double max_width, double max_height) {
    Piece piece;
    piece.kind = Piece::Kind::image;
    const double scale = std::min(max_width / size.width, max_height / size.height);
    piece.width = size.width * scale;
    piece.height = size.height * scale;
    piece.file = file;
    rtl_.push_back(false);
    add(std::move(piece));
  }

  // Lays the pieces out from the top, widens text that reads right to left to the bubble's width so that it
  // sits against the bubble's right edge, and puts the time after the last line when it fits there.
  void finish(std::string_view meta, bool plain) {
    double inner = 0;
    for (const auto& piece : block_.pieces) inner = std::max(inner, piece.width);
    LayoutPtr meta_layout;
    double meta_width = 0;
    double meta_height = 0;
    if (!meta.empty()) {
      meta_layout = c_.setter.shared_layout(meta, {kTextFamilies, m_.small * 0.9, PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL,
                                            PANGO_ALIGN_LEFT},
                                     -1);
      meta_width = layout_width(meta_layout.get());
      meta_height = layout_height(meta_layout.get());
    }
    bool meta_inline = false;
    if (meta_layout && !block_.pieces.empty() && block_.pieces.back().kind == Piece::Kind::text && !rtl_.back()) {
      PangoLayout* last = block_.pieces.back().layout.get();
      PangoRectangle line;
      pango_layout_line_get_extents(pango_layout_get_line_readonly(last, pango_layout_get_line_count(last) - 1),
                                    nullptr, &line);
      const double needed = static_cast<double>(line.width) / PANGO_SCALE + m_.font * 0.6 + meta_width;
      if (needed <= m_.inner_max) {
        meta_inline = true;
        inner = std::max(inner, needed);
      }
    }
    if (!meta_inline) inner = std::max(inner, meta_width);
    inner = std::min(inner, m_.inner_max);
    const double pad_x = plain ? 0 : m_.pad_x;
    const double pad_y = plain ? 0 : m_.pad_y;
    double y = pad_y;
    for (std::size_t i = 0; i < block_.pieces.size(); ++i) {
      auto& piece = block_.pieces[i];
      if (i > 0) y += m_.gap;
      piece.y = y;
      piece.x = pad_x;
      if (piece.kind == Piece::Kind::text && rtl_[i]) {
        pango_layout_set_width(piece.layout.get(), static_cast<int>(inner * PANGO_SCALE));
        piece.width = inner;
      }
      y += piece.height;
    }
    if (meta_layout) {
      Piece piece;
      piece.kind = Piece::Kind::text;
      piece.width = meta_width;
      piece.height = meta_height;
      piece.x = pad_x + inner - meta_width;
      if (meta_inline) {
        piece.y = y - meta_height;
      } else {
        if (!block_.pieces.empty()) y += m_.gap * 0.5;
        piece.y = y;
        y += meta_height;
      }
      piece.color = c_.colors.meta;
      piece.layout = std::move(meta_layout);
      block_.pieces.push_back(std::move(piece));
    }
    block_.width = inner + 2 * pad_x;
    block_.height = y + pad_y;
  }

  const Metrics& metrics() const { return m_; }

 private:
  void add(Piece piece) { block_.pieces.push_back(std::move(piece)); }

  const BlockContext& c_;
  Metrics m_;
  Block& block_;
  std::vector<bool> rtl_;
};

void attachment_pieces(const BlockContext& c, BubbleBuilder& bubble, const BookAttachment& a, double photo_limit,
                       bool* photo_only) {
  const auto& t = c.texts;
  const auto& m = bubble.metrics();
  if (a.omitted) return bubble.chip(std::string("🚫 ") + std::string(t.media_omitted));
  const bool video = a.kind == "video";
  if (a.view_once) {
    if (video) return bubble.chip("🎬 " + std::string(t.view_once_video));
    if (a.kind == "image") return bubble.chip("📷 " + std::string(t.view_once_photo));
    if (a.kind == "audio") return bubble.chip("🎤 " + std::string(t.view_once_audio));
    return bubble.chip("① " + std::string(t.view_once_other));
  }
  const auto media = media_named(c, a.file_name);
  const kivora::SharedBytes* bytes = media ? &*media : nullptr;
  const auto missing = [&](std::string_view icon) {
    bubble.chip(std::string(icon) + " " + std::string(t.file_missing) + " " + a.file_name);
  };
  if (a.kind == "image" || a.kind == "sticker") {
    const bool sticker = a.kind == "sticker";
    const std::string_view icon = sticker ? "💟" : "📷";
    if (!c.photos) return bubble.chip(std::string(icon) + " " + std::string(sticker ? t.sticker : t.photo));
    if (!bytes) return missing(icon);
    const auto size = probe_image(bytes->view());
    if (!size) return bubble.chip(std::string(icon) + " " + a.file_name + " (" + std::string(t.unreadable) + ")");
    if (sticker) {
      const double side = m.font * 9;
      bubble.image(a.file_name, *size, side, side);
    } else {
      const double tallest = c.page.body_height() * kPhotoHeightShare;
      bubble.image(a.file_name, *size, m.inner_max, photo_limit > 0 ? std::min(photo_limit, tallest) : tallest);
    }
    *photo_only = sticker;
    return;
  }
  if (a.kind == "audio") {
    if (!bytes) return missing("🎤");
    return bubble.chip(with_length("🎤 " + std::string(t.voice_note), bytes));
  }
  if (video) {
    if (!bytes) return missing("🎬");
    return bubble.chip(with_length("🎬 " + std::string(t.video), bytes) + " · " + a.file_name);
  }
  const std::string name = a.title.empty() ? a.file_name : a.title;
  if (a.kind == "vcard") return bubble.chip("👤 " + std::string(t.contact) + " · " + stem(name));
  if (!bytes && a.title.empty()) return missing("📄");
  if (a.kind == "document") return bubble.chip("📄 " + name);
  bubble.chip("📎 " + std::string(t.file) + " · " + name);
}

std::string call_label(const BookTexts& t, const BookMessage::Call& call) {
  if (call.video) {
    const auto label = call.group ? (call.missed ? t.missed_group_video_call : t.group_video_call)
                                  : (call.missed ? t.missed_video_call : t.video_call);
    return "📹 " + std::string(label);
  }
  const auto label = call.group ? (call.missed ? t.missed_group_voice_call : t.group_voice_call)
                                : (call.missed ? t.missed_voice_call : t.voice_call);
  return "📞 " + std::string(label);
}

std::string votes_label(const BookTexts& t, long votes) {
  if (votes == 1) return std::string(t.votes_one);
  return std::to_string(votes) + " " + std::string(t.votes_many);
}

Block pill(const BlockContext& c, std::string_view text, double size, PangoWeight weight, Rgb fill, Rgb ink,
           double space_before) {
  const double font = c.page.font_size;
  const double pad_x = font * 0.8;
  const double pad_y = font * 0.35;
  Block block;
  block.space_before = space_before;
  Piece piece;
  piece.kind = Piece::Kind::text;
  const double max_inner = c.page.body_width() * kBubbleShare - 2 * pad_x;
  piece.layout = c.setter.layout(text, {kTextFamilies, size, weight, PANGO_STYLE_NORMAL, PANGO_ALIGN_CENTER},
                                 max_inner);
  const double natural = std::min(max_inner, layout_width(piece.layout.get()));
  pango_layout_set_width(piece.layout.get(), static_cast<int>(std::ceil(natural) * PANGO_SCALE));
  piece.width = std::ceil(natural);
  piece.height = layout_height(piece.layout.get());
  piece.x = pad_x;
  piece.y = pad_y;
  piece.color = ink;
  block.width = piece.width + 2 * pad_x;
  block.height = piece.height + 2 * pad_y;
  block.x = (c.page.body_width() - block.width) / 2;
  block.fill = fill;
  block.radius = font * 0.6;
  block.outline = close_to(fill, c.colors.paper);
  block.outline_color = c.colors.border;
  block.pieces.push_back(std::move(piece));
  return block;
}

void draw_image(cairo_t* cr, const BlockContext& c, const Piece& piece) {
  const auto media = media_named(c, piece.file);
  const kivora::SharedBytes* bytes = media ? &*media : nullptr;
  // Enough pixels for 300 dpi at the printed size, never more.
  const int max_w = static_cast<int>(std::ceil(piece.width / 72.0 * kDpi));
  const int max_h = static_cast<int>(std::ceil(piece.height / 72.0 * kDpi));
  SurfacePtr surface = bytes ? image_surface(bytes->view(), max_w, max_h) : nullptr;
  if (!surface) {
    // Probed fine in the first pass but failed now (out of memory): a grey box keeps the layout.
    set_color(cr, c.colors.chip_bg, c.colors.chip_alpha);
    cairo_rectangle(cr, piece.x, piece.y, piece.width, piece.height);
    cairo_fill(cr);
    return;
  }
  const int w = cairo_image_surface_get_width(surface.get());
  const int h = cairo_image_surface_get_height(surface.get());
  cairo_save(cr);
  rounded_rect(cr, piece.x, piece.y, piece.width, piece.height, c.page.font_size * 0.4);
  cairo_clip(cr);
  cairo_translate(cr, piece.x, piece.y);
  cairo_scale(cr, piece.width / w, piece.height / h);
  cairo_set_source_surface(cr, surface.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

double Block::photo_height() const {
  for (const auto& piece : pieces) {
    if (piece.kind == Piece::Kind::image) return piece.height;
  }
  return 0;
}

std::vector<double> Block::cut_points() const {
  std::vector<double> cuts;
  for (const auto& piece : pieces) {
    if (piece.kind == Piece::Kind::text && piece.layout) {
      PangoLayoutIter* iter = pango_layout_get_iter(piece.layout.get());
      do {
        int top = 0;
        int bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        cuts.push_back(piece.y + static_cast<double>(bottom) / PANGO_SCALE);
      } while (pango_layout_iter_next_line(iter));
      pango_layout_iter_free(iter);
    } else {
      cuts.push_back(piece.y + piece.height);
    }
  }
  cuts.push_back(height);
  std::sort(cuts.begin(), cuts.end());
  return cuts;
}

Block message_block(const BlockContext& c, const BookMessage& message, bool own, std::string_view name,
                    double space_before, double photo_limit) {
  const auto& t = c.texts;
  Block block;
  block.space_before = space_before;
  BubbleBuilder bubble(c, block);
  const auto& m = bubble.metrics();
  if (!name.empty()) bubble.text(name, c.colors.name, m.small, PANGO_WEIGHT_BOLD, PANGO_STYLE_NORMAL, true);
  bool sticker_only = false;
  if (message.attachment) attachment_pieces(c, bubble, *message.attachment, photo_limit, &sticker_only);
  if (message.deleted) {
    bubble.text("🚫 " + std::string(own ? t.deleted_own : t.deleted), c.colors.meta, m.font, PANGO_WEIGHT_NORMAL, PANGO_STYLE_ITALIC);
  } else if (message.waiting) {
    bubble.text("⏳ " + std::string(t.waiting), c.colors.meta, m.font, PANGO_WEIGHT_NORMAL, PANGO_STYLE_ITALIC);
  }
  if (message.location) {
    const auto& place = *message.location;
    bubble.chip("📍 " + (place.name.empty() ? std::string(t.location) : place.name));
    if (!place.url.empty()) bubble.text(place.url, c.colors.link, m.small);
  }
  if (message.poll) {
    bubble.text("📊 " + std::string(t.poll) + ": " + message.poll->question, c.colors.bubble_text, m.font,
                PANGO_WEIGHT_BOLD);
    for (const auto& option : message.poll->options) {
      bubble.text("○ " + option.text + " — " + votes_label(t, option.votes), c.colors.bubble_text, m.font);
    }
  }
  if (message.call) bubble.chip(call_label(t, *message.call));
  if (!message.text.empty() && !message.deleted) bubble.text(message.text, c.colors.bubble_text, m.font);
  std::string meta(message.time());
  if (message.edited) meta = std::string(t.edited) + " " + meta;
  // A sticker alone is drawn without a bubble, as the chat draws it.
  const bool plain = sticker_only && block.pieces.size() == 1;
  bubble.finish(meta, plain);
  block.background = !plain;
  block.fill = own ? c.colors.bubble_out : c.colors.bubble_in;
  block.outline = close_to(block.fill, c.colors.paper);
  block.outline_color = c.colors.border;
  block.radius = c.page.font_size * 0.8;
  block.x = own ? c.page.body_width() - block.width : 0;
  return block;
}

Block notice_block(const BlockContext& c, std::string_view text, double space_before) {
  return pill(c, text, c.page.font_size * 0.8, PANGO_WEIGHT_NORMAL, c.colors.system_bg, c.colors.bubble_text,
              space_before);
}

Block day_block(const BlockContext& c, std::string_view text, double space_before) {
  return pill(c, text, c.page.font_size * 0.8, PANGO_WEIGHT_BOLD, c.colors.day_bg, c.colors.day_text, space_before);
}

void set_color(cairo_t* cr, const Rgb& color, double alpha) {
  cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
}

void rounded_rect(cairo_t* cr, double x, double y, double width, double height, double radius) {
  // One Bézier curve a corner (cairo's arcs may take more), for the thousands of bubbles of a book.
  const double r = std::min({radius, width / 2, height / 2});
  const double k = r * 0.5523;
  const double right = x + width;
  const double bottom = y + height;
  cairo_move_to(cr, x + r, y);
  cairo_line_to(cr, right - r, y);
  cairo_curve_to(cr, right - r + k, y, right, y + r - k, right, y + r);
  cairo_line_to(cr, right, bottom - r);
  cairo_curve_to(cr, right, bottom - r + k, right - r + k, bottom, right - r, bottom);
  cairo_line_to(cr, x + r, bottom);
  cairo_curve_to(cr, x + r - k, bottom, x, bottom - r + k, x, bottom - r);
  cairo_line_to(cr, x, y + r);
  cairo_curve_to(cr, x, y + r - k, x + r - k, y, x + r, y);
  cairo_close_path(cr);
}

void draw_block(cairo_t* cr, const BlockContext& c, const Block& block, double x, double y, double from, double to) {
  cairo_save(cr);
  cairo_translate(cr, x + block.x, y - from);
  const bool sliced = from > 0 || to < block.height;
  if (sliced) {
    cairo_rectangle(cr, -1, from, block.width + 2, to - from);
    cairo_clip(cr);
  }
  if (block.background) {
    rounded_rect(cr, 0, 0, block.width, block.height, block.radius);
    set_color(cr, block.fill);
    if (block.outline) {
      cairo_fill_preserve(cr);
      set_color(cr, block.outline_color);
      cairo_set_line_width(cr, 0.5);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  }
  for (const auto& piece : block.pieces) {
    if (piece.y + piece.height < from || piece.y > to) continue;
    switch (piece.kind) {
      case Piece::Kind::image:
        draw_image(cr, c, piece);
        break;
      case Piece::Kind::chip: {
        const double inset = c.page.font_size * 0.5;
        rounded_rect(cr, piece.x, piece.y, piece.width, piece.height, c.page.font_size * 0.4);
        set_color(cr, c.colors.chip_bg, c.colors.chip_alpha);
        cairo_fill(cr);
        set_color(cr, piece.color);
        cairo_move_to(cr, piece.x + inset, piece.y + inset * 0.6);
        c.drawer.show(cr, piece.layout.get());
        break;
      }
      case Piece::Kind::text:
        set_color(cr, piece.color);
        cairo_move_to(cr, piece.x, piece.y);
        c.drawer.show(cr, piece.layout.get());
        break;
    }
  }
  cairo_restore(cr);
}

}  // namespace book
