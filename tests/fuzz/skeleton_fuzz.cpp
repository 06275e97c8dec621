// Feeds arbitrary bytes to the skeleton reader; whatever skeleton it accepts is built on a fixed
// atlas, every animation played through and posed, so the timelines and the pose run on it too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/armature/armature_display.h"
#include "engine/armature/skeleton_parser.h"
#include "engine/armature/texture_atlas_data.h"
#include "engine/io/log.h"

namespace {

// Regions under the names a fuzzed skeleton is most likely to use.
const char kAtlas[] = R"({"width": 64, "height": 64, "SubTexture": [
  {"name": "a", "x": 0, "y": 0, "width": 16, "height": 16},
  {"name": "b", "x": 16, "y": 0, "width": 8, "height": 32, "frameX": -2, "frameY": -3, "frameWidth": 12, "frameHeight": 40}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    hx::setLogSink([](hx::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string error;
  static const std::shared_ptr<hx::TextureAtlasData> atlas = hx::TextureAtlasData::parse(kAtlas, 1.0f, &error);
  if (!atlas) __builtin_trap();  // the fixed atlas must always read

  std::shared_ptr<hx::DragonBonesData> ske = hx::parseSkeletonJson(text, 1.0f, &error);
  if (!ske) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  for (const auto& arm : ske->armatures) {
    for (size_t s = 0; s <= arm.skins.size(); ++s) {
      std::string skin = s < arm.skins.size() ? arm.skins[s].name : "";
      hx::Ref<hx::ArmatureDisplay> d = hx::ArmatureDisplay::create(ske, arm.name, atlas, skin);
      if (!d) continue;
      (void)d->getArmatureBounds();
      for (const auto& anim : arm.animations) {
        for (int times : {-1, 0, 2}) {
          d->play(anim.name, times);
          for (float dt : {0.0f, 0.013f, 0.5f, 7.0f, 1e6f}) {
            d->advanceTime(dt);
            (void)d->getArmatureBounds();
          }
        }
      }
    }
  }
  return 0;
}
