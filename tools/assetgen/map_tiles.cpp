// The map's world, from the bottom up: meadow (m01), forest (m02), river (m03), hills (m04), flower
// fields (m05) and the sky islands (m06), whose top is meadow again so the list can repeat. The ground
// is shaded per pixel with noise that wraps at the world's height; everything else is vector art
// placed in world coordinates and drawn into each tile it touches.
#include "map_tiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <cstdint>
#include <functional>
#include <vector>

#include "bubble_paint.h"
#include "map_scenery.h"

namespace assetgen::maptiles {

using namespace paint;
namespace sc = scenery;

namespace {

// Kept as doubles so that expressions such as HW / n in vnoise divide in floating point.
constexpr double HW = kWorldH;
constexpr double TW = kTileW;

double smooth(double e0, double e1, double x) {
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Zone z (0 meadow ... 5 sky) spans world y from zoneTop(z) to zoneTop(z) + kTileH.
double zoneTop(int z) { return (5 - z) * static_cast<double>(kTileH); }

// ---- ground ---------------------------------------------------------------------------------------

std::uint32_t hash3(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  // The casts to unsigned let negative lattice coordinates and overflowing products wrap modulo
  // 2^32, which is well defined. The same x, y and seed thus give the same hash in neighbouring
  // tiles.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x85EBCA6Bu;
  h ^= h >> 16;
  return h;
}

// Value noise in [-1, 1] on a lattice of n cells per world height, wrapping vertically.
double vnoise(double x, double y, int n, std::uint32_t seed) {
  // n must be a whole number of cells per world height, otherwise the last row would not meet the
  // first. Cells are square, but x has no period; only y wraps.
  const double cell = HW / n;
  double sx = x / cell, sy = y / cell;
  // floor rather than a plain cast, so that coordinates below zero fall in the cell to their left
  // and the fractions stay in [0, 1).
  int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
  double fx = sx - ix, fy = sy - iy;
  // Easing the fractions makes the slope zero at the lattice lines, so that cell borders do not
  // show up as creases in the ground.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int cx, int cy) {
    // The second modulo handles negative rows: with n = 40, row -1 becomes -1 + 40 = 39, and row
    // 40 becomes 0. This is what joins the top of the world to its bottom.
    cy = ((cy % n) + n) % n;
    // Scales the full 32-bit range linearly: hash 0 gives -1 and the largest hash gives 1.
    return hash3(cx, cy, seed) * (2.0 / 4294967295.0) - 1.0;
  };
  // Blends the four surrounding lattice values, first along x on both rows and then along y
  // between the rows.
  double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Takes a zone number outside 0 to 5 and wraps it, so groundAt can ask for its neighbours freely:
// -1 gives the sky's grass (5) and 6 gives the meadow's (0).
Rgb zoneGrass(int z) {
  static const Rgb kGrass[6] = {hex(0x86D152), hex(0x5EAE48), hex(0x7BC951), hex(0x9ACD55), hex(0x90D45E), hex(0x8AD257)};
  return kGrass[((z % 6) + 6) % 6];
}

// Returns the ground colour at a world point. World y grows downwards while zones count upwards,
// so u is the distance from the world's bottom in zone heights. Its whole part is the zone and f
// is the height within it, 0 at the zone's lower edge and 1 at its upper edge.
Rgb groundAt(double x, double y) {
  double u = std::fmod((HW - y) / kTileH + 6.0, 6.0);
  int z = std::min(5, static_cast<int>(std::floor(u)));
  double f = u - z;
  const double band = 0.2;
  Rgb c = zoneGrass(z);
  // Weight of the forest's dappled light: 1 inside the forest, 0 elsewhere, and faded by the two
  // branches below in step with the grass colour.
  double forest = z == 1 ? 1.0 : 0.0;
  if (f < band) {
    // The ramp is centred on the zone border, so w starts at 0.5 for f = 0 and reaches 1 at f =
    // 0.2; at f = 0.1 it is about 0.84. The zone below uses the other half of the same ramp, so
    // both sides arrive at an even mix on the border and no seam appears.
    double w = smooth(-band, band, f);
    c = mix(zoneGrass(z - 1), c, w);
    forest = z == 1 ? w : z == 2 ? 1 - w : forest;
  } else if (f > 1 - band) {
    // The lower half of the ramp: w is 0 at f = 0.8 and 0.5 at f = 1, where the next zone's branch
    // above takes over with the same even mix.
    double w = smooth(1 - band, 1 + band, f);
    c = mix(c, zoneGrass(z + 1), w);
    forest = z == 1 ? 1 - w : z == 0 ? w : forest;
  }
  // Three layers of noise, from broad to fine, with shrinking weights and separate seeds so that
  // their patterns do not line up. Together they shift the brightness by at most 0.113 either way,
  // and the forest term below can add 0.07 more.
  double v = 0.06 * vnoise(x, y, 40, 1) + 0.035 * vnoise(x, y, 120, 2) + 0.018 * vnoise(x, y, 330, 3);
  v += forest * 0.07 * vnoise(x + 31, y, 90, 7);  // dappled light under the trees
  // The sign chooses the helper, so that both receive a non-negative amount.
  c = v > 0 ? lighten(c, v) : darken(c, -v);
  // A separate, coarser noise shifts the hue rather than the brightness: up to 22% towards
  // yellow-green where it is positive and up to 12% towards deep green where it is negative.
  double tint = vnoise(x, y, 24, 4);
  c = tint > 0 ? mix(c, hex(0xC6E468), tint * 0.22) : mix(c, hex(0x3E9C44), -tint * 0.12);
  return c;
}

// Writes the canvas pixels directly instead of going through cairo's drawing calls. Pixel rows map
// one to one to world rows starting at worldY0, and every pixel is overwritten as opaque, so
// whatever was on the canvas before is lost.
void paintGround(Canvas& c, double worldY0) {
  cairo_surface_t* s = c.surface();
  // Cairo needs a flush before its pixels are touched directly and cairo_surface_mark_dirty
  // afterwards; without them pending drawing or cached contents could disagree with the buffer.
  cairo_surface_flush(s);
  auto* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int py = 0; py < c.height(); ++py) {
    // Samples at pixel centres. Adding HW before fmod keeps the result non-negative for starts
    // down to -HW, since fmod keeps the sign of its first argument.
    double wy = std::fmod(worldY0 + py + 0.5 + HW, HW);
    // The stride is in bytes and may include padding, so the row offset is applied to the byte
    // pointer before the cast to pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(data + py * stride);
    for (int px = 0; px < c.width(); ++px) {
      Rgb g = groundAt(px + 0.5, wy);
      auto ch = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
      // Packs a 32-bit ARGB pixel. Cairo expects colour premultiplied by alpha, which changes
      // nothing here because alpha is 0xFF. The 0.5 in ch rounds to nearest: 0.5 becomes 128.
      row[px] = 0xFF000000u | ch(g.r) << 16 | ch(g.g) << 8 | ch(g.b);
    }
  }
  cairo_surface_mark_dirty(s);
}

// ---- world items ----------------------------------------------------------------------------------

struct Item {
  int layer;         // 0 ground features, 1 standing objects (sorted by foot), 2 things in the air
  // Orders items within one layer, smaller first. It need not be a position: the sky zone uses
  // values such as 900 and 1000 purely to set the paint order of its ground features.
  double y;          // sort key
  // Vertical extent in world coordinates, used by renderTile to skip items. It must cover all that
  // draw paints, or the piece would be cut off at a tile border.
  double top, bottom;
  // Paints in world coordinates and may run several times, once for each tile and wrap offset it
  // touches. It must paint the same thing each time, which is why the callbacks capture by value
  // and rebuild their random generator from a stored seed.
  std::function<void(cairo_t*)> draw;
};

// The zone functions fill this in once, and world() then sorts the items. Keepouts and river
// points serve only during that filling; rendering reads the items alone.
struct World {
  std::vector<Item> items;
  // Places small scattered things must stay out of (water, beds); ellipses and river samples.
  std::vector<std::array<double, 4>> keepout;
  // Samples along the river's centre line, added by river() before it scatters anything.
  std::vector<std::pair<double, double>> riverPts;
  // Tells whether a foot point lies in a reserved area. It knows only what has been registered so
  // far, so a zone must add its keepouts before scattering. The size of the thing placed is not
  // considered.
  bool blocked(double x, double y) const {
    // Entries are centre x, centre y, radius x, radius y. With the pond's {462, 5950, 100, 52}, a
    // point 50 to the right gives 0.25 and is blocked, while one exactly 100 to the right gives 1
    // and is allowed.
    for (const auto& e : keepout) {
      double dx = (x - e[0]) / e[2], dy = (y - e[1]) / e[3];
      if (dx * dx + dy * dy < 1) return true;
    }
    // The 62 pixel radius is slightly more than half of the river's widest stroke, 112, so small
    // things stay off the banks as well as the water.
    for (auto [rx, ry] : riverPts)
      if ((rx - x) * (rx - x) + (ry - y) * (ry - y) < 62 * 62) return true;
    return false;
  }
  void add(int layer, double y, double top, double bottom, std::function<void(cairo_t*)> f) {
    items.push_back({layer, y, top, bottom, std::move(f)});
  }
  // A standing object whose foot is at y and which reaches `height` above it.
  void object(double y, double height, std::function<void(cairo_t*)> f) {
    // The foot is the sort key, so an object lower on the screen is painted later and overlaps
    // those behind it. The extra room below covers shadows: a foot at 6330 with height 110 gives
    // bounds 6220 to 6356.
    add(1, y, y - height, y + height * 0.2 + 4, std::move(f));
  }
};

// Keeps scattered things from piling onto each other.
struct Spacing {
  std::vector<std::pair<double, double>> pts;
  bool free(double x, double y, double d) const {
    for (auto [px, py] : pts)
      if ((px - x) * (px - x) + (py - y) * (py - y) < d * d) return false;
    return true;
  }
};

// Referred to by index from the palettes given to scatterSmall and from the random picks in the
// zones, so reordering the entries recolours the map.
const Rgb kPetals[] = {hex(0xFFFFFF), hex(0xFFE04A), hex(0xFF8AC8), hex(0xB88AF0), hex(0xFF7A5A)};

// Small things anywhere in a band of world y: grass tufts, clusters of daisies and tiny specks of
// colour that read as a flowery lawn from afar.
void scatterSmall(World& w, Rng& rng, double y0, double y1, int tufts, int clusters, Rgb grass,
                  std::initializer_list<int> petals, int specks = 0) {
  // Entries are indices into kPetals and must lie in 0 to 4. At least one is needed, because pick
  // draws from 0 to size - 1. Repeating an index raises its share: {0, 1, 2, 0} gives white half
  // of the picks.
  std::vector<int> pal(petals);
  auto pick = [&] { return kPetals[pal[static_cast<size_t>(rng.integer(0, static_cast<int>(pal.size()) - 1))]]; };
  for (int i = 0; i < tufts; ++i) {
    // The random values are drawn before the blocked test, so a tuft that is rejected uses up as
    // many numbers as one that is kept and later positions do not move.
    double x = rng.range(8, TW - 8), y = rng.range(y0, y1), s = rng.range(7, 12);
    Rgb g = darken(grass, rng.range(0.05, 0.2));
    if (w.blocked(x, y)) continue;
    w.object(y, s, [=](cairo_t* cr) { sc::tuft(cr, x, y, s, g); });
  }
  for (int i = 0; i < clusters; ++i) {
    // The margin of 10 matches the vertical spread of the daisies, so a cluster stays between y0
    // and y1. Sideways the spread of 18 exceeds the margin of 15, so a few may hang over the edge.
    double cx = rng.range(15, TW - 15), cy = rng.range(y0 + 10, y1 - 10);
    // Picked once per cluster, so neighbouring daisies share a colour and read as one clump.
    Rgb p = pick();
    int n = rng.integer(3, 6);
    for (int k = 0; k < n; ++k) {
      double x = cx + rng.range(-18, 18), y = cy + rng.range(-10, 10), s = rng.range(10, 14);
      if (w.blocked(x, y)) continue;
      w.object(y, s, [=](cairo_t* cr) { sc::daisy(cr, x, y, s, p); });
    }
  }
  if (specks > 0) {
    std::vector<std::tuple<double, double, Rgb>> dots;
    for (int i = 0; i < specks; ++i) {
      double x = rng.range(2, TW - 2), y = rng.range(y0, y1);
      // Unlike the tufts, a speck draws its colour only once it is accepted, so changing a keepout
      // alters the specks that follow.
      if (!w.blocked(x, y)) dots.emplace_back(x, y, pick());
    }
    // The specks are stored as one item spanning the band instead of hundreds of items to sort.
    // The key y0 puts them under ground features further down the band, and layer 0 keeps them
    // under standing objects.
    w.add(0, y0, y0 - 4, y1 + 4, [dots](cairo_t* cr) {
      for (auto [x, y, c] : dots) {
        circle(cr, x, y, 1.7);
        setRgb(cr, c, 0.95);
        cairo_fill(cr);
        circle(cr, x, y, 0.6);
        setRgb(cr, hex(0xFFE04A));
        cairo_fill(cr);
      }
    });
  }
}

// Soft patches of longer or shorter grass break up the lawn.
void grassPatches(World& w, Rng& rng, double y0, double y1, int n, Rgb grass) {
  for (int i = 0; i < n; ++i) {
    double x = rng.range(-20, TW + 20), y = rng.range(y0 + 30, y1 - 30);
    double rx = rng.range(40, 90), ry = rx * rng.range(0.3, 0.45);
    bool dark = rng.chance(0.5);
    // Drawn at build time, even if the patch is then rejected, and used to seed the tufts on each
    // painting. Two tiles that share a patch therefore show matching halves.
    std::uint64_t seed = rng.next();
    if (w.blocked(x, y)) continue;
    w.add(0, y, y - ry - 12, y + ry + 4, [=](cairo_t* cr) {
      Rgb c = dark ? darken(grass, 0.12) : lighten(grass, 0.12);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      // The squash applies only while the path is built. Cairo keeps the path as an ellipse after
      // the restore, while the gradient that follows is laid out in unsquashed pixels with radius
      // rx.
      cairo_scale(cr, 1, ry / rx);
      circle(cr, 0, 0, rx);
      cairo_restore(cr);
      fillWith(cr, radial(x, y, 0, x, y, rx, {{0, c, 0.55}, {0.7, c, 0.35}, {1, c, 0}}));
      Rng r(seed);
      for (int k = 0; k < 9; ++k) {
        // The square root spreads the tufts evenly over the area instead of crowding them in the
        // middle; 0.8 keeps their feet off the rim. A uniform value of 0.25 lands at 0.5 * 0.8 =
        // 0.4 of the radius.
        double a = r.range(0, 2 * M_PI), d = std::sqrt(r.uniform()) * 0.8;
        sc::tuft(cr, x + rx * d * std::cos(a), y + ry * d * std::sin(a), r.range(6, 9), darken(c, 0.15));
      }
    });
  }
}

// Adds a tree with its foot at (x, y). The kinds are 0 leafy, 1 deep green, 2 pine, 3 autumn, 4
// blossom, and any other number, by custom 5, a leafy tree with fruit. Placement ignores the
// keepouts, so callers choose clear spots themselves.
void addTree(World& w, Rng& rng, double x, double y, double s, int kind) {
  // Taken for pines too, although they use no randomness, so changing a tree's kind leaves the
  // positions and seeds of later items in the zone alone.
  std::uint64_t seed = rng.next();
  w.object(y, s, [=](cairo_t* cr) {
    Rng r(seed);
    switch (kind) {
      case 0: sc::roundTree(cr, x, y, s, sc::leafy(), r); break;
      case 1: sc::roundTree(cr, x, y, s, sc::deep(), r); break;
      case 2: sc::pine(cr, x, y, s, sc::pineGreen()); break;
      case 3: sc::roundTree(cr, x, y, s, sc::autumn(), r); break;
      case 4: sc::roundTree(cr, x, y, s, sc::blossom(), r); break;
      default: sc::roundTree(cr, x, y, s, sc::leafy(), r, true); break;
    }
  });
}

void addBush(World& w, Rng& rng, double x, double y, double s, const sc::Foliage& f, Rgb flowers, bool withFlowers) {
  std::uint64_t seed = rng.next();
  // Capturing by value copies the foliage although f is a reference. That is needed: callers pass
  // temporaries such as sc::leafy(), which are gone long before the item is painted.
  w.object(y, s, [=](cairo_t* cr) {
    Rng r(seed);
    sc::bush(cr, x, y, s, f, r, flowers, withFlowers);
  });
}

// Same seed scheme as the trees and bushes; the moss argument is left at its default, so these
// rocks have moss.
void addRock(World& w, Rng& rng, double x, double y, double s) {
  std::uint64_t seed = rng.next();
  w.object(y, s, [=](cairo_t* cr) {
    Rng r(seed);
    sc::rock(cr, x, y, s, r);
  });
}

// Paints from the outside in: a dark rim on the grass, the sandy shore, then the water and what
// lies on it. It does not reserve its area; the caller must add a keepout, as meadow() does before
// calling it.
void pondItem(World& w, double x, double y, double rx, double ry) {
  w.add(0, y, y - ry - 20, y + ry + 10, [=](cairo_t* cr) {
    ellipse(cr, x, y + 3, rx + 8, ry + 6);
    setRgb(cr, hex(0x2E7A2A), 0.35);
    cairo_fill(cr);
    ellipse(cr, x, y, rx + 6, ry + 5);
    fillWith(cr, linear(x, y - ry, x, y + ry, {{0, hex(0xE8D8A0)}, {1, hex(0xC8B070)}}));
    ellipse(cr, x, y, rx, ry);
    fillWith(cr, linear(x, y - ry, x, y + ry, {{0, hex(0x2A8ADA)}, {0.5, hex(0x4AB4F0)}, {1, hex(0x8ADCFF)}}), true);
    setRgb(cr, hex(0x1A5A9A), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Three flat glints stepping down to the right, with centres from -0.2 to 0.3 of rx across the
    // water.
    for (int i = 0; i < 3; ++i) {
      ellipse(cr, x - rx * 0.2 + i * rx * 0.25, y - ry * 0.3 + i * ry * 0.25, rx * 0.25, 2.0);
      setRgb(cr, {1, 1, 1}, 0.45);
      cairo_fill(cr);
    }
    sc::lilyPad(cr, x - rx * 0.45, y + ry * 0.2, 22, true);
    sc::lilyPad(cr, x + rx * 0.35, y - ry * 0.1, 18, false);
    sc::lilyPad(cr, x + rx * 0.05, y + ry * 0.5, 16, false);
  });
}

void reeds(World& w, double x, double y, double s) {
  w.object(y, s, [=](cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
      // The blades fan out from the middle one, which stands upright. The modulo gives uneven
      // heights without a random generator: for i = 0 to 4 it yields 0, 2, 4, 1, 3, so the factors
      // are 0.75, 0.875, 1, 0.8125 and 0.9375.
      double bx = x + (i - 2) * s * 0.12, lean = (i - 2) * s * 0.08, h = s * (0.75 + 0.25 * ((i * 37) % 5) / 4.0);
      cairo_move_to(cr, bx, y);
      cairo_curve_to(cr, bx, y - h * 0.5, bx + lean, y - h * 0.8, bx + lean * 1.3, y - h);
      setRgb(cr, i % 2 ? hex(0x3E8A2E) : hex(0x5AAA3A));
      cairo_set_line_width(cr, std::max(1.2, s * 0.05));
      cairo_stroke(cr);
      // Blades 0, 2 and 4 carry a brown head, placed just below the tip and tilted with the lean.
      if (i % 2 == 0) {
        ellipse(cr, bx + lean * 1.1, y - h * 0.88, s * 0.045, s * 0.12, lean * 0.02);
        setRgb(cr, hex(0x8A5530));
        cairo_fill(cr);
      }
    }
  });
}

// ---- zone 0: meadow -------------------------------------------------------------------------------
void meadow(World& w) {
  // Each zone has its own fixed seed, so the map is the same on every run and adding an item in
  // one zone does not reshuffle the others. Within a zone, an added random call shifts those after
  // it.
  Rng rng(100);
  const double y0 = zoneTop(0), y1 = y0 + kTileH;
  // Reserves the pond and then the cottage, with some margin. This has to come before the patches
  // and the scattering at the end of this function, which are what consult blocked().
  w.keepout.push_back({462, 5950, 100, 52});
  w.keepout.push_back({66, 6290, 75, 55});
  w.object(6330, 110, [](cairo_t* cr) { sc::cottage(cr, 66, 6330, 118); });
  // stepping stones from the door out into the meadow
  w.add(0, 6340, 6325, 6440, [](cairo_t* cr) {
    // World positions from the door outwards; a stone moved beyond the item's bounds of 6325 to
    // 6440 could be cut at a tile border.
    const double pts[][2] = {{52, 6346}, {66, 6362}, {88, 6374}, {112, 6390}, {140, 6400}, {170, 6414}};
    for (auto& p : pts) {
      ellipse(cr, p[0], p[1] + 1.5, 9, 5);
      setRgb(cr, hex(0x3E7A2A), 0.35);
      cairo_fill(cr);
      ellipse(cr, p[0], p[1], 9, 5);
      fillWith(cr, linear(0, p[1] - 5, 0, p[1] + 5, {{0, hex(0xE2DED6)}, {1, hex(0xA8A298)}}), true);
      setRgb(cr, hex(0x5A564E));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  });
  w.object(6352, 24, [](cairo_t* cr) { sc::fence(cr, 128, 236, 6352, 24); });
  pondItem(w, 462, 5950, 72, 34);
  reeds(w, 402, 5962, 34);
  reeds(w, 530, 5935, 30);
  addTree(w, rng, 28, 5720, 120, 0);
  addTree(w, rng, 522, 6170, 130, 5);
  addTree(w, rng, 505, 6590, 112, 0);
  addTree(w, rng, 34, 6060, 104, 3);
  addTree(w, rng, 42, 5580, 125, 2);
  addTree(w, rng, 512, 5605, 122, 1);
  addBush(w, rng, 168, 6480, 40, sc::leafy(), hex(0xFF8AC8), true);
  addBush(w, rng, 420, 6395, 44, sc::leafy(), hex(0xFFFFFF), false);
  addBush(w, rng, 196, 5880, 36, sc::leafy(), hex(0xFFE04A), true);
  addBush(w, rng, 360, 6090, 32, sc::leafy(), hex(0xFFFFFF), false);
  addBush(w, rng, 110, 6620, 38, sc::leafy(), hex(0xFFFFFF), true);
  addRock(w, rng, 330, 6250, 18);
  addRock(w, rng, 112, 5790, 22);
  addRock(w, rng, 440, 5745, 16);
  addRock(w, rng, 250, 6560, 14);
  addTree(w, rng, 10, 6480, 110, 2);
  addTree(w, rng, 548, 5840, 104, 0);
  addBush(w, rng, 540, 6380, 38, sc::leafy(), hex(0xFF8AC8), true);
  addBush(w, rng, 22, 5880, 40, sc::leafy(), hex(0xFFFFFF), true);
  grassPatches(w, rng, y0, y1, 12, zoneGrass(0));
  // Comes last, after the keepouts are in place. Hand-placed trees, bushes and rocks are not
  // keepouts, so tufts and daisies may stand right beside them and are sorted by foot.
  scatterSmall(w, rng, y0 + 40, y1 - 4, 90, 16, zoneGrass(0), {0, 1, 2, 0}, 160);
}

// ---- zone 1: forest -------------------------------------------------------------------------------
void forest(World& w) {
  Rng rng(200);
  const double y0 = zoneTop(1), y1 = y0 + kTileH;
  // soft sunbeams on the forest floor
  for (int i = 0; i < 7; ++i) {
    // Sunbeam centres stay in the middle strip, clear of the dense rows added below.
    double x = rng.range(140, 420), y = rng.range(y0 + 80, y1 - 80), rx = rng.range(50, 90);
    w.add(0, y, y - 40, y + 40, [=](cairo_t* cr) {
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, 1, 0.45);
      circle(cr, 0, 0, rx);
      // Filled while the squash is still active, so the gradient flattens with the circle and
      // fades to nothing right at the rim of the ellipse.
      fillWith(cr, radial(0, 0, 0, 0, 0, rx, {{0, hex(0xFFFFC8), 0.22}, {1, hex(0xFFFFC8), 0}}));
      cairo_restore(cr);
    });
  }
  // dense woods on both sides, back row at the edge, front row a little inside
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < 15; ++k) {
      // Fifteen rows, 74 apart, with up to 18 of jitter: the first foot is near y0 + 30 and the
      // last near y0 + 30 + 14 * 74 = y0 + 1066.
      double y = y0 + 30 + k * 74 + rng.range(-18, 18);
      double edge = rng.range(-20, 60);
      // The right side mirrors the left. A negative edge puts the trunk outside the picture with
      // just part of the crown showing, which makes the wood seem to go on.
      double x = side == 0 ? edge : TW - edge;
      double s = rng.range(115, 150);
      addTree(w, rng, x, y, s, rng.chance(0.45) ? 2 : 1);
      // Every other row, seven times per side, also gets a smaller tree further in. Its foot is 20
      // to 40 lower, so it sorts in front of its neighbour in the back row.
      if (k % 2 == 1) {
        double fx = side == 0 ? rng.range(80, 118) : TW - rng.range(80, 118);
        addTree(w, rng, fx, y + rng.range(20, 40), rng.range(85, 105), rng.chance(0.5) ? 2 : 0);
      }
    }
  }
  addTree(w, rng, 205, y0 + 260, 92, 1);
  addTree(w, rng, 352, y0 + 640, 96, 2);
  addTree(w, rng, 250, y0 + 950, 84, 0);
  for (int i = 0; i < 10; ++i) {
    // Mushrooms grow in two strips along the inner edge of the woods, leaving the middle open.
    double x = rng.chance(0.5) ? rng.range(95, 170) : rng.range(384, 460), y = rng.range(y0 + 30, y1 - 30);
    double s = rng.range(13, 20);
    w.object(y, s, [=](cairo_t* cr) { sc::mushroom(cr, x, y, s); });
  }
  for (int i = 0; i < 9; ++i) {
    double x = rng.range(120, 434), y = rng.range(y0 + 40, y1 - 40);
    addBush(w, rng, x, y, rng.range(28, 40), sc::deep(), hex(0xFFFFFF), rng.chance(0.3));
  }
  for (int i = 0; i < 5; ++i) addRock(w, rng, rng.range(130, 424), rng.range(y0 + 40, y1 - 40), rng.range(12, 20));
  grassPatches(w, rng, y0, y1, 8, zoneGrass(1));
  scatterSmall(w, rng, y0 + 10, y1 - 10, 80, 6, zoneGrass(1), {0, 3}, 40);
}

// ---- zone 2: river --------------------------------------------------------------------------------
struct Seg {
  // One cubic Bezier curve: start, first control point, second control point, end.
  double x0, y0, c1x, c1y, c2x, c2y, x1, y1;
};
// Listed from the right edge to the left, which is taken as downstream. Each segment must start
// where the one before ends, since riverPath reads only the first start point while bez uses them
// all. The control points at the joins nearly line up, which keeps the bends smooth.
const Seg kRiver[] = {
    {600, 3500, 470, 3520, 420, 3640, 400, 3740},
    {400, 3740, 380, 3840, 300, 3880, 240, 3930},
    {240, 3930, 160, 3990, 120, 4080, 110, 4160},
    {110, 4160, 100, 4230, 40, 4260, -50, 4280},
};

// Leaves the river's centre line as the current path without painting it, so the caller can stroke
// it in several widths.
void riverPath(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, kRiver[0].x0, kRiver[0].y0);
  for (const Seg& s : kRiver) cairo_curve_to(cr, s.c1x, s.c1y, s.c2x, s.c2y, s.x1, s.y1);
}

// Evaluates one segment at t in [0, 1], as a position or as the derivative, which points
// downstream but is not of unit length. Segment 1 at t = 0.5 lies at (335, 3853.75).
std::pair<double, double> bez(const Seg& s, double t, bool tangent) {
  double u = 1 - t;
  if (!tangent)
    return {u * u * u * s.x0 + 3 * u * u * t * s.c1x + 3 * u * t * t * s.c2x + t * t * t * s.x1,
            u * u * u * s.y0 + 3 * u * u * t * s.c1y + 3 * u * t * t * s.c2y + t * t * t * s.y1};
  return {3 * u * u * (s.c1x - s.x0) + 6 * u * t * (s.c2x - s.c1x) + 3 * t * t * (s.x1 - s.c2x),
          3 * u * u * (s.c1y - s.y0) + 6 * u * t * (s.c2y - s.c1y) + 3 * t * t * (s.y1 - s.c2y)};
}

// A point on a river bank: `t` along segment `seg`, `side` +1 or -1.
std::pair<double, double> bank(int seg, double t, double side, double d = 50) {
  auto [px, py] = bez(kRiver[seg], t, false);
  auto [tx, ty] = bez(kRiver[seg], t, true);
  double len = std::hypot(tx, ty);
  // Steps d pixels from the centre line along the unit normal. Side +1 is the right-hand bank when
  // facing downstream: above the river where it runs left, and to its left where it runs down.
  return {px - ty / len * d * side, py + tx / len * d * side};
}

void duck(World& w, double x, double y, double s, bool flip) {
  // Layer 0, because the duck sits on the water: anything standing on the bank is painted over it,
  // while its key puts it above the river, whose key is lower.
  w.add(0, y, y - s, y + s, [=](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The duck is drawn facing right around the origin, so mirroring x after the translation turns
    // it in place.
    if (flip) cairo_scale(cr, -1, 1);
    ellipse(cr, 0, s * 0.1, s * 0.7, s * 0.18);
    setRgb(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
    ellipse(cr, 0, 0, s * 0.55, s * 0.32);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x5A5A5A));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    circle(cr, s * 0.38, -s * 0.35, s * 0.22);
    setRgb(cr, hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x5A5A5A));
    cairo_stroke(cr);
    cairo_move_to(cr, s * 0.56, -s * 0.38);
    cairo_line_to(cr, s * 0.8, -s * 0.32);
    cairo_line_to(cr, s * 0.56, -s * 0.26);
    cairo_close_path(cr);
    setRgb(cr, hex(0xFF9A1E));
    cairo_fill(cr);
    circle(cr, s * 0.42, -s * 0.4, s * 0.05);
    setRgb(cr, hex(0x1A1A1A));
    cairo_fill(cr);
    cairo_restore(cr);
  });
}

void river(World& w) {
  Rng rng(300);
  const double y0 = zoneTop(2), y1 = y0 + kTileH;
  // Takes 21 samples on each of the four segments for blocked(). They must be in place before this
  // zone scatters, and they also hold for the zones built afterwards.
  for (int seg = 0; seg < 4; ++seg)
    for (int k = 0; k <= 20; ++k) w.riverPts.push_back(bez(kRiver[seg], k / 20.0, false));
  w.add(0, 3300, 3380, 4380, [](cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // One path is stroked from wide to narrow, so each colour leaves a border of the one before:
    // grass shade 112, sand 102 and 80, water 74, 56 and 26. The preserve calls keep the path for
    // the next stroke, and the last plain stroke clears it.
    riverPath(cr);
    setRgb(cr, hex(0x3E8A2E), 0.35);
    cairo_set_line_width(cr, 112);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0xE6D49A));
    cairo_set_line_width(cr, 102);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0xC8B070));
    cairo_set_line_width(cr, 80);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0x2A86D6));
    cairo_set_line_width(cr, 74);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0x46ACEE));
    cairo_set_line_width(cr, 56);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0x7ACEFA), 0.8);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    // ripples drifting downstream
    for (int k = 0; k < 3; ++k) {
      cairo_save(cr);
      cairo_translate(cr, 0, (k - 1) * 16.0);
      riverPath(cr);
      // Each of the three ripple lines, shifted by -16, 0 and 16, has its own rhythm: dashes of
      // 10, 14 and 18 with gaps of 34, 40 and 46. Different starting offsets keep them from lining
      // up.
      double dash[2] = {10.0 + 4 * k, 34.0 + 6 * k};
      cairo_set_dash(cr, dash, 2, k * 17.0);
      setRgb(cr, {1, 1, 1}, 0.6);
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
  });
  // pebbles along the banks and lily pads on the water
  for (const Seg& s : kRiver) {
    for (int i = 0; i < 6; ++i) {
      double t = rng.uniform();
      auto [px, py] = bez(s, t, false);
      auto [tx, ty] = bez(s, t, true);
      double len = std::hypot(tx, ty), nx = -ty / len, ny = tx / len;
      // The sand is visible between 40 and 51 from the centre line, half of the strokes 80 and
      // 102, so this distance sets the pebbles' centres on it.
      double side = rng.chance(0.5) ? 1 : -1, d = rng.range(40, 48);
      double x = px + nx * d * side, y = py + ny * d * side, r = rng.range(3, 6);
      w.add(0, y, y - 8, y + 8, [=](cairo_t* cr) {
        ellipse(cr, x, y, r, r * 0.7);
        setRgb(cr, hex(0xB8B2A8));
        cairo_fill_preserve(cr);
        setRgb(cr, hex(0x6A645A));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      });
    }
    {
      // One pad per segment, away from the joins and close enough to the centre line to float in
      // open water.
      double t = rng.range(0.2, 0.8);
      auto [px, py] = bez(s, t, false);
      double x = px + rng.range(-12, 12), y = py + rng.range(-8, 8);
      bool flower = rng.chance(0.6);
      w.add(0, y, y - 15, y + 15, [=](cairo_t* cr) { sc::lilyPad(cr, x, y, 20, flower); });
    }
  }
  // the wooden bridge, laid across the river where it passes the middle
  {
    auto [bx, by] = bez(kRiver[1], 0.55, false);
    auto [tx, ty] = bez(kRiver[1], 0.55, true);
    // Turns the local axes so that x runs along the river and y across it; the bridge below can
    // then be drawn as upright rectangles.
    double ang = std::atan2(ty, tx);
    // Keyed by its centre, the bridge comes after the river's key of 3300 and so lies on top of
    // the water. As a ground feature it stays below standing objects.
    w.add(0, by, by - 90, by + 90, [=](cairo_t* cr) {
      cairo_save(cr);
      cairo_translate(cr, bx, by);
      cairo_rotate(cr, ang);
      // planks run along the river's direction, the deck across it
      for (int i = -1; i <= 1; i += 2) {
        // Support beams at both ends, 58 from the centre line and so beyond the sand's edge at 51.
        cairo_rectangle(cr, -26, i * 58 - 4, 52, 8);
        setRgb(cr, hex(0x6A4424));
        cairo_fill(cr);
      }
      cairo_rectangle(cr, -22, -62, 44, 124);
      setRgb(cr, hex(0x3A220E), 0.35);
      cairo_fill(cr);
      for (int k = 0; k < 8; ++k) {
        // Eight planks, 5.4 apart and 4.6 wide, reach from -21 to 21.4 and leave narrow gaps
        // through which the dark shadow shows.
        double px = -21 + k * 5.4;
        cairo_rectangle(cr, px, -60, 4.6, 120);
        setRgb(cr, k % 2 ? hex(0xC8965A) : hex(0xB8864A));
        cairo_fill_preserve(cr);
        setRgb(cr, hex(0x5A3A1A));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
      }
      for (int i = -1; i <= 1; i += 2) {
        // i of -1 and 1 places the rails at x = -24 and x = 21. The outline keeps the 0.9 width
        // set for the planks.
        cairo_rectangle(cr, -24 + (i + 1) * 22.5, -64, 3.5, 128);
        setRgb(cr, hex(0x8A5A30));
        cairo_fill_preserve(cr);
        setRgb(cr, hex(0x3A220E));
        cairo_stroke(cr);
        for (int k = 0; k < 4; ++k) {
          circle(cr, -22.2 + (i + 1) * 22.5, -60 + k * 40, 3.2);
          setRgb(cr, hex(0x6A4424));
          cairo_fill_preserve(cr);
          setRgb(cr, hex(0x3A220E));
          cairo_stroke(cr);
        }
      }
      cairo_restore(cr);
    });
  }
  for (auto [seg, t, side, sz] : {std::tuple{0, 0.3, 1.0, 36.0}, std::tuple{1, 0.2, -1.0, 30.0},
                                  std::tuple{2, 0.45, 1.0, 34.0}, std::tuple{3, 0.5, -1.0, 32.0}, std::tuple{0, 0.75, -1.0, 28.0}}) {
    // The distance of 46 roots the reeds in the sand beside the water.
    auto [x, y] = bank(seg, t, side, 46);
    reeds(w, x, y + 4, sz);
  }
  {
    // One larger duck leads, with two small ones trailing down and to the left of it.
    auto [x, y] = bez(kRiver[2], 0.35, false);
    duck(w, x + 6, y - 4, 14, false);
    duck(w, x - 14, y + 8, 10, false);
    duck(w, x - 28, y + 16, 10, false);
  }
  grassPatches(w, rng, y0, y1, 8, zoneGrass(2));
  addTree(w, rng, 40, 3420, 112, 0);
  addTree(w, rng, 82, 3660, 118, 2);
  addTree(w, rng, 515, 4160, 122, 5);
  addTree(w, rng, 480, 4390, 116, 2);
  addTree(w, rng, 20, 3845, 100, 1);
  addBush(w, rng, 175, 3500, 40, sc::leafy(), hex(0xFF8AC8), true);
  addBush(w, rng, 380, 4300, 42, sc::leafy(), hex(0xFFFFFF), false);
  addBush(w, rng, 520, 3380, 36, sc::leafy(), hex(0xFFE04A), true);
  addRock(w, rng, 260, 3620, 20);
  addRock(w, rng, 330, 4100, 24);
  addRock(w, rng, 60, 4380, 20);
  scatterSmall(w, rng, y0 + 10, y1 - 10, 70, 9, zoneGrass(2), {0, 1, 2}, 70);
}

// ---- zone 3: hills --------------------------------------------------------------------------------
void hill(World& w, double cx, double base, double width, double height) {
  // Hills are ground features sorted by their base, so a nearer hill covers one behind it, while
  // trees and the windmill are painted on top even when their foot is higher up the slope.
  w.add(0, base, base - height - 10, base + 30, [=](cairo_t* cr) {
    // Adds just the upper outline and leaves the path open, so the fill can close it along the
    // foot and the outline stroke can use it without a line at the bottom.
    auto dome = [&](double dy) {
      cairo_new_path(cr);
      cairo_move_to(cr, cx - width / 2, base + dy);
      cairo_curve_to(cr, cx - width * 0.42, base - height * 0.9 + dy, cx - width * 0.18, base - height + dy, cx, base - height + dy);
      cairo_curve_to(cr, cx + width * 0.18, base - height + dy, cx + width * 0.42, base - height * 0.9 + dy, cx + width / 2, base + dy);
    };
    // contact shadow on the ground in front of the hill
    cairo_save(cr);
    cairo_translate(cr, cx, base);
    cairo_scale(cr, width * 0.52, 26);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    fillWith(cr, radial(cx, base, 0, cx, base, width * 0.52, {{0, hex(0x2E6A22), 0.3}, {0.75, hex(0x2E6A22), 0.18}, {1, hex(0x2E6A22), 0}}));
    dome(0);
    // Closes the body with a shallow bulge. Both control points are 14 below the base, so the
    // curve itself dips by three quarters of that, 10.5.
    cairo_curve_to(cr, cx + width * 0.2, base + 14, cx - width * 0.2, base + 14, cx - width / 2, base);
    cairo_close_path(cr);
    fillWith(cr, linear(cx, base - height, cx, base + 14,
                        {{0, hex(0xBCE86E)}, {0.35, hex(0x98D458)}, {0.8, hex(0x72B846)}, {1, hex(0x68AE42)}}));
    // outline over the top only: the foot melts into the ground
    dome(0);
    setRgb(cr, hex(0x3E7A2A), 0.85);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - width * 0.32, base - height * 0.72);
    cairo_curve_to(cr, cx - width * 0.2, base - height * 0.95, cx - width * 0.05, base - height * 0.97, cx + width * 0.1, base - height * 0.95);
    setRgb(cr, hex(0xEEFFB0), 0.75);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  });
}

// A gentle swell in the lawn: a lit crest with soft shade below, no hard edge.
void ridge(World& w, double cx, double y, double width) {
  w.add(0, y, y - 20, y + 30, [=](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, cx, y + 10);
    // Builds the shade from a unit circle stretched to half the ridge's width and 18 high. As with
    // the hill, the gradient is set after the restore, in plain pixels.
    cairo_scale(cr, width / 2, 18);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    fillWith(cr, radial(cx, y + 10, 0, cx, y + 10, width / 2, {{0, hex(0x3E8A2E), 0.2}, {1, hex(0x3E8A2E), 0}}));
    cairo_move_to(cr, cx - width / 2, y + 8);
    // The ends are at y + 8 and the control points at y - 8, so the crest peaks at y - 4.
    cairo_curve_to(cr, cx - width / 4, y - 8, cx + width / 4, y - 8, cx + width / 2, y + 8);
    setRgb(cr, hex(0xD8F89A), 0.5);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  });
}

void sheep(World& w, double x, double y, double s, bool flip) {
  w.object(y, s, [=](cairo_t* cr) {
    // Drawn before the flip, in world coordinates; the rest of the sheep is drawn around its foot
    // at the origin, facing right.
    sc::groundShadow(cr, x, y, s * 0.6, s * 0.14);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (flip) cairo_scale(cr, -1, 1);
    for (double lx : {-0.3, -0.12, 0.14, 0.3}) {
      cairo_rectangle(cr, lx * s - s * 0.04, -s * 0.25, s * 0.08, s * 0.25);
      setRgb(cr, hex(0x2A2A30));
      cairo_fill(cr);
    }
    const double body[][3] = {{-0.28, -0.45, 0.2}, {-0.05, -0.55, 0.22}, {0.2, -0.48, 0.2}, {0.0, -0.36, 0.25}, {-0.25, -0.32, 0.17}, {0.25, -0.33, 0.17}};
    // The overlapping circles form one path that is stroked first and filled second. The fill
    // covers the outlines inside the wool and leaves only the outer contour.
    for (auto& b : body) circle(cr, b[0] * s, b[1] * s, b[2] * s);
    setRgb(cr, hex(0x5A5A66));
    cairo_set_line_width(cr, std::max(1.2, s * 0.05));
    cairo_stroke_preserve(cr);
    fillWith(cr, linear(0, -0.75 * s, 0, -0.15 * s, {{0, hex(0xFFFFFF)}, {1, hex(0xDADCE6)}}));
    ellipse(cr, 0.42 * s, -0.5 * s, 0.13 * s, 0.16 * s, 0.3);
    setRgb(cr, hex(0x2A2A30));
    cairo_fill(cr);
    ellipse(cr, 0.33 * s, -0.62 * s, 0.08 * s, 0.04 * s, -0.4);
    cairo_fill(cr);
    circle(cr, 0.46 * s, -0.54 * s, 0.025 * s);
    setRgb(cr, {1, 1, 1});
    cairo_fill(cr);
    cairo_restore(cr);
  });
}

void windmill(World& w, double x, double y, double s) {
  w.object(y, s, [=](cairo_t* cr) {
    sc::groundShadow(cr, x + 4, y, s * 0.3, s * 0.07);
    cairo_move_to(cr, x - s * 0.16, y);
    cairo_line_to(cr, x - s * 0.1, y - s * 0.55);
    cairo_line_to(cr, x + s * 0.1, y - s * 0.55);
    cairo_line_to(cr, x + s * 0.16, y);
    cairo_close_path(cr);
    fillWith(cr, linear(x - s * 0.16, 0, x + s * 0.16, 0, {{0, hex(0xFFF4DA)}, {1, hex(0xD8C09A)}}), true);
    setRgb(cr, hex(0x5A3A1A));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    roundRect(cr, x - s * 0.04, y - s * 0.16, s * 0.08, s * 0.16, s * 0.03);
    setRgb(cr, hex(0x8A5530));
    cairo_fill(cr);
    cairo_move_to(cr, x - s * 0.14, y - s * 0.54);
    cairo_curve_to(cr, x - s * 0.12, y - s * 0.7, x + s * 0.12, y - s * 0.7, x + s * 0.14, y - s * 0.54);
    cairo_close_path(cr);
    setRgb(cr, hex(0xD0483A));
    cairo_fill_preserve(cr);
    setRgb(cr, hex(0x5A140A));
    cairo_stroke(cr);
    // Hub of the sails. At 0.58 of the height with arms of 0.43, the tips reach about the full
    // height s that the item's bounds allow for.
    const double hx = x, hy = y - s * 0.58;
    for (int i = 0; i < 4; ++i) {
      // Quarter turns, offset by 0.35 radians, about 20 degrees, so that the sails do not stand as
      // an upright cross.
      double a = i * M_PI / 2 + 0.35;
      cairo_save(cr);
      cairo_translate(cr, hx, hy);
      cairo_rotate(cr, a);
      cairo_rectangle(cr, s * 0.03, -s * 0.05, s * 0.4, s * 0.1);
      setRgb(cr, hex(0xFFFFFF), 0.95);
      cairo_fill_preserve(cr);
      setRgb(cr, hex(0x5A3A1A));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, s * 0.43, 0);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    circle(cr, hx, hy, s * 0.035);
    setRgb(cr, hex(0x5A3A1A));
    cairo_fill(cr);
  });
}

void hills(World& w) {
  Rng rng(400);
  const double y0 = zoneTop(3), y1 = y0 + kTileH;
  hill(w, -10, 2530, 320, 150);
  hill(w, 25, 2960, 280, 120);
  hill(w, -20, 3270, 240, 90);
  hill(w, 565, 2410, 300, 140);
  hill(w, 535, 2790, 320, 160);
  hill(w, 575, 3160, 250, 110);
  ridge(w, 280, 2660, 260);
  ridge(w, 230, 3060, 240);
  ridge(w, 330, 2330, 220);
  sheep(w, 250, 2600, 30, false);
  sheep(w, 300, 2625, 26, true);
  sheep(w, 180, 3000, 28, false);
  sheep(w, 380, 2850, 27, true);
  // The foot at 2660 is near the crest of the hill based at 2790 with height 160, whose top is at
  // 2630.
  windmill(w, 505, 2660, 150);
  addTree(w, rng, 40, 2395, 104, 0);
  addTree(w, rng, 70, 2850, 112, 2);
  addTree(w, rng, 118, 2870, 90, 2);
  addTree(w, rng, 515, 3060, 108, 3);
  addTree(w, rng, 530, 2290, 110, 0);
  addTree(w, rng, 20, 3195, 98, 3);
  // Each rock gets a smaller companion to its right: size 24 at x = 150 adds one of 13.2 at 176.4,
  // slightly lower so that it sorts in front.
  for (auto [x, y, s] : {std::tuple{150.0, 2455.0, 24.0}, std::tuple{430.0, 2905.0, 28.0}, std::tuple{300.0, 3205.0, 20.0},
                         std::tuple{122.0, 3150.0, 26.0}, std::tuple{400.0, 2480.0, 16.0}, std::tuple{180.0, 2720.0, 15.0}}) {
    addRock(w, rng, x, y, s);
    addRock(w, rng, x + s * 1.1, y + 4, s * 0.55);
  }
  for (int i = 0; i < 6; ++i)
    addBush(w, rng, rng.range(130, 424), rng.range(y0 + 40, y1 - 40), rng.range(26, 36), sc::leafy(), hex(0xFFE04A), rng.chance(0.5));
  grassPatches(w, rng, y0, y1, 8, zoneGrass(3));
  scatterSmall(w, rng, y0 + 10, y1 - 10, 80, 10, zoneGrass(3), {1, 0, 4}, 80);
}

// ---- zone 4: flower fields ------------------------------------------------------------------------
void flowerBed(World& w, Rng& rng, double x0, double x1, double yTop, double yBottom, Rgb colour) {
  std::uint64_t seed = rng.next();
  w.add(0, yTop, yTop - 20, yBottom + 12, [=](cairo_t* cr) {
    // The dark shape sits 3 lower than the soil painted over it, which leaves a thin shadow along
    // the lower edge.
    roundRect(cr, x0, yTop, x1 - x0, yBottom - yTop, 26);
    setRgb(cr, hex(0x3E7A2A), 0.3);
    cairo_fill(cr);
    roundRect(cr, x0, yTop - 3, x1 - x0, yBottom - yTop, 26);
    fillWith(cr, linear(0, yTop, 0, yBottom, {{0, hex(0xA8744A)}, {1, hex(0x8A5A34)}}), true);
    setRgb(cr, hex(0x5A3A1A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Rng r(seed);
    // Rows run from back to front so that nearer tulips overlap those behind. A bed from 1240 to
    // 1340 gets seven rows, at 1257 to 1329.
    for (double y = yTop + 17; y < yBottom - 2; y += 12) {
      cairo_move_to(cr, x0 + 12, y + 2);
      cairo_line_to(cr, x1 - 12, y + 2);
      setRgb(cr, hex(0x6A4424), 0.5);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      for (double x = x0 + 14; x < x1 - 8; x += 10) {
        // Roughly one tulip in eight is lighter, which breaks up the even colour of the bed.
        Rgb c = r.chance(0.12) ? lighten(colour, 0.35) : colour;
        sc::tulip(cr, x + r.range(-2, 2), y + r.range(-1, 1), r.range(16, 19), c);
      }
    }
  });
}

void flowers(World& w) {
  Rng rng(500);
  const double y0 = zoneTop(4), y1 = y0 + kTileH;
  // These rectangles repeat those in the flowerBed calls below and must be changed together with
  // them. Each becomes an ellipse with some margin: the first is centred at (54, 1290) with radii
  // 94 and 64.
  for (auto [x0, x1, yt, yb] : {std::tuple{-30.0, 138.0, 1240.0, 1340.0}, std::tuple{-30.0, 128.0, 1690.0, 1790.0},
                                std::tuple{418.0, 590.0, 1440.0, 1540.0}, std::tuple{428.0, 590.0, 1945.0, 2045.0}})
    w.keepout.push_back({(x0 + x1) / 2, (yt + yb) / 2, (x1 - x0) / 2 + 10, (yb - yt) / 2 + 14});
  flowerBed(w, rng, -30, 138, 1240, 1340, hex(0xFF5A8A));
  flowerBed(w, rng, -30, 128, 1690, 1790, hex(0xFFD030));
  flowerBed(w, rng, 418, 590, 1440, 1540, hex(0xA86AF0));
  flowerBed(w, rng, 428, 590, 1945, 2045, hex(0xFF6A3A));
  addTree(w, rng, 40, 1580, 116, 4);
  addTree(w, rng, 512, 1240, 120, 4);
  addTree(w, rng, 522, 1820, 110, 0);
  addTree(w, rng, 50, 2100, 106, 4);
  addTree(w, rng, 30, 1150, 100, 2);
  for (int i = 0; i < 7; ++i) {
    double x = rng.range(130, 424), y = rng.range(y0 + 40, y1 - 40);
    addBush(w, rng, x, y, rng.range(28, 38), sc::leafy(), kPetals[rng.integer(2, 4)], true);
  }
  grassPatches(w, rng, y0, y1, 8, zoneGrass(4));
  // By far the most specks and clusters of the zones, in the whole palette; the beds stay clear
  // through the keepouts above.
  scatterSmall(w, rng, y0 + 10, y1 - 10, 70, 34, zoneGrass(4), {0, 1, 2, 3, 4}, 520);
  for (int i = 0; i < 6; ++i) {
    double x = rng.range(60, 494), y = rng.range(y0 + 60, y1 - 60), s = rng.range(9, 13);
    // Starts at 1, so butterflies are never white.
    Rgb c = kPetals[rng.integer(1, 4)];
    w.add(2, y, y - 20, y + 20, [=](cairo_t* cr) { sc::butterfly(cr, x, y, s, c); });
  }
}

// ---- zone 5: sky islands --------------------------------------------------------------------------
// The flower land ends at its far edge; islands float in the sky; the meadow's near edge hangs over
// as a cliff at the top.
double farEdge(double x) { return 930 + 28 * std::sin(x * 0.012 + 1) + 12 * std::sin(x * 0.031); }
// World y of the cliff edge at x, between 178 and 232. Like farEdge, which stays between 890 and
// 970, it depends on x alone, so the sky, the rock and the grass lip follow the same line.
double nearEdge(double x) { return 205 + 18 * std::sin(x * 0.015 + 2) + 9 * std::sin(x * 0.043); }

void skyPath(cairo_t* cr) {
  cairo_new_path(cr);
  // Runs right along the upper edge and back left along the lower one, so the outline does not
  // cross itself. Both runs overshoot the picture's sides.
  for (double x = -10; x <= TW + 10; x += 4) cairo_line_to(cr, x, nearEdge(x) + 20);
  for (double x = TW + 10; x >= -10; x -= 4) cairo_line_to(cr, x, farEdge(x));
  cairo_close_path(cr);
}

void island(cairo_t* cr, double cx, double cy, double w, Rng& rng, int dressing) {
  const double h = w * 0.62;
  // rocky underside tapering to a point
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w / 2, cy);
  const int n = 9;
  for (int i = 1; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    double x = cx - w / 2 + w * t;
    // The sine makes the rock deepest in the middle, and shortening the even points to 0.78 gives
    // a jagged rim: point 4 reaches about 0.76 of h and point 5 about 0.98.
    double depth = h * std::pow(std::sin(t * M_PI), 1.3) * (i % 2 ? 1.0 : 0.78);
    cairo_line_to(cr, x, cy + depth);
  }
  cairo_line_to(cr, cx + w / 2, cy);
  cairo_close_path(cr);
  fillWith(cr, linear(cx, cy, cx, cy + h, {{0, hex(0xB07A48)}, {0.5, hex(0x8A5A34)}, {1, hex(0x5A3A22)}}), true);
  setRgb(cr, hex(0x3A2412));
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  for (int k = 1; k <= 2; ++k) {
    cairo_move_to(cr, cx - w * (0.42 - 0.1 * k), cy + h * 0.18 * k);
    cairo_curve_to(cr, cx - w * 0.1, cy + h * 0.2 * k + 4, cx + w * 0.1, cy + h * 0.2 * k - 4, cx + w * (0.42 - 0.1 * k), cy + h * 0.18 * k);
    setRgb(cr, hex(0x5A3A22), 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // grass top
  ellipse(cr, cx, cy, w / 2 + 3, w * 0.17);
  // The grass is painted after the rock and is 3 wider on each side, so it hides the flat upper
  // edge and seems to overhang.
  fillWith(cr, linear(cx, cy - w * 0.17, cx, cy + w * 0.17, {{0, hex(0xA8E066)}, {1, hex(0x5AAE3A)}}), true);
  setRgb(cr, hex(0x2E6A22));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  ellipse(cr, cx - w * 0.08, cy - w * 0.05, w * 0.32, w * 0.08);
  setRgb(cr, hex(0xD8FF9A), 0.45);
  cairo_fill(cr);
  // 0 is a fruit tree with daisies, 1 a flowering bush, and any other value a pine with a rock.
  if (dressing == 0) {
    sc::roundTree(cr, cx - w * 0.12, cy + 2, w * 0.75, sc::leafy(), rng, true);
    sc::daisy(cr, cx + w * 0.25, cy + 4, 12, hex(0xFFFFFF));
    sc::daisy(cr, cx + w * 0.32, cy - 2, 11, hex(0xFF8AC8));
  } else if (dressing == 1) {
    sc::bush(cr, cx, cy + 3, w * 0.28, sc::blossom(), rng, hex(0xFFFFFF), true);
  } else {
    sc::pine(cr, cx + w * 0.1, cy + 2, w * 0.7, sc::pineGreen());
    sc::rock(cr, cx - w * 0.22, cy + 4, w * 0.12, rng);
  }
}

void sky(World& w) {
  Rng rng(600);
  // sky, rainbow and far clouds
  w.add(0, 100, 150, 1000, [](cairo_t* cr) {
    skyPath(cr);
    fillWith(cr, linear(0, 200, 0, 960, {{0, hex(0x6CC0F2)}, {0.6, hex(0xA8DCFA)}, {1, hex(0xDDF3FF)}}));
    cairo_save(cr);
    // Filling used up the path, so it is built again as a clip that keeps the rainbow and the far
    // clouds from spilling onto the land at either edge.
    skyPath(cr);
    cairo_clip(cr);
    const Rgb bands[] = {hex(0xFF5A5A), hex(0xFF9A3A), hex(0xFFE04A), hex(0x6AD04A), hex(0x4AB4F0), hex(0x6A7AF0), hex(0xB06AE0)};
    // Bands go inwards from radius 360 in steps of 9. The stroke of 9.5 makes them overlap
    // slightly, so no sky shows between them.
    for (int i = 0; i < 7; ++i) {
      cairo_new_path(cr);
      cairo_arc(cr, 277, 1010, 360 - i * 9, M_PI * 1.05, M_PI * 1.95);
      setRgb(cr, bands[i], 0.42);
      cairo_set_line_width(cr, 9.5);
      cairo_stroke(cr);
    }
    Rng r(601);
    for (auto [x, y, cw] : {std::tuple{80.0, 420.0, 150.0}, std::tuple{470.0, 320.0, 170.0}, std::tuple{280.0, 560.0, 120.0},
                            std::tuple{505.0, 640.0, 140.0}, std::tuple{160.0, 760.0, 130.0}, std::tuple{390.0, 850.0, 120.0}}) {
      sc::cloud(cr, x, y, cw, 0.92, r);
    }
    cairo_restore(cr);
  });
  // a glowing rim where the flower land meets the sky
  w.add(0, 930, 880, 980, [](cairo_t* cr) {
    cairo_new_path(cr);
    // Both strokes follow farEdge, a bright one on the rim and a softer one 5 below it.
    for (double x = -10; x <= TW + 10; x += 4) cairo_line_to(cr, x, farEdge(x) + 1);
    setRgb(cr, hex(0xD8FFA0), 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    for (double x = -10; x <= TW + 10; x += 4) cairo_line_to(cr, x, farEdge(x) + 6);
    setRgb(cr, hex(0x5AAE3A), 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  // islands
  struct Isl {
    double x, y, w;
    int dressing;
  };
  for (Isl is : {Isl{120, 560, 120, 0}, Isl{420, 470, 96, 1}, Isl{300, 760, 84, 2}}) {
    std::uint64_t seed = rng.next();
    // The key of 300 + y puts the big island at 860, before the waterfall at 900 that falls across
    // its front. The lower bound of 0.7 of the width covers the rock, which is 0.62 deep.
    w.add(0, 300 + is.y, is.y - is.w, is.y + is.w * 0.7, [=](cairo_t* cr) {
      Rng r(seed);
      island(cr, is.x, is.y, is.w, r, is.dressing);
    });
  }
  // a little waterfall off the big island
  w.add(0, 900, 560, 720, [](cairo_t* cr) {
    // The big island spans x = 60 to 180, so the water leaves near its right end. The gradient
    // fades to nothing at about the lower end, so the fall dissolves in the air.
    cairo_rectangle(cr, 166, 566, 10, 120);
    fillWith(cr, linear(0, 566, 0, 690, {{0, hex(0x8ADCFF), 0.95}, {0.7, hex(0xCFF2FF), 0.7}, {1, hex(0xFFFFFF), 0}}));
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, 168 + i * 3, 570);
      cairo_line_to(cr, 168 + i * 3, 660 - i * 12);
      setRgb(cr, {1, 1, 1}, 0.7);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  });
  // the meadow's near edge, a cliff hanging over the sky
  w.add(0, 1000, 150, 320, [](cairo_t* cr) {
    // rocky underside: a few big hanging points with smaller ones between
    Rng jag(604);
    std::vector<std::pair<double, double>> under;
    // Collected from right to left, because the outline first follows the upper edge from left to
    // right and then returns along these points. The step is at least 10, so the loop ends.
    for (double x = TW + 14; x >= -14;) {
      double step = jag.range(10, 22);
      // Depth lies between 34 and 88: a slow wave adds up to 20, and about three points in ten
      // hang much further than the others. With the edge at its lowest, 232, the deepest point is
      // 320, which is the item's lower bound.
      double depth = 34 + 20 * (0.5 + 0.5 * std::sin(x * 0.045)) + (jag.chance(0.3) ? jag.range(16, 34) : jag.range(0, 10));
      under.push_back({x, nearEdge(x) + depth});
      x -= step;
      // A shallower point halfway to the next one, which separates the big teeth.
      under.push_back({x + step * 0.5, nearEdge(x) + depth * 0.55});
    }
    cairo_new_path(cr);
    for (double x = -10; x <= TW + 10; x += 2) cairo_line_to(cr, x, nearEdge(x) - 2);
    for (auto [x, y] : under) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
    fillWith(cr, linear(0, 200, 0, 290, {{0, hex(0xB47E4C)}, {0.5, hex(0x93603A)}, {1, hex(0x6A4226)}}), true);
    setRgb(cr, hex(0x3A2412));
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    for (int k = 1; k <= 3; ++k) {
      cairo_new_path(cr);
      for (double x = -10; x <= TW + 10; x += 6) cairo_line_to(cr, x, nearEdge(x) + 8 + k * 11 + 3 * std::sin(x * 0.07 + k));
      setRgb(cr, hex(0x5A3A22), 0.4);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
    }
    Rng r(602);
    for (int i = 0; i < 14; ++i) {
      double x = r.range(0, TW), y = nearEdge(x) + r.range(12, 40);
      ellipse(cr, x, y, r.range(4, 8), r.range(3, 5));
      setRgb(cr, hex(0xA8A49C));
      cairo_fill_preserve(cr);
      setRgb(cr, hex(0x4A4640));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    // hanging roots
    for (int i = 0; i < 10; ++i) {
      // Roots start 4 below the edge, where the grass lip painted last covers their upper ends.
      double x = r.range(10, TW - 10), y = nearEdge(x) + 4, len = r.range(18, 36);
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + 4, y + len * 0.4, x - 4, y + len * 0.7, x + 2, y + len);
      setRgb(cr, hex(0x4A2E16), 0.8);
      cairo_set_line_width(cr, 1.6);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
    // grass lip overhanging the edge
    cairo_new_path(cr);
    for (double x = -10; x <= TW + 10; x += 2) cairo_line_to(cr, x, nearEdge(x) - 4);
    // The absolute sine makes a row of rounded scallops, about 20 pixels each, hanging 5 to 8.5
    // below the edge.
    for (double x = TW + 10; x >= -10; x -= 2) cairo_line_to(cr, x, nearEdge(x) + 5 + 3.5 * std::fabs(std::sin(x * 0.16)));
    cairo_close_path(cr);
    fillWith(cr, linear(0, 190, 0, 220, {{0, hex(0x9ADA5A)}, {1, hex(0x4E9A32)}}), true);
    setRgb(cr, hex(0x2E6A22));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  });
  // clouds drifting in front of the cliff and the far edge
  w.add(2, 0, 160, 1000, [](cairo_t* cr) {
    // Air layer, so these clouds cover the land's standing objects too. The birds below share the
    // key 0 and, because the sort is stable, are painted after the clouds.
    Rng r(603);
    sc::cloud(cr, 30, 300, 150, 0.95, r);
    sc::cloud(cr, 540, 290, 130, 0.95, r);
    sc::cloud(cr, -10, 940, 170, 0.9, r);
    sc::cloud(cr, 585, 945, 150, 0.9, r);
  });
  w.add(2, 0, 300, 800, [](cairo_t* cr) {
    sc::bird(cr, 230, 400, 9);
    sc::bird(cr, 252, 388, 7);
    sc::bird(cr, 270, 404, 6);
    sc::bird(cr, 360, 700, 8);
  });
  // a little of both lands' life
  addTree(w, rng, 10, 1040, 100, 4);
  addTree(w, rng, 505, 1075, 108, 0);
  addBush(w, rng, 250, 1060, 34, sc::leafy(), hex(0xFF8AC8), true);
  // The crown of this tree reaches above y = 0; renderTile paints that part at the bottom of the
  // world, in the meadow's tile.
  addTree(w, rng, 15, 70, 104, 2);
  addTree(w, rng, 540, 140, 112, 0);
  addBush(w, rng, 300, 120, 34, sc::leafy(), hex(0xFFFFFF), false);
  // The two bands keep to solid ground: 990 is below the lowest point of the far edge, 970, and
  // 175 is above the highest point of the near edge, 178.
  scatterSmall(w, rng, 990, 1100, 24, 6, zoneGrass(4), {0, 2, 3}, 80);
  scatterSmall(w, rng, 6, 175, 30, 5, zoneGrass(0), {0, 1}, 30);
}

// Builds the item list on first use and shares it between tiles, so they agree on every position.
// The order of the zone calls matters: it decides ties in the sort and which keepouts a zone can
// see.
const World& world() {
  static const World w = [] {
    World built;
    meadow(built);
    forest(built);
    river(built);
    hills(built);
    flowers(built);
    sky(built);
    // Stable, so items with equal layer and key keep the order in which they were added.
    std::stable_sort(built.items.begin(), built.items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      return a.y < b.y;
    });
    return built;
  }();
  return w;
}

}  // namespace

// Paints bare ground without any items, from any world row, for callers that need a plain lawn.
void paintMeadow(Canvas& c, double worldY0) { paintGround(c, worldY0); }

// Paints zone t: ground first, since it overwrites the whole canvas, then the sorted items from
// back to front.
void renderTile(Canvas& c, int t) {
  const double top = zoneTop(t);
  paintGround(c, top);
  cairo_t* cr = c.cr();
  for (const Item& it : world().items) {
    // Tries each item in place and one world height up and down, so pieces that cross the world's
    // end show on both sides of it. A tree with its top at -34 is also painted at HW - 34.
    for (double off : {-HW, 0.0, HW}) {
      // Skips copies that miss the tile, with 2 pixels of slack for soft edges and line widths.
      if (it.bottom + off < top - 2 || it.top + off > top + kTileH + 2) continue;
      // Items change line widths, caps and joins freely; the save and restore keep those settings
      // and the shift from reaching the next item.
      cairo_save(cr);
      cairo_translate(cr, 0, off - top);
      it.draw(cr);
      cairo_restore(cr);
    }
  }
}

}  // namespace assetgen::maptiles
