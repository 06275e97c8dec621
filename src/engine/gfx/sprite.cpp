/*
 * Shows a texture, a part of one or a sheet frame as a single quad. The create functions run an
 * init method through build, and the inits and setters all end by filling the same state: texture,
 * rectangle, rotation, trim offset and untrimmed size. The content size is reset along with that
 * state, so a custom size has to be set after the picture. draw reads only these fields, not the
 * stored frame, which serves getSpriteFrame.
 */
#include "engine/gfx/sprite.h"

#include "engine/gfx/quad.h"
#include "engine/gfx/sprite_frame_cache.h"
#include "engine/gfx/texture_cache.h"

namespace hx {

namespace {
// Runs one init step on a new sprite; if it fails, the only reference goes out of scope and the
// caller gets null.
template <class F>
Ref<Sprite> build(F&& init) {
  Ref<Sprite> s(new Sprite());
  if (!init(*s)) return nullptr;
  return s;
}
}  // namespace

Ref<Sprite> Sprite::create() { return build([](Sprite& s) { return s.init(); }); }
Ref<Sprite> Sprite::create(const std::string& path) {
  return build([&](Sprite& s) { return s.initWithFile(path); });
}
Ref<Sprite> Sprite::create(const std::string& path, const Rect& rect) {
  return build([&](Sprite& s) { return s.initWithFile(path, rect); });
}
Ref<Sprite> Sprite::createWithTexture(Texture* t) {
  return build([&](Sprite& s) { return s.initWithTexture(t); });
}
Ref<Sprite> Sprite::createWithTexture(Texture* t, const Rect& rect, bool rotated) {
  return build([&](Sprite& s) { return s.initWithTexture(t, rect, rotated); });
}
Ref<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* f) {
  return build([&](Sprite& s) { return s.initWithSpriteFrame(f); });
}
Ref<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  return build([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }
Sprite::~Sprite() = default;

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& path) {
  Texture* t = TextureCache::getInstance()->addImage(path);
  // A failed load arrives here as null and is refused by initWithTexture, so no separate check is
  // needed.
  return initWithTexture(t);
}

bool Sprite::initWithFile(const std::string& path, const Rect& rect) {
  Texture* t = TextureCache::getInstance()->addImage(path);
  return initWithTexture(t, rect);
}

bool Sprite::initWithTexture(Texture* t) {
  if (!t) return false;
  setTexture(t);
  return true;
}

bool Sprite::initWithTexture(Texture* t, const Rect& rect, bool rotated) {
  if (!t) return false;
  texture_ = t;
  frame_.reset();
  // rect.size serves as the untrimmed size even when rotated, since the rectangle keeps the
  // picture's own width and height.
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* f) {
  if (!f || !f->getTexture()) return false;
  setSpriteFrame(f);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!f) {
    // The key is the same in setSpriteFrame and in Scale9Sprite, so a missing name is logged once
    // among them all.
    warnOnce("frame:" + name, "sprite frame \"" + name + "\": not in the sprite-frame cache");
    return false;
  }
  return initWithSpriteFrame(f);
}

bool Sprite::setTexture(const std::string& path) {
  Texture* t = TextureCache::getInstance()->addImage(path);
  if (!t) return false;
  setTexture(t);
  return true;
}

void Sprite::setTexture(Texture* t) {
  texture_ = t;
  // A whole texture is no longer the earlier frame, so that frame is dropped; getSpriteFrame then
  // describes the new rectangle.
  frame_.reset();
  if (t)
    setTextureRect(Rect({0, 0}, t->getContentSize()));
  else
    setTextureRect(Rect());
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The zero offset centres the rectangle in the untrimmed size. frame_ is left alone here:
// getSpriteFrame compares it with these fields before returning it.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  rect_ = rect;
  rotated_ = rotated;
  offset_ = {};
  untrimmed_ = untrimmedSize;
  setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* f) {
  if (!f) return;
  Ref<SpriteFrame> keep(f);  // f may be the frame we hold
  texture_ = f->getTexture();
  rect_ = f->getRect();
  rotated_ = f->isRotated();
  offset_ = f->getOffset();
  untrimmed_ = f->getOriginalSize();
  frame_ = f;
  setContentSize(untrimmed_);
}

bool Sprite::setSpriteFrame(const std::string& name) {
  SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!f) {
    warnOnce("frame:" + name, "sprite frame \"" + name + "\": not in the sprite-frame cache");
    return false;
  }
  setSpriteFrame(f);
  return true;
}

Ref<SpriteFrame> Sprite::getSpriteFrame() const {
  if (frame_ && isFrameDisplayed(frame_.get())) return frame_;
  // With no texture this gives null, because SpriteFrame::create refuses one.
  return SpriteFrame::create(texture_.get(), rect_, rotated_, offset_, untrimmed_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* f) const {
  return f && f->getTexture() == texture_.get() && f->getRect() == rect_ && f->isRotated() == rotated_ &&
         f->getOffset() == offset_;
}

// Trimming is worked out in untrimmed pixels, then scaled to the content size. A 40x20 part of a
// 100x80 picture with offset (10, -5) starts at x = 30 + 10 = 40, y = 30 - 5 = 25. Flipped in x it
// starts at 100 - 40 - 40 = 20, and a content width of 200 doubles that to 40 and the part's width
// to 80.
Rect Sprite::quadRectInNode() const {
  float w = rect_.size.width, h = rect_.size.height;
  float x = (untrimmed_.width - w) * 0.5f + offset_.x;
  float y = (untrimmed_.height - h) * 0.5f + offset_.y;
  // A flipped picture flips where its trimmed part sits too.
  if (flippedX_) x = untrimmed_.width - x - w;
  if (flippedY_) y = untrimmed_.height - y - h;
  // An untrimmed side of zero keeps a scale of 1 instead of dividing by zero.
  float sx = untrimmed_.width > 0 ? size_.width / untrimmed_.width : 1.0f;
  float sy = untrimmed_.height > 0 ? size_.height / untrimmed_.height : 1.0f;
  return {x * sx, y * sy, w * sx, h * sy};
}

void Sprite::draw(Renderer& renderer, const Affine& world, float opacity) {
  const GpuTexture* gpu = nullptr;
  // Passing this test also proves texture_ is not null, which the getContentSize call below relies
  // on. gpu may still be null on a backend that renders no pixels.
  if (rect_.size.width <= 0 || rect_.size.height <= 0 || !resolveDrawTexture(texture_.get(), gpu)) return;
  drawQuad(renderer, gpu, blend_, world, quadRectInNode(),
           quadUV(rect_, rotated_, texture_->getContentSize(), flippedX_, flippedY_),
           vertexColor(getDisplayedColor(), opacity));
}

}  // namespace hx
