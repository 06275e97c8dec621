/*
 * Builds a sprite frame from a texture and its placement data, returning null without a texture;
 * the short form describes an unrotated, untrimmed picture whose original size is the rectangle's
 * own.
 */
#include "engine/gfx/sprite_frame.h"

namespace hx {

Ref<SpriteFrame> SpriteFrame::create(Texture* texture, const Rect& rect) {
  return create(texture, rect, false, {}, rect.size);
}

Ref<SpriteFrame> SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                     const Size& originalSize) {
  if (!texture) return nullptr;
  Ref<SpriteFrame> f(new SpriteFrame());
  f->texture_ = texture;
  f->rect_ = rect;
  f->rotated_ = rotated;
  f->offset_ = offset;
  f->original_ = originalSize;
  return f;
}

}  // namespace hx
