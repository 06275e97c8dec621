/*
 * Turns a list of frames with relative delays into an action that swaps a sprite's frame as time
 * passes. Animate works out its duration and each frame's start once, in its constructor, while
 * still sharing the Animation, so set frames, delays and loops before creating it.
 * startWithTarget() resets the playback state, update() maps progress onto a pass and a frame, and
 * stop() puts back the saved frame. The cache keeps named animations alive until they are
 * replaced, removed or cleared by the director's reset.
 */
#include "engine/gfx/animation.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/gfx/quad.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/log.h"

namespace hx {

// --- Animation ----------------------------------------------------------------------------------

Ref<Animation> Animation::create() { return Ref<Animation>(new Animation()); }

Ref<Animation> Animation::createWithSpriteFrames(const std::vector<Ref<SpriteFrame>>& frames, float delay,
                                                 unsigned loops) {
  Ref<Animation> a(new Animation());
  for (const auto& f : frames) a->addSpriteFrame(f.get());
  a->delayPerUnit_ = delay;
  a->loops_ = loops;
  return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
  // Null frames are dropped here, so code that reads the list can rely on every entry having one.
  if (frame) frames_.push_back({frame, delayUnits});
}

bool Animation::addSpriteFrameWithFile(const std::string& path) {
  Texture* t = TextureCache::getInstance()->addImage(path);
  if (!t) return false;
  addSpriteFrame(SpriteFrame::create(t, Rect({0, 0}, t->getContentSize())).get());
  return true;
}

float Animation::getTotalDelayUnits() const {
  float total = 0;
  for (const Frame& f : frames_) total += f.delayUnits;
  return total;
}

// --- Animate ------------------------------------------------------------------------------------

Ref<Animate> Animate::create(Animation* animation) {
  if (!animation || animation->getFrames().empty()) {
    logWarn("gfx", "Animate::create: no frames to show");
    return nullptr;
  }
  float pass = animation->getDuration();
  if (!(pass > 0) || !std::isfinite(pass)) {
    logWarn("gfx", "Animate::create: one pass lasts " + std::to_string(pass) + " s; it must be positive");
    return nullptr;
  }
  if (animation->getLoops() == 0) {
    logWarn("gfx", "Animate::create: 0 loops asked; playing once");
    // Zero loops would make the whole action last 0 s. The change is made on the shared Animation,
    // so its other users see it too.
    animation->setLoops(1);
  }
  return Ref<Animate>(new Animate(animation));
}

Animate::Animate(Animation* animation) : animation_(animation) {
  initWithDuration(animation->getDuration() * float(animation->getLoops()));
  float total = animation->getTotalDelayUnits();
  float acc = 0;
  for (const auto& f : animation->getFrames()) {
    // A start is the delay before the frame over the total: delays 1, 2, 1 give 0, 0.25, 0.75.
    starts_.push_back(acc / total);
    acc += f.delayUnits;
  }
}

Animate* Animate::clone() const { return new Animate(animation_.get()); }

Animate* Animate::reverse() const {
  const auto& frames = animation_->getFrames();
  Ref<Animation> r = Animation::create();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) r->addSpriteFrame(it->spriteFrame.get(), it->delayUnits);
  r->setDelayPerUnit(animation_->getDelayPerUnit());
  r->setLoops(animation_->getLoops());
  r->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  // The new action holds its own reference, so the reversed Animation outlives r. The action
  // itself is returned without an owner.
  return new Animate(r.get());
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  if (!sprite_ && target)
    warnOnce(std::string("animate-target:") + target->kindName(),
             std::string("Animate: target is a ") + target->kindName() + ", not a sprite; nothing shown");
  // Saved before the first frame replaces it. When no restore is asked it stays null, and stop()
  // then leaves the last frame showing.
  original_ = sprite_ && animation_->getRestoreOriginalFrame() ? sprite_->getSpriteFrame() : nullptr;
  next_ = 0;
  loopsDone_ = 0;
  current_ = -1;
}

void Animate::stop() {
  if (sprite_ && original_) sprite_->setSpriteFrame(original_.get());
  sprite_ = nullptr;
  original_.reset();
  ActionInterval::stop();
}

void Animate::show(size_t index) {
  current_ = int(index);
  if (sprite_) sprite_->setSpriteFrame(animation_->getFrames()[index].spriteFrame.get());
}

void Animate::update(float t) {
  size_t n = starts_.size();
  if (t >= 1.0f) {
    // The end: the last frame of the last pass, whatever the steps skipped.
    if (current_ != int(n - 1) || next_ < n) show(n - 1);
    next_ = n;
    return;
  }
  unsigned loops = animation_->getLoops();
  // With 3 loops, t = 0.5 gives 1.5: pass 1 (counted from 0) at local position 0.5.
  double scaled = double(t) * loops;
  unsigned pass = unsigned(std::floor(scaled));
  if (pass > loopsDone_) {
    loopsDone_ = pass;
    next_ = 0;
  }
  float local = float(scaled - pass);
  // Walks past every start already reached and shows just the last: from next_ = 0 with starts 0,
  // 0.25, 0.75 and local 0.8, frame 2 appears and 0 and 1 are skipped. If no new start was
  // reached, shown stays n and the sprite is left alone.
  size_t shown = n;
  while (next_ < n && starts_[next_] <= local) shown = next_++;
  if (shown < n) show(shown);
}

// --- AnimationCache -----------------------------------------------------------------------------

AnimationCache* AnimationCache::getInstance() {
  static AnimationCache* c = new AnimationCache();
  return c;
}

AnimationCache::AnimationCache() {
  // The hook may keep this pointer because the single instance is not deleted.
  Director::getInstance()->addResetHook([this] { removeAll(); });
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  if (animation) animations_[name] = animation;
}

// The cache keeps ownership; hold a Ref to use the result beyond its removal.
Animation* AnimationCache::getAnimation(const std::string& name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

}  // namespace hx
