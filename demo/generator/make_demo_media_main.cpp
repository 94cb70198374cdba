// Writes the demo memory's media files (photos, a sticker, a voice note, a document) into one folder.
//   kivora-demo-media OUT_DIR
#include <cstdio>
#include <string>

#include "canvas.h"
#include "image_files.h"
#include "pdf_file.h"
#include "sound_file.h"

namespace {

using demo::Canvas;
using demo::Rgba;

// Painted back to front: each shape covers what was drawn before it, so reordering these calls
// changes the picture.
Canvas coffee() {
  Canvas c(320, 240);
  c.vertical_gradient({{238, 226, 210}, {214, 190, 160}});
  c.rect(0, 170, 320, 70, {150, 104, 70});                 // table
  c.ellipse(160, 170, 95, 22, {245, 245, 240});            // saucer
  c.rect(110, 105, 100, 65, {250, 250, 246});              // cup
  // Sits on the bottom edge of the cup rectangle, at the same width, and makes the base look
  // round.
  c.ellipse(160, 170, 50, 10, {250, 250, 246});
  c.ellipse(160, 105, 50, 12, {120, 72, 40});              // coffee
  c.ellipse(160, 104, 18, 5, {214, 170, 120});             // crema
  c.ellipse(222, 135, 16, 20, {250, 250, 246});            // handle
  // The opening of the handle is painted, not cut out: it uses the bottom colour of the gradient,
  // so the two should change together.
  c.ellipse(222, 135, 8, 12, {214, 190, 160});
  return c;
}

Canvas tortilla() {
  Canvas c(240, 240);
  c.vertical_gradient({{96, 140, 170}, {70, 110, 140}});
  c.ellipse(120, 125, 100, 92, {250, 250, 250});           // plate
  c.ellipse(120, 122, 72, 66, {232, 178, 60});             // tortilla
  c.ellipse(120, 118, 62, 56, {246, 206, 96});
  c.ellipse(98, 100, 10, 6, {214, 150, 50});
  c.ellipse(140, 135, 12, 7, {214, 150, 50});
  return c;
}

Canvas cake() {
  Canvas c(320, 240);
  c.vertical_gradient({{60, 40, 90}, {120, 70, 130}});
  c.rect(90, 130, 140, 70, {250, 220, 230});
  c.ellipse(160, 130, 70, 16, {255, 240, 245});
  c.rect(90, 160, 140, 8, {220, 80, 120});
  for (int i = 0; i < 5; ++i) {
    // Candles start at x = 115, 137, 159, 181 and 203, within the cake's 90 to 230. Each is 6
    // wide, hence the flame centred at x + 3.
    const int x = 115 + i * 22;
    c.rect(x, 95, 6, 30, {120, 190, 250});
    c.ellipse(x + 3, 88, 5, 9, {255, 200, 60});            // flames
  }
  return c;
}

Canvas sunset() {
  Canvas c(480, 320);
  c.vertical_gradient({{255, 211, 165}, {253, 159, 123}, {200, 107, 133}, {106, 76, 147}});
  c.ellipse(240, 205, 60, 60, {255, 230, 160});
  // The sun spans y = 145 to 265, and this band from 215 down hides its lower part, which sets it
  // behind the horizon.
  c.rect(0, 215, 480, 105, {86, 66, 130});
  // Reflections at y = 230 to 300, narrowing from radius 90 to 30. Alpha 120 lets the band show
  // through.
  for (int i = 0; i < 6; ++i) c.ellipse(240, 230 + i * 14, 90 - i * 12, 3, {255, 214, 170, 120});
  return c;
}

Canvas sticker() {
  Canvas c(160, 160);  // transparent background, as stickers are drawn without a bubble
  c.ellipse(80, 82, 70, 64, {200, 140, 40});
  c.ellipse(80, 80, 66, 60, {246, 206, 96});
  c.ellipse(58, 68, 8, 10, {60, 40, 30});
  c.ellipse(102, 68, 8, 10, {60, 40, 30});
  c.ellipse(80, 102, 24, 12, {60, 40, 30});
  // Face colour over the dark ellipse above leaves a crescent as the smile: at x = 80 the dark
  // part survives only from about y = 107 to 114.
  c.ellipse(80, 97, 24, 10, {246, 206, 96});
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: kivora-demo-media OUT_DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  // The chain stops at the first failure, so later files are not written and earlier ones stay in
  // the folder. The demo memory test asks for these same file names. The recipe is in Latin-1, as
  // write_text_pdf expects, hence the byte escapes for accented letters.
  const bool ok = demo::write_jpeg(coffee(), dir + "/IMG-20240316-WA0001.jpg") &&
                  demo::write_webp(sticker(), dir + "/STK-20240320-WA0002.webp") &&
                  demo::write_tone_wav(dir + "/PTT-20240402-WA0003.wav", 440.0, 2.0) &&
                  demo::write_png(tortilla(), dir + "/IMG-20240421-WA0004.png") &&
                  demo::write_jpeg(cake(), dir + "/IMG-20240511-WA0005.jpg") &&
                  demo::write_jpeg(sunset(), dir + "/IMG-20240622-WA0006.jpg") &&
                  demo::write_text_pdf(dir + "/Receta tortilla.pdf",
                                       {"Tortilla de patatas", "de la abuela Carmen", "",
                                        "4 patatas, 6 huevos, 1 cebolla,", "aceite de oliva y sal.", "",
                                        "1. Fre\xEDr las patatas y la cebolla despacio.",
                                        "2. Batir los huevos y mezclar.", "3. Cuajar a fuego medio.",
                                        "4. Dar la vuelta con un plato. \xA1Valor!"});
  if (!ok) {
    std::fprintf(stderr, "kivora-demo-media: could not write the media files into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
