#pragma once
// One picture of a sprite sheet: a rectangle of a texture, maybe stored turned by 90 degrees, maybe
// trimmed of its transparent border (offset and original size say where it sat).
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/gfx/texture.h"

namespace hx {

class SpriteFrame : public RefCounted {
 public:
  // rect is in pixels of the texture, with the picture's own (unrotated) width and height. A
  // rotated frame occupies rect.size.height x rect.size.width in the texture, turned 90 degrees
  // clockwise. offset: centre of the trimmed picture minus centre of the original, y up.
  static Ref<SpriteFrame> create(Texture* texture, const Rect& rect);
  static Ref<SpriteFrame> create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize);

  Texture* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return original_; }

 private:
  SpriteFrame() = default;
  Ref<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size original_;
};

}  // namespace hx
