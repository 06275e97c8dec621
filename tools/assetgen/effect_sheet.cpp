/*
 * Collects separately drawn frames, packs them in rows into one PNG and records each rectangle in
 * a plist. Frames are added and drawn first; writing then assigns positions, copies the pixels and
 * emits the list from those same positions. The frame surfaces belong to the sheet until it is
 * destroyed, but their contexts end when writing copies them.
 */
#include "effect_sheet.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "particle_plist.h"

namespace assetgen::effect {

namespace {
constexpr int kPad = 2;
}

Sheet::~Sheet() {
  for (Frame& f : frames_) {
    // Contexts already released by write() are null here.
    if (f.cr) cairo_destroy(f.cr);
    cairo_surface_destroy(f.surface);
  }
}

cairo_t* Sheet::add(const std::string& name, int w, int h) {
  Frame f{name, w, h, cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), nullptr};
  f.cr = cairo_create(f.surface);
  cairo_set_antialias(f.cr, CAIRO_ANTIALIAS_BEST);
  // Copying the struct copies the cairo pointers, not the drawings, so the returned context stays
  // valid when the vector grows.
  frames_.push_back(f);
  return f.cr;
}

void Sheet::write(const std::filesystem::path& png, const std::filesystem::path& plistPath, int width) {
  // Tallest first keeps the shelves tight; ties keep the order of adding, so the layout is stable.
  std::vector<size_t> order(frames_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frames_[a].h > frames_[b].h; });
  int x = kPad, y = kPad, shelf = 0;
  for (size_t i : order) {
    Frame& f = frames_[i];
    if (f.w + 2 * kPad > width) throw std::runtime_error("frame " + f.name + " is wider than the sheet");
    // Opens a new shelf when the frame and its right padding do not fit: two 200-wide frames need
    // a width of 406 to share one, at x 2 and 204.
    if (x + f.w + kPad > width) {
      x = kPad;
      y += shelf + kPad;
      shelf = 0;
    }
    f.x = x;
    f.y = y;
    x += f.w + kPad;
    shelf = std::max(shelf, f.h);
  }
  // With no frames this is 4, just the padding.
  const int height = y + shelf + kPad;

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  for (Frame& f : frames_) {
    cairo_destroy(f.cr);
    f.cr = nullptr;
    cairo_surface_flush(f.surface);
    cairo_set_source_surface(cr, f.surface, f.x, f.y);
    cairo_rectangle(cr, f.x, f.y, f.w, f.h);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  std::filesystem::create_directories(png.parent_path());
  cairo_status_t st = cairo_surface_write_to_png(sheet, png.c_str());
  cairo_surface_destroy(sheet);
  // A failed picture write stops here, before the plist is written.
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + png.string());

  auto sz = [](int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; };
  plist::Writer w;
  w.beginDict();
  w.key("frames");
  w.beginDict();
  // Listed in the order added (family by family, frame by frame), whatever the packing.
  for (const Frame& f : frames_) {
    w.key(f.name);
    w.beginDict();
    w.key("frame");
    w.string("{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "}," + sz(f.w, f.h) + "}");
    w.key("offset");
    w.string("{0,0}");
    w.key("rotated");
    w.boolean(false);
    w.key("sourceSize");
    w.string(sz(f.w, f.h));
    w.endDict();
  }
  w.endDict();
  w.key("metadata");
  w.beginDict();
  w.key("format");
  w.integer(2);
  w.key("textureFileName");
  w.string(png.filename().string());
  w.key("size");
  w.string(sz(width, height));
  w.endDict();
  w.endDict();
  w.save(plistPath);
}

}  // namespace assetgen::effect
