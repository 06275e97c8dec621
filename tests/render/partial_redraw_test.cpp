// The software frame redraws only what changed: the regions a change covers, nothing when nothing
// changed, and pixels equal to a whole redraw after any run of partial frames.
#include <SDL.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/gfx/clipping_node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/ui/scroll_view.h"
#include "render/render_fixture.h"

namespace hx::test {
namespace {

class PartialRedrawTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    backend_->setPartialRedraw(true);
    scene_ = Scene::create();
    // A scaled full-frame backdrop under everything, so every region cuts a scaled copy.
    std::string sky = writePicture("sky.png", 97, 131, [](int x, int y) {
      return Color4B{uint8_t(x * 2), uint8_t(y), uint8_t((x ^ y) * 3), 255};
    });
    Ref<Sprite> back = Sprite::create(sky);
    back->setAnchorPoint({0, 0});
    back->setScale(720.0f / 97.0f, 1280.0f / 131.0f);
    scene_->addChild(back);
    ball_ = writePicture("ball.png", 40, 40, [](int x, int y) {
      int dx = x - 20, dy = y - 20;
      uint8_t a = dx * dx + dy * dy < 380 ? 255 : (dx * dx + dy * dy < 420 ? 120 : 0);
      return Color4B{230, uint8_t(60 + x * 4), 40, a};
    });
  }
  void TearDown() override {
    scene_.reset();
    RenderTest::TearDown();
  }

  void frame() {
    backend_->renderer().beginFrame({0, 0, 0, 255});
    scene_->visit(backend_->renderer(), Affine::identity(), 1.0f);
    backend_->renderer().endFrame();
  }
  // The frame drawn whole from the same scene.
  std::vector<uint8_t> whole() {
    std::vector<uint8_t> parts = backend_->readFrame();
    backend_->invalidate();
    frame();
    std::vector<uint8_t> all = backend_->readFrame();
    EXPECT_EQ(parts.size(), all.size());
    return all;
  }
  // Pixel bounds of a node's content (frame y down), as the frame shows it.
  SdlBackend::Box pixelBounds(Node* n) const {
    Rect r = n->getBoundingBox();
    Vec2 a = backend_->designToPixel(r.getMinX(), r.getMaxY()), b = backend_->designToPixel(r.getMaxX(), r.getMinY());
    return {int(std::floor(a.x)), int(std::floor(a.y)), int(std::ceil(b.x - a.x)), int(std::ceil(b.y - a.y))};
  }
  static bool covers(const std::vector<SdlBackend::Box>& boxes, const SdlBackend::Box& b) {
    for (const auto& r : boxes)
      if (r.x <= b.x && r.y <= b.y && r.x + r.w >= b.x + b.w && r.y + r.h >= b.y + b.h) return true;
    return false;
  }

  Ref<Scene> scene_;
  std::string ball_;
};

TEST_F(PartialRedrawTest, MovedSpriteRedrawsItsOldAndNewBoundsOnly) {
  Ref<Sprite> a = Sprite::create(ball_), b = Sprite::create(ball_);
  a->setPosition(200, 300);
  b->setPosition(520, 900);
  scene_->addChild(a);
  scene_->addChild(b);
  frame();
  ASSERT_EQ(backend_->lastRedrawnFraction(), 1.0);  // the first frame is drawn whole
  std::vector<uint8_t> before = backend_->readFrame();

  const SdlBackend::Box was = pixelBounds(a);
  a->setPosition(260, 380);
  frame();
  const SdlBackend::Box now = pixelBounds(a);
  const auto& boxes = backend_->lastRedrawn();
  ASSERT_FALSE(boxes.empty());
  EXPECT_TRUE(covers(boxes, was));
  EXPECT_TRUE(covers(boxes, now));
  // Nothing far from the two: the other ball and the rest of the backdrop stay as they were.
  long long area = 0;
  for (const auto& r : boxes) area += (long long)r.w * r.h;
  const long long slack = 2LL * (was.w + 12) * (was.h + 12) + 64 * 64;
  EXPECT_LE(area, slack);
  EXPECT_FALSE(covers(boxes, pixelBounds(b)));
  std::vector<uint8_t> after = backend_->readFrame();
  for (int y = 0; y < kFrameH; ++y)
    for (int x = 0; x < kFrameW; ++x) {
      bool inside = false;
      for (const auto& r : boxes) inside |= x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      if (inside) continue;
      size_t i = (size_t(y) * kFrameW + size_t(x)) * 4;
      ASSERT_EQ(0, std::memcmp(&before[i], &after[i], 4)) << "pixel (" << x << ", " << y << ") outside the regions";
    }
  EXPECT_EQ(after, whole());
}

TEST_F(PartialRedrawTest, UnchangedSceneDrawsAndPresentsNothing) {
  Ref<Sprite> a = Sprite::create(ball_);
  a->setPosition(300, 500);
  scene_->addChild(a);
  frame();
  backend_->present();
  const auto drawn = backend_->framesDrawn();
  for (int i = 0; i < 3; ++i) {
    frame();
    backend_->present();
    EXPECT_TRUE(backend_->lastRedrawn().empty());
  }
  EXPECT_EQ(backend_->framesDrawn(), drawn);
  // A change that ends where it began (out and back within one frame) is no change either.
  a->setPosition(310, 500);
  a->setPosition(300, 500);
  frame();
  EXPECT_TRUE(backend_->lastRedrawn().empty());
  // Invisible, then visible again: two partial frames, each over the ball only.
  a->setVisible(false);
  frame();
  EXPECT_TRUE(covers(backend_->lastRedrawn(), pixelBounds(a)));
  EXPECT_LT(backend_->lastRedrawnFraction(), 0.05);
  a->setVisible(true);
  frame();
  EXPECT_LT(backend_->lastRedrawnFraction(), 0.05);
  EXPECT_EQ(backend_->framesDrawn(), drawn + 2);
}

// Every kind of change a screen makes, frame after frame; each partial frame is checked against
// a whole redraw as it is drawn, and the last one once more here.
TEST_F(PartialRedrawTest, PartialFramesEqualWholeRedraws) {
  backend_->setRedrawCheck(true);
  std::vector<Ref<Sprite>> balls;
  for (int i = 0; i < 12; ++i) {
    Ref<Sprite> s = Sprite::create(ball_);
    s->setPosition(60.0f + 55.0f * float(i), 200.0f + 70.0f * float(i % 5));
    scene_->addChild(s, i % 3);
    balls.push_back(s);
  }
  Ref<Label> score = Label::createWithTTF("Score 0", HEXPOP_TEST_FONT, 40);
  ASSERT_TRUE(score);
  score->setPosition(360, 1200);
  scene_->addChild(score, 5);
  // A popup: a dimmer clipped around a hole, and a panel that fades in.
  Ref<Sprite> hole = Sprite::create(ball_);
  hole->setScale(3);
  hole->setPosition(360, 640);
  Ref<ClippingNode> dim = ClippingNode::create(hole);
  dim->setInverted(true);
  dim->addChild(LayerColor::create({0, 0, 0, 150}));
  dim->setVisible(false);
  scene_->addChild(dim, 10);
  // A scrolled list under a scissor.
  Ref<ScrollView> list = ScrollView::create();
  list->setContentSize({300, 400});
  list->setInnerContainerSize({300, 1600});
  list->setPosition({380, 60});
  for (int i = 0; i < 16; ++i) {
    Ref<Sprite> s = Sprite::create(ball_);
    s->setPosition(60.0f + 40.0f * float(i % 5), 50.0f + 100.0f * float(i));
    list->addChild(s);
  }
  scene_->addChild(list, 4);

  std::mt19937 rng(7);
  for (int f = 0; f < 90; ++f) {
    Sprite* s = balls[rng() % balls.size()];
    switch (f % 9) {
      case 0: s->setPosition(s->getPosition() + Vec2(float(rng() % 41) - 20.0f, float(rng() % 41) - 20.0f)); break;
      case 1: s->setRotation(float(rng() % 360)); break;
      case 2: s->setOpacity(uint8_t(rng())); break;
      case 3: s->setScale(0.5f + float(rng() % 100) / 60.0f); break;
      case 4: s->setVisible(!s->isVisible()); break;
      case 5: score->setString("Score " + std::to_string(f * 10)); break;
      case 6: s->setLocalZOrder(int(rng() % 4)); break;
      case 7: dim->setVisible(!dim->isVisible()); hole->setPosition(float(200 + rng() % 300), 640); break;
      case 8: list->setInnerContainerPosition({0, -float(f * 9 % 1200)}); break;
    }
    frame();
  }
  EXPECT_EQ(backend_->redrawMismatches(), 0u);
  std::vector<uint8_t> parts = backend_->readFrame();
  EXPECT_EQ(parts, whole());
}

// An idle screen: full-frame layers that never change under two figures that move a little every
// frame. Their regions are redrawn from the kept composition of the layers below, which must
// stay exact, and be dropped when a layer below changes.
TEST_F(PartialRedrawTest, RedrawsFromKeptUnderlayEqualWholeRedraws) {
  backend_->setRedrawCheck(true);
  std::string haze = writePicture("haze.png", 61, 83, [](int x, int y) {
    return Color4B{uint8_t(200 - x), uint8_t(90 + y), 140, uint8_t((x * y) % 200 + 30)};
  });
  Ref<Sprite> layer = Sprite::create(haze);
  layer->setAnchorPoint({0, 0});
  layer->setScale(720.0f / 61.0f, 1280.0f / 83.0f);
  scene_->addChild(layer);
  Ref<Sprite> under = Sprite::create(ball_);  // a still sprite below the figures
  under->setPosition(200, 400);
  under->setScale(2);
  scene_->addChild(under);
  std::vector<Ref<Sprite>> parts;
  for (int i = 0; i < 6; ++i) {
    Ref<Sprite> s = Sprite::create(ball_);
    s->setPosition(i < 3 ? 190.0f + 15.0f * float(i) : 520.0f, i < 3 ? 410.0f : 900.0f + 20.0f * float(i));
    scene_->addChild(s, 2);
    parts.push_back(s);
  }
  // A faded-out full-frame veil on top, left out while it shows nothing, until it shows.
  Ref<Sprite> veil = Sprite::create(haze);
  veil->setAnchorPoint({0, 0});
  veil->setScale(720.0f / 61.0f, 1280.0f / 83.0f);
  veil->setOpacity(0);
  scene_->addChild(veil, 5);
  frame();
  for (int f = 1; f <= 80; ++f) {
    for (size_t i = 0; i < parts.size(); ++i) {
      const float t = float(f) * 0.15f + float(i);
      parts[i]->setRotation(8.0f * std::sin(t));
      parts[i]->setScale(1.0f + 0.05f * std::cos(t));
      parts[i]->setPosition(parts[i]->getPosition() + Vec2(std::sin(t), std::cos(t)));
    }
    if (f == 30) under->setOpacity(128);
    if (f == 45) under->setPosition(under->getPosition() + Vec2(6, -4));
    if (f == 60) layer->setVisible(false);
    if (f == 70) veil->setOpacity(60);
    frame();
    ASSERT_EQ(backend_->redrawMismatches(), 0u) << "frame " << f;
  }
  EXPECT_GT(backend_->underlayHits(), 40u);
  std::vector<uint8_t> parts1 = backend_->readFrame();
  EXPECT_EQ(parts1, whole());
}

// A skeleton's parts drift by a fraction of a pixel a frame: an upright part is redrawn only when
// one of its edges crosses a pixel, a sheared one (two triangles) only when SDL's rasterising of it
// changes, and every partial frame still equals a whole redraw.
TEST_F(PartialRedrawTest, SubPixelDriftRedrawsOnlyWhenPixelsChange) {
  backend_->setRedrawCheck(true);
  Ref<Texture> tex = Texture::createWithFile(ball_);
  ASSERT_TRUE(tex && tex->getGpuTexture());
  frame();
  const auto drawnAtStart = backend_->framesDrawn();
  constexpr int kFrames = 60;
  int quiet = 0;
  for (int f = 0; f < kFrames; ++f) {
    const float drift = 0.07f * float(f);  // design units: about a thirtieth of a pixel a frame
    // Two quads in one batch, as a skeleton draws its parts: upright, and sheared.
    const float up[4][2] = {{100, 300}, {180, 300}, {180, 380}, {100, 380}};
    const float sheared[4][2] = {{300, 600}, {380, 611}, {391, 691}, {311, 680}};
    Vertex v[8];
    for (int k = 0; k < 4; ++k) {
      const float u = (k == 1 || k == 2) ? 1.0f : 0.0f, w = k >= 2 ? 0.0f : 1.0f;
      v[k] = {up[k][0] + drift, up[k][1] + drift * 0.5f, u, w, {255, 255, 255, 255}};
      v[k + 4] = {sheared[k][0] + drift * 0.8f, sheared[k][1] - drift, u, w, {255, 255, 255, 220}};
    }
    const int idx[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    backend_->renderer().beginFrame({0, 0, 0, 255});
    scene_->visit(backend_->renderer(), Affine::identity(), 1.0f);
    backend_->renderer().drawTriangles(tex->getGpuTexture(), v, 8, idx, 12, BlendMode::Alpha);
    backend_->renderer().endFrame();
    if (backend_->lastRedrawn().empty()) ++quiet;
    ASSERT_EQ(backend_->redrawMismatches(), 0u) << "frame " << f;
    // Whatever was redrawn lies around the two quads, never the whole frame.
    EXPECT_LT(backend_->lastRedrawnFraction(), 0.1) << "frame " << f;
  }
  EXPECT_GT(quiet, kFrames / 4) << "frames whose drift changed no pixel redraw nothing";
  EXPECT_LT(quiet, kFrames) << "a drift of two pixels must show";
  EXPECT_LT(backend_->framesDrawn() - drawnAtStart, unsigned(kFrames));
}

TEST_F(PartialRedrawTest, ATurnedQuadDrawsAsOneWhereASkewedOneCoveredTheSamePixels) {
  // Two quads whose corners lie in the same pixels: one a turned rectangle (which goes to SDL as a
  // turned copy), one skewed by a fifth of a pixel at one corner (two triangles). Drawing the
  // skewed one between must not change how the turned one comes out.
  Ref<Texture> tex = Texture::createWithFile(ball_);
  ASSERT_TRUE(tex && tex->getGpuTexture());
  const float c = std::cos(0.35f), s = std::sin(0.35f);
  float px[4][2];
  const float half[4][2] = {{-30, -20}, {30, -20}, {30, 20}, {-30, 20}};
  for (int k = 0; k < 4; ++k) {
    px[k][0] = 180.3f + half[k][0] * c - half[k][1] * s;
    px[k][1] = 320.6f + half[k][0] * s + half[k][1] * c;
  }
  auto draw = [&](bool skewed) {
    Vertex v[4];
    for (int k = 0; k < 4; ++k) {
      float x = px[k][0], y = px[k][1];
      if (skewed && k == 2) {
        x += x - std::floor(x) < 0.5f ? 0.2f : -0.2f;
        y += y - std::floor(y) < 0.5f ? 0.2f : -0.2f;
      }
      const float u = (k == 1 || k == 2) ? 1.0f : 0.0f, w = k >= 2 ? 0.0f : 1.0f;
      v[k] = {x * 2.0f, (float(kFrameH) - y) * 2.0f, u, w, {255, 255, 255, 255}};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    backend_->renderer().beginFrame({0, 0, 0, 255});
    scene_->visit(backend_->renderer(), Affine::identity(), 1.0f);
    backend_->renderer().drawTriangles(tex->getGpuTexture(), v, 4, idx, 6, BlendMode::Alpha);
    backend_->renderer().endFrame();
    return backend_->readFrame();
  };
  const std::vector<uint8_t> turned = draw(false);
  const std::vector<uint8_t> skewed = draw(true);
  ASSERT_NE(turned, skewed) << "the two must draw differently for this to show anything";
  EXPECT_EQ(draw(false), turned);
}

// The frame's own scaled blend must be SDL's, to the bit: screenshots drawn by either agree.
TEST(ScaledBlend, MatchesSdlScaledBlitter) {
  std::mt19937 rng(3);
  const int w = 67, h = 45;
  for (int trial = 0; trial < 24; ++trial) {
    std::vector<uint32_t> src(size_t(w) * h), dst(size_t(w) * h);
    for (auto& p : src) p = rng();
    for (auto& p : dst) p = rng();
    if (trial % 3 == 0)
      for (auto& p : src) p |= 0xff000000u;  // opaque source
    const bool add = trial % 2 == 1;
    const uint8_t mr = trial < 8 ? 255 : uint8_t(rng()), mg = trial < 8 ? 255 : uint8_t(rng());
    const uint8_t mb = trial < 8 ? 255 : uint8_t(rng()), ma = trial < 12 ? 255 : uint8_t(rng());
    std::vector<uint32_t> bySdl = dst, ours = dst;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(bySdl.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s && d);
    SDL_SetSurfaceBlendMode(s, add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(s, mr, mg, mb);
    SDL_SetSurfaceAlphaMod(s, ma);
    SDL_Rect from{0, 0, w, h}, to{0, 0, w, h};
    SDL_LowerBlitScaled(s, &from, d, &to);  // one to one through the scaled blitter
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    std::vector<int> cols(w), rows(h);
    for (int i = 0; i < w; ++i) cols[size_t(i)] = i;
    for (int i = 0; i < h; ++i) rows[size_t(i)] = i;
    blendScaledRows(src.data(), size_t(w), cols.data(), rows.data(), w, h, ours.data(), size_t(w), mr, mg, mb, ma, add);
    for (size_t i = 0; i < ours.size(); ++i)
      ASSERT_EQ(ours[i], bySdl[i]) << "trial " << trial << " pixel " << i << " source " << std::hex << src[i]
                                   << " below " << dst[i];
  }
}

}  // namespace
}  // namespace hx::test
