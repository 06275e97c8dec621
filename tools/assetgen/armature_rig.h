#pragma once
// Authoring kit for the skeletal characters: a rig is bones, slots holding painted parts, and
// animations of key frames; writeRig packs the parts into one atlas picture and writes the
// skeleton and texture-atlas JSON files beside it (play/<name>_ske.json, _tex.json, _tex.png).
//
// Coordinates are the files': y grows downwards, angles are degrees clockwise on screen, and every
// part picture is centred on its display origin. All output is deterministic.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assetgen.h"
#include "canvas.h"

namespace assetgen::rig {

struct Xf {
  double x = 0, y = 0, rot = 0, sx = 1, sy = 1;
};

// A picture of w x h pixels painted into a fresh canvas (origin top-left).
struct Part {
  std::string name;
  int w = 0, h = 0;
  std::function<void(Canvas&)> paint;
};

struct Bone {
  std::string name, parent;
  Xf xf;
};

struct Display {
  std::string part;
  Xf xf;  // the picture's centre relative to the bone
};

struct Slot {
  std::string name, bone;
  std::vector<Display> displays;
  int displayIndex = 0;
  double alpha = 1;
  bool additive = false;
};

// One key: how many frames it lasts, its easing to the next key (nullopt = step, 0 = linear,
// 0..1 ease out, −1..0 ease in, 1..2 ease in-out) and its values.
struct Key {
  int dur = 0;
  std::optional<double> ease = 0.0;
  double a = 0, b = 0;
};
inline Key key(int dur, double a, double b = 0, std::optional<double> ease = 0.0) { return {dur, ease, a, b}; }
inline Key hold(int dur, double a, double b = 0) { return {dur, std::nullopt, a, b}; }

struct BoneTrack {
  std::string bone;
  std::vector<Key> move, turn, scale;  // move: x, y offsets; turn: degrees; scale: x, y factors
};

struct SlotTrack {
  std::string slot;
  std::vector<Key> alpha;                       // a = alpha 0..1
  std::vector<std::pair<int, int>> display;     // (frames, display index)
};

struct Animation {
  std::string name;
  int duration = 0;
  int playTimes = 1;  // 0 = loop
  std::vector<BoneTrack> bones;
  std::vector<SlotTrack> slots;
  BoneTrack& bone(const std::string& b);  // the track of that bone, made on first use
  SlotTrack& slot(const std::string& s);
};

struct Rig {
  std::string name;                  // files play/<name>_*, and the name inside them
  std::string armature = "Armature";
  int frameRate = 30;
  std::vector<Part> parts;
  std::vector<Bone> bones;           // parents first
  std::vector<Slot> slots;           // back to front
  std::vector<Animation> animations;
};

// Packs, paints and writes the three files. Throws when a part is missing or a key list is empty.
void writeRig(const Context& ctx, const Rig& rig);

// Keys through values v[0], v[1], ... `step` frames apart, eased in and out, closing on v[0] (a
// loop of v.size() × step frames). Both values of each key are v[i]: turns and even scales.
std::vector<Key> cycle(const std::vector<double>& values, int step, double ease = 2.0);

}  // namespace assetgen::rig
