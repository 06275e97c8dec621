/*
 * Draws a picture as up to nine quads so that its borders keep their size while the middle
 * stretches. The create functions all end in initWithFrame, which stores the frame, resolves the
 * cap insets against it and takes its size as the content size. On each draw, patches recomputes
 * the layout from the insets and the current content size, and draw maps every patch into the
 * sheet and sends them as one batch.
 */
#include "engine/gfx/scale9_sprite.h"

#include <algorithm>

#include "engine/gfx/quad.h"
#include "engine/gfx/sprite_frame_cache.h"
#include "engine/gfx/texture_cache.h"

namespace hx {

Scale9Sprite::Scale9Sprite() { anchor_ = {0.5f, 0.5f}; }

Ref<Scale9Sprite> Scale9Sprite::create(const std::string& path, const Rect& capInsets) {
  Texture* t = TextureCache::getInstance()->addImage(path);
  if (!t) return nullptr;
  // The temporary frame lives until this statement ends, and by then the sprite holds its own
  // reference to it.
  return createWithSpriteFrame(SpriteFrame::create(t, Rect({0, 0}, t->getContentSize())), capInsets);
}

Ref<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  Ref<Scale9Sprite> s(new Scale9Sprite());
  if (!s->initWithFrame(frame, capInsets)) return nullptr;
  return s;
}

Ref<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!f) {
    warnOnce("frame:" + name, "sprite frame \"" + name + "\": not in the sprite-frame cache");
    return nullptr;
  }
  return createWithSpriteFrame(f, capInsets);
}

bool Scale9Sprite::initWithFrame(SpriteFrame* frame, const Rect& capInsets) {
  if (!frame || !frame->getTexture()) return false;
  frame_ = frame;
  // The frame must be stored first, because setCapInsets measures the picture through it.
  setCapInsets(capInsets);
  setContentSize(frame->getRect().size);
  return true;
}

void Scale9Sprite::setCapInsets(const Rect& ci) {
  Size s = getOriginalSize();
  // Thirds are used only when both sides are empty: a 90x60 picture gets (30, 20, 30, 20). If one
  // side is positive, the rectangle is clamped as given.
  if (ci.size.width <= 0 && ci.size.height <= 0) {
    insets_ = {s.width / 3, s.height / 3, s.width / 3, s.height / 3};
    return;
  }
  // Keep the centre inside the picture whatever the caller passed.
  float x0 = std::clamp(ci.getMinX(), 0.0f, s.width), x1 = std::clamp(ci.getMaxX(), x0, s.width);
  float y0 = std::clamp(ci.getMinY(), 0.0f, s.height), y1 = std::clamp(ci.getMaxY(), y0, s.height);
  // The upper edges are clamped from x0 and y0 upwards, so neither side goes negative. Insets from
  // 80 to 130 in a picture 100 wide become 80 to 100, a width of 20.
  insets_ = {x0, y0, x1 - x0, y1 - y0};
}

// Four cut lines per axis, in node space and in picture space, bound the three columns and rows. A
// 90x90 picture cut in thirds and shown at 200x30 has node columns at 0, 30, 170 and 200; ky is
// 0.5, so the rows lie at 0, 15, 15 and 30. The middle row has no height and is skipped, leaving
// six patches.
std::vector<Scale9Sprite::Patch> Scale9Sprite::patches() const {
  std::vector<Patch> out;
  if (!frame_) return out;
  Size src = getOriginalSize();
  float left = insets_.getMinX(), right = src.width - insets_.getMaxX();
  float top = insets_.getMinY(), bottom = src.height - insets_.getMaxY();
  float W = size_.width, H = size_.height;
  // When the box is smaller than the borders, the borders shrink together and the centre vanishes.
  float kx = left + right > W && left + right > 0 ? W / (left + right) : 1.0f;
  float ky = top + bottom > H && top + bottom > 0 ? H / (top + bottom) : 1.0f;
  const float xs[4] = {0, left * kx, W - right * kx, W};
  const float sxs[4] = {0, left, src.width - right, src.width};
  // Node rows go up from the bottom; picture rows go down from the top.
  const float ys[4] = {0, bottom * ky, H - top * ky, H};
  const float sys[4] = {src.height, src.height - bottom, top, 0};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      Rect local(xs[c], ys[r], xs[c + 1] - xs[c], ys[r + 1] - ys[r]);
      // The sys values fall as r grows, so the rectangle's top is the next entry and its height is
      // this entry minus the next.
      Rect source(sxs[c], sys[r + 1], sxs[c + 1] - sxs[c], sys[r] - sys[r + 1]);
      if (local.size.width <= 0 || local.size.height <= 0 || source.size.width <= 0 || source.size.height <= 0)
        continue;
      out.push_back({local, source});
    }
  return out;
}

void Scale9Sprite::draw(Renderer& renderer, const Affine& world, float opacity) {
  const GpuTexture* gpu = nullptr;
  if (!frame_ || !resolveDrawTexture(frame_->getTexture(), gpu)) return;
  const Rect& fr = frame_->getRect();
  Size tex = frame_->getTexture()->getContentSize();
  bool rotated = frame_->isRotated();
  Color4B color = vertexColor(getDisplayedColor(), opacity);
  QuadBatch batch;
  batch.reserve(9);
  for (const Patch& p : patches()) {
    Rect sub;
    if (!rotated) {
      sub = {fr.origin.x + p.source.origin.x, fr.origin.y + p.source.origin.y, p.source.size.width,
             p.source.size.height};
    } else {
      // Turned clockwise in the sheet: picture (px, py) lies at (x + h - py, y + px).
      float h = fr.size.height;
      // For a 60x40 picture stored at (100, 50), the top-left patch of 20x10 starts at x = 100 +
      // 40 - 10 = 130, y = 50. Its size stays unrotated because quadUV does the swap.
      sub = {fr.origin.x + h - p.source.getMaxY(), fr.origin.y + p.source.origin.x, p.source.size.width,
             p.source.size.height};
    }
    batch.addQuad(world, p.local, quadUV(sub, rotated, tex), color);
  }
  batch.draw(renderer, gpu, blend_);
}

}  // namespace hx
