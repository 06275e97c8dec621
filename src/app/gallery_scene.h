#pragma once
// The asset gallery (hexpop --gallery): a scrolling page of every sound (tap a name to hear it),
// particle effect (running, restarted when it ends), skeletal animation (every animation in turn)
// and picture under the asset roots, each with its path.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace hx {
class ArmatureFactory;
class ScrollView;
}

namespace hexpop {

// What the gallery shows, as asset names relative to their root, sorted.
struct AssetCatalogue {
  std::vector<std::string> pictures;   // *.png, *.jpg
  std::vector<std::string> particles;  // *.plist holding particle keys
  std::vector<std::string> skeletons;  // *_ske.json
  std::vector<std::string> sounds;     // under sound/: *.ogg, *.mp3, *.wav
};
// Walks every root (absolute folders; missing ones are skipped). A name found under several roots
// is listed once.
AssetCatalogue scanAssets(const std::vector<std::string>& roots);

class GalleryScene : public hx::Scene {
 public:
  static hx::Ref<GalleryScene> create(const std::vector<std::string>& roots);

  // Makes the node shown for a skeleton file: one playing its animations one after the other, or
  // null. By default the engine's skeletal runtime builds the file's first armature; a replacement
  // (another runtime, a debugging view) plugs in here. An empty factory restores the default.
  using ArmatureMaker = std::function<hx::Ref<hx::Node>(const std::string& skeletonPath, const std::string& atlasPath)>;
  static void setArmatureMaker(ArmatureMaker maker);

  GalleryScene();
  ~GalleryScene() override;

  void onEnter() override;
  void onExit() override;

  const AssetCatalogue& catalogue() const { return catalogue_; }
  const std::string& lastSound() const { return lastSound_; }

 private:
  bool build(const std::vector<std::string>& roots);
  void playSound(const std::string& path);
  // The default armature maker: the skeleton's first armature, its animations played in turn.
  hx::Ref<hx::Node> makeArmature(const std::string& skeletonPath, const std::string& atlasPath);

  AssetCatalogue catalogue_;
  hx::ScrollView* scroll_ = nullptr;
  std::unique_ptr<hx::ArmatureFactory> armatures_;
  std::string lastSound_;
};

}  // namespace hexpop
