#pragma once
// The node of one armature: it poses the bones for the animation playing and draws each slot's
// image from the texture atlas at its bone, back to front, in one draw call per blend run.
//
// The node's origin is the armature's origin; its content size stays zero (getArmatureBounds gives
// the pose's extent). The file's y-down coordinates are turned to node space (y up) here.
//
// Playing: play(name, playTimes) starts an animation at its first frame; playTimes −1 takes the
// animation's own count, 0 loops for ever, n plays it n times. A finite animation that ends holds
// its last frame, stops, and sends the complete event once (never sent for loops). Time comes from
// advanceTime, which the factory's "dragonBonesClock" calls every frame for the displays it built.
//
// Complete listeners may play, stop, add or remove listeners, or remove this node. Events are on by
// default; setEventsEnabled(false) silences them. Removing the node with cleanup stops the animation
// and drops its listeners, as it stops a node's actions and schedules.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/armature_data.h"
#include "engine/armature/texture_atlas_data.h"
#include "engine/core/node.h"
#include "engine/gfx/quad.h"

namespace hx {

class ArmatureClock;

class ArmatureDisplay : public Node {
 public:
  using CompleteListener = std::function<void(ArmatureDisplay*, const std::string& animationName)>;

  // The armature of that name in data, with the skin of that name ("" = the first skin), drawn from
  // the atlas. Null when there is no such armature or skin; the caller reports it. Regions the
  // atlas lacks draw nothing; missingRegions (when given) receives how many and the first name.
  static Ref<ArmatureDisplay> create(std::shared_ptr<const DragonBonesData> data, const std::string& armatureName,
                                     std::shared_ptr<const TextureAtlasData> atlas, const std::string& skinName = "",
                                     std::string* missingRegions = nullptr);

  ArmatureDisplay();
  ~ArmatureDisplay() override;
  const char* kindName() const override { return "Armature"; }

  // --- animation -----------------------------------------------------------------------------------
  // False (and nothing changes) when the armature has no animation of that name.
  bool play(const std::string& animationName, int playTimes = -1);
  // Stops where it is; the pose stays.
  void stop();
  bool isPlaying() const { return playing_; }
  // The last finite animation ran to its end.
  bool isComplete() const { return complete_; }
  std::vector<std::string> getAnimationNames() const;
  bool hasAnimation(const std::string& name) const;
  // The animation last started with play ("" before any).
  const std::string& lastAnimationName() const { return lastName_; }
  // Seconds into the current animation, counting every play of it.
  double getCurrentTime() const { return time_; }
  void advanceTime(float dt);

  // --- events --------------------------------------------------------------------------------------
  void setEventsEnabled(bool on) { eventsEnabled_ = on; }
  bool isEventsEnabled() const { return eventsEnabled_; }
  // Returns an id for removeCompleteListener.
  int addCompleteListener(CompleteListener listener);
  void removeCompleteListener(int id);
  void removeCompleteListeners();
  size_t completeListenerCount() const { return listeners_.size(); }

  // --- pose ----------------------------------------------------------------------------------------
  const ArmatureData& getArmatureData() const { return *armature_; }
  const std::string& getArmatureName() const { return armature_->name; }
  // A bone's local pose now (file units, y down), or null when there is no such bone.
  const TransformData* getBonePose(const std::string& bone) const;
  // A bone's transform into node space (y up); identity when there is no such bone.
  Affine getBoneTransform(const std::string& bone) const;
  // The display index a slot shows now (−1 none); −2 when there is no such slot.
  int getSlotDisplayIndex(const std::string& slot) const;
  ColorData getSlotColor(const std::string& slot) const;
  // The node-space rectangle covered by the slots drawn now (zero size when nothing is drawn).
  Rect getArmatureBounds() const;

  void draw(Renderer& renderer, const Affine& world, float opacity) override;
  void cleanup() override;

  // The clock that advances this display (set by the factory).
  void attachClock(const std::shared_ptr<ArmatureClock>& clock);

 private:
  struct SlotImage {
    bool drawable = false;
    Affine local;      // display transform, file space
    Rect quad;         // file space (y down): top-left and size
    QuadUV uv;
  };
  struct SlotState {
    int displayIndex = 0;
    ColorData color;
  };
  bool init(std::shared_ptr<const DragonBonesData> data, const ArmatureData* armature,
            std::shared_ptr<const TextureAtlasData> atlas, const SkinData* skin, std::string* missing);
  // Poses bones and slots at a position in frames of the current animation (or the setup pose).
  void applyPose(double frame);
  double framePosition() const;
  void finish();
  template <class F>
  void forEachQuad(F&& visit) const;

  std::shared_ptr<const DragonBonesData> data_;
  const ArmatureData* armature_ = nullptr;  // inside data_
  std::shared_ptr<const TextureAtlasData> atlas_;
  std::vector<std::vector<SlotImage>> images_;  // by slot, by display index
  std::vector<TransformData> bonePose_;
  std::vector<Affine> boneWorld_;  // file space
  std::vector<SlotState> slots_;

  const AnimationData* current_ = nullptr;
  std::string lastName_;
  int playTimes_ = 1;
  double time_ = 0;
  bool playing_ = false;
  bool complete_ = false;

  bool eventsEnabled_ = true;
  int nextListenerId_ = 1;
  std::vector<std::pair<int, CompleteListener>> listeners_;

  std::weak_ptr<ArmatureClock> clock_;
  QuadBatch batch_;
};

}  // namespace hx
