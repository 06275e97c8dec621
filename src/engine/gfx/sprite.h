#pragma once
// A textured rectangle: a whole picture, a rectangle of one, or a frame of a sprite sheet.
// The content size is the frame's original (untrimmed) size; setContentSize stretches the quad.
#include <string>

#include "engine/backend/renderer.h"
#include "engine/core/node.h"
#include "engine/gfx/sprite_frame.h"
#include "engine/gfx/texture.h"

namespace hx {

class Sprite : public Node {
 public:
  // Every create returns null when the picture or frame cannot be found (one log line).
  static Ref<Sprite> create();  // empty: no texture, size 0, draws nothing
  static Ref<Sprite> create(const std::string& path);
  static Ref<Sprite> create(const std::string& path, const Rect& rect);
  static Ref<Sprite> createWithTexture(Texture* texture);
  static Ref<Sprite> createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
  static Ref<Sprite> createWithSpriteFrame(SpriteFrame* frame);
  static Ref<Sprite> createWithSpriteFrameName(const std::string& name);

  Sprite();
  ~Sprite() override;
  bool init();
  bool initWithFile(const std::string& path);
  bool initWithFile(const std::string& path, const Rect& rect);
  bool initWithTexture(Texture* texture);
  bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithSpriteFrameName(const std::string& name);

  const char* kindName() const override { return "Sprite"; }

  // Shows the whole picture at path (through the texture cache). False, and nothing changed, when
  // it is missing.
  bool setTexture(const std::string& path);
  // Shows the whole texture (null clears the sprite).
  void setTexture(Texture* texture);
  Texture* getTexture() const { return texture_.get(); }
  // The part of the texture shown, in pixels, not rotated, untrimmed. Resets the content size.
  void setTextureRect(const Rect& rect);
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }

  void setSpriteFrame(SpriteFrame* frame);
  // A frame from the sprite-frame cache; false (logged) when there is none of that name.
  bool setSpriteFrame(const std::string& frameName);
  // The frame shown now (the one set, or one describing the current texture rectangle).
  Ref<SpriteFrame> getSpriteFrame() const;
  bool isFrameDisplayed(const SpriteFrame* frame) const;

  void setFlippedX(bool f) { flippedX_ = f; }
  void setFlippedY(bool f) { flippedY_ = f; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  void setBlendMode(BlendMode b) { blend_ = b; }
  BlendMode getBlendMode() const { return blend_; }

  // One quad, the world transform applied, colour = displayed colour, alpha = opacity.
  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 protected:
  // Where the visible (trimmed) part sits inside the content rectangle, in node space.
  Rect quadRectInNode() const;

  Ref<Texture> texture_;
  Ref<SpriteFrame> frame_;  // the frame last set, if any
  Rect rect_;               // in pixels of texture_
  bool rotated_ = false;
  Vec2 offset_;             // centre of the trimmed rect minus centre of the untrimmed one
  Size untrimmed_;          // the frame's original size
  bool flippedX_ = false, flippedY_ = false;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace hx
