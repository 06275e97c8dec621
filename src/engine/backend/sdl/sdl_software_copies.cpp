// The software path's own draws onto the frame: upright pictures as rectangle copies and direct
// blits, turned ones by SDL's rotated copy or our own, cut and scaled copies sampled as SDL samples
// them, and a lone dimming fill kept back in a clip's layer.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/io/log.h"

namespace hx {
namespace {

// A turned picture covering at least this share of the frame (1 / n) is turned by our own copy:
// the prize's rays (a fifth of a portrait frame, a twelfth of a landscape one), not a turned strip.
constexpr double kLargeTurnedShare = 16;

}  // namespace

std::vector<int> askSampleMap(int pictureLength, int srcAt, int srcLength, int cellAt, int cellLength, int clip0,
                              int clip1, int frameLength, bool vertical) {
  std::vector<int> map(size_t(std::max(0, clip1 - clip0)), -1);
  // Asked from SDL: a row (or column) of numbered opaque pixels as long as the picture's, copied
  // by its blender from the same part to the same place under the same clip.
  std::vector<uint32_t> numbers(static_cast<size_t>(pictureLength));
  std::vector<uint32_t> out(static_cast<size_t>(frameLength), 0u);
  for (int i = 0; i < pictureLength; ++i) numbers[size_t(i)] = 0xff000000u | uint32_t(i);
  SDL_Surface* from = vertical ? SDL_CreateRGBSurfaceWithFormatFrom(numbers.data(), 1, pictureLength, 32, 4,
                                                                    SDL_PIXELFORMAT_ARGB8888)
                               : SDL_CreateRGBSurfaceWithFormatFrom(numbers.data(), pictureLength, 1, 32,
                                                                    pictureLength * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = vertical ? SDL_CreateRGBSurfaceWithFormatFrom(out.data(), 1, frameLength, 32, 4, SDL_PIXELFORMAT_ARGB8888)
                             : SDL_CreateRGBSurfaceWithFormatFrom(out.data(), frameLength, 1, 32, frameLength * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
  if (from && to) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    SDL_Rect clip = vertical ? SDL_Rect{0, clip0, 1, clip1 - clip0} : SDL_Rect{clip0, 0, clip1 - clip0, 1};
    SDL_SetClipRect(to, &clip);
    SDL_Rect s = vertical ? SDL_Rect{0, srcAt, 1, srcLength} : SDL_Rect{srcAt, 0, srcLength, 1};
    SDL_Rect d = vertical ? SDL_Rect{0, cellAt, 1, cellLength} : SDL_Rect{cellAt, 0, cellLength, 1};
    SDL_BlitScaled(from, &s, to, &d);
    for (int p = clip0; p < clip1; ++p) {
      const uint32_t v = out[size_t(p)];
      if (v >> 24) map[size_t(p - clip0)] = int(v & 0xffffffu);
    }
  }
  if (from) SDL_FreeSurface(from);
  if (to) SDL_FreeSurface(to);
  return map;
}

std::vector<int> askStretchMap(int pictureLength, int srcAt, int srcLength, int cellLength, bool vertical) {
  // As askSampleMap, for SDL's plain scaled copy (no blending or multipliers, one format): the
  // numbered pixels copied whole into a picture cellLength long.
  std::vector<uint32_t> numbers(static_cast<size_t>(pictureLength));
  std::vector<uint32_t> out(static_cast<size_t>(cellLength), 0u);
  for (int i = 0; i < pictureLength; ++i) numbers[size_t(i)] = 0xff000000u | uint32_t(i);
  const int fw = vertical ? 1 : pictureLength, fh = vertical ? pictureLength : 1;
  const int tw = vertical ? 1 : cellLength, th = vertical ? cellLength : 1;
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(numbers.data(), fw, fh, 32, fw * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), tw, th, 32, tw * 4, SDL_PIXELFORMAT_ARGB8888);
  bool copied = false;
  if (from && to) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect s = vertical ? SDL_Rect{0, srcAt, 1, srcLength} : SDL_Rect{srcAt, 0, srcLength, 1};
    SDL_Rect d{0, 0, tw, th};
    copied = SDL_BlitScaled(from, &s, to, &d) == 0;
  }
  if (from) SDL_FreeSurface(from);
  if (to) SDL_FreeSurface(to);
  std::vector<int> map;
  if (!copied) return map;  // none: SDL could not say
  map.resize(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const int at = int(out[i] & 0xffffffu);
    if (!(out[i] >> 24) || at >= pictureLength) return {};
    map[i] = at;
  }
  return map;
}

bool SdlSoftwareRenderer::copyOutside(const PictureInfo* info, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode,
                             const SDL_Color& col) {
  const PixelBox clip = frameClip();
  if (clip.empty()) return true;
  const PixelBox shown = PixelBox{cell.x, cell.y, cell.x + cell.w, cell.y + cell.h}.intersect(clip);
  if (shown.empty()) return true;
  static unsigned long long uses = 0;
  ++uses;
  Resampled* hit = nullptr;
  for (auto& r : resampled_)
    if (r->serial == info->serial && r->src.x == src.x && r->src.y == src.y && r->src.w == src.w &&
        r->src.h == src.h && r->w == cell.w && r->h == cell.h)
      hit = r.get();
  if (!hit) {
    // Only which source pixel each column and row of SDL's whole resample shows is kept: the
    // part on the frame is gathered from the picture when drawn (a whole resample of a
    // background that reaches past a phone's screen is tens of megabytes).
    auto r = std::make_unique<Resampled>();
    r->serial = info->serial;
    r->src = src;
    r->w = cell.w;
    r->h = cell.h;
    r->columns = askStretchMap(info->pixels->w, src.x, src.w, cell.w, false);
    r->rows = askStretchMap(info->pixels->h, src.y, src.h, cell.h, true);
    if (r->columns.size() != size_t(cell.w) || r->rows.size() != size_t(cell.h)) return false;  // SDL draws it
    if (resampled_.size() >= 64) {
      auto oldest = std::min_element(resampled_.begin(), resampled_.end(),
                                     [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
      resampled_.erase(oldest);
    }
    resampled_.push_back(std::move(r));
    hit = resampled_.back().get();
  }
  hit->lastUse = uses;
  const SDL_Surface* pic = info->pixels;
  const size_t picPitch = size_t(pic->pitch / 4);
  const auto* picPixels = static_cast<const uint32_t*>(pic->pixels);
  const int w = shown.x1 - shown.x0, h = shown.y1 - shown.y0;
  const int* columns = &hit->columns[size_t(shown.x0 - cell.x)];
  const int* rows = &hit->rows[size_t(shown.y0 - cell.y)];
  // Row y of the shown part of the resample into to.
  auto gatherRow = [&](int y, uint32_t* to) {
    const uint32_t* from = picPixels + size_t(rows[y]) * picPitch;
    for (int x = 0; x < w; ++x) to[x] = from[columns[x]];
  };
  // The whole shown part into out; a row that shows the same source row as the one before (a
  // picture scaled up) is a copy of it.
  auto gather = [&](uint32_t* out, size_t outPitch) {
    for (int y = 0; y < h; ++y) {
      uint32_t* to = out + size_t(y) * outPitch;
      if (y > 0 && rows[y] == rows[y - 1]) std::memcpy(to, to - outPitch, size_t(w) * 4);
      else gatherRow(y, to);
    }
  };
  const bool untinted = col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
  const bool cover = sdlBlendMode == SDL_BLENDMODE_NONE && col.r == 255 && col.g == 255 && col.b == 255;
  const bool blend = sdlBlendMode == SDL_BLENDMODE_BLEND && untinted && blitBlendMatchesSdl();
  const size_t pitch = size_t(surface_->pitch / 4);
  if (cover && surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // An untinted cover is a plain copy of the resample.
    SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
    gather(static_cast<uint32_t*>(surface_->pixels) + size_t(shown.y0) * pitch + size_t(shown.x0), pitch);
    return true;
  }
  if (blend && surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // An untinted blend is SDL's own, a row at a time: the part is never held whole (nor cleared
    // first), and a row showing the same source row as the one before is blended again as it is.
    SDL_RenderFlush(renderer_);
    outsideRow_.resize(size_t(w));
    uint32_t* row = outsideRow_.data();
    auto* dst = static_cast<uint32_t*>(surface_->pixels) + size_t(shown.y0) * pitch + size_t(shown.x0);
    for (int y = 0; y < h; ++y) {
      if (y == 0 || rows[y] != rows[y - 1]) gatherRow(y, row);
      blitBlendRows(row, size_t(w), dst + size_t(y) * pitch, pitch, w, 1);
    }
    return true;
  }
  std::vector<uint32_t> part(size_t(w) * size_t(h));
  gather(part.data(), size_t(w));
  // An unscaled blit does the same to each pixel wherever the picture starts: the shown part
  // blitted in its place gives what the whole resample would.
  SDL_Surface* t = SDL_CreateRGBSurfaceWithFormatFrom(part.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!t) return false;
  SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
  SDL_SetSurfaceBlendMode(t, SDL_BlendMode(sdlBlendMode));
  SDL_SetSurfaceColorMod(t, col.r, col.g, col.b);
  SDL_SetSurfaceAlphaMod(t, col.a);
  SDL_Rect was;
  SDL_GetClipRect(surface_, &was);
  const SDL_Rect c{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
  SDL_SetClipRect(surface_, &c);
  SDL_Rect d{shown.x0, shown.y0, w, h};
  SDL_BlitSurface(t, nullptr, surface_, &d);
  SDL_SetClipRect(surface_, &was);
  SDL_FreeSurface(t);
  return true;
}

bool SdlSoftwareRenderer::copyCut(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode,
                         const SDL_Color& col, bool cover) {
  if (target_ || !surface_) return false;
  const PixelBox cellBox{cell.x, cell.y, cell.x + cell.w, cell.y + cell.h};
  // SDL scales a copy that leaves the frame into a picture of its own first, then blits that
  // unscaled: the same here, with the scaled picture kept for the next frame.
  if (cellBox.x0 < 0 || cellBox.y0 < 0 || cellBox.x1 > width_ || cellBox.y1 > height_) {
    const PictureInfo* info = pictureInfo(tex);
    if (!info || !info->pixels) return false;
    return copyOutside(info, src, cell, cover ? SDL_BLENDMODE_NONE : sdlBlendMode, col);
  }
  if (!cover) return false;
  const PixelBox shown = cellBox.intersect(scissors_.empty() ? frameBox() : scissors_.back());
  const PixelBox need = shown.intersect(limit_);
  if (need.empty()) return true;
  if (need.x0 == shown.x0 && need.y0 == shown.y0 && need.x1 == shown.x1 && need.y1 == shown.y1) return false;
  const PictureInfo* info = pictureInfo(tex);
  if (!info || !info->pixels) return false;
  SDL_RenderFlush(renderer_);
  SDL_Surface* pic = info->pixels;
  const int sw = shown.x1 - shown.x0, sh = shown.y1 - shown.y0;
  SDL_Rect dst{cell.x - shown.x0, cell.y - shown.y0, cell.w, cell.h};
  auto resample = [&](uint32_t* pixels, SDL_BlendMode mode) {
    SDL_Surface* t = SDL_CreateRGBSurfaceWithFormatFrom(pixels, sw, sh, 32, sw * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!t) return false;
    SDL_SetSurfaceBlendMode(pic, mode);
    SDL_SetSurfaceColorMod(pic, col.r, col.g, col.b);
    SDL_SetSurfaceAlphaMod(pic, col.a);
    SDL_BlitScaled(pic, &src, t, &dst);
    SDL_SetSurfaceColorMod(pic, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(pic, 255);
    SDL_FreeSurface(t);
    return true;
  };
  const size_t framePitch = size_t(surface_->pitch / 4);
  auto* frame = static_cast<uint32_t*>(surface_->pixels);
  const int nw = need.x1 - need.x0;
  const uint32_t* from = nullptr;
  {
    // What an opaque copy writes does not depend on what lies below: resampled once, kept.
    const uint64_t serial = info->serial;
    CoverCache* hit = nullptr;
    for (auto& c : covers_)
      if (c->serial == serial && c->src.x == src.x && c->src.y == src.y && c->src.w == src.w && c->src.h == src.h &&
          c->cell.x == cell.x && c->cell.y == cell.y && c->cell.w == cell.w && c->cell.h == cell.h &&
          c->clip.x0 == shown.x0 && c->clip.y0 == shown.y0 && c->clip.x1 == shown.x1 && c->clip.y1 == shown.y1 &&
          c->color == (uint32_t(col.r) | uint32_t(col.g) << 8 | uint32_t(col.b) << 16))
        hit = c.get();
    if (!hit) {
      auto c = std::make_unique<CoverCache>();
      c->serial = serial;
      c->src = src;
      c->cell = cell;
      c->clip = shown;
      c->color = uint32_t(col.r) | uint32_t(col.g) << 8 | uint32_t(col.b) << 16;
      c->pixels.assign(size_t(sw) * size_t(sh), 0);
      if (!resample(c->pixels.data(), SDL_BLENDMODE_NONE)) return false;
      if (covers_.size() >= 3) covers_.erase(covers_.begin());
      covers_.push_back(std::move(c));
      hit = covers_.back().get();
    }
    from = hit->pixels.data();
  }
  for (int y = need.y0; y < need.y1; ++y)
    std::memcpy(frame + size_t(y) * framePitch + size_t(need.x0),
                from + size_t(y - shown.y0) * size_t(sw) + size_t(need.x0 - shown.x0), size_t(nw) * 4);
  return true;
}

bool SdlSoftwareRenderer::blendScaled(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode,
                             const SDL_Color& col) {
  if (target_ || !ownSurface_) return false;
  if (sdlBlendMode != SDL_BLENDMODE_BLEND && sdlBlendMode != SDL_BLENDMODE_ADD) return false;
  const PixelBox cellBox{cell.x, cell.y, cell.x + cell.w, cell.y + cell.h};
  if (cellBox.x0 < 0 || cellBox.y0 < 0 || cellBox.x1 > width_ || cellBox.y1 > height_) return false;
  const PictureInfo* info = pictureInfo(tex);
  if (!info || !info->pixels) return false;
  const SDL_Surface* pic = info->pixels;
  if (src.x < 0 || src.y < 0 || src.x + src.w > pic->w || src.y + src.h > pic->h) return false;
  const PixelBox shown = cellBox.intersect(scissors_.empty() ? frameBox() : scissors_.back());
  const PixelBox need = shown.intersect(limit_);
  if (need.empty()) return true;
  // Maps live in one table; emptied here, never between the two lookups below.
  if (sampleMaps_.size() > 1024) sampleMaps_.clear();
  const std::vector<int>& mx = sampleMap(pic->w, src.x, src.w, cell.x, cell.w, shown.x0, shown.x1, false);
  const std::vector<int>& my = sampleMap(pic->h, src.y, src.h, cell.y, cell.h, shown.y0, shown.y1, true);
  SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
  const size_t picPitch = size_t(pic->pitch / 4), framePitch = size_t(surface_->pitch / 4);
  const auto* from = static_cast<const uint32_t*>(pic->pixels);
  auto* to = static_cast<uint32_t*>(surface_->pixels) + size_t(need.y0) * framePitch + size_t(need.x0);
  blendScaledRows(from, picPitch, &mx[size_t(need.x0 - shown.x0)], &my[size_t(need.y0 - shown.y0)], need.x1 - need.x0,
                  need.y1 - need.y0, to, framePitch, col.r, col.g, col.b, col.a, sdlBlendMode == SDL_BLENDMODE_ADD);
  return true;
}

const std::vector<int>& SdlSoftwareRenderer::sampleMap(int pictureLength, int srcAt, int srcLength, int cellAt, int cellLength,
                                              int clip0, int clip1, bool vertical) {
  // A copy not cut by the clip shows the same source pixels wherever it lies: one map per size
  // and part serves it at every place (an animated sprite moves every frame).
  if (clip0 == cellAt && clip1 == cellAt + cellLength) cellAt = clip0 = 0, clip1 = cellLength;
  auto key = std::make_tuple(pictureLength, srcAt, srcLength, cellAt, cellLength, clip0, clip1, vertical);
  auto it = sampleMaps_.find(key);
  if (it != sampleMaps_.end()) return it->second;
  std::vector<int>& map = sampleMaps_[key];
  map = askSampleMap(pictureLength, srcAt, srcLength, cellAt, cellLength, clip0, clip1, vertical ? height_ : width_,
                     vertical);
  return map;
}

bool SdlSoftwareRenderer::submitTriangles(SDL_Texture* tex, int, const int* idx, int ni, int sdlBlendMode) {
  if (!clips_.empty()) {
    if (Clip* owner = layerOwner(target_)) {
      if (owner->pending) settleFill(*owner);
      else if (owner->contentBox.empty() && deferFill(*owner, tex, idx, ni, sdlBlendMode)) return false;
    }
  }
  submitSoftware(tex, idx, ni, sdlBlendMode);
  return true;
}

// SDL's software renderer rasterises triangles pixel by pixel, some twenty times slower than its
// rectangle blits. Most of what a 2D game draws is upright rectangles (sprites, labels, particles
// without spin), so those go out as rectangle copies and fills here, and only the rest as
// triangles, in the order they came.
//
// SDL has a rectangle shortcut of its own inside SDL_RenderGeometry, but it takes the texture
// rectangle from two opposite corners only (a picture turned a quarter comes out mirrored), misses
// rectangles wound the other way, and crashes on some windings. Every triangle sent on is therefore
// nudged off exact upright edges by a hair so the shortcut never fires.
void SdlSoftwareRenderer::submitSoftware(SDL_Texture* tex, const int* idx, int ni, int sdlBlendMode) {
  const SDL_BlendMode mode = SDL_BlendMode(sdlBlendMode);
  int texW = 0, texH = 0;
  if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
  rest_.clear();
  auto flush = [&] {
    if (rest_.empty()) return;
    if (trianglesThroughLayer(tex, mode)) {
      rest_.clear();
      return;
    }
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, tex, rest_.data(), int(rest_.size()), nullptr, 0) != 0) {
      static bool warned = false;
      warnOnceSdl(warned, std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    }
    rest_.clear();
  };
  for (int i = 0; i + 2 < ni;) {
    if (i + 5 < ni && (drawRectangle(tex, texW, texH, idx + i, mode) || drawTurnedPicture(tex, texW, texH, idx + i, mode))) {
      i += 6;
      continue;
    }
    // The rectangle drawn above must not overtake triangles that came before it.
    for (int k = 0; k < 3; ++k) rest_.push_back(verts_[size_t(idx[i + k])]);
    nudgeOffUpright(&rest_[rest_.size() - 3]);
    i += 3;
    if (i + 5 < ni) {
      // Peek: keep order by flushing before the next triangle pair turns out to be a rectangle.
      const int* nx = idx + i;
      if (isRectangle(nx) || (tex && isTurnedPicture(nx))) flush();
    }
  }
  flush();
}

bool SdlSoftwareRenderer::drawRectangle(SDL_Texture* tex, int texW, int texH, const int* q, int sdlBlendMode) {
  const SDL_BlendMode mode = SDL_BlendMode(sdlBlendMode);
  RectCopy r;
  if (!rectangleCopy(q, texW, texH, tex != nullptr, r)) return false;
  if (r.empty) return true;
  const SDL_Rect& cell = r.cell;
  const SDL_Color col = r.color;
  if (!tex) {
    if (fillDirect(cell, col, mode)) return true;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    SDL_RenderFillRect(renderer_, &cell);
    return true;
  }
  const SDL_Rect& src = r.src;
  const SDL_FRect& dst = r.dst;
  const int flip = r.flip;
  const PictureInfo* info = pictureInfo(tex);
  if (flip == SDL_FLIP_NONE && blitDirect(info, src, dst, col, mode)) return true;
  // An opaque picture drawn opaque covers what lies below: a plain copy, no blending.
  const bool cover = mode == SDL_BLENDMODE_BLEND && col.a == 255 && info && info->opaque;
  if (flip == SDL_FLIP_NONE && (src.w != cell.w || src.h != cell.h) &&
      ((!cover && blendScaled(tex, src, cell, mode, col)) || copyCut(tex, src, cell, mode, col, cover)))
    return true;
  SDL_SetTextureBlendMode(tex, cover ? SDL_BLENDMODE_NONE : mode);
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  if (flip == SDL_FLIP_NONE) SDL_RenderCopy(renderer_, tex, &src, &cell);
  else SDL_RenderCopyEx(renderer_, tex, &src, &cell, 0.0, nullptr, SDL_RendererFlip(flip));
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

// Offscreen, an unscaled, untinted picture onto the frame itself is blended here, four pixels a
// step, instead of by SDL's blitter (several times slower, more so with an alpha multiplier).
bool SdlSoftwareRenderer::blitDirect(const PictureInfo* info, const SDL_Rect& src, const SDL_FRect& dst, const SDL_Color& col,
                            int sdlBlendMode) {
  if (!info || !info->pixels || target_ || !surface_ || col.r != 255 || col.g != 255 || col.b != 255) return false;
  if (sdlBlendMode != SDL_BLENDMODE_BLEND && sdlBlendMode != SDL_BLENDMODE_ADD) return false;
  if (std::fabs(dst.w - float(src.w)) > 0.01f || std::fabs(dst.h - float(src.h)) > 0.01f) return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > info->pixels->w || src.y + src.h > info->pixels->h) return false;
  const int x0 = int(std::lround(dst.x)), y0 = int(std::lround(dst.y));
  PixelBox box{x0, y0, x0 + src.w, y0 + src.h};
  box = box.intersect(frameClip());
  if (box.empty()) return true;
  SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
  const SDL_Surface* p = info->pixels;
  const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(p->pixels) +
                                                       (src.y + box.y0 - y0) * p->pitch) + (src.x + box.x0 - x0);
  auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) + box.y0 * surface_->pitch) + box.x0;
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  if (sdlBlendMode == SDL_BLENDMODE_BLEND && col.a == 255 && info->opaque) {
    for (int y = 0; y < h; ++y) std::memcpy(to + y * (surface_->pitch / 4), from + y * (p->pitch / 4), size_t(w) * 4);
    return true;
  }
  blitOver(from, p->pitch / 4, to, surface_->pitch / 4, w, h, col.a, sdlBlendMode == SDL_BLENDMODE_ADD);
  return true;
}

bool SdlSoftwareRenderer::drawTurnedPicture(SDL_Texture* tex, int texW, int texH, const int* q, int sdlBlendMode) {
  if (!tex || !isTurnedPicture(q)) return false;
  const SDL_Vertex* k[4] = {&verts_[size_t(q[0])], &verts_[size_t(q[1])], &verts_[size_t(q[2])], &verts_[size_t(q[5])]};
  float uMin = 1, uMax = 0, vMin = 1, vMax = 0;
  for (const SDL_Vertex* p : k) {
    uMin = std::min(uMin, p->tex_coord.x);
    uMax = std::max(uMax, p->tex_coord.x);
    vMin = std::min(vMin, p->tex_coord.y);
    vMax = std::max(vMax, p->tex_coord.y);
  }
  // The corners showing the picture's top-left, top-right and bottom-left.
  const SDL_Vertex *tl = nullptr, *tr = nullptr, *bl = nullptr;
  for (const SDL_Vertex* p : k) {
    if (p->tex_coord.x == uMin && p->tex_coord.y == vMin) tl = p;
    if (p->tex_coord.x == uMax && p->tex_coord.y == vMin) tr = p;
    if (p->tex_coord.x == uMin && p->tex_coord.y == vMax) bl = p;
  }
  if (!tl || !tr || !bl) return false;
  const int sx0 = int(std::lround(uMin * float(texW))), sx1 = int(std::lround(uMax * float(texW)));
  const int sy0 = int(std::lround(vMin * float(texH))), sy1 = int(std::lround(vMax * float(texH)));
  if (sx1 <= sx0 || sy1 <= sy0) return false;
  const float xx = tr->position.x - tl->position.x, xy = tr->position.y - tl->position.y;
  const float yx = bl->position.x - tl->position.x, yy = bl->position.y - tl->position.y;
  const float w = std::hypot(xx, xy), h = std::hypot(yx, yy);
  const double angle = std::atan2(double(xy), double(xx));
  // Turning the picture's down direction (0, 1) by the angle must give its left edge's direction;
  // the opposite one means the picture is mirrored top to bottom as well.
  const bool mirrored = (-std::sin(angle) * yx + std::cos(angle) * yy) < 0;
  // The centre is the middle of the diagonal from top-left to bottom-right (tr + bl - tl).
  const float mx = (tr->position.x + bl->position.x) / 2, my = (tr->position.y + bl->position.y) / 2;
  const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
  const SDL_FRect dst{mx - w / 2, my - h / 2, w, h};
  const SDL_Color col = k[0]->color;
  if (turnDirect(tex, src, tl->position, tr->position, bl->position, col, sdlBlendMode)) return true;
  SDL_SetTextureBlendMode(tex, SDL_BlendMode(sdlBlendMode));
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle * 180.0 / 3.14159265358979323846, nullptr,
                    mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

// SDL's software renderer turns a picture by making a whole rotated (and first a whole scaled)
// copy of it for every draw, however little of it the region being redrawn shows: a large picture
// turning all the time (the prize's rays) costs most of its frame there. Onto our own frame such a
// one is sampled straight in instead, only where it lands inside the clip (smoother than SDL's
// nearest texel, so its pixels differ a little). Small ones (a ball, a star) SDL turns cheaply, and
// they keep SDL's pixels.
bool SdlSoftwareRenderer::turnDirect(SDL_Texture* tex, const SDL_Rect& src, const SDL_FPoint& topLeft,
                            const SDL_FPoint& topRight, const SDL_FPoint& bottomLeft, const SDL_Color& col,
                            int sdlBlendMode) {
  if (target_ || !surface_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (sdlBlendMode != SDL_BLENDMODE_BLEND && sdlBlendMode != SDL_BLENDMODE_ADD) return false;
  const PictureInfo* info = pictureInfo(tex);
  if (!info || !info->pixels || info->pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  const SDL_Surface* pic = info->pixels;
  if (src.x < 0 || src.y < 0 || src.x + src.w > pic->w || src.y + src.h > pic->h) return false;
  // A picture kept ready costs its own size again (and a byte a texel): larger ones stay with SDL,
  // so that the four kept hold at most about 5 MB.
  constexpr long long kMaxTexels = 512 * 512;
  if ((long long)src.w * src.h > kMaxTexels) return false;
  const double landing = std::fabs(double(topRight.x - topLeft.x) * double(bottomLeft.y - topLeft.y) -
                                   double(topRight.y - topLeft.y) * double(bottomLeft.x - topLeft.x));
  if (landing * kLargeTurnedShare < double(width_) * double(height_)) return false;
  const PixelBox clip = frameClip();
  if (clip.empty()) return true;
  TurnedKept* hit = nullptr;
  for (auto& k : turnedKept_)
    if (k->serial == info->serial && k->src.x == src.x && k->src.y == src.y && k->src.w == src.w && k->src.h == src.h)
      hit = k.get();
  if (!hit) {
    // A few at a time: the rays, the win screen's stars.
    constexpr size_t kKept = 4;
    if (turnedKept_.size() >= kKept)
      turnedKept_.erase(std::min_element(turnedKept_.begin(), turnedKept_.end(),
                                         [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; }));
    const auto* rows = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pic->pixels) + src.y * pic->pitch) + src.x;
    turnedKept_.push_back(std::make_unique<TurnedKept>(
        TurnedKept{info->serial, src, 0, TurnedPicture(rows, size_t(pic->pitch / 4), src.w, src.h)}));
    hit = turnedKept_.back().get();
  }
  hit->lastUse = ++turnedUses_;
  TurnedPlace place;
  place.x = topLeft.x;
  place.y = topLeft.y;
  place.exX = double(topRight.x - topLeft.x) / src.w;
  place.exY = double(topRight.y - topLeft.y) / src.w;
  place.eyX = double(bottomLeft.x - topLeft.x) / src.h;
  place.eyY = double(bottomLeft.y - topLeft.y) / src.h;
  SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
  hit->picture.draw(place, static_cast<uint32_t*>(surface_->pixels), size_t(surface_->pitch / 4), clip,
                    {col.r, col.g, col.b, col.a}, sdlBlendMode == SDL_BLENDMODE_ADD);
  return true;
}

bool SdlSoftwareRenderer::deferFill(Clip& owner, SDL_Texture* tex, const int* idx, int ni, int sdlBlendMode) {
  if (tex || ni != 6 || sdlBlendMode != SDL_BLENDMODE_BLEND || !isRectangle(idx)) return false;
  const SDL_Rect cell = rectangleCell(idx);
  PixelBox box;
  if (cell.w > 0 && cell.h > 0) box = PixelBox{cell.x, cell.y, cell.x + cell.w, cell.y + cell.h}.intersect(frameBox());
  if (!scissors_.empty()) box = box.intersect(scissors_.back());
  if (box.empty()) return true;  // SDL would draw nothing either
  uint32_t pixel = 0;
  if (!blendOnClear(verts_[size_t(idx[0])].color, pixel)) return false;
  owner.pending = true;
  owner.pendingBox = box;
  owner.pendingPixel = pixel;
  return true;
}

bool SdlSoftwareRenderer::blendOnClear(const SDL_Color& col, uint32_t& argb) {
  const uint32_t key = uint32_t(col.r) | uint32_t(col.g) << 8 | uint32_t(col.b) << 16 | uint32_t(col.a) << 24;
  if (probeValid_ && probeColor_ == key) {
    argb = probePixel_;
    return true;
  }
  if (!probe_) {
    // SDL's own blend decides the pixel, rounding included; a 1 x 1 surface asks it once per colour.
    if (!probeSurface_) probeSurface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (probeSurface_) probe_ = SDL_CreateSoftwareRenderer(probeSurface_);
    if (!probe_) return false;
  }
  SDL_SetRenderDrawColor(probe_, 0, 0, 0, 0);
  SDL_RenderClear(probe_);
  SDL_SetRenderDrawBlendMode(probe_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(probe_, col.r, col.g, col.b, col.a);
  SDL_RenderFillRect(probe_, nullptr);
  SDL_RenderFlush(probe_);
  if (SDL_MUSTLOCK(probeSurface_)) SDL_LockSurface(probeSurface_);
  probePixel_ = *static_cast<const uint32_t*>(probeSurface_->pixels);
  if (SDL_MUSTLOCK(probeSurface_)) SDL_UnlockSurface(probeSurface_);
  probeColor_ = key;
  probeValid_ = true;
  argb = probePixel_;
  return true;
}

}  // namespace hx
