// The asset gallery on a small asset root of its own: what it finds, what it shows, what a tap plays.
#include <algorithm>
#include <fstream>

#include "app/gallery_scene.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/gfx/particle_system.h"
#include "engine/io/audio.h"
#include "engine/io/file_utils.h"
#include "render/render_fixture.h"

namespace hx::test {
namespace {

// Builds two small asset roots on disk, then checks the gallery against them in two ways: the bare
// scan by scanAssets, and a GalleryScene that is drawn for one frame, searched by node name and
// tapped. SetUp writes the files and adds both roots to the shared FileUtils search paths.
// TearDown puts the earlier paths back, so later tests do not look in these folders.
class GalleryTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here. Leaving early keeps saved_ empty, which TearDown takes as nothing to restore.
    if (IsSkipped() || HasFatalFailure()) return;
    a_ = dir_ + "/a";
    b_ = dir_ + "/b";
    auto dot = [](int, int) { return Color4B{255, 255, 255, 255}; };
    // The folders come first because std::ofstream does not create them and would fail silently.
    for (const char* p : {"/a/ui", "/a/fx", "/a/sound", "/a/music", "/a/play", "/b/ui"})
      std::filesystem::create_directories(dir_ + p);
    // ui/a.png goes into both roots, so these five files have only four distinct relative names.
    for (const char* p : {"a/ui/b.png", "a/ui/a.png", "a/fx/dot.png", "b/ui/a.png", "b/ui/c.png"}) writePicture(p, 8, 8, dot);
    ValueMap particle{{"maxParticles", 20}, {"particleLifespan", 1.0}, {"speed", 40}, {"duration", -1},
                      {"textureFileName", "dot.png"}};
    FileUtils::getInstance()->writeValueMapToFile(particle, a_ + "/fx/spark.plist");
    FileUtils::getInstance()->writeValueMapToFile(ValueMap{{"frames", ValueMap{}}}, a_ + "/fx/sheet.plist");
    std::ofstream(a_ + "/sound/x.ogg") << "not really a sound";
    std::ofstream(a_ + "/music/y.ogg") << "not under sound/";
    std::ofstream(a_ + "/play/hero_ske.json") << "{ damaged";
    // Saved before the two additions below, or the restore would keep them.
    saved_ = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(b_, true);
    FileUtils::getInstance()->addSearchPath(a_, true);
  }
  void TearDown() override {
    if (!saved_.empty()) FileUtils::getInstance()->setSearchPaths(saved_);
    RenderTest::TearDown();
  }
  std::string a_, b_;
  std::vector<std::string> saved_;
};

TEST_F(GalleryTest, FindsEveryKindOnceSorted) {
  // The third root is never created, so the scan must also get past a folder that does not exist.
  hexpop::AssetCatalogue c = hexpop::scanAssets({a_, b_, dir_ + "/missing"});
  EXPECT_EQ(c.pictures, (std::vector<std::string>{"fx/dot.png", "ui/a.png", "ui/b.png", "ui/c.png"}));
  EXPECT_EQ(c.particles, (std::vector<std::string>{"fx/spark.plist"})) << "a sprite sheet is no effect";
  EXPECT_EQ(c.sounds, (std::vector<std::string>{"sound/x.ogg"}));
  EXPECT_EQ(c.skeletons, (std::vector<std::string>{"play/hero_ske.json"}));
}

TEST_F(GalleryTest, ShowsCellsAndPlaysATappedSound) {
  Ref<hexpop::GalleryScene> g = hexpop::GalleryScene::create({a_, b_});
  ASSERT_TRUE(g);
  Director* d = Director::getInstance();
  d->runWithScene(g);
  d->drawScene(1.0f / 60);
  auto find = [&](const std::string& name) {
    // A std::function rather than auto, because the lambda calls itself. The search is depth first
    // and returns the first node with the name, or nullptr.
    std::function<Node*(Node*)> walk = [&](Node* n) -> Node* {
      if (n->getName() == name) return n;
      for (Node* c : n->getChildren())
        if (Node* hit = walk(c)) return hit;
      return nullptr;
    };
    return walk(g.get());
  };
  Node* picture = find("picture:ui/c.png");
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->getChildren().empty());
  Node* effect = find("effect:fx/spark.plist");
  ASSERT_TRUE(effect);
  EXPECT_TRUE(std::any_of(effect->getChildren().begin(), effect->getChildren().end(),
                          [](Node* n) { return dynamic_cast<ParticleSystem*>(n) != nullptr; }));
  EXPECT_TRUE(find("animation:play/hero_ske.json")) << "a damaged skeleton still gets its cell";

  Node* sound = find("sound:sound/x.ogg");
  ASSERT_TRUE(sound);
  auto* rec = dynamic_cast<RecordingAudio*>(&audio());
  ASSERT_TRUE(rec) << "the tests run on the recording audio";
  // Drops calls recorded before the tap, so the count of one below belongs to the tap alone.
  rec->clearCalls();
  // The middle of the cell in its own coordinates, turned into the world position the touches use.
  Vec2 at = sound->convertToWorldSpace({sound->getContentSize().width / 2, sound->getContentSize().height / 2});
  d->getEventDispatcher()->handleTouchBegan(0, at);
  d->getEventDispatcher()->handleTouchEnded(0, at);
  ASSERT_EQ(rec->countOf("playEffect"), 1);
  EXPECT_EQ(rec->calls().back().path, "sound/x.ogg");
  EXPECT_EQ(g->lastSound(), "sound/x.ogg");
}

}  // namespace
}  // namespace hx::test
