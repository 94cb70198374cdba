#include "text_drawing.h"

#include <hb-ot.h>

#include <cmath>

namespace book {
namespace {

constexpr double kPrintDpi = 300;
constexpr std::size_t kMostPictures = 512;

}  // namespace

bool TextDrawer::colour_font(PangoFont* font) {
  const auto it = colour_.find(font);
  if (it != colour_.end()) return it->second;
  bool colour = false;
  if (hb_font_t* hb = pango_font_get_hb_font(font)) {
    hb_face_t* face = hb_font_get_face(hb);
    colour = hb_ot_color_has_png(face) || hb_ot_color_has_layers(face) || hb_ot_color_has_svg(face);
  }
  // Fonts live as long as the font map, which outlives every book of this thread.
  colour_.emplace(font, colour);
  return colour;
}

cairo_surface_t* TextDrawer::emoji_picture(PangoLayoutRun* run, const char* text, double width, double ascent,
                                           double height) {
  std::string key(reinterpret_cast<const char*>(&run->item->analysis.font), sizeof(PangoFont*));
  for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
    const auto& glyph = run->glyphs->glyphs[i];
    key.append(reinterpret_cast<const char*>(&glyph.glyph), sizeof glyph.glyph);
    key.append(reinterpret_cast<const char*>(&glyph.geometry), sizeof glyph.geometry);
  }
  if (const auto it = pictures_.find(key); it != pictures_.end()) return it->second.get();
  if (pictures_.size() >= kMostPictures) pictures_.clear();
  const double scale = kPrintDpi / 72.0;
  SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, static_cast<int>(std::ceil(width * scale))),
                                                std::max(1, static_cast<int>(std::ceil(height * scale)))));
  cairo_t* cr = cairo_create(picture.get());
  cairo_scale(cr, scale, scale);
  cairo_move_to(cr, 0, ascent);
  pango_cairo_show_glyph_item(cr, text, run);
  cairo_destroy(cr);
  return pictures_.emplace(std::move(key), std::move(picture)).first->second.get();
}

void TextDrawer::show(cairo_t* cr, PangoLayout* layout) {
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  bool has_colour = false;
  do {
    const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (run && colour_font(run->item->analysis.font)) has_colour = true;
  } while (!has_colour && pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  if (!has_colour) {
    pango_cairo_show_layout(cr, layout);
    return;
  }
  double x0 = 0;
  double y0 = 0;
  cairo_get_current_point(cr, &x0, &y0);
  const char* text = pango_layout_get_text(layout);
  iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run(iter);
    if (!run) continue;
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(iter, nullptr, &logical);
    const double x = x0 + static_cast<double>(logical.x) / PANGO_SCALE;
    const double baseline = y0 + static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
    if (!colour_font(run->item->analysis.font)) {
      cairo_move_to(cr, x, baseline);
      pango_cairo_show_glyph_item(cr, text, run);
      continue;
    }
    const double top = y0 + static_cast<double>(logical.y) / PANGO_SCALE;
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;
    cairo_surface_t* picture = emoji_picture(run, text, width, baseline - top, height);
    const double scale = 72.0 / kPrintDpi;
    cairo_save(cr);
    cairo_translate(cr, x, top);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  cairo_move_to(cr, x0, y0);
}

}  // namespace book
