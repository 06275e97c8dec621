/*
 * Keeps composed pixel boxes for reuse and picks which ones to give up. A lookup takes the first
 * kept box that covers the region and whose hash still matches; after a miss the caller can add
 * one and fill its pixels. Use numbers decide eviction, while frame numbers decide expiry.
 */
#include "engine/backend/compositor/underlay_store.h"

#include <algorithm>

namespace hx {

Underlay* UnderlayStore::find(const PixelBox& region, uint32_t itemCount, const Hash& hash, unsigned long long use,
                              unsigned long long frame) {
  for (auto& u : kept_) {
    const PixelBox& b = u->box;
    if (b.x0 > region.x0 || b.y0 > region.y0 || b.x1 < region.x1 || b.y1 < region.y1) continue;
    // The item count is tested first, so the hash callback runs only for candidates that could
    // match.
    if (u->items > itemCount || hash(b, u->items) != u->hash) continue;
    u->lastUse = use;
    u->lastFrame = frame;
    return u.get();
  }
  return nullptr;
}

Underlay& UnderlayStore::add(const PixelBox& box, uint32_t items, uint64_t hash, unsigned long long use,
                             unsigned long long frame, long long frameArea) {
  long long held = box.area();
  for (const auto& u : kept_) held += u->box.area();
  // With frameArea 1000, a kept 300 and a new 300 give 2 * 600 > 1000, so the kept one goes.
  while (!kept_.empty() && (kept_.size() >= maxCount_ || 2 * held > frameArea)) {
    auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                   [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
    held -= (*oldest)->box.area();
    kept_.erase(oldest);
  }
  auto u = std::make_unique<Underlay>();
  u->box = box;
  u->items = items;
  u->hash = hash;
  u->lastUse = use;
  u->lastFrame = frame;
  u->pixels.resize(size_t(box.area()));
  kept_.push_back(std::move(u));
  return *kept_.back();
}

void UnderlayStore::dropUnused(unsigned long long now, unsigned long long frames) {
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [=](const auto& u) { return u->lastFrame + frames < now; }),
              kept_.end());
}

}  // namespace hx
