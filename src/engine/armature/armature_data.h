#pragma once
// The skeleton model read from a skeleton JSON file: armatures of bones, slots, skins and named
// animations with key-framed timelines, and the sampling of those timelines.
//
// Coordinates are those of the file: y grows downwards and angles are degrees, clockwise on screen.
// ArmatureDisplay turns them into node space (y up) when it draws.
//
// Tweening between key frames (a frame's "tweenEasing"):
//   missing or null  no tween: the frame's value holds until the next frame (a step)
//   0                linear
//   (0, 1]           ease out, the value being its strength (1 = quadratic ease out)
//   [-1, 0)          ease in, strength −value
//   (1, 2]           ease in and out, strength value − 1
// Rotations turn the shortest way between two key frames (never more than 180° in one tween).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace hx {

// A bone's or display's placement relative to its parent: translation, skews (degrees; equal skews
// are a plain rotation) and scales.
struct TransformData {
  float x = 0, y = 0;
  float skX = 0, skY = 0;
  float scX = 1, scY = 1;
  // The matrix in file space (y down): x axis = scX·(cos skY, sin skY), y axis = scY·(−sin skX, cos skX).
  Affine toMatrix() const;
  bool operator==(const TransformData&) const = default;
};

struct Tween {
  enum class Kind { Step, Linear, EaseIn, EaseOut, EaseInOut };
  Kind kind = Kind::Step;
  float strength = 0;  // 0..1 for the eased kinds
  // From a file's tweenEasing value (see the table at the top).
  static Tween fromEasing(float value);
  static Tween step() { return {}; }
  // Progress 0..1 after easing.
  float apply(float t) const;
};

// One key of a timeline: where it starts (frames), how long it lasts, its tween to the next key and
// up to four values (x, y / rotation / scale x, y / colour a, r, g, b / display index).
struct KeyFrame {
  int start = 0;
  int duration = 0;
  Tween tween;
  float v[4] = {0, 0, 0, 0};
};

class Timeline {
 public:
  enum class Blend { Plain, Angle };  // Angle: the first value interpolates the shortest way round
  Timeline() = default;
  Timeline(std::vector<KeyFrame> frames, Blend blend) : frames_(std::move(frames)), blend_(blend) {}
  bool empty() const { return frames_.empty(); }
  const std::vector<KeyFrame>& frames() const { return frames_; }
  // The values at `position` frames (before the first key: the first key; after the last: the last).
  // Writes `count` values; an empty timeline leaves out untouched.
  void sample(double position, float* out, int count) const;

 private:
  std::vector<KeyFrame> frames_;  // by start, first at 0
  Blend blend_ = Blend::Plain;
};

struct BoneData {
  std::string name;
  int parent = -1;  // index into ArmatureData::bones, always before this bone
  TransformData transform;
};

// Colour multipliers, 0..1.
struct ColorData {
  float a = 1, r = 1, g = 1, b = 1;
  bool operator==(const ColorData&) const = default;
};

struct SlotData {
  std::string name;
  int bone = 0;          // index into ArmatureData::bones
  int displayIndex = 0;  // −1 shows nothing
  ColorData color;
  bool additive = false;  // "blendMode": "add"
};

struct DisplayData {
  std::string name;
  std::string region;      // the texture-atlas region drawn (the display's "path", else its name)
  bool image = true;       // other display kinds are kept as placeholders that draw nothing
  TransformData transform;
};

struct SkinData {
  std::string name;
  std::vector<std::vector<DisplayData>> slotDisplays;  // by slot index
};

struct BoneTimelines {
  Timeline translate;  // x, y added to the setup pose
  Timeline rotate;     // degrees added to both skews
  Timeline scale;      // x, y multiplying the setup scales
};

struct SlotTimelines {
  Timeline color;    // a, r, g, b replacing the setup colour
  Timeline display;  // display index (steps only)
};

struct AnimationData {
  std::string name;
  int duration = 0;   // frames
  int playTimes = 1;  // 0 = loop for ever
  float frameRate = 24;
  std::vector<BoneTimelines> bones;  // by bone index (empty timelines where the file has none)
  std::vector<SlotTimelines> slots;  // by slot index
  double seconds() const { return frameRate > 0 ? duration / double(frameRate) : 0.0; }
};

struct ArmatureData {
  std::string name;
  float frameRate = 24;
  std::vector<BoneData> bones;  // parents before children
  std::vector<SlotData> slots;  // in draw order, back to front
  std::vector<SkinData> skins;
  std::vector<AnimationData> animations;

  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
  const AnimationData* findAnimation(const std::string& name) const;
  // The skin of that name; "" picks the first skin. Null when there is none.
  const SkinData* findSkin(const std::string& name) const;
};

// One skeleton file: its name and its armatures.
struct DragonBonesData {
  std::string name;
  float frameRate = 24;
  std::vector<ArmatureData> armatures;
  const ArmatureData* findArmature(const std::string& name) const;
};

}  // namespace hx
