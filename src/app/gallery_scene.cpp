/*
 * Scans the asset roots into sorted lists and lays them out as one tall scrolling page of sounds,
 * effects, animations and pictures. The page height is computed first from the list sizes, then
 * the sections are placed from the top down by lowering a shared y position, so both calculations
 * must use the same row sizes. Tapping a sound plays it and records its name. While the scene is
 * entered, a dump section reports the list sizes, that name and the scroll position.
 */
#include "app/gallery_scene.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/dump_registry.h"
#include "engine/armature/armature_display.h"
#include "engine/armature/armature_factory.h"
#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/sprite.h"
#include "engine/io/audio.h"
#include "engine/io/file_utils.h"
#include "engine/io/log.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

namespace hexpop {
namespace {

namespace fs = std::filesystem;

const char* kTag = "gallery";
// Three kCell columns of 240 fill exactly this width, so the two must change together.
constexpr float kWidth = 720;
constexpr float kHeader = 60;       // title strip above the scroll view
constexpr float kSectionGap = 56;   // section title plus space
constexpr float kSoundRow = 44;
constexpr float kCell = 240;        // picture / effect / animation cells, three a row
constexpr float kCellHeight = 236;
// Largest size a picture or armature is drawn at. It is smaller than the cell to leave side
// margins and a caption strip below.
constexpr float kPictureBoxW = 220, kPictureBoxH = 176;

// Holds the replacement maker shared by all gallery scenes. While it is empty, build falls back to
// makeArmature.
GalleryScene::ArmatureMaker& armatureMaker() {
  static GalleryScene::ArmatureMaker f;
  return f;
}

// The length test comes first because s.size() - tail.size() would wrap around for a shorter s.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// of non-ASCII names can be where char is signed.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The game's font when the asset root has it, else the system's.
std::string galleryFont() {
  std::string f = hx::FileUtils::getInstance()->fullPathForFilename("founts/20THCENT.TTF");
  return f.empty() ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" : f;
}

// Centred text in a box one and a half times the font size high; long paths shrink to fit the
// width. Callers test the result for null before placing it.
hx::Ref<hx::Label> caption(const std::string& text, float size, float width) {
  hx::Ref<hx::Label> l = hx::Label::createWithTTF(text, galleryFont(), size, hx::Size(width, size * 1.5f),
                                                  hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
  if (l) l->setOverflow(hx::Label::Overflow::SHRINK);
  return l;
}

// Plists serve other purposes too, so the file is read and counts as an effect when it has either
// key.
bool isParticleFile(const std::string& name) {
  hx::ValueMap m = hx::FileUtils::getInstance()->getValueMapFromFile(name);
  return m.count("maxParticles") || m.count("emitterType");
}

// A cell's backdrop: alternating greys so transparent pictures show their edges.
hx::Ref<hx::LayerColor> backdrop(size_t index, float w, float h) {
  uint8_t g = index % 2 ? 52 : 64;
  return hx::LayerColor::create({g, g, uint8_t(g + 8), 255}, w, h);
}

}  // namespace

AssetCatalogue scanAssets(const std::vector<std::string>& roots) {
  // Sets both sort the names and merge a relative path that occurs under several roots.
  std::set<std::string> pictures, plists, skeletons, sounds;
  for (const std::string& root : roots) {
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec)) continue;
    // The error_code overloads keep file system errors from throwing. An error on a single entry
    // skips that entry, since a successful increment clears ec; a failed increment ends the walk
    // of this root.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // generic_string uses forward slashes on every platform, which the "sound/" test below
      // relies on.
      std::string rel = fs::relative(it->path(), root, ec).generic_string();
      if (ec || rel.empty()) continue;
      // Only the extension tests use the lower-case copy. The stored name keeps its own case, so
      // it still opens on a case-sensitive file system.
      std::string l = lower(rel);
      if (endsWith(l, ".png") || endsWith(l, ".jpg")) pictures.insert(rel);
      else if (endsWith(l, ".plist")) plists.insert(rel);
      else if (endsWith(l, "_ske.json")) skeletons.insert(rel);
      else if (rel.rfind("sound/", 0) == 0 && (endsWith(l, ".ogg") || endsWith(l, ".mp3") || endsWith(l, ".wav")))
        sounds.insert(rel);
    }
  }
  AssetCatalogue c;
  c.pictures.assign(pictures.begin(), pictures.end());
  for (const std::string& p : plists)
    if (isParticleFile(p)) c.particles.push_back(p);
  c.skeletons.assign(skeletons.begin(), skeletons.end());
  c.sounds.assign(sounds.begin(), sounds.end());
  return c;
}

// Takes effect for scenes built afterwards, because build reads the maker while it fills the
// animation cells.
void GalleryScene::setArmatureMaker(ArmatureMaker maker) { armatureMaker() = std::move(maker); }

GalleryScene::GalleryScene() = default;
GalleryScene::~GalleryScene() = default;

// Loads the skeleton before its atlas because the atlas is registered under the skeleton data's
// name. The factory is created on first need and then shared by all the scene's cells. Null on any
// failure; an armature with no animations is returned unplayed.
hx::Ref<hx::Node> GalleryScene::makeArmature(const std::string& ske, const std::string& tex) {
  if (!armatures_) armatures_ = std::make_unique<hx::ArmatureFactory>();
  auto data = armatures_->loadDragonBonesData(ske);
  if (!data || data->armatures.empty()) return nullptr;
  if (!armatures_->loadTextureAtlasData(tex, data->name)) return nullptr;
  hx::Ref<hx::ArmatureDisplay> a = armatures_->buildArmatureDisplay(data->armatures.front().name, data->name);
  if (!a) return nullptr;
  std::vector<std::string> names = a->getAnimationNames();
  if (names.empty()) return a;
  // Each animation once, then the next, round and round.
  a->addCompleteListener([names](hx::ArmatureDisplay* d, const std::string& done) {
    auto it = std::find(names.begin(), names.end(), done);
    // With three animations, finishing index 2 gives (2 + 1) % 3 = 0, back to the first. An
    // unknown name also restarts at the first.
    size_t next = it == names.end() ? 0 : size_t(it - names.begin() + 1) % names.size();
    d->play(names[next], 1);
  });
  a->play(names.front(), 1);
  return a;
}

hx::Ref<GalleryScene> GalleryScene::create(const std::vector<std::string>& roots) {
  hx::Ref<GalleryScene> s(new GalleryScene());
  if (!s->build(roots)) return nullptr;
  return s;
}

// Y grows upwards, so the page is filled from its highest coordinate towards zero. An asset that
// fails to load still keeps its cell and path, so one bad file does not shift the others.
bool GalleryScene::build(const std::vector<std::string>& roots) {
  setName("gallery");
  catalogue_ = scanAssets(roots);
  const AssetCatalogue& c = catalogue_;
  hx::Size win = hx::Director::getInstance()->getWinSize();

  addChild(hx::LayerColor::create({24, 26, 34, 255}));
  std::string title = std::to_string(c.pictures.size()) + " pictures, " + std::to_string(c.particles.size()) +
                      " effects, " + std::to_string(c.skeletons.size()) + " animations, " +
                      std::to_string(c.sounds.size()) + " sounds";
  if (hx::Ref<hx::Label> t = caption(title, 26, kWidth - 20)) {
    t->setPosition(kWidth / 2, win.height - kHeader / 2);
    t->setName("galleryTitle");
    addChild(t);
  }

  hx::Ref<hx::ScrollView> scroll = hx::ScrollView::create();
  scroll->setContentSize({kWidth, win.height - kHeader});
  scroll->setName("galleryScroll");
  scroll->setBounceEnabled(true);
  addChild(scroll);
  // A borrowed pointer, kept so that the dump section can read the scroll position later.
  scroll_ = scroll.get();

  // Rounds up in integers before converting: 7 items at 3 a row give (7 + 2) / 3 = 3 rows, and no
  // items give 0.
  auto rows = [](size_t n, size_t perRow) { return float((n + perRow - 1) / perRow); };
  const float soundsH = kSectionGap + rows(c.sounds.size(), 2) * kSoundRow;
  const float effectsH = kSectionGap + rows(c.particles.size(), 3) * kCellHeight;
  const float animsH = kSectionGap + rows(c.skeletons.size(), 3) * kCellHeight;
  const float picturesH = kSectionGap + rows(c.pictures.size(), 3) * kCellHeight;
  // The last 20 is a margin below the final row. With no assets at all the total is 4 * 56 + 20 =
  // 244.
  const float total = soundsH + effectsH + animsH + picturesH + 20;
  scroll->setInnerContainerSize({kWidth, total});
  scroll->jumpToTop();

  // A page shorter than the view starts at the view's top edge instead of being laid out from a
  // lower point.
  float top = std::max(total, win.height - kHeader);  // container y of the next section's top
  // Places a title in the middle of its gap, then moves top below it. The gap is taken even when
  // the label could not be made, to match the heights summed above.
  auto section = [&](const std::string& text) {
    if (hx::Ref<hx::Label> l = caption(text, 30, kWidth - 40)) {
      l->setPosition(kWidth / 2, top - kSectionGap / 2);
      scroll->addChild(l);
    }
    top -= kSectionGap;
  };
  // Cell i of a three-column grid below `top`: its bottom-left corner.
  auto cellOrigin = [&](size_t i) {
    // Cell 4 is column 1 of the second row: x = 240, y = top - 2 * 236 = top - 472.
    return hx::Vec2(float(i % 3) * kCell, top - float(i / 3 + 1) * kCellHeight);
  };

  section("Sounds: tap a name");
  for (size_t i = 0; i < c.sounds.size(); ++i) {
    const std::string& path = c.sounds[i];
    hx::Ref<hx::Button> b = hx::Button::create();
    b->setContentSize({kWidth / 2 - 16, kSoundRow - 6});
    // This is the button's centre, not its corner. Index 3 is the right column of the second row:
    // x = 360 + 180 = 540, y = top - 44 - 22 = top - 66.
    b->setPosition(float(i % 2) * (kWidth / 2) + kWidth / 4, top - float(i / 2) * kSoundRow - kSoundRow / 2);
    b->setTitleFontName(galleryFont());
    b->setTitleFontSize(22);
    b->setTitleText(path);
    b->setName("sound:" + path);
    hx::Ref<hx::LayerColor> back = hx::LayerColor::create({44, 48, 62, 255}, kWidth / 2 - 16, kSoundRow - 6);
    b->addChild(back, -1);
    // The path is captured by copy, so the listener does not depend on the loop's reference.
    b->addClickEventListener([this, path](hx::Node*) { playSound(path); });
    scroll->addChild(b);
  }
  // The loops leave top alone; it drops by the whole section's height here, ready for the next
  // title.
  top -= rows(c.sounds.size(), 2) * kSoundRow;

  section("Effects");
  for (size_t i = 0; i < c.particles.size(); ++i) {
    const std::string& path = c.particles[i];
    hx::Vec2 o = cellOrigin(i);
    // Four units smaller than the cell and shifted by two, which leaves a gap between neighbours.
    hx::Ref<hx::LayerColor> cell = backdrop(i, kCell - 4, kCellHeight - 4);
    cell->setPosition(o.x + 2, o.y + 2);
    cell->setName("effect:" + path);
    scroll->addChild(cell);
    if (hx::Ref<hx::ParticleSystemQuad> p = hx::ParticleSystemQuad::create(path)) {
      p->setPosition(kCell / 2, kCellHeight / 2 + 10);
      p->setPositionType(hx::ParticleSystem::PositionType::RELATIVE);
      // The timer belongs to the cell that also holds the effect, so a raw pointer is enough for
      // it.
      hx::ParticleSystemQuad* raw = p.get();
      // One-shot effects start again so every cell keeps showing something.
      cell->schedule([raw](float) { if (raw->isFinished()) raw->resetSystem(); }, 0.5f, "restart");
      cell->addChild(p);
    }
    if (hx::Ref<hx::Label> l = caption(path, 16, kCell - 12)) {
      l->setPosition(kCell / 2, 14);
      cell->addChild(l);
    }
  }
  top -= rows(c.particles.size(), 3) * kCellHeight;

  section("Animations");
  for (size_t i = 0; i < c.skeletons.size(); ++i) {
    const std::string& ske = c.skeletons[i];
    // Swaps the suffix by length, so "a_ske.json" gives "a_tex.json". The scan accepted the suffix
    // in any case, and its length is the same.
    std::string tex = ske.substr(0, ske.size() - std::string("_ske.json").size()) + "_tex.json";
    hx::Vec2 o = cellOrigin(i);
    hx::Ref<hx::LayerColor> cell = backdrop(i, kCell - 4, kCellHeight - 4);
    cell->setPosition(o.x + 2, o.y + 2);
    cell->setName("animation:" + ske);
    scroll->addChild(cell);
    hx::Ref<hx::Node> armature = armatureMaker() ? armatureMaker()(ske, tex) : makeArmature(ske, tex);
    if (armature) {
      // Fitted into the cell by the armature's own bounds, where it has them.
      float k = 1;
      hx::Vec2 centre;
      if (auto* d = dynamic_cast<hx::ArmatureDisplay*>(armature.get())) {
        hx::Rect b = d->getArmatureBounds();
        if (b.size.width > 0 && b.size.height > 0) {
          // The 1 in the list prevents enlarging. Bounds of 440 by 176 give min(1, 0.5, 1) = 0.5.
          k = std::min({1.0f, kPictureBoxW / b.size.width, kPictureBoxH / b.size.height});
          centre = {b.getMidX(), b.getMidY()};
        }
      }
      armature->setScale(k);
      // Subtracting the scaled centre puts the middle of the bounds, not the armature's origin, at
      // the box's middle. With centre.x = 40 and k = 0.5, x is 120 - 20 = 100. The 28 keeps the
      // caption strip free.
      armature->setPosition(kCell / 2 - centre.x * k, 28 + kPictureBoxH / 2 - centre.y * k);
      cell->addChild(armature);
    } else if (hx::Ref<hx::Label> l = caption("(cannot load)", 18, kCell - 20)) {
      l->setPosition(kCell / 2, kCellHeight / 2);
      cell->addChild(l);
    }
    if (hx::Ref<hx::Label> l = caption(ske, 16, kCell - 12)) {
      l->setPosition(kCell / 2, 14);
      cell->addChild(l);
    }
  }
  top -= rows(c.skeletons.size(), 3) * kCellHeight;

  section("Pictures");
  for (size_t i = 0; i < c.pictures.size(); ++i) {
    const std::string& path = c.pictures[i];
    hx::Vec2 o = cellOrigin(i);
    hx::Ref<hx::LayerColor> cell = backdrop(i, kCell - 4, kCellHeight - 4);
    cell->setPosition(o.x + 2, o.y + 2);
    cell->setName("picture:" + path);
    scroll->addChild(cell);
    std::string text = path;
    if (hx::Ref<hx::Sprite> s = hx::Sprite::create(path)) {
      hx::Size sz = s->getContentSize();
      // Sizes are raised to at least 1 to avoid dividing by zero. A 440 by 352 picture gets min(1,
      // 0.5, 0.5) = 0.5, and small ones keep their own size.
      float k = std::min({1.0f, kPictureBoxW / std::max(1.0f, sz.width), kPictureBoxH / std::max(1.0f, sz.height)});
      s->setScale(k);
      s->setPosition(kCell / 2, 28 + kPictureBoxH / 2);
      cell->addChild(s);
      // The caption shows the unscaled size, and only for a picture that loaded.
      text += "  " + std::to_string(int(sz.width)) + "x" + std::to_string(int(sz.height));
    }
    if (hx::Ref<hx::Label> l = caption(text, 16, kCell - 12)) {
      l->setPosition(kCell / 2, 14);
      cell->addChild(l);
    }
  }
  hx::logInfo(kTag, title);
  return true;
}

// The name is recorded before playing, so lastSound tells what was asked for, whether or not it
// could be heard. MP3 files go to the music player, the other formats to the effect player.
void GalleryScene::playSound(const std::string& path) {
  lastSound_ = path;
  hx::AudioEngine& a = hx::audio();
  if (endsWith(lower(path), ".mp3")) {
    a.playBackgroundMusic(path, false);
  } else {
    a.playEffect(path, false);
  }
}

void GalleryScene::onEnter() {
  hx::Scene::onEnter();
  // The section captures this, so onExit has to remove it before the scene can go away. It reads
  // the members at dump time and therefore reports current values.
  DumpRegistry::add("gallery", [this] {
    hx::ValueMap m;
    m["pictures"] = int(catalogue_.pictures.size());
    m["effects"] = int(catalogue_.particles.size());
    m["animations"] = int(catalogue_.skeletons.size());
    m["sounds"] = int(catalogue_.sounds.size());
    m["lastSound"] = lastSound_;
    m["scrollPercent"] = scroll_ ? double(scroll_->getScrolledPercentVertical()) : 0.0;
    return hx::Value(std::move(m));
  });
}

void GalleryScene::onExit() {
  DumpRegistry::remove("gallery");
  hx::Scene::onExit();
}

}  // namespace hexpop
