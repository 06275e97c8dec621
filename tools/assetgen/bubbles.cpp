// bubble/*.png: the ball pictures, the booster icon that shares their folder, and the marker overlays.
#include <string>

#include "assetgen.h"
#include "bubble_art.h"
#include "canvas.h"

namespace assetgen {

void writeBubbles(const Context& ctx) {
  auto save = [&](Canvas& c, const std::string& name) { c.savePng(prepare(ctx, "bubble/" + name)); };
  for (int n = 0; n <= 25; ++n) {
    if (n == 19) continue;  // kinds 18 and 19 have no picture, so the file numbers skip 19
    Canvas c(ball::kSize, ball::kSize);
    if (n <= 6) ball::drawPlain(c.cr(), n, ball::kCentre, ball::kCentre, ball::kRadius);
    else ball::drawSpecial(c.cr(), n);
    save(c, "bubble_" + std::to_string(n) + ".png");
  }
  // The overlays are children placed at the ball's centre, so they share the ball's 58 x 58 frame and
  // draw their art where it belongs on the ball (rim, top, corner).
  struct Overlay {
    const char* name;
    void (*draw)(cairo_t*);
  };
  for (Overlay o : {Overlay{"bubble_change.png", ball::drawChangeMarker},
                    Overlay{"bubble_haidao.png", ball::drawPirateMarker},
                    Overlay{"bubble_add.png", ball::drawAddMarker}}) {
    Canvas c(ball::kSize, ball::kSize);
    o.draw(c.cr());
    save(c, o.name);
  }
  // The pirate's loot flies to the cannon on its own at scale 2, with its "-3" label 100 units right of
  // its left edge, so it stays narrower than that.
  Canvas loot(64, 64);
  ball::drawPirateLoot(loot.cr(), 64, 64);
  save(loot, "bubble_haidao1.png");
}

}  // namespace assetgen
