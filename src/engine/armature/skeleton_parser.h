#pragma once
// Reads the text of a skeleton JSON file into a DragonBonesData. Pure: no files, no textures, no
// logging, so it can be fed any bytes.
//
// Accepted: {"name", "frameRate", "armature": [{"name", "frameRate", "bone", "slot", "skin",
// "animation"}]} with bone {name, parent, transform}, slot {name, parent (bone), displayIndex,
// color {aM, rM, gM, bM}, blendMode}, skin {name, slot: [{name, display: [{name, path, type,
// transform}]}]}, and animation {name, duration, playTimes, bone: [{name, translateFrame,
// rotateFrame, scaleFrame}], slot: [{name, colorFrame, displayFrame}]}. Key frames carry duration,
// tweenEasing and their values (x, y / rotate / x, y / value). Unknown members are ignored.
//
// Rejected, with the first fault in the message: bad JSON, missing names, duplicate bone, slot or
// animation names, a parent or timeline naming no bone or slot, bone cycles, wrong value kinds and
// anything over the bounds below.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/armature/armature_data.h"

namespace hx {

struct SkeletonLimits {
  static constexpr size_t kArmatures = 64;
  static constexpr size_t kBones = 1024;
  static constexpr size_t kSlots = 1024;
  static constexpr size_t kSkins = 32;
  static constexpr size_t kDisplaysPerSlot = 64;
  static constexpr size_t kAnimations = 256;
  static constexpr size_t kKeysPerTimeline = 10000;
  static constexpr size_t kKeysPerFile = 500000;
  static constexpr int kFrames = 1000000;  // one key's or one animation's duration
};

// scale multiplies every translation (bones, displays, translate keys). Null and the fault in
// error when the text is not a usable skeleton.
std::shared_ptr<DragonBonesData> parseSkeletonJson(const std::string& text, float scale, std::string* error);

}  // namespace hx
