// Draws the program's icon from the game's own ball art, as PNGs for the freedesktop icon theme:
//   make_icons OUT_DIR  ->  OUT_DIR/hicolor/<n>x<n>/apps/hexpop.png for every size below.
// Three balls of the board's colours in a cluster, each drawn at the icon's size (no scaling of a
// small picture), so the small sizes stay crisp and the large ones smooth.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "bubble_art.h"
#include "canvas.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUT_DIR\n");
    return 2;
  }
  try {
    for (int n : {16, 24, 32, 48, 64, 128, 256, 512}) {
      assetgen::Canvas c(n, n);
      cairo_t* cr = c.cr();
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
      const double r = 0.235 * n;
      // The two lower balls first, so the top one overlaps them.
      assetgen::ball::drawPlain(cr, 1, 0.27 * n, 0.70 * n, r);
      assetgen::ball::drawPlain(cr, 2, 0.73 * n, 0.70 * n, r);
      assetgen::ball::drawPlain(cr, 0, 0.50 * n, 0.30 * n, r);
      const std::string size = std::to_string(n) + "x" + std::to_string(n);
      const std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / size / "apps";
      std::filesystem::create_directories(dir);
      c.savePng(dir / "hexpop.png");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
