#include "page_setup.h"

#include <glib.h>

namespace book {

PageSetup page_setup(PageSize size) {
  switch (size) {
    case PageSize::a4:
      return {595.276, 841.89, 56, 54, 56, 10.5};
    case PageSize::letter:
      return {612, 792, 56, 54, 56, 10.5};
    case PageSize::a5:
      break;
  }
  return {419.528, 595.276, 40, 40, 44, 9};
}

TextSetter::TextSetter() {
  context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
  pango_cairo_context_set_resolution(context_, 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context_, FALSE);
}

TextSetter::~TextSetter() { g_object_unref(context_); }

LayoutPtr TextSetter::layout(std::string_view text, const Style& style, double width) const {
  LayoutPtr layout(pango_layout_new(context_));
  PangoFontDescription* font = pango_font_description_new();
  const std::string families(style.families);
  pango_font_description_set_family(font, families.c_str());
  pango_font_description_set_size(font, static_cast<gint>(style.size * PANGO_SCALE));
  pango_font_description_set_weight(font, style.weight);
  pango_font_description_set_style(font, style.slant);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout.get(), style.align);
  if (width > 0) pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
  // Text from a chat may hold bytes that are not UTF-8; Pango needs valid text.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  } else {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    pango_layout_set_text(layout.get(), valid, -1);
    g_free(valid);
  }
  return layout;
}

LayoutPtr TextSetter::shared_layout(std::string_view text, const Style& style, double width) const {
  constexpr std::size_t kMostShared = 4096;
  std::string key(text);
  key.append(1, '\0').append(style.families).append(1, '\0');
  key.append(std::to_string(style.size)).append(1, ' ').append(std::to_string(style.weight)).append(1, ' ');
  key.append(std::to_string(style.slant)).append(1, ' ').append(std::to_string(style.align)).append(1, ' ');
  key.append(std::to_string(width));
  auto it = shared_.find(key);
  if (it == shared_.end()) {
    if (shared_.size() >= kMostShared) shared_.clear();
    it = shared_.emplace(std::move(key), layout(text, style, width)).first;
  }
  return LayoutPtr(PANGO_LAYOUT(g_object_ref(it->second.get())));
}

double layout_width(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

double layout_height(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.height) / PANGO_SCALE;
}

}  // namespace book
