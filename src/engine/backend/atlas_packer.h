#pragma once
// Places rectangles on a texture page in shelves (rows as high as their first picture). Pictures
// arrive one by one as they load, so nothing is sorted; a shelf takes pictures a little lower than
// itself, not much lower, so that little space is lost above them.
#include <vector>

namespace hx {

class AtlasPacker {
 public:
  AtlasPacker(int width, int height) : width_(width), height_(height) {}
  // A free w x h place (top-left corner in x, y); false when the page has none left.
  bool place(int w, int h, int& x, int& y);
  // Every place free again (the page's pictures are all gone).
  void clear();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Shelf {
    int y, height, used;
  };
  int width_, height_;
  int top_ = 0;  // where the next shelf starts
  std::vector<Shelf> shelves_;
};

}  // namespace hx
