// Feeds arbitrary bytes to the texture-atlas reader; whatever atlas it accepts dresses a fixed
// skeleton whose displays ask for the regions a fuzzed atlas is most likely to name, and is posed.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/armature/armature_display.h"
#include "engine/armature/skeleton_parser.h"
#include "engine/armature/texture_atlas_data.h"
#include "engine/io/log.h"

namespace {

// Both slots can show "b", so one atlas region may be used twice, and the negative scX mirrors the
// hand's picture. The animation lasts 10 frames at 30 a second, about 0.33 s, and changes the body
// from "a" to "b" after 5 frames.
const char kSkeleton[] = R"({"name": "rig", "frameRate": 30, "armature": [{"name": "Rig",
  "bone": [{"name": "root"}, {"name": "arm", "parent": "root", "transform": {"x": 10, "y": -5, "skX": 30}}],
  "slot": [{"name": "body", "parent": "root"}, {"name": "hand", "parent": "arm"}],
  "skin": [{"slot": [{"name": "body", "display": [{"name": "a"}, {"name": "b"}]},
                     {"name": "hand", "display": [{"name": "b", "transform": {"x": 4, "scX": -2}}, {"name": "c"}]}]}],
  "animation": [{"name": "swap", "duration": 10, "slot": [{"name": "body",
      "displayFrame": [{"duration": 5, "value": 0}, {"duration": 5, "value": 1}]}]}]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    hx::setLogSink([](hx::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  // Parsed once per process and shared by all inputs, so only the atlas differs from run to run.
  static const std::shared_ptr<hx::DragonBonesData> ske = [] {
    std::string error;
    auto data = hx::parseSkeletonJson(kSkeleton, 1.0f, &error);
    if (!data) fprintf(stderr, "fixed skeleton: %s\n", error.c_str());
    return data;
  }();
  if (!ske) __builtin_trap();  // the fixed skeleton must always read

  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::shared_ptr<hx::TextureAtlasData> atlas = hx::TextureAtlasData::parse(text, 0.5f, &error);
  if (!atlas) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (atlas->regionCount() > hx::TextureAtlasData::kMaxRegions) __builtin_trap();
  // The test is written as not (>= 0) so that a NaN size is caught too; a plain < 0 would let it
  // pass.
  for (const char* name : {"a", "b", ""})
    if (const hx::AtlasRegion* r = atlas->findRegion(name))
      if (!(r->rect.size.width >= 0 && r->rect.size.height >= 0)) __builtin_trap();
  hx::Ref<hx::ArmatureDisplay> d = hx::ArmatureDisplay::create(ske, "Rig", atlas, "");
  if (!d) return 0;
  (void)d->getArmatureBounds();
  d->play("swap", 0);
  // The steps reach 0, 0.2 and 0.4 s: the first picture, the second one after the change at 0.17
  // s, and a time past the animation's end.
  for (float dt : {0.0f, 0.2f, 0.2f}) {
    d->advanceTime(dt);
    (void)d->getArmatureBounds();
  }
  return 0;
}
