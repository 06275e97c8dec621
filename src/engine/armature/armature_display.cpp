/*
 * Poses a skeleton and draws it as textured quads. create looks up the armature and skin, and init
 * resolves each slot's images to quads and texture coordinates once. play and advanceTime then
 * move time_, framePosition maps it to a frame, and applyPose samples the timelines at that frame
 * into bonePose_, boneWorld_ and slots_. Drawing and bounds read the pose from those arrays
 * through forEachQuad, so a change of time shows up only after applyPose has run.
 */
#include "engine/armature/armature_display.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/armature_clock.h"

namespace hx {
namespace {
// File space is y down; node space is y up.
constexpr Affine kFlipY{1, 0, 0, -1, 0, 0};
// Frame steps are floats: 60 steps of 1/60 s must reach one second, not stop a hair short.
constexpr double kFrameSlack = 1e-4;
}  // namespace

Ref<ArmatureDisplay> ArmatureDisplay::create(std::shared_ptr<const DragonBonesData> data,
                                             const std::string& armatureName,
                                             std::shared_ptr<const TextureAtlasData> atlas,
                                             const std::string& skinName, std::string* missingRegions) {
  if (!data || !atlas) return nullptr;
  const ArmatureData* arm = data->findArmature(armatureName);
  if (!arm) return nullptr;
  const SkinData* skin = arm->findSkin(skinName);
  // A null skin passes just when no name was asked for and the armature has no skins; such a
  // display poses its bones but draws nothing.
  if (!skin && !(skinName.empty() && arm->skins.empty())) return nullptr;
  Ref<ArmatureDisplay> d(new ArmatureDisplay());
  if (!d->init(std::move(data), arm, std::move(atlas), skin, missingRegions)) return nullptr;
  return d;
}

ArmatureDisplay::ArmatureDisplay() = default;

ArmatureDisplay::~ArmatureDisplay() {
  if (auto c = clock_.lock()) c->remove(this);
}

bool ArmatureDisplay::init(std::shared_ptr<const DragonBonesData> data, const ArmatureData* armature,
                           std::shared_ptr<const TextureAtlasData> atlas, const SkinData* skin, std::string* missing) {
  // armature_ points into data_, so the shared pointer has to be held as long as the display.
  data_ = std::move(data);
  armature_ = armature;
  atlas_ = std::move(atlas);
  const Texture* tex = atlas_->getTexture();
  Size texSize = tex ? tex->getContentSize() : Size(float(atlas_->getWidth()), float(atlas_->getHeight()));
  float s = atlas_->getScale();
  int missingCount = 0;
  std::string firstMissing;
  images_.assign(armature_->slots.size(), {});
  for (size_t i = 0; i < armature_->slots.size(); ++i) {
    if (!skin) continue;
    for (const DisplayData& disp : skin->slotDisplays[i]) {
      SlotImage img;
      const AtlasRegion* reg = disp.image ? atlas_->findRegion(disp.region) : nullptr;
      if (disp.image && !reg && missingCount++ == 0) firstMissing = disp.region;
      if (reg && reg->rect.size.width > 0 && reg->rect.size.height > 0) {
        img.drawable = true;
        img.local = disp.transform.toMatrix();
        // The image is centred on its display origin; a trimmed one keeps its place in the frame.
        const Rect& f = reg->frame;
        // With a frame origin x of 10, a frame width of 100, a region 60 wide and scale 1, the
        // quad runs from −40 to 20.
        img.quad = Rect((f.origin.x - f.size.width * 0.5f) * s, (f.origin.y - f.size.height * 0.5f) * s,
                        reg->rect.size.width * s, reg->rect.size.height * s);
        img.uv = quadUV(reg->rect, false, texSize);
      }
      // Undrawable images are added too, because a slot's displayIndex counts into this list.
      images_[i].push_back(img);
    }
  }
  if (missing && missingCount > 0)
    *missing = std::to_string(missingCount) + " image" + (missingCount > 1 ? "s" : "") + " not in the atlas (first " +
               firstMissing + ")";
  bonePose_.resize(armature_->bones.size());
  boneWorld_.resize(armature_->bones.size());
  slots_.resize(armature_->slots.size());
  applyPose(0);
  return true;
}

// Leaves the old clock first, so that two clocks don't both advance the display. A null clock
// detaches it.
void ArmatureDisplay::attachClock(const std::shared_ptr<ArmatureClock>& clock) {
  if (auto old = clock_.lock()) old->remove(this);
  clock_ = clock;
  if (clock) clock->add(this);
}

// --- animation ---------------------------------------------------------------------------------------

bool ArmatureDisplay::play(const std::string& name, int playTimes) {
  const AnimationData* anim = armature_->findAnimation(name);
  if (!anim) return false;
  current_ = anim;
  lastName_ = name;
  playTimes_ = playTimes < 0 ? anim->playTimes : playTimes;
  time_ = 0;
  playing_ = true;
  complete_ = false;
  applyPose(0);
  // An idle clock's owner may have stopped running it, and then this play would not move.
  if (auto c = clock_.lock()) c->wake();
  return true;
}

void ArmatureDisplay::stop() { playing_ = false; }

std::vector<std::string> ArmatureDisplay::getAnimationNames() const {
  std::vector<std::string> names;
  for (const auto& a : armature_->animations) names.push_back(a.name);
  return names;
}

bool ArmatureDisplay::hasAnimation(const std::string& name) const { return armature_->findAnimation(name) != nullptr; }

double ArmatureDisplay::framePosition() const {
  if (!current_ || current_->duration <= 0) return 0;
  double frames = time_ * current_->frameRate;
  double d = current_->duration;
  // The end of the last play gives the last frame, not frame 0 of another round.
  if (playTimes_ > 0 && frames + kFrameSlack >= d * playTimes_) return d;
  // The slack is added before the wrap and taken off after it: in a loop of 24 frames, 23.99995
  // becomes 0.00005, then −0.00005, and the max makes it 0. A position of 36 gives 12.
  double p = std::fmod(frames + kFrameSlack, d) - kFrameSlack;
  return std::max(0.0, p);
}

void ArmatureDisplay::advanceTime(float dt) {
  // Written as !(dt > 0) so that NaN is turned away as well as zero and negative steps.
  if (!playing_ || !current_ || !(dt > 0) || !std::isfinite(dt)) return;
  time_ += dt;
  // A loop's time wraps so that it never grows without bound.
  if (playTimes_ == 0 && current_->seconds() > 0) time_ = std::fmod(time_, current_->seconds());
  // All plays count together: 24 frames played twice end at 48. A duration of 0 ends on the first
  // step.
  bool ended = playTimes_ > 0 && time_ * current_->frameRate + kFrameSlack >= double(current_->duration) * playTimes_;
  applyPose(framePosition());
  // Comes last, so that listeners see the final pose and a play they start isn't overwritten by
  // it.
  if (ended) finish();
}

void ArmatureDisplay::finish() {
  // Cleared before the listeners run, because one of them may call play, which sets playing_
  // again.
  playing_ = false;
  complete_ = true;
  if (!eventsEnabled_ || listeners_.empty()) return;
  Ref<ArmatureDisplay> keep(this);
  // A copy: play in a listener changes current_, yet the later listeners must hear which animation
  // ended.
  std::string name = current_ ? current_->name : lastName_;
  // Ids, not the list: a listener may remove listeners (its own or later ones) or add new ones.
  std::vector<int> ids;
  for (const auto& l : listeners_) ids.push_back(l.first);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
    if (it == listeners_.end()) continue;
    // Copied out, since a listener that removes itself would otherwise destroy the function being
    // run.
    CompleteListener cb = it->second;
    cb(this, name);
  }
}

int ArmatureDisplay::addCompleteListener(CompleteListener listener) {
  int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void ArmatureDisplay::removeCompleteListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

void ArmatureDisplay::removeCompleteListeners() { listeners_.clear(); }

void ArmatureDisplay::cleanup() {
  Node::cleanup();
  stop();
  // A listener holding a Ref to this display would otherwise keep it alive.
  removeCompleteListeners();
}

// --- pose --------------------------------------------------------------------------------------------

void ArmatureDisplay::applyPose(double frame) {
  const auto& bones = armature_->bones;
  for (size_t i = 0; i < bones.size(); ++i) {
    TransformData t = bones[i].transform;
    if (current_) {
      const BoneTimelines& tl = current_->bones[i];
      // An empty timeline leaves these untouched, so they are 0 where the value is added and 1
      // where it multiplies.
      float move[2] = {0, 0}, turn[1] = {0}, size[2] = {1, 1};
      tl.translate.sample(frame, move, 2);
      tl.rotate.sample(frame, turn, 1);
      tl.scale.sample(frame, size, 2);
      t.x += move[0];
      t.y += move[1];
      t.skX += turn[0];
      t.skY += turn[0];
      t.scX *= size[0];
      t.scY *= size[1];
    }
    bonePose_[i] = t;
    Affine local = t.toMatrix();
    // Parents come before children in the list, so the parent's matrix is already this frame's.
    boneWorld_[i] = bones[i].parent >= 0 ? boneWorld_[size_t(bones[i].parent)] * local : local;
  }
  const auto& slots = armature_->slots;
  for (size_t i = 0; i < slots.size(); ++i) {
    SlotState st{slots[i].displayIndex, slots[i].color};
    if (current_) {
      const SlotTimelines& tl = current_->slots[i];
      float c[4] = {st.color.a, st.color.r, st.color.g, st.color.b};
      tl.color.sample(frame, c, 4);
      st.color = {c[0], c[1], c[2], c[3]};
      float d[1] = {float(st.displayIndex)};
      tl.display.sample(frame, d, 1);
      st.displayIndex = int(std::lround(d[0]));
    }
    slots_[i] = st;
  }
}

const TransformData* ArmatureDisplay::getBonePose(const std::string& bone) const {
  int i = armature_->findBone(bone);
  return i < 0 ? nullptr : &bonePose_[size_t(i)];
}

Affine ArmatureDisplay::getBoneTransform(const std::string& bone) const {
  int i = armature_->findBone(bone);
  if (i < 0) return Affine::identity();
  // Flipped on both sides, the matrix takes and gives y-up points: a bone at (10, 20) in the file
  // lands at (10, −20).
  return kFlipY * boneWorld_[size_t(i)] * kFlipY;
}

int ArmatureDisplay::getSlotDisplayIndex(const std::string& slot) const {
  int i = armature_->findSlot(slot);
  // −2 marks an unknown slot, as −1 already means that nothing is shown.
  return i < 0 ? -2 : slots_[size_t(i)].displayIndex;
}

ColorData ArmatureDisplay::getSlotColor(const std::string& slot) const {
  int i = armature_->findSlot(slot);
  return i < 0 ? ColorData{} : slots_[size_t(i)].color;
}

// Calls visit(slotIndex, image, corners in armature node space bl, br, tr, tl) for every slot drawn now.
template <class F>
void ArmatureDisplay::forEachQuad(F&& visit) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const SlotState& st = slots_[i];
    if (st.displayIndex < 0 || size_t(st.displayIndex) >= images_[i].size()) continue;
    const SlotImage& img = images_[i][size_t(st.displayIndex)];
    if (!img.drawable || st.color.a <= 0) continue;
    // One flip here, not two: the image's corners are still in file space and just the result is y
    // up.
    Affine m = kFlipY * boneWorld_[size_t(armature_->slots[i].bone)] * img.local;
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-6f) continue;  // scaled to nothing: covers no pixel
    const Rect& q = img.quad;
    // Bottom of the picture is the larger y in file space.
    Vec2 c[4] = {m.apply({q.getMinX(), q.getMaxY()}), m.apply({q.getMaxX(), q.getMaxY()}),
                 m.apply({q.getMaxX(), q.getMinY()}), m.apply({q.getMinX(), q.getMinY()})};
    visit(i, img, c);
  }
}

Rect ArmatureDisplay::getArmatureBounds() const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  forEachQuad([&](size_t, const SlotImage&, const Vec2* c) {
    for (int k = 0; k < 4; ++k) {
      // The first corner seeds the box; starting from 0 would pull the origin into bounds of, say,
      // 20 to 50.
      if (!any) {
        x0 = x1 = c[k].x;
        y0 = y1 = c[k].y;
        any = true;
      }
      x0 = std::min(x0, c[k].x), x1 = std::max(x1, c[k].x);
      y0 = std::min(y0, c[k].y), y1 = std::max(y1, c[k].y);
    }
  });
  return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

void ArmatureDisplay::draw(Renderer& renderer, const Affine& world, float opacity) {
  const GpuTexture* gpu = nullptr;
  if (!resolveDrawTexture(atlas_->getTexture(), gpu)) return;
  Color3B tint = getDisplayedColor();
  batch_.clear();
  BlendMode blend = BlendMode::Alpha;
  forEachQuad([&](size_t i, const SlotImage& img, const Vec2* local) {
    BlendMode want = armature_->slots[i].additive ? BlendMode::Additive : BlendMode::Alpha;
    // Quads of one blend mode share a batch, and a change flushes it to keep the back-to-front
    // order: alpha, alpha, additive, alpha makes three draws.
    if (want != blend) {
      batch_.draw(renderer, gpu, blend);
      batch_.clear();
      blend = want;
    }
    const ColorData& c = slots_[i].color;
    // Clamped so that a multiplier above 1 cannot wrap the byte: 200 × 0.5 gives 100, 200 × 1.5
    // gives 200.
    auto channel = [](uint8_t base, float m) { return uint8_t(std::lround(base * std::clamp(m, 0.0f, 1.0f))); };
    Color3B col{channel(tint.r, c.r), channel(tint.g, c.g), channel(tint.b, c.b)};
    Vec2 w[4];
    for (int k = 0; k < 4; ++k) w[k] = world.apply(local[k]);
    batch_.addQuad(w, img.uv, vertexColor(col, opacity * c.a));
  });
  batch_.draw(renderer, gpu, blend);
}

}  // namespace hx
