#pragma once
// Frame animation: a list of sprite frames with a time per frame, and the action that shows them
// on a sprite one after another.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/ref.h"
#include "engine/gfx/sprite_frame.h"

namespace hx {

class Sprite;

class Animation : public RefCounted {
 public:
  struct Frame {
    Ref<SpriteFrame> spriteFrame;
    float delayUnits = 1;  // how many delayPerUnit this frame lasts
  };

  static Ref<Animation> create();
  // Every frame lasts delayPerUnit seconds; the whole list plays `loops` times.
  static Ref<Animation> createWithSpriteFrames(const std::vector<Ref<SpriteFrame>>& frames,
                                               float delayPerUnit = 0, unsigned loops = 1);

  void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
  // A whole picture as a frame (through the texture cache); false when it is missing.
  bool addSpriteFrameWithFile(const std::string& path);
  const std::vector<Frame>& getFrames() const { return frames_; }

  void setDelayPerUnit(float d) { delayPerUnit_ = d; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  void setLoops(unsigned l) { loops_ = l; }
  unsigned getLoops() const { return loops_; }
  // When set, the sprite shows its frame from before the animation again once it ends.
  void setRestoreOriginalFrame(bool r) { restore_ = r; }
  bool getRestoreOriginalFrame() const { return restore_; }
  float getTotalDelayUnits() const;
  // One pass through the frames, in seconds.
  float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

 private:
  Animation() = default;
  std::vector<Frame> frames_;
  float delayPerUnit_ = 0;
  unsigned loops_ = 1;
  bool restore_ = false;
};

// Shows an animation's frames on its target sprite: frame i from the moment the frames before it
// have had their time; the loops of the animation make up the action's duration. Any other kind
// of target is left alone.
class Animate : public ActionInterval {
 public:
  // Null, with a log line, for a missing or empty animation or one of non-positive duration.
  static Ref<Animate> create(Animation* animation);
  Animate* clone() const override;
  Animate* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Animation* getAnimation() const { return animation_.get(); }
  // Index of the frame shown last, -1 before the first.
  int getCurrentFrameIndex() const { return current_; }

 private:
  explicit Animate(Animation* animation);
  void show(size_t index);

  Ref<Animation> animation_;
  std::vector<float> starts_;  // each frame's start as a fraction of one pass
  Sprite* sprite_ = nullptr;
  Ref<SpriteFrame> original_;
  size_t next_ = 0;
  unsigned loopsDone_ = 0;
  int current_ = -1;
};

// Named animations kept for reuse; emptied by Director::reset().
class AnimationCache {
 public:
  static AnimationCache* getInstance();
  void addAnimation(Animation* animation, const std::string& name);
  Animation* getAnimation(const std::string& name) const;
  void removeAnimation(const std::string& name);
  void removeAll() { animations_.clear(); }

 private:
  AnimationCache();
  std::unordered_map<std::string, Ref<Animation>> animations_;
};

}  // namespace hx
