/*
 * Turns skeleton JSON into armature data with names resolved to indices. Reading goes from the
 * file to each armature and, inside it, through bones, slots, skins and animations, each stage
 * looking up names that earlier stages stored. The methods share one reader that holds the first
 * fault; they return early once it is set, and the caller then gets null and no partial data.
 * Lists that belong to bones or slots are sized to match the armature's own lists, so the same
 * index works in both. Counts and ranges are checked against fixed limits along the way.
 */
#include "engine/armature/skeleton_parser.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/armature/armature_json.h"

namespace hx {
namespace {

using armature_json::quoted;
using armature_json::Reader;
using Value = rapidjson::Value;
using L = SkeletonLimits;

// One instance serves one file, because the recorded fault and the key frame count build up during
// a run and are not reset.
class SkeletonParser {
 public:
  SkeletonParser(float scale) : scale_(scale) {}

  std::shared_ptr<DragonBonesData> run(const std::string& text, std::string* error) {
    rapidjson::Document doc;
    auto data = std::make_shared<DragonBonesData>();
    // The outcome is judged by the reader's state alone, since the reading methods return nothing.
    // Data filled in before a fault is released here.
    if (r_.parse(doc, text)) readFile(doc, *data);
    if (!r_.ok()) {
      if (error) *error = r_.error();
      return nullptr;
    }
    return data;
  }

 private:
  void readFile(const Value& doc, DragonBonesData& data) {
    data.name = r_.string(doc, "name");
    data.frameRate = r_.number(doc, "frameRate", 24, 1, 1000);
    const Value* arms = r_.array(doc, "armature", L::kArmatures);
    // The ok() test keeps a more exact fault, such as a list of the wrong kind, from being
    // followed by this one. A missing list and an empty one are both refused.
    if (r_.ok() && (!arms || arms->Empty())) r_.fail("no armature");
    if (!r_.ok()) return;
    std::unordered_set<std::string> names;
    for (const Value& a : arms->GetArray()) {
      if (!r_.isObject(a, "armature")) return;
      ArmatureData arm;
      readArmature(a, data.frameRate, arm);
      if (!r_.ok()) return;
      // The armature's scope has already ended here, so the message has to name it.
      if (!names.insert(arm.name).second) return r_.fail("two armatures named " + quoted(arm.name));
      data.armatures.push_back(std::move(arm));
    }
  }

  void readArmature(const Value& a, float fileRate, ArmatureData& arm) {
    if (!r_.name(a, "name", arm.name)) return;
    Reader::Scope scope(r_, "armature " + quoted(arm.name));
    arm.frameRate = r_.number(a, "frameRate", fileRate, 1, 1000);
    // This order matters: slots look up bones, skins look up slots, and animations look up both.
    // Each stage runs only if the one before it found no fault.
    readBones(a, arm);
    if (r_.ok()) readSlots(a, arm);
    if (r_.ok()) readSkins(a, arm);
    if (r_.ok()) readAnimations(a, arm);
  }

  // An owner without a transform gets the default one. The file scale applies to the translation
  // only: with scale 0.5, x 10 becomes 5, while skew and scale factors stay as written.
  TransformData readTransform(const Value& owner) {
    TransformData t;
    const Value* v = r_.object(owner, "transform");
    if (!v) return t;
    Reader::Scope scope(r_, "transform");
    t.x = r_.number(*v, "x", 0) * scale_;
    t.y = r_.number(*v, "y", 0) * scale_;
    t.skX = r_.number(*v, "skX", 0);
    t.skY = r_.number(*v, "skY", 0);
    t.scX = r_.number(*v, "scX", 1, -1e4f, 1e4f);
    t.scY = r_.number(*v, "scY", 1, -1e4f, 1e4f);
    return t;
  }

  void readBones(const Value& a, ArmatureData& arm) {
    const Value* list = r_.array(a, "bone", L::kBones);
    if (!list) return;
    std::vector<BoneData> bones;
    std::vector<std::string> parents;
    std::unordered_map<std::string, int> index;
    for (const Value& b : list->GetArray()) {
      if (!r_.isObject(b, "bone")) return;
      BoneData bone;
      if (!r_.name(b, "name", bone.name)) return;
      Reader::Scope scope(r_, "bone " + quoted(bone.name));
      // Maps the name to the bone's position in the file, which is not yet its final index.
      if (!index.emplace(bone.name, int(bones.size())).second) return r_.fail("a second bone of that name");
      parents.push_back(r_.string(b, "parent"));
      bone.transform = readTransform(b);
      if (!r_.ok()) return;
      bones.push_back(std::move(bone));
    }
    // Resolve parents, then order parents before children (files usually are, but need not be).
    std::vector<int> parentOf(bones.size(), -1);
    // Parents are resolved only after all bones are read, because a bone may name a parent that
    // comes later in the file. A bone without a parent name keeps -1 and is a root.
    for (size_t i = 0; i < bones.size(); ++i) {
      if (parents[i].empty()) continue;
      auto it = index.find(parents[i]);
      if (it == index.end())
        return r_.fail("bone " + quoted(bones[i].name) + ": its parent " + quoted(parents[i]) + " is no bone");
      parentOf[i] = it->second;
    }
    std::vector<int> newIndex(bones.size(), -1);
    std::vector<int> order;
    order.reserve(bones.size());
    // Each pass places the bones whose parent is already placed. For the file order c (child of
    // b), b (child of a), a, the first pass places only a, the second b and the third c, giving
    // indices 0, 1 and 2. A file already in order needs one pass.
    while (order.size() < bones.size()) {
      size_t before = order.size();
      for (size_t i = 0; i < bones.size(); ++i) {
        if (newIndex[i] >= 0) continue;
        if (parentOf[i] < 0 || newIndex[size_t(parentOf[i])] >= 0) {
          newIndex[i] = int(order.size());
          order.push_back(int(i));
        }
      }
      // A pass that places nothing means the remaining bones wait on a loop of parents. Without
      // this exit the outer loop would never end.
      if (order.size() == before) {
        for (size_t i = 0; i < bones.size(); ++i)
          if (newIndex[i] < 0) return r_.fail("bone " + quoted(bones[i].name) + " is its own ancestor");
      }
    }
    for (int old : order) {
      BoneData b = std::move(bones[size_t(old)]);
      // The parent is translated from file position to final index. It was placed earlier, so a
      // bone's parent index is always lower than its own, and one forward walk meets parents
      // first.
      b.parent = parentOf[size_t(old)] < 0 ? -1 : newIndex[size_t(parentOf[size_t(old)])];
      arm.bones.push_back(std::move(b));
    }
  }

  // The file gives percentages: 50 becomes 0.5, and a missing channel counts as 100, which becomes
  // 1.
  ColorData readColor(const Value& c) {
    ColorData col;
    col.a = r_.number(c, "aM", 100, 0, 100) / 100.0f;
    col.r = r_.number(c, "rM", 100, 0, 100) / 100.0f;
    col.g = r_.number(c, "gM", 100, 0, 100) / 100.0f;
    col.b = r_.number(c, "bM", 100, 0, 100) / 100.0f;
    return col;
  }

  void readSlots(const Value& a, ArmatureData& arm) {
    const Value* list = r_.array(a, "slot", L::kSlots);
    if (!list) return;
    for (const Value& s : list->GetArray()) {
      if (!r_.isObject(s, "slot")) return;
      SlotData slot;
      if (!r_.name(s, "name", slot.name)) return;
      Reader::Scope scope(r_, "slot " + quoted(slot.name));
      if (arm.findSlot(slot.name) >= 0) return r_.fail("a second slot of that name");
      std::string bone;
      if (!r_.name(s, "parent", bone)) return;
      slot.bone = arm.findBone(bone);
      if (slot.bone < 0) return r_.fail("its bone " + quoted(bone) + " does not exist");
      // The index is checked against the fixed limit only, since the skins that hold the displays
      // are read after the slots. -1 is accepted.
      slot.displayIndex = r_.integer(s, "displayIndex", 0, -1, int(L::kDisplaysPerSlot) - 1);
      if (const Value* c = r_.object(s, "color")) {
        Reader::Scope cs(r_, "color");
        slot.color = readColor(*c);
      }
      // A missing blend mode, or one other than "add", leaves the slot non-additive and is no
      // fault.
      slot.additive = r_.string(s, "blendMode") == "add";
      if (!r_.ok()) return;
      arm.slots.push_back(std::move(slot));
    }
  }

  void readSkins(const Value& a, ArmatureData& arm) {
    const Value* list = r_.array(a, "skin", L::kSkins);
    if (!list) return;
    for (const Value& s : list->GetArray()) {
      if (!r_.isObject(s, "skin")) return;
      SkinData skin;
      // The name is optional here, unlike those of slots and displays.
      skin.name = r_.string(s, "name");
      Reader::Scope scope(r_, "skin " + quoted(skin.name));
      // One display list for each slot of the armature, at the same index. Slots the skin does not
      // mention keep an empty list.
      skin.slotDisplays.resize(arm.slots.size());
      std::vector<bool> seen(arm.slots.size(), false);
      const Value* slots = r_.array(s, "slot", L::kSlots);
      if (!r_.ok()) return;
      if (slots) {
        for (const Value& e : slots->GetArray()) {
          if (!r_.isObject(e, "skin slot")) return;
          std::string slotName;
          if (!r_.name(e, "name", slotName)) return;
          Reader::Scope ss(r_, "slot " + quoted(slotName));
          int si = arm.findSlot(slotName);
          if (si < 0) return r_.fail("no such slot");
          if (seen[size_t(si)]) return r_.fail("listed twice");
          // Marked before the displays are read, so a slot listed without displays still counts as
          // listed.
          seen[size_t(si)] = true;
          const Value* displays = r_.array(e, "display", L::kDisplaysPerSlot);
          if (!r_.ok()) return;
          if (!displays) continue;
          for (const Value& d : displays->GetArray()) {
            if (!r_.isObject(d, "display")) return;
            DisplayData disp;
            if (!r_.name(d, "name", disp.name)) return;
            Reader::Scope ds(r_, "display " + quoted(disp.name));
            // Without a path, the display's own name serves as the region name.
            disp.region = r_.string(d, "path", disp.name);
            disp.image = r_.string(d, "type", "image") == "image";
            disp.transform = readTransform(d);
            if (!r_.ok()) return;
            // Displays of other types are added as well, with image false. Leaving them out would
            // shift the ones after them, and display indices would pick the wrong entry.
            skin.slotDisplays[size_t(si)].push_back(std::move(disp));
          }
        }
      }
      arm.skins.push_back(std::move(skin));
    }
  }

  // A list of key frames; `read` fills a key's values from its JSON object.
  template <class ReadValues>
  Timeline readTimeline(const Value& owner, const char* key, int valueCount, const float* defaults,
                        Timeline::Blend blend, bool tweens, ReadValues&& read) {
    // A missing list gives an empty timeline. An earlier fault does too, so callers can read
    // several timelines in a row and check once at the end.
    const Value* list = r_.array(owner, key, L::kKeysPerTimeline);
    if (!list || !r_.ok()) return {};
    // The count runs over all timelines of the file, because many lists that are each within their
    // own limit could still add up to a huge total.
    keysInFile_ += list->Size();
    if (keysInFile_ > L::kKeysPerFile) {
      r_.fail("more than " + std::to_string(L::kKeysPerFile) + " key frames in the file");
      return {};
    }
    Reader::Scope scope(r_, quoted(key));
    std::vector<KeyFrame> frames;
    frames.reserve(list->Size());
    // Keys store only durations, so starts are running sums: durations 5, 0 and 3 give starts 0, 5
    // and 5. The sum is checked after every key, before the next one takes it as its start.
    std::int64_t start = 0;
    for (const Value& f : list->GetArray()) {
      if (!r_.isObject(f, "key frame")) return {};
      KeyFrame k;
      k.start = int(start);
      k.duration = r_.integer(f, "duration", 1, 0, L::kFrames);
      // Defaults go in first, so the reading function may leave values alone. A color key without
      // a "value" object stays opaque white this way.
      std::copy(defaults, defaults + valueCount, k.v);
      if (tweens) {
        // Looked up directly because a missing or null easing has no number to fall back on: the
        // key then keeps the tween it was created with.
        if (const Value* e = Reader::member(f, "tweenEasing")) {
          if (!e->IsNumber()) {
            r_.fail("\"tweenEasing\" is not a number");
            return {};
          }
          k.tween = Tween::fromEasing(float(e->GetDouble()));
        }
      }
      read(f, k);
      if (!r_.ok()) return {};
      start += k.duration;
      // The sum may reach ten times the limit for one key's duration, and no more.
      if (start > std::int64_t(L::kFrames) * 10) {
        r_.fail("longer than " + std::to_string(L::kFrames * 10) + " frames");
        return {};
      }
      frames.push_back(k);
    }
    return Timeline(std::move(frames), blend);
  }

  void readAnimations(const Value& a, ArmatureData& arm) {
    const Value* list = r_.array(a, "animation", L::kAnimations);
    if (!list) return;
    for (const Value& an : list->GetArray()) {
      if (!r_.isObject(an, "animation")) return;
      AnimationData anim;
      if (!r_.name(an, "name", anim.name)) return;
      Reader::Scope scope(r_, "animation " + quoted(anim.name));
      if (arm.findAnimation(anim.name)) return r_.fail("a second animation of that name");
      anim.duration = r_.integer(an, "duration", 1, 0, L::kFrames);
      anim.playTimes = r_.integer(an, "playTimes", 1, 0, L::kFrames);
      // Animations take their rate from the armature, which has already fallen back to the file's
      // rate if it had none of its own.
      anim.frameRate = arm.frameRate;
      // Sized to the armature before any timeline is read, so bones and slots the animation does
      // not mention keep empty timelines at their own index.
      anim.bones.resize(arm.bones.size());
      anim.slots.resize(arm.slots.size());
      readBoneTimelines(an, arm, anim);
      if (r_.ok()) readSlotTimelines(an, arm, anim);
      if (!r_.ok()) return;
      arm.animations.push_back(std::move(anim));
    }
  }

  void readBoneTimelines(const Value& an, const ArmatureData& arm, AnimationData& anim) {
    const Value* list = r_.array(an, "bone", L::kBones);
    if (!list) return;
    std::vector<bool> seen(arm.bones.size(), false);
    static const float kZero[2] = {0, 0}, kOne[2] = {1, 1};
    for (const Value& b : list->GetArray()) {
      if (!r_.isObject(b, "bone timeline")) return;
      std::string name;
      if (!r_.name(b, "name", name)) return;
      Reader::Scope scope(r_, "bone " + quoted(name));
      // The lookup gives the final, parent-first index, so the timeline lands beside its bone
      // whatever the order in the file.
      int bi = arm.findBone(name);
      if (bi < 0) return r_.fail("no such bone");
      if (seen[size_t(bi)]) return r_.fail("animated twice");
      seen[size_t(bi)] = true;
      BoneTimelines& t = anim.bones[size_t(bi)];
      t.translate = readTimeline(b, "translateFrame", 2, kZero, Timeline::Blend::Plain, true,
                                 [&](const Value& f, KeyFrame& k) {
                                   // Translation keys get the same scale as the bone transforms,
                                   // so movement stays in proportion to the skeleton.
                                   k.v[0] = r_.number(f, "x", 0) * scale_;
                                   k.v[1] = r_.number(f, "y", 0) * scale_;
                                 });
      // Rotation is the one timeline blended as an angle; the others blend as plain numbers.
      t.rotate = readTimeline(b, "rotateFrame", 1, kZero, Timeline::Blend::Angle, true,
                              [&](const Value& f, KeyFrame& k) { k.v[0] = r_.number(f, "rotate", 0); });
      // A missing scale value means 1, so a key that gives only x leaves y unscaled.
      t.scale = readTimeline(b, "scaleFrame", 2, kOne, Timeline::Blend::Plain, true,
                             [&](const Value& f, KeyFrame& k) {
                               k.v[0] = r_.number(f, "x", 1, -1e4f, 1e4f);
                               k.v[1] = r_.number(f, "y", 1, -1e4f, 1e4f);
                             });
      if (!r_.ok()) return;
    }
  }

  void readSlotTimelines(const Value& an, const ArmatureData& arm, AnimationData& anim) {
    const Value* list = r_.array(an, "slot", L::kSlots);
    if (!list) return;
    std::vector<bool> seen(arm.slots.size(), false);
    static const float kWhite[4] = {1, 1, 1, 1}, kFirst[1] = {0};
    for (const Value& s : list->GetArray()) {
      if (!r_.isObject(s, "slot timeline")) return;
      std::string name;
      if (!r_.name(s, "name", name)) return;
      Reader::Scope scope(r_, "slot " + quoted(name));
      int si = arm.findSlot(name);
      if (si < 0) return r_.fail("no such slot");
      if (seen[size_t(si)]) return r_.fail("animated twice");
      seen[size_t(si)] = true;
      SlotTimelines& t = anim.slots[size_t(si)];
      t.color = readTimeline(s, "colorFrame", 4, kWhite, Timeline::Blend::Plain, true,
                             [&](const Value& f, KeyFrame& k) {
                               if (const Value* v = r_.object(f, "value")) {
                                 ColorData c = readColor(*v);
                                 // The values are stored in the order alpha, red, green, blue, the
                                 // same as the defaults; code that reads the timeline has to use
                                 // this order.
                                 k.v[0] = c.a, k.v[1] = c.r, k.v[2] = c.g, k.v[3] = c.b;
                               }
                             });
      // Tweens are off, so an easing on these keys is not read at all. The value is a display
      // index with the same range as the slot's own, held as a float like other key values.
      t.display = readTimeline(s, "displayFrame", 1, kFirst, Timeline::Blend::Plain, false,
                               [&](const Value& f, KeyFrame& k) {
                                 k.v[0] = float(r_.integer(f, "value", 0, -1, int(L::kDisplaysPerSlot) - 1));
                               });
      if (!r_.ok()) return;
    }
  }

  Reader r_;
  float scale_ = 1;
  // Running total of key frames, added to by each timeline read.
  size_t keysInFile_ = 0;
};

}  // namespace

std::shared_ptr<DragonBonesData> parseSkeletonJson(const std::string& text, float scale, std::string* error) {
  // A scale that is not finite or not above 0 is replaced by 1 here too, so callers other than the
  // factory need no check of their own. The error pointer may be null.
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  return SkeletonParser(scale).run(text, error);
}

}  // namespace hx
