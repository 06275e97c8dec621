/*
 * Keeps skeletons and atlases in memory by name and joins a pair of them into a display that the
 * shared clock advances. A load checks the name, reads and parses the file, then stores the
 * result. Building looks up the skeleton first, then the atlas under the same name, so both must
 * be loaded before it. Names that failed to load are remembered apart from the loaded data, which
 * lets building tell a fault already logged from a name nobody loaded.
 */
#include "engine/armature/armature_factory.h"

#include <cmath>

#include "engine/armature/armature_clock.h"
#include "engine/armature/armature_json.h"
#include "engine/armature/skeleton_parser.h"
#include "engine/core/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/log.h"

namespace hx {
namespace {
constexpr const char* kTag = "armature";
using armature_json::quoted;

// NaN, infinity, zero and negative scales all fall back to 1.
float usableScale(float s) { return std::isfinite(s) && s > 0 ? s : 1.0f; }

// The folder part of a file name, with its trailing '/', or "".
std::string folderOf(const std::string& file) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& file) {
  size_t dot = file.find_last_of('.');
  size_t slash = file.find_last_of('/');
  // A dot before the last slash belongs to a folder: "v1.2/hero" becomes "v1.2/hero.png", while
  // "ui/hero.json" becomes "ui/hero.png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + ".png";
  return file.substr(0, dot) + ".png";
}
}  // namespace

ArmatureFactory::ArmatureFactory() : clock_(std::make_shared<ArmatureClock>()) {
  // The clock is held while nothing plays: a screen whose characters rest has nothing due each
  // frame, so the loop may sleep.
  clock_->setBusyHook([this](bool busy) {
    Scheduler* s = Director::getInstance()->getScheduler();
    if (busy) s->resumeTarget(this);
    else s->pauseTarget(this);
  });
  ensureClock();
}

// The scheduled callback holds a bare this, so it must leave the scheduler before the factory's
// members are destroyed.
ArmatureFactory::~ArmatureFactory() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

void ArmatureFactory::ensureClock() {
  Scheduler* s = Director::getInstance()->getScheduler();
  // A second callback is never added under the key, so calling this before every build is
  // harmless.
  if (s->isScheduled(kClockKey, this)) return;
  s->schedule([this](float dt) { advanceTime(dt); }, this, 0, false, kClockKey);
  clock_->assumeBusy();
}

void ArmatureFactory::advanceTime(float dt) { clock_->advance(dt); }

size_t ArmatureFactory::liveDisplayCount() const { return clock_->size(); }

void ArmatureFactory::reportOnce(const std::string& key, const std::string& message) {
  // insert tells whether the key is new. The "ske:" and "tex:" prefixes keep faults apart by kind
  // of file; a later, different fault under the same key is not logged.
  if (reported_.insert(key).second) logWarn(kTag, message);
}

namespace {
// An empty name is never recorded, so a failed load without a name leaves no mark.
void markFailed(std::unordered_set<std::string>& names, const std::string& name) {
  if (!name.empty()) names.insert(name);
}
}  // namespace

std::shared_ptr<const DragonBonesData> ArmatureFactory::loadDragonBonesData(const std::string& file,
                                                                            const std::string& name, float scale) {
  // Only the name is compared: another file or scale under a held name still returns the data
  // already there.
  if (!name.empty())
    if (auto held = getDragonBonesData(name)) return held;
  std::string text, error;
  if (!FileUtils::getInstance()->readFile(file, text, &error)) {
    markFailed(failedSkeletons_, name);
    reportOnce("ske:" + file, "skeleton file " + error);
    return nullptr;
  }
  auto data = parseSkeletonJson(text, usableScale(scale), &error);
  if (!data) {
    markFailed(failedSkeletons_, name);
    reportOnce("ske:" + file, "skeleton file " + quoted(file) + ": " + error);
    return nullptr;
  }
  std::string key = name.empty() ? data->name : name;
  if (key.empty()) {
    reportOnce("ske:" + file, "skeleton file " + quoted(file) + ": no name to load it under");
    return nullptr;
  }
  // With no name given, the key is known only after parsing, so the check is made again here. Data
  // already held wins and the new parse is dropped, which keeps names unique in the list.
  if (auto held = getDragonBonesData(key)) return held;
  failedSkeletons_.erase(key);
  skeletons_.push_back({key, data});
  return data;
}

std::shared_ptr<const TextureAtlasData> ArmatureFactory::loadTextureAtlasData(const std::string& file,
                                                                              const std::string& name, float scale) {
  if (!name.empty())
    if (auto held = getTextureAtlasData(name)) return held;
  auto* fu = FileUtils::getInstance();
  std::string text, error;
  if (!fu->readFile(file, text, &error)) {
    markFailed(failedAtlases_, name);
    reportOnce("tex:" + file, "texture atlas " + error);
    return nullptr;
  }
  auto atlas = TextureAtlasData::parse(text, usableScale(scale), &error);
  if (!atlas) {
    markFailed(failedAtlases_, name);
    reportOnce("tex:" + file, "texture atlas " + quoted(file) + ": " + error);
    return nullptr;
  }
  std::string key = name.empty() ? atlas->getName() : name;
  if (key.empty()) {
    reportOnce("tex:" + file, "texture atlas " + quoted(file) + ": no name to load it under");
    return nullptr;
  }
  if (auto held = getTextureAtlasData(key)) return held;
  // For "ui/hero.json", an empty image path gives "ui/hero.png" and "pets.png" gives
  // "ui/pets.png".
  std::string picture = atlas->getImagePath().empty() ? withPngExtension(file) : folderOf(file) + atlas->getImagePath();
  std::string full = fu->fullPathForFilename(picture);
  Ref<Texture> tex = full.empty() ? nullptr : Texture::createWithFile(full);
  if (!tex) {
    // The mark uses key, not name, since by now the file has supplied a name even when the caller
    // gave none.
    markFailed(failedAtlases_, key);
    reportOnce("tex:" + file, "texture atlas " + quoted(file) + ": its picture " + quoted(picture) +
                                  (full.empty() ? " is not found" : " is not a readable picture"));
    return nullptr;
  }
  // The picture is attached before the atlas is stored, because from then on it is handed out as
  // const.
  atlas->setTexture(tex);
  failedAtlases_.erase(key);
  atlases_[key] = atlas;
  return atlas;
}

Ref<ArmatureDisplay> ArmatureFactory::buildArmatureDisplay(const std::string& armatureName,
                                                           const std::string& dragonBonesName,
                                                           const std::string& skinName) {
  ensureClock();
  std::shared_ptr<const DragonBonesData> data;
  std::string dataName = dragonBonesName;
  if (dragonBonesName.empty()) {
    // Load order decides: if "a" and then "b" both have the armature, "a" is used, and its name
    // also selects the atlas.
    for (const auto& s : skeletons_)
      if (s.data->findArmature(armatureName)) {
        data = s.data;
        dataName = s.name;
        break;
      }
  } else {
    data = getDragonBonesData(dragonBonesName);
  }
  std::string what = "armature " + quoted(armatureName) + (dataName.empty() ? "" : " of " + quoted(dataName));
  // A name whose file failed to load was reported then; building from it says nothing more.
  if (!data) {
    // When no name was given and no skeleton matched, dataName is still empty and never in this
    // set, so the warning below is logged.
    if (failedSkeletons_.count(dataName)) return nullptr;
    logWarn(kTag, what + ": no skeleton loaded" + (dragonBonesName.empty() ? " has it" : " under that name"));
    return nullptr;
  }
  if (!data->findArmature(armatureName)) {
    logWarn(kTag, what + ": the skeleton has no such armature");
    return nullptr;
  }
  auto atlas = getTextureAtlasData(dataName);
  if (!atlas) {
    if (failedAtlases_.count(dataName)) return nullptr;
    logWarn(kTag, what + ": no texture atlas loaded under " + quoted(dataName));
    return nullptr;
  }
  std::string missing;
  Ref<ArmatureDisplay> d = ArmatureDisplay::create(data, armatureName, atlas, skinName, &missing);
  // The armature was found above, so a null display here means the skin is missing.
  if (!d) {
    logWarn(kTag, what + ": no skin " + quoted(skinName));
    return nullptr;
  }
  // Missing regions are only a warning; the display is still returned.
  if (!missing.empty()) logWarn(kTag, what + ": " + missing);
  d->attachClock(clock_);
  return d;
}

std::shared_ptr<const DragonBonesData> ArmatureFactory::getDragonBonesData(const std::string& name) const {
  for (const auto& s : skeletons_)
    if (s.name == name) return s.data;
  return nullptr;
}

std::shared_ptr<const TextureAtlasData> ArmatureFactory::getTextureAtlasData(const std::string& name) const {
  auto it = atlases_.find(name);
  return it == atlases_.end() ? nullptr : it->second;
}

// Displays share ownership of their data, so removal here only ends lookups by this name.
void ArmatureFactory::removeDragonBonesData(const std::string& name) {
  std::erase_if(skeletons_, [&](const auto& s) { return s.name == name; });
}

void ArmatureFactory::removeTextureAtlasData(const std::string& name) { atlases_.erase(name); }

// The reported keys stay, so a file fault logged before is not logged again by this factory. The
// clock also stays, and living displays keep moving.
void ArmatureFactory::clear() {
  skeletons_.clear();
  atlases_.clear();
  failedSkeletons_.clear();
  failedAtlases_.clear();
}

}  // namespace hx
