// Particle systems: reading definitions, emission over time, finishing, position types, drawing.
#include "engine/gfx/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/gfx_test_support.h"
#include "engine/core/scene.h"
#include "engine/io/file_utils.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"

namespace hx {
namespace {

// Each test starts from the same random seed and a running scene. The seed makes particle variance
// repeatable, and an emitter has to sit in the running scene to be stepped by drawScene.
class ParticleTest : public test::GfxTest<> {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    platform::seedRandomEngine(7);
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
  }
  // Time moves only through these fixed steps of 1/60 s, so 60 frames are one second and the
  // expected counts can be worked out by hand.
  void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->drawScene(1.0f / 60);
  }
  // The definition of burst.plist, to damage one key at a time.
  ValueMap burst() { return FileUtils::getInstance()->getValueMapFromFile("burst.plist"); }
  Ref<Scene> scene;
};

TEST_F(ParticleTest, ReadsTheDefinition) {
  auto p = ParticleSystemQuad::create("burst.plist");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getTotalParticles(), 20);
  EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
  EXPECT_FLOAT_EQ(p->getEmissionRate(), 20);  // maxParticles / particleLifespan
  EXPECT_EQ(p->getBlendMode(), BlendMode::Additive);
  EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
  EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::FREE);
  EXPECT_EQ(p->getGravity(), Vec2(0, -50));
  EXPECT_EQ(p->getStartColor(), (Color4F{1, 0.5f, 0.2f, 1}));
  ASSERT_TRUE(p->getTexture());
  EXPECT_EQ(p->getTexture()->getPath(), test::kGfxData + "spark.png");
  // Alpha blending when the destination factor is not ONE; a folder for dictionaries.
  ValueMap d = burst();
  // burst() hands back a map by value, so changing a key here cannot reach the other tests.
  d["blendFuncDestination"] = 771;
  auto q = ParticleSystemQuad::create(d, test::kGfxData);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->getBlendMode(), BlendMode::Alpha);
}

TEST_F(ParticleTest, EmitsAtItsRateStopsAfterItsDurationAndFinishes) {
  auto p = ParticleSystemQuad::create("burst.plist");
  scene->addChild(p);
  // 0.283 * 20 = 5.67, and only whole particles come out. The fifth is due at frame 15 and the
  // sixth at frame 18, so frame 17 keeps clear of rounding at either edge.
  frames(17);  // 0.283 s at 20 per second
  EXPECT_EQ(p->getParticleCount(), 5);
  EXPECT_TRUE(p->isActive());
  frames(28);  // 0.75 s: the emitter stopped at 0.5 s with ten out; all still alive
  EXPECT_EQ(p->getParticleCount(), 10);
  EXPECT_FALSE(p->isActive());
  // The last particle is born by 0.5 s and lives one second, so all are gone by 1.5 s.
  frames(60);  // 1.75 s: every particle lived its second
  EXPECT_EQ(p->getParticleCount(), 0);
  EXPECT_TRUE(p->isFinished());
  EXPECT_EQ(p->getParent(), scene.get());  // not asked to go
}

TEST_F(ParticleTest, AutoRemoveLeavesTheParentWhenFinished) {
  auto p = ParticleSystemQuad::create("burst.plist");
  p->setAutoRemoveOnFinish(true);
  scene->addChild(p);
  // After 1 s emission is over but particles are still alive, so the node has to stay. The next 60
  // frames reach 2 s, past the last particle's death at about 1.5 s, and only then may it leave.
  frames(60);
  EXPECT_EQ(p->getParent(), scene.get());
  frames(60);
  EXPECT_EQ(p->getParent(), nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, EndlessEmitterKeepsItsPopulationAtTheMaximum) {
  ValueMap d = burst();
  // A duration of -1 means that the emitter never stops by itself.
  d["duration"] = -1.0;
  auto p = ParticleSystemQuad::create(d, test::kGfxData);
  scene->addChild(p);
  frames(300);
  EXPECT_TRUE(p->isActive());
  // 20 per second times a life of one second settles at 20. The count can dip to 19 when one
  // particle has died and its successor is not out yet.
  EXPECT_GE(p->getParticleCount(), 19);
  EXPECT_LE(p->getParticleCount(), 20);
  // Stopping ends emission only; the particles already out live on. 70 frames are 1.17 s, longer
  // than one life, so none is left.
  p->stopSystem();
  frames(70);
  EXPECT_EQ(p->getParticleCount(), 0);
  // A reset starts emission afresh: 17 frames again give five particles, as with a new emitter.
  p->resetSystem();
  frames(17);
  EXPECT_EQ(p->getParticleCount(), 5);
}

TEST_F(ParticleTest, TheSameSeedReplaysTheSameEffect) {
  auto run = [&] {
    platform::seedRandomEngine(1234);
    auto p = ParticleSystemQuad::create("burst.plist");
    scene->addChild(p);
    frames(20);
    std::vector<Vec2> out;
    for (const auto& q : p->getParticles()) out.push_back(q.pos);
    // The first emitter must be gone before the second run. It would still be emitting and would
    // take numbers from the shared random engine, changing the sequence.
    p->removeFromParent();
    return out;
  };
  auto a = run();
  auto b = run();
  // 20 frames are 0.333 s, and 0.333 * 20 = 6.67, so six particles are out.
  ASSERT_EQ(a.size(), 6u);
  EXPECT_EQ(a, b);
  // Particles spread: not all in one place.
  EXPECT_NE(a.front(), a.back());
}

TEST_F(ParticleTest, FreeParticlesStayBehindARelativeOnesFollow) {
  // Gives the centre of each drawn quad. A quad is four vertices in a row, and vertices i and i +
  // 2 are opposite corners, so their midpoint is the centre however the quad is turned.
  auto centres = [&](ParticleSystem* p) {
    auto& r = drawOnly(scene);
    std::vector<Vec2> c;
    for (const auto& d : r.draws)
      for (size_t i = 0; i + 3 < d.vertices.size(); i += 4)
        c.push_back({(d.vertices[i].x + d.vertices[i + 2].x) / 2, (d.vertices[i].y + d.vertices[i + 2].y) / 2});
    return c;
  };
  for (auto type : {ParticleSystem::PositionType::FREE, ParticleSystem::PositionType::RELATIVE}) {
    auto p = ParticleSystemQuad::create("burst.plist");
    p->setPositionType(type);
    p->setPosition(200, 300);
    scene->addChild(p);
    frames(10);
    // No births, no gravity and no direction: the particles keep their number and stop moving on
    // their own, so a shift between the two drawings comes from moving the emitter.
    p->stopSystem();
    p->setGravity({0, 0});
    for (auto& q : const_cast<std::vector<ParticleSystem::Particle>&>(p->getParticles())) q.dir = {0, 0};
    auto before = centres(p);
    p->setPosition(300, 300);
    auto after = centres(p);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.empty());
    // The emitter moves from x 200 to 300. Free particles stay where they were, a shift of 0;
    // relative ones go along by the full 100.
    float expected = type == ParticleSystem::PositionType::FREE ? 0 : 100;
    for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i].x - before[i].x, expected, 1e-3f);
    p->removeFromParent();
  }
}

TEST_F(ParticleTest, DrawsAllParticlesAsOneTriangleList) {
  auto p = ParticleSystemQuad::create("burst.plist");
  scene->addChild(p);
  // With no particle out yet there is no draw call at all, not an empty one.
  EXPECT_TRUE(drawOnly(p).draws.empty());
  frames(17);
  auto& r = drawOnly(p);
  ASSERT_EQ(r.draws.size(), 1u);
  EXPECT_EQ(r.draws[0].quads(), p->getParticleCount());
  EXPECT_EQ(r.draws[0].blend, BlendMode::Additive);
  // Size and colour come from the particle: a square of its size, tinted by its colour.
  const auto& q = p->getParticles()[0];
  const auto& v = r.draws[0].vertices;
  // The distance between two neighbouring corners is the side length even when the square is
  // rotated.
  float side = std::hypot(v[1].x - v[0].x, v[1].y - v[0].y);
  EXPECT_NEAR(side, q.size, 1e-3f);
  // The particle holds colour as a float from 0 to 1 and the vertex holds it from 0 to 255, so the
  // tolerance of 1 covers rounding.
  EXPECT_NEAR(v[0].color.g, q.color.g * 255, 1);
}

TEST_F(ParticleTest, RadialEmitterOrbitsAtItsRadius) {
  ValueMap d = burst();
  d["emitterType"] = 1;
  // With equal start and end radius and no variance the distance stays at 50 while the angle
  // turns, so the length of each position must be 50 at whatever age.
  d["maxRadius"] = 50.0;
  d["maxRadiusVariance"] = 0.0;
  d["minRadius"] = 50.0;
  d["rotatePerSecond"] = 90.0;
  auto p = ParticleSystemQuad::create(d, test::kGfxData);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::RADIUS);
  scene->addChild(p);
  frames(30);
  ASSERT_GT(p->getParticleCount(), 0);
  for (const auto& q : p->getParticles()) EXPECT_NEAR(q.pos.length(), 50, 1e-3f);
}

TEST_F(ParticleTest, BrokenDefinitionsAreNullWithALogLine) {
  struct Case {
    const char* key;
    Value value;
    const char* logged;
  };
  const Case cases[] = {
      {"maxParticles", Value(0), "maxParticles"},
      {"particleLifespan", Value(0.0), "particleLifespan"},
      {"speed", Value("fast"), "speed"},
      {"gravityy", Value(ValueMap{}), "gravityy"},
      {"emitterType", Value(3), "emitterType"},
      {"textureFileName", Value(""), "textureFileName"},
      {"textureFileName", Value("nowhere.png"), "nowhere.png"},
  };
  for (const auto& c : cases) {
    // Each case damages a fresh copy, so a failure comes from this one key and not from an earlier
    // case.
    ValueMap d = burst();
    d[c.key] = c.value;
    // A new capture for each case keeps a line logged by an earlier one from satisfying the check.
    LogCapture log;
    EXPECT_FALSE(ParticleSystemQuad::create(d, test::kGfxData)) << c.key;
    EXPECT_TRUE(log.contains(c.logged)) << c.key;
  }
  LogCapture log;
  EXPECT_FALSE(ParticleSystemQuad::create("sheet_broken.plist"));
  EXPECT_FALSE(ParticleSystemQuad::create("no_such.plist"));
  EXPECT_TRUE(log.contains("sheet_broken.plist"));
  EXPECT_TRUE(log.contains("no_such.plist"));
}

}  // namespace
}  // namespace hx
