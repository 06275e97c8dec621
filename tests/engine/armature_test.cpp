// The skeletal runtime: timelines, the frame clock and its complete event, drawing, and damaged files.
#include "engine/armature/armature_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "data/gfx_test_support.h"
#include "engine/core/director.h"
#include "engine/core/weak_ref.h"
#include "engine/io/log.h"
#include "engine/io_temp_dir.h"

namespace hx {
namespace {

// Two bones (arm under root), two slots, and one animation per behaviour, at 30 frames a second.
const std::string kSkeleton = R"({"name": "rig", "frameRate": 30, "armature": [{"name": "Rig",
  "bone": [{"name": "arm", "parent": "root", "transform": {"x": 10, "y": -5}}, {"name": "root"}],
  "slot": [{"name": "body", "parent": "root"}, {"name": "hand", "parent": "arm", "color": {"aM": 50}}],
  "skin": [{"slot": [{"name": "body", "display": [{"name": "box"}]},
                     {"name": "hand", "display": [{"name": "dot", "transform": {"x": 4}}, {"name": "box"}]}]}],
  "animation": [
    {"name": "wave", "duration": 30, "playTimes": 1, "bone": [
      {"name": "arm", "rotateFrame": [{"duration": 30, "tweenEasing": 0, "rotate": 0}, {"duration": 0, "rotate": 90}]},
      {"name": "root", "translateFrame": [{"duration": 10, "tweenEasing": 0}, {"duration": 20, "x": 30},
                                         {"duration": 0, "x": 60}]}]},
    {"name": "twice", "duration": 15, "playTimes": 2},
    {"name": "spin", "duration": 20, "playTimes": 0, "bone": [
      {"name": "root", "rotateFrame": [{"duration": 20, "tweenEasing": 0, "rotate": 350}, {"duration": 0, "rotate": 10}]}]},
    {"name": "ease", "duration": 10, "bone": [
      {"name": "arm", "scaleFrame": [{"duration": 10, "tweenEasing": 1}, {"duration": 0, "x": 3, "y": 2}]}]},
    {"name": "blink", "duration": 10, "slot": [{"name": "hand",
      "colorFrame": [{"duration": 10, "tweenEasing": 0, "value": {"aM": 100}}, {"duration": 0, "value": {"aM": 0}}],
      "displayFrame": [{"duration": 5, "value": 0}, {"duration": 5, "value": 1}]}]}
  ]}]})";

const std::string kAtlas = R"({"name": "rig", "imagePath": "rig_tex.png", "width": 64, "height": 32, "SubTexture": [
  {"name": "box", "x": 0, "y": 0, "width": 20, "height": 10}, {"name": "dot", "x": 20, "y": 0, "width": 8, "height": 8}]})";

constexpr float kTick = 1 / 60.f;

class ArmatureTest : public test::GfxTest<> {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    std::filesystem::copy_file(test::kGfxData + "sheet.png", dir / "rig_tex.png");  // 64 x 32
    dir.write("rig_ske.json", kSkeleton);
    dir.write("rig_tex.json", kAtlas);
    FileUtils::getInstance()->addSearchPath(dir.path(), true);
    FileUtils::getInstance()->purgeCache();
  }

  Ref<ArmatureDisplay> build(ArmatureFactory& f) {
    f.loadDragonBonesData("rig_ske.json", "rig");
    f.loadTextureAtlasData("rig_tex.json", "rig");
    return f.buildArmatureDisplay("Rig", "rig");
  }

  // Runs frames through the director until the count of complete events changes or `limit` frames.
  static int framesUntil(const int& events, int limit) {
    int before = events;
    for (int i = 1; i <= limit; ++i) {
      Director::getInstance()->drawScene(kTick);
      if (events != before) return i;
    }
    return -1;
  }

  test::TempDir dir;
};

TEST_F(ArmatureTest, FiniteAnimationCompletesOnceAtItsLastFrame) {
  struct Case {
    const char* anim;
    int playTimes;
    int frames;  // of the 60 Hz clock
  };
  const Case cases[] = {{"wave", -1, 60}, {"twice", -1, 60}, {"wave", 3, 180}, {"twice", 1, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.anim) + " x" + std::to_string(c.playTimes));
    ArmatureFactory factory;
    auto d = build(factory);
    ASSERT_TRUE(d);
    int events = 0;
    std::string got;
    d->addCompleteListener([&](ArmatureDisplay* who, const std::string& name) {
      EXPECT_EQ(who, d.get());
      got = name;
      ++events;
    });
    ASSERT_TRUE(d->play(c.anim, c.playTimes));
    EXPECT_EQ(framesUntil(events, 400), c.frames);
    EXPECT_EQ(got, c.anim);
    EXPECT_FALSE(d->isPlaying());
    EXPECT_TRUE(d->isComplete());
    framesUntil(events, 120);
    EXPECT_EQ(events, 1);
  }
}

TEST_F(ArmatureTest, LoopsNeverComplete) {
  ArmatureFactory factory;
  auto d = build(factory);
  int events = 0;
  d->addCompleteListener([&](ArmatureDisplay*, const std::string&) { ++events; });
  for (auto [anim, times] : {std::pair{"spin", -1}, std::pair{"wave", 0}}) {
    d->play(anim, times);
    EXPECT_EQ(framesUntil(events, 600), -1) << anim;
    EXPECT_TRUE(d->isPlaying());
    EXPECT_EQ(d->lastAnimationName(), anim);
  }
}

TEST_F(ArmatureTest, TimelinesInterpolateBetweenKeys) {
  struct Case {
    const char* anim;
    float frame;
    const char* bone;
    float TransformData::*field;
    float want;
  };
  using T = TransformData;
  const Case cases[] = {
      {"wave", 0, "arm", &T::x, 10},      // setup pose plus a zero key
      {"wave", 15, "arm", &T::skX, 45},   // linear
      {"wave", 15, "arm", &T::skY, 45},   // a rotation turns both skews
      {"wave", 5, "root", &T::x, 15},     // linear 0 -> 30 over 10 frames
      {"wave", 25, "root", &T::x, 30},    // no tweenEasing: holds until the next key
      {"wave", 30, "root", &T::x, 60},    // the end keeps the last key
      {"wave", 29.9f, "arm", &T::y, -5},  // untouched by its timelines
      {"ease", 5, "arm", &T::scX, 2.5f},  // ease out, strength 1: 3/4 of the way at half time
      {"ease", 5, "arm", &T::scY, 1.75f},
      {"spin", 5, "root", &T::skX, 355},  // 350 -> 10 turns the short way, through 360
      {"spin", 10, "root", &T::skX, 360},
  };
  ArmatureFactory factory;
  auto d = build(factory);
  for (const auto& c : cases) {
    d->play(c.anim);
    d->advanceTime(c.frame / 30.f);
    const TransformData* pose = d->getBonePose(c.bone);
    ASSERT_TRUE(pose);
    EXPECT_NEAR(pose->*c.field, c.want, 1e-3f) << c.anim << " @" << c.frame << " " << c.bone;
  }
  EXPECT_EQ(d->getBonePose("nobody"), nullptr);

  d->play("blink");
  d->advanceTime(2.5f / 30.f);
  EXPECT_NEAR(d->getSlotColor("hand").a, 0.75f, 1e-3f);
  EXPECT_EQ(d->getSlotDisplayIndex("hand"), 0);
  d->advanceTime(2.5f / 30.f);
  EXPECT_EQ(d->getSlotDisplayIndex("hand"), 1);
}

TEST_F(ArmatureTest, DrawsSlotsAtTheirBonesInNodeSpace) {
  ArmatureFactory factory;
  auto d = build(factory);
  d->setPosition(100, 200);
  auto& r = drawOnly(d);
  ASSERT_EQ(r.draws.size(), 1u);  // both slots in one call
  const auto& v = r.draws[0].vertices;
  ASSERT_EQ(v.size(), 8u);
  // body: the 20 x 10 box centred on the root; bl, br, tr, tl, v = 0 at the picture's top.
  EXPECT_NEAR(v[0].x, 90, 1e-4f);
  EXPECT_NEAR(v[0].y, 195, 1e-4f);
  EXPECT_NEAR(v[2].x, 110, 1e-4f);
  EXPECT_NEAR(v[2].y, 205, 1e-4f);
  EXPECT_NEAR(v[0].v, 10 / 32.f, 1e-5f);
  EXPECT_NEAR(v[3].v, 0, 1e-5f);
  EXPECT_EQ(v[0].color.a, 255);
  // hand: the 8 x 8 dot 4 along the arm, which sits 10 right of and 5 above the root; half alpha.
  auto centre = [&](size_t q) {
    return Vec2((v[q].x + v[q + 1].x + v[q + 2].x + v[q + 3].x) / 4, (v[q].y + v[q + 1].y + v[q + 2].y + v[q + 3].y) / 4);
  };
  EXPECT_NEAR(centre(4).x, 114, 1e-4f);
  EXPECT_NEAR(centre(4).y, 205, 1e-4f);
  EXPECT_EQ(v[4].color.a, 128);

  // At the end of "wave" the root has moved 60 right and the arm turned 90 degrees clockwise, so
  // the dot hangs 4 below the arm.
  d->play("wave");
  d->advanceTime(1.0f);
  auto& r2 = drawOnly(d);
  ASSERT_EQ(r2.draws.size(), 1u);
  const auto& w = r2.draws[0].vertices;
  EXPECT_NEAR((w[4].x + w[6].x) / 2, 170, 1e-3f);
  EXPECT_NEAR((w[4].y + w[6].y) / 2, 201, 1e-3f);
  EXPECT_NEAR(d->getArmatureBounds().getMinX(), 50, 1e-3f);

  // A hidden slot and a fully faded one draw nothing.
  d->play("blink");
  d->advanceTime(10 / 30.f);
  EXPECT_EQ(drawOnly(d).draws[0].vertices.size(), 4u);
}

TEST_F(ArmatureTest, ListenersMayReplayRemoveAndDestroy) {
  ArmatureFactory factory;
  Ref<Node> holder = Node::create();
  WeakRef<ArmatureDisplay> weak;
  int first = 0, second = 0;
  {
    auto d = build(factory);
    holder->addChild(d);
    weak = d.get();
    // The swap helper's way: back to a loop when the one-off move ends.
    d->addCompleteListener([&](ArmatureDisplay* who, const std::string&) {
      ++first;
      who->removeCompleteListeners();  // the second listener must not hear this one
      who->play("spin");
    });
    d->addCompleteListener([&](ArmatureDisplay*, const std::string&) { ++second; });
    d->play("twice", 1);
  }
  framesUntil(first, 100);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  ASSERT_TRUE(weak);
  EXPECT_EQ(weak->lastAnimationName(), "spin");
  EXPECT_TRUE(weak->isPlaying());

  // A listener that removes its own node: it lives to the frame's end, then goes, and the clock
  // forgets it.
  weak->addCompleteListener([&](ArmatureDisplay* who, const std::string&) { who->removeFromParent(); });
  weak->play("twice", 1);
  framesUntil(first, 40);
  EXPECT_FALSE(weak);
  EXPECT_EQ(factory.liveDisplayCount(), 0u);

  // Events switched off: the animation still ends, silently.
  auto d = build(factory);
  int heard = 0;
  d->addCompleteListener([&](ArmatureDisplay*, const std::string&) { ++heard; });
  d->setEventsEnabled(false);
  d->play("twice", 1);
  framesUntil(heard, 60);
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(d->isComplete());
}

// The clock runs while something plays and rests otherwise, so a screen of resting characters
// has nothing due every frame.
TEST_F(ArmatureTest, TheClockRestsWhileNothingPlays) {
  Scheduler* s = Director::getInstance()->getScheduler();
  ArmatureFactory factory;
  auto d = build(factory);
  int events = 0;
  d->addCompleteListener([&](ArmatureDisplay* who, const std::string& name) {
    // A listener's replay keeps the clock going.
    if (++events == 1) who->play(name, 1);
  });
  d->play("wave", 1);
  EXPECT_EQ(s->nextDue(), 0);
  EXPECT_EQ(framesUntil(events, 400), 60);
  EXPECT_EQ(s->nextDue(), 0);
  EXPECT_EQ(framesUntil(events, 400), 60);
  EXPECT_GT(s->nextDue(), 1e9);
  d->play("spin");
  EXPECT_EQ(s->nextDue(), 0);
  Director::getInstance()->drawScene(kTick);
  EXPECT_NEAR(d->getCurrentTime(), kTick, 1e-6);
}

TEST_F(ArmatureTest, TheClockBelongsToTheFactory) {
  Scheduler* s = Director::getInstance()->getScheduler();
  Ref<ArmatureDisplay> orphan;
  {
    ArmatureFactory factory;
    EXPECT_TRUE(s->isScheduled(ArmatureFactory::kClockKey, &factory));
    orphan = build(factory);
    EXPECT_EQ(factory.liveDisplayCount(), 1u);
    // A director reset drops every schedule; building puts the clock back.
    Director::getInstance()->reset();
    EXPECT_FALSE(s->isScheduled(ArmatureFactory::kClockKey, &factory));
    auto again = factory.buildArmatureDisplay("Rig", "rig");
    EXPECT_TRUE(s->isScheduled(ArmatureFactory::kClockKey, &factory));
    again->play("spin");
    Director::getInstance()->drawScene(kTick);
    EXPECT_NEAR(again->getCurrentTime(), kTick, 1e-6);
  }
  EXPECT_EQ(s->timerCount(), 0u);
  // The factory is gone; its display still plays by hand and draws.
  orphan->play("wave");
  Director::getInstance()->drawScene(kTick);
  EXPECT_EQ(orphan->getCurrentTime(), 0);
  orphan->advanceTime(0.5f);
  EXPECT_NEAR(orphan->getBonePose("arm")->skX, 45, 1e-3f);
}

TEST_F(ArmatureTest, LoadedNamesAreKeptAndReused) {
  ArmatureFactory factory;
  auto ske = factory.loadDragonBonesData("rig_ske.json", "bear");
  auto tex = factory.loadTextureAtlasData("rig_tex.json", "bear");
  ASSERT_TRUE(ske && tex);
  std::filesystem::remove(dir / "rig_ske.json");
  LogCapture log;
  EXPECT_EQ(factory.loadDragonBonesData("rig_ske.json", "bear"), ske);  // not read again
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(factory.buildArmatureDisplay("Rig", "bear"));
  EXPECT_TRUE(factory.buildArmatureDisplay("Rig"));  // any skeleton that has it
  // The file's own name when none is given.
  auto byOwnName = factory.loadTextureAtlasData("rig_tex.json");
  EXPECT_TRUE(byOwnName);
  EXPECT_EQ(byOwnName, factory.getTextureAtlasData("rig"));
  EXPECT_FALSE(factory.buildArmatureDisplay("Rig", "bear", "winter"));
  EXPECT_FALSE(factory.buildArmatureDisplay("Nobody", "bear"));
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(ArmatureTest, DamagedFilesBuildNothingAndSayWhy) {
  std::string manyBones = R"({"armature": [{"name": "Rig", "bone": [)";
  for (int i = 0; i < 1025; ++i) manyBones += (i ? "," : "") + std::string(R"({"name": "b)") + std::to_string(i) + "\"}";
  manyBones += "]}]}";
  auto skeletonWith = [](const std::string& armature) { return R"({"armature": [{"name": "Rig", )" + armature + "}]}"; };
  struct Case {
    const char* label;
    std::string ske, tex;  // "" keeps the good file; "-" leaves the file out
    std::string file, says;
  };
  const Case cases[] = {
      {"cut short", R"({"armature": [)", "", "bad_ske.json", "not valid JSON"},
      {"deep nesting", std::string(200000, '['), "", "bad_ske.json", "not valid JSON"},
      {"not an object", "[1, 2]", "", "bad_ske.json", "top level is not an object"},
      {"no armature", R"({"name": "rig"})", "", "bad_ske.json", "no armature"},
      {"unknown parent", skeletonWith(R"("bone": [{"name": "a", "parent": "nope"}])"), "", "bad_ske.json",
       "its parent \"nope\" is no bone"},
      {"bone cycle", skeletonWith(R"("bone": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}])"), "",
       "bad_ske.json", "is its own ancestor"},
      {"slot without bone", skeletonWith(R"("slot": [{"name": "s", "parent": "nope"}])"), "", "bad_ske.json",
       "does not exist"},
      {"timeline without bone", skeletonWith(R"("animation": [{"name": "a", "bone": [{"name": "x"}]}])"), "",
       "bad_ske.json", "animation \"a\": bone \"x\": no such bone"},
      {"wrong kind", skeletonWith(R"("animation": [{"name": "a", "duration": "long"}])"), "", "bad_ske.json",
       "\"duration\" is not a number"},
      {"too many bones", manyBones, "", "bad_ske.json", "more than the 1024 allowed"},
      {"missing skeleton", "-", "", "bad_ske.json", "not found"},
      {"atlas cut short", "", R"({"SubTexture": [{)", "bad_tex.json", "not valid JSON"},
      {"atlas picture missing", "", R"({"imagePath": "gone.png", "SubTexture": []})", "bad_tex.json",
       "\"gone.png\" is not found"},
      {"region outside", "", R"({"imagePath": "rig_tex.png", "width": 64, "height": 32,
        "SubTexture": [{"name": "box", "x": 60, "y": 0, "width": 20, "height": 10}]})", "bad_tex.json", "lies outside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(dir / "bad_ske.json");
    std::filesystem::remove(dir / "bad_tex.json");
    if (c.ske != "-") dir.write("bad_ske.json", c.ske.empty() ? kSkeleton : c.ske);
    dir.write("bad_tex.json", c.tex.empty() ? kAtlas : c.tex);
    FileUtils::getInstance()->purgeCache();
    ArmatureFactory factory;
    LogCapture log;
    bool skeOk = factory.loadDragonBonesData("bad_ske.json", "rig") != nullptr;
    bool texOk = factory.loadTextureAtlasData("bad_tex.json", "rig") != nullptr;
    EXPECT_NE(skeOk, texOk);
    EXPECT_FALSE(factory.buildArmatureDisplay("Rig", "rig"));
    ASSERT_EQ(log.lines().size(), 1u) << log.lines().back().message;
    EXPECT_NE(log.lines()[0].message.find(c.file), std::string::npos) << log.lines()[0].message;
    EXPECT_NE(log.lines()[0].message.find(c.says), std::string::npos) << log.lines()[0].message;
  }
}

TEST(Tween, EasingValuesOfTheFile) {
  struct Case {
    float easing, t, want;
  };
  const Case cases[] = {{0, 0.25f, 0.25f},     {1, 0.5f, 0.75f},       {0.5f, 0.5f, 0.625f}, {-1, 0.5f, 0.25f},
                        {2, 0.25f, 0.125f},   {2, 0.75f, 0.875f},     {7, 0.25f, 0.125f},   {0, 1.5f, 1}};
  for (const auto& c : cases)
    EXPECT_NEAR(Tween::fromEasing(c.easing).apply(c.t), c.want, 1e-5f) << c.easing << " @" << c.t;
  EXPECT_EQ(Tween::fromEasing(NAN).kind, Tween::Kind::Step);
}

}  // namespace
}  // namespace hx
