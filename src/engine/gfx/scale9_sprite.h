#pragma once
// A picture cut into nine parts by its cap insets: corners keep their size, edges stretch along one
// axis and the centre along both, so panels and bars can take any content size.
#include <string>

#include "engine/backend/renderer.h"
#include "engine/core/node.h"
#include "engine/gfx/sprite_frame.h"
#include "engine/gfx/texture.h"

namespace hx {

class Scale9Sprite : public Node {
 public:
  // capInsets: the stretching centre in the picture's pixels, origin at its top-left corner. An
  // empty rectangle means the middle third both ways. Null when the picture is missing.
  static Ref<Scale9Sprite> create(const std::string& path, const Rect& capInsets = Rect());
  static Ref<Scale9Sprite> createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
  static Ref<Scale9Sprite> createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

  Scale9Sprite();
  const char* kindName() const override { return "Scale9Sprite"; }

  void setCapInsets(const Rect& capInsets);
  const Rect& getCapInsets() const { return insets_; }
  // The picture's own size (the content size it starts with).
  Size getOriginalSize() const { return frame_ ? frame_->getRect().size : Size(); }
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }

  void setBlendMode(BlendMode b) { blend_ = b; }

  // The nine (or fewer, when parts have no area) node-space rectangles with their picture-space
  // source rectangles (origin top-left), in draw order. Exposed for layout checks.
  struct Patch {
    Rect local, source;
  };
  std::vector<Patch> patches() const;

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  bool initWithFrame(SpriteFrame* frame, const Rect& capInsets);

  Ref<SpriteFrame> frame_;
  Rect insets_;  // resolved, inside the picture
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace hx
