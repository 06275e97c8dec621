/*
 * Turns skeleton data into numbers a display can pose with: placements into matrices, easing
 * values into curves, and key frames into values at a fractional frame. Sampling finds the key in
 * force, eases the progress through it and blends towards the next key. The find functions are
 * linear searches in which the first match wins.
 */
#include "engine/armature/armature_data.h"

#include <algorithm>
#include <cmath>

namespace hx {

Affine TransformData::toMatrix() const {
  float rx = degToRad(skX), ry = degToRad(skY);
  Affine m;
  m.a = scX * std::cos(ry);
  m.b = scX * std::sin(ry);
  m.c = -scY * std::sin(rx);
  m.d = scY * std::cos(rx);
  m.tx = x;
  m.ty = y;
  return m;
}

// The sign and size of the value choose the curve and the remainder is its strength: −0.3 eases in
// at 0.3, 1.5 eases in and out at 0.5. Strengths are capped at 1, so 3 acts like 2.
Tween Tween::fromEasing(float value) {
  if (!std::isfinite(value)) return step();
  if (value == 0) return {Kind::Linear, 0};
  if (value < 0) return {Kind::EaseIn, std::min(1.0f, -value)};
  if (value <= 1) return {Kind::EaseOut, value};
  return {Kind::EaseInOut, std::min(1.0f, value - 1)};
}

float Tween::apply(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  float curve = t;
  switch (kind) {
    case Kind::Step: return 0;
    case Kind::Linear: return t;
    case Kind::EaseIn: curve = t * t; break;
    case Kind::EaseOut: curve = 1 - (1 - t) * (1 - t); break;
    case Kind::EaseInOut: curve = t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); break;
  }
  // The strength blends between the straight line and the full curve.
  return t + (curve - t) * strength;
}

namespace {
// The signed turn from a to b in (−180, 180].
float shortestTurn(float a, float b) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 to 10
  // gives −340, then 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}
}  // namespace

void Timeline::sample(double position, float* out, int count) const {
  if (frames_.empty()) return;
  count = std::clamp(count, 0, 4);
  // The last key starting at or before the position.
  auto it = std::upper_bound(frames_.begin(), frames_.end(), position,
                             [](double p, const KeyFrame& k) { return p < double(k.start); });
  // The search returns the first key starting after the position, so the key in force is the one
  // before it.
  const KeyFrame& k = it == frames_.begin() ? frames_.front() : *(it - 1);
  bool last = it == frames_.end();
  // Past this test `it` is a real next key and the duration is above zero, so neither the
  // dereference nor the division can fail.
  if (last || k.duration <= 0 || k.tween.kind == Tween::Kind::Step || position <= k.start) {
    std::copy(k.v, k.v + count, out);
    return;
  }
  const KeyFrame& next = *it;
  // apply clamps its input, so a position beyond the key's duration but before the next start
  // already shows the next key's values.
  float t = k.tween.apply(float((position - k.start) / k.duration));
  for (int i = 0; i < count; ++i) {
    float delta = (blend_ == Blend::Angle && i == 0) ? shortestTurn(k.v[i], next.v[i]) : next.v[i] - k.v[i];
    out[i] = k.v[i] + delta * t;
  }
}

int ArmatureData::findBone(const std::string& n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return int(i);
  return -1;
}

int ArmatureData::findSlot(const std::string& n) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return int(i);
  return -1;
}

const AnimationData* ArmatureData::findAnimation(const std::string& n) const {
  for (const auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

const SkinData* ArmatureData::findSkin(const std::string& n) const {
  if (skins.empty()) return nullptr;
  if (n.empty()) return &skins.front();
  for (const auto& s : skins)
    if (s.name == n) return &s;
  return nullptr;
}

const ArmatureData* DragonBonesData::findArmature(const std::string& n) const {
  for (const auto& a : armatures)
    if (a.name == n) return &a;
  return nullptr;
}

}  // namespace hx
