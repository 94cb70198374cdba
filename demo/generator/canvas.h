// A small RGBA canvas with the few drawing operations the demo pictures need.
#pragma once

#include <cstdint>
#include <vector>

namespace demo {

struct Rgba {
  std::uint8_t r, g, b, a = 255;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint8_t* rgba() const { return pixels_.data(); }
  std::vector<std::uint8_t> rgb() const;

  // Vertical gradient through the given stops, spread evenly from top to bottom.
  void vertical_gradient(const std::vector<Rgba>& stops);
  void rect(int x, int y, int w, int h, Rgba colour);
  // Ellipse centred at (cx, cy) with radii rx, ry; edges are blended for smoothness.
  void ellipse(double cx, double cy, double rx, double ry, Rgba colour);

 private:
  void blend(int x, int y, Rgba colour, double coverage);

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace demo
