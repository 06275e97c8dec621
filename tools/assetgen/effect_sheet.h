#pragma once
// Packs named frames into one sprite-sheet picture with its frame list (XML plist, format 2).
#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen::effect {

class Sheet {
 public:
  Sheet() = default;
  ~Sheet();
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  // Adds a transparent w x h frame and returns its context to draw into (valid until write()).
  cairo_t* add(const std::string& name, int w, int h);
  // Shelf-packs the frames (tallest first, 2 px apart) into a picture `width` wide and writes
  // png and plist; the plist names the picture by its file name, relative to its own folder.
  void write(const std::filesystem::path& png, const std::filesystem::path& plist, int width);

 private:
  struct Frame {
    std::string name;
    int w, h;
    cairo_surface_t* surface;
    cairo_t* cr;
    int x = 0, y = 0;
  };
  std::vector<Frame> frames_;
};

}  // namespace assetgen::effect
