#pragma once
// The software frame's kept underlays: what the items below a changed region compose to, by box,
// so that an idle frame redraws only the animated items on top instead of the layers under them.
// An underlay holds while the items it was drawn from stay the same (its hash says which).
//
// Pure: the pixels are the caller's to fill and use; the store keeps, finds and drops them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/backend/compositor/pixel_box.h"

namespace hx {

// The pixels of box after the clear and the first `items` items (those of them touching box, whose
// hashes make up hash).
struct Underlay {
  PixelBox box;
  uint32_t items = 0;
  uint64_t hash = 0;
  unsigned long long lastUse = 0;    // the use it was last found or made at (the oldest goes first)
  unsigned long long lastFrame = 0;  // the last frame drawn from it
  std::vector<uint32_t> pixels;      // box's rows, top to bottom
};

class UnderlayStore {
 public:
  // What an underlay of box over the first `items` items would hash to now.
  using Hash = std::function<uint64_t(const PixelBox& box, uint32_t items)>;

  // At most maxCount kept; together (with a new one) at most half the frame.
  explicit UnderlayStore(size_t maxCount) : maxCount_(maxCount) {}

  // A kept underlay whose box holds region and that still holds for the frame's `itemCount` items
  // (hash), marked used; null when none does.
  Underlay* find(const PixelBox& region, uint32_t itemCount, const Hash& hash, unsigned long long use,
                 unsigned long long frame);
  // A new underlay of box over the first `items` items, its pixels sized for box (the caller draws
  // them); the least recently used go first while there would be too many or too much of the frame
  // (frameArea pixels) in them.
  Underlay& add(const PixelBox& box, uint32_t items, uint64_t hash, unsigned long long use, unsigned long long frame,
                long long frameArea);
  // Lets go of those no frame was drawn from for more than `frames` frames before frame `now`.
  void dropUnused(unsigned long long now, unsigned long long frames);
  void clear() { kept_.clear(); }
  size_t size() const { return kept_.size(); }

 private:
  size_t maxCount_;
  std::vector<std::unique_ptr<Underlay>> kept_;
};

}  // namespace hx
