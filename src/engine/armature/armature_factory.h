#pragma once
// Loads skeleton and texture-atlas files under names and builds armature displays from them. At
// creation it schedules on the director's scheduler, with itself as the target, a per-frame callback
// under the key "dragonBonesClock" that advances every live display it built by the frame's time.
//
// A name already loaded is kept: loading it again returns the data held, without reading the file
// (screens load their files each time they are built). Malformed or missing files load nothing and
// give one log line naming the file and the fault; building from them then gives null.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/armature/armature_data.h"
#include "engine/armature/armature_display.h"
#include "engine/armature/texture_atlas_data.h"
#include "engine/core/ref.h"

namespace hx {

class ArmatureClock;

class ArmatureFactory {
 public:
  static constexpr const char* kClockKey = "dragonBonesClock";

  ArmatureFactory();
  ~ArmatureFactory();
  ArmatureFactory(const ArmatureFactory&) = delete;
  ArmatureFactory& operator=(const ArmatureFactory&) = delete;

  // A skeleton file (through the search paths) under name ("" = the name inside the file); scale
  // multiplies its translations. Null when it cannot be loaded.
  std::shared_ptr<const DragonBonesData> loadDragonBonesData(const std::string& file, const std::string& name = "",
                                                             float scale = 1.0f);
  // An atlas file and its picture (imagePath, relative to the atlas file's folder; by default the
  // file's own name ending in .png) under name ("" = the name inside the file). scale multiplies
  // the size its images are drawn at. Null when the file or its picture cannot be loaded.
  std::shared_ptr<const TextureAtlasData> loadTextureAtlasData(const std::string& file, const std::string& name = "",
                                                               float scale = 1.0f);

  // The armature from the skeleton loaded as dragonBonesName ("" = the first loaded that has it),
  // drawn from the atlas loaded under the same name, with that skin ("" = its first). Null, with one
  // log line, when something is missing.
  Ref<ArmatureDisplay> buildArmatureDisplay(const std::string& armatureName, const std::string& dragonBonesName = "",
                                            const std::string& skinName = "");

  std::shared_ptr<const DragonBonesData> getDragonBonesData(const std::string& name) const;
  std::shared_ptr<const TextureAtlasData> getTextureAtlasData(const std::string& name) const;
  void removeDragonBonesData(const std::string& name);
  void removeTextureAtlasData(const std::string& name);
  // Forgets every loaded file; displays already built keep what they use.
  void clear();

  // What the clock does every frame: advances every live display built here.
  void advanceTime(float dt);
  size_t liveDisplayCount() const;
  // Puts the clock back on the scheduler if a director reset dropped it (building does this too).
  void ensureClock();

 private:
  template <class T>
  struct Named {
    std::string name;
    std::shared_ptr<T> data;
  };
  // Logs a fault of a file once per factory.
  void reportOnce(const std::string& key, const std::string& message);

  std::vector<Named<const DragonBonesData>> skeletons_;  // in load order
  std::unordered_map<std::string, std::shared_ptr<const TextureAtlasData>> atlases_;
  // Names whose file failed to load (already reported, so building from them stays quiet).
  std::unordered_set<std::string> failedSkeletons_, failedAtlases_;
  std::unordered_set<std::string> reported_;
  std::shared_ptr<ArmatureClock> clock_;
};

}  // namespace hx
