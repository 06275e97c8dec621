#include "engine/backend/compositor/frame_diff.h"

#include <algorithm>
#include <climits>

namespace hx {
namespace {

long long area(int x0, int y0, int x1, int y1) {
  return x1 > x0 && y1 > y0 ? (long long)(x1 - x0) * (long long)(y1 - y0) : 0;
}

}  // namespace

bool FrameDiff::changedRegions(const std::vector<FrameItem>& items, const std::vector<FrameItem>& lastItems, int width,
                               int height, std::vector<PixelBox>& out, std::vector<char>& kept) {
  out.clear();
  // The last frame's items by hash (equal hashes in drawing order); each matches at most one
  // item of this frame.
  auto& last = last_;
  last.resize(lastItems.size());
  for (uint32_t j = 0; j < uint32_t(lastItems.size()); ++j) last[j] = {lastItems[j].hash, j};
  std::sort(last.begin(), last.end());
  auto& taken = taken_;
  taken.assign(last.size(), 0);
  auto& match = match_;
  match.assign(items.size(), -1);
  auto& lastMatched = lastMatched_;
  lastMatched.assign(lastItems.size(), 0);
  for (size_t i = 0; i < items.size(); ++i) {
    const uint64_t h = items[i].hash;
    size_t p = size_t(std::lower_bound(last.begin(), last.end(), std::make_pair(h, uint32_t(0))) - last.begin());
    while (p < last.size() && last[p].first == h && taken[p]) ++p;
    if (p < last.size() && last[p].first == h) {
      taken[p] = 1;
      match[i] = int(last[p].second);
      lastMatched[last[p].second] = 1;
    }
  }
  // Matched items keep their pixels only if they keep their order: the longest run in order
  // stays, the others moved in the drawing order (a changed z) and are redrawn.
  auto& order = order_;  // indices into items of the matched ones, in order
  order.clear();
  for (size_t i = 0; i < items.size(); ++i)
    if (match[i] >= 0) order.push_back(i);
  auto &tails = tails_, &tailAt = tailAt_, &prev = prev_;
  tails.clear();
  tailAt.clear();
  prev.assign(order.size(), -1);
  for (size_t k = 0; k < order.size(); ++k) {
    const int v = match[order[k]];
    auto pos = std::lower_bound(tails.begin(), tails.end(), v);
    const size_t p = size_t(pos - tails.begin());
    if (pos == tails.end()) {
      tails.push_back(v);
      tailAt.push_back(int(k));
    } else {
      *pos = v;
      tailAt[p] = int(k);
    }
    prev[k] = p > 0 ? tailAt[p - 1] : -1;
  }
  kept.assign(items.size(), 0);
  for (int k = tailAt.empty() ? -1 : tailAt.back(); k >= 0; k = prev[size_t(k)]) kept[order[size_t(k)]] = 1;

  for (size_t i = 0; i < items.size(); ++i)
    if (!kept[i] && !items[i].box.empty()) out.push_back(items[i].box);
  for (size_t j = 0; j < lastItems.size(); ++j)
    if (!lastMatched[j] && !lastItems[j].box.empty()) out.push_back(lastItems[j].box);
  if (out.empty()) return true;

  // Join nearby regions: one larger rectangle costs less than many small ones, as long as it takes
  // in little that did not change. Overlapping ones whose joint box would take in much (a slanted
  // line of moving dots) are cut apart instead, so that the line stays a few narrow boxes.
  auto waste = [](const PixelBox& a, const PixelBox& b) {
    PixelBox u = a;
    u.add(b);
    return area(u.x0, u.y0, u.x1, u.y1) - area(a.x0, a.y0, a.x1, a.y1) - area(b.x0, b.y0, b.x1, b.y1);
  };
  auto& pieces = pieces_;
  bool changed = true;
  for (int pass = 0; changed && pass < kJoinPasses; ++pass) {
    changed = false;
    for (size_t a = 0; a < out.size(); ++a)
      for (size_t b = a + 1; b < out.size(); ++b) {
        const PixelBox common = out[a].intersect(out[b]);
        if (waste(out[a], out[b]) <= kJoinWaste) {
          out[a].add(out[b]);
        } else if (!common.empty()) {
          // b keeps only what lies outside a: up to four bands around the overlap.
          const PixelBox o = out[b];
          pieces.clear();
          if (common.y0 > o.y0) pieces.push_back({o.x0, o.y0, o.x1, common.y0});
          if (common.y1 < o.y1) pieces.push_back({o.x0, common.y1, o.x1, o.y1});
          if (common.x0 > o.x0) pieces.push_back({o.x0, common.y0, common.x0, common.y1});
          if (common.x1 < o.x1) pieces.push_back({common.x1, common.y0, o.x1, common.y1});
          out.insert(out.end(), pieces.begin(), pieces.end());
        } else {
          continue;
        }
        out.erase(out.begin() + long(b));
        changed = true;
        --b;
      }
  }
  // A region never cuts through a turned copy: it takes in the whole copy, and regions that then
  // overlap become one.
  for (bool grew = true; grew;) {
    grew = false;
    for (const FrameItem& it : items) {
      if (!it.uncut || it.box.empty()) continue;
      for (PixelBox& r : out)
        if (!r.intersect(it.box).empty() && (r.x0 > it.box.x0 || r.y0 > it.box.y0 || r.x1 < it.box.x1 || r.y1 < it.box.y1)) {
          r.add(it.box);
          grew = true;
        }
    }
    if (!grew) break;
    for (size_t a = 0; a < out.size(); ++a)
      for (size_t b = a + 1; b < out.size(); ++b)
        if (!out[a].intersect(out[b]).empty()) {
          out[a].add(out[b]);
          out.erase(out.begin() + long(b));
          b = a;  // the grown one may now meet earlier ones
        }
  }
  // Still too many: join the pairs that waste least until few enough remain.
  while (out.size() > kMaxRegions) {
    size_t bestA = 0, bestB = 1;
    long long best = LLONG_MAX;
    for (size_t a = 0; a < out.size(); ++a)
      for (size_t b = a + 1; b < out.size(); ++b)
        if (long long w = waste(out[a], out[b]); w < best) {
          best = w;
          bestA = a;
          bestB = b;
        }
    out[bestA].add(out[bestB]);
    out.erase(out.begin() + long(bestB));
  }
  long long total = 0;
  for (const PixelBox& b : out) total += area(b.x0, b.y0, b.x1, b.y1);
  return double(total) <= kWholeShare * double(area(0, 0, width, height));
}

}  // namespace hx
