/*
 * Draws into one row-major buffer that holds four bytes per pixel in r, g, b, a order. Rectangles,
 * and the gradient built from one-row rectangles, replace pixels outright, alpha included, while
 * ellipses mix into what is there through blend. A later shape therefore lies on top of an earlier
 * one.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace demo {

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4) {
  rect(0, 0, width, height, fill);
}

std::vector<std::uint8_t> Canvas::rgb() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() / 4 * 3);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) out.insert(out.end(), &pixels_[i], &pixels_[i] + 3);
  return out;
}

void Canvas::vertical_gradient(const std::vector<Rgba>& stops) {
  for (int y = 0; y < height_; ++y) {
    const double t = static_cast<double>(y) / std::max(1, height_ - 1) * static_cast<double>(stops.size() - 1);
    // Needs at least two stops. The cap keeps i + 1 in range on the last row: with 4 stops and
    // height 320, y = 319 gives t = 3, so i is 2 and f is 1, which is exactly the last stop.
    const std::size_t i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
    const double f = t - static_cast<double>(i);
    const auto mix = [&](std::uint8_t a, std::uint8_t b) {
      return static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
    };
    const Rgba c{mix(stops[i].r, stops[i + 1].r), mix(stops[i].g, stops[i + 1].g), mix(stops[i].b, stops[i + 1].b),
                 mix(stops[i].a, stops[i + 1].a)};
    rect(0, y, width_, 1, c);
  }
}

void Canvas::rect(int x, int y, int w, int h, Rgba colour) {
  for (int j = std::max(0, y); j < std::min(height_, y + h); ++j) {
    for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) {
      std::uint8_t* p = &pixels_[(static_cast<std::size_t>(j) * width_ + i) * 4];
      p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
    }
  }
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Rgba colour) {
  for (int y = std::max(0, static_cast<int>(cy - ry - 1)); y < std::min(height_, static_cast<int>(cy + ry + 2)); ++y) {
    for (int x = std::max(0, static_cast<int>(cx - rx - 1)); x < std::min(width_, static_cast<int>(cx + rx + 2));
         ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      // Approximate distance in pixels from the pixel centre to the edge, negative inside. A
      // centre right on the edge gets coverage 0.5, and one half a pixel inside gets 1.
      const double distance = (std::sqrt(dx * dx + dy * dy) - 1.0) * std::min(rx, ry);
      const double coverage = std::clamp(0.5 - distance, 0.0, 1.0);
      if (coverage > 0) blend(x, y, colour, coverage);
    }
  }
}

void Canvas::blend(int x, int y, Rgba colour, double coverage) {
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const double alpha = colour.a / 255.0 * coverage;
  const double below = p[3] / 255.0;
  const double out = alpha + below * (1 - alpha);
  const auto channel = [&](std::uint8_t top, std::uint8_t bottom) {
    // Colours are stored without alpha multiplied in, so the weighted sum is divided by the
    // resulting alpha; a fully transparent result would divide by zero and becomes 0.
    return out <= 0 ? std::uint8_t{0}
                    : static_cast<std::uint8_t>(std::lround((top * alpha + bottom * below * (1 - alpha)) / out));
  };
  p[0] = channel(colour.r, p[0]);
  p[1] = channel(colour.g, p[1]);
  p[2] = channel(colour.b, p[2]);
  p[3] = static_cast<std::uint8_t>(std::lround(out * 255));
}

}  // namespace demo
