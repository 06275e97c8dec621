// One frame of every kind of drawing the game does, drawn by the GPU renderer (OpenGL ES 2 in a
// window) and by the software renderer, compared pixel by pixel: turned and scaled pictures, a
// scale-9 panel, a label, particles, a plain clip, the guide's dark layer with its round hole (an
// inverted, alpha-tested clip) and the cloud curtain half way across.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/gfx/clipping_node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/file_utils.h"
#include "engine/io/platform.h"
#include "frame/game_common_utils.h"
#include "gpu/screen_compare.h"
#include "widgets/cloud_curtain.h"

namespace hexpop::test {
namespace {

namespace fs = std::filesystem;
// Both backends and the design resolution use this size, so one scene unit is one pixel and the
// two frames can be compared directly.
constexpr int kW = 720, kH = 1280;

void writePicture(const std::string& path, int w, int h, const std::function<hx::Color4B(int, int)>& fn) {
  // RGBA32 fixes the byte order in memory as r, g, b, a on any machine, which lets the loop below
  // store the channels one by one.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      hx::Color4B c = fn(x, y);
      // Rows are stepped by pitch, since SDL may pad a row beyond w * 4 bytes.
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

// A soft-edged disc with a gradient, and a rounded panel for scale-9.
void writeFixtures(const fs::path& dir) {
  writePicture((dir / "disc.png").string(), 100, 100, [](int x, int y) {
    float dx = x + 0.5f - 50, dy = y + 0.5f - 50, r = std::sqrt(dx * dx + dy * dy);
    // Alpha falls by 64 for each pixel of radius: full up to about 42, 64 at 45 and zero from 46
    // on. This soft edge of about four pixels gives the alpha-tested clips a real threshold to cut
    // at.
    auto a = uint8_t(std::clamp((46.0f - r) * 64.0f, 0.0f, 255.0f));
    // Red rises to the right and green falls downwards, so a mirrored or wrongly turned disc
    // shows. At x = 99 red is 248, still within a byte.
    return hx::Color4B{uint8_t(80 + x * 1.7f), uint8_t(200 - y), 90, a};
  });
  writePicture((dir / "panel.png").string(), 30, 30, [](int x, int y) {
    bool edge = x < 3 || y < 3 || x > 26 || y > 26;
    return edge ? hx::Color4B{250, 220, 120, 255} : hx::Color4B{60, 120, 200, 220};
  });
}

// Children with the same z order are drawn in the order they are added, so moving a block changes
// what covers what.
hx::Ref<hx::Scene> buildScene(const fs::path& dir) {
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  scene->addChild(hx::LayerColor::create({40, 60, 90, 255}));
  const std::string disc = (dir / "disc.png").string();

  hx::Ref<hx::Sprite> turned = hx::Sprite::create(disc);
  turned->setPosition(180, 1080);
  turned->setRotation(30);
  turned->setScale(1.7f, 1.2f);
  scene->addChild(turned);
  hx::Ref<hx::Sprite> flipped = hx::Sprite::create(disc);
  flipped->setPosition(520, 1080);
  // The negative x scale mirrors the picture, and the opacity of 160 blends it with the
  // background.
  flipped->setScale(-1.3f, 0.8f);
  flipped->setOpacity(160);
  scene->addChild(flipped);

  // The middle of 14 by 14 leaves 8 pixels on each side of the 30-pixel picture, wider than its
  // 3-pixel border, so stretching to 420 by 140 keeps the border's thickness.
  hx::Ref<hx::Scale9Sprite> panel = hx::Scale9Sprite::create((dir / "panel.png").string(), hx::Rect(8, 8, 14, 14));
  panel->setContentSize(hx::Size(420, 140));
  panel->setPosition(360, 880);
  scene->addChild(panel);

  hx::Ref<hx::Label> label = hx::Label::createWithTTF("Hexpop 1234", "founts/20THCENT.TTF", 56);
  label->setPosition(360, 880);
  scene->addChild(label);

  hx::Ref<hx::ParticleSystemQuad> sparks = hx::ParticleSystemQuad::create("bubble/baozha_0.plist");
  // Without the particle file the scene is built without sparks, on both backends alike.
  if (sparks) {
    sparks->setPosition(560, 620);
    scene->addChild(sparks);
  }

  // A plain clip: content only inside the disc.
  hx::Ref<hx::Sprite> mask = hx::Sprite::create(disc);
  mask->setPosition(180, 620);
  mask->setScale(2.4f);
  hx::Ref<hx::ClippingNode> plain = hx::ClippingNode::create(mask);
  // Half alpha lies at a radius of about 44 in the disc, so at scale 2.4 the clip is a circle of
  // about 106 pixels radius.
  plain->setAlphaThreshold(0.5f);
  plain->addChild(hx::LayerColor::create({220, 80, 60, 255}));
  scene->addChild(plain);

  // The guide's dark layer: everything dimmed but a round hole.
  hx::Ref<hx::Sprite> hole = hx::Sprite::create(disc);
  hole->setPosition(420, 360);
  hole->setScale(2.0f);
  hx::Ref<hx::ClippingNode> dark = hx::ClippingNode::create(hole);
  dark->setInverted(true);
  // The low threshold counts nearly the whole soft edge as hole: alpha 0.05 lies at a radius of
  // about 45.8, or 92 pixels at scale 2.
  dark->setAlphaThreshold(0.05f);
  dark->addChild(hx::LayerColor::create({0, 0, 0, 170}));
  scene->addChild(dark);

  // The cloud curtain closing from both sides.
  hx::Ref<hx::Node> left = hx::Node::create(), right = hx::Node::create();
  // A z order of 10 keeps the curtain above everything added with the default order.
  scene->addChild(left, 10);
  scene->addChild(right, 10);
  CloudCurtain::addClouds(left, right, false);
  return scene;
}

// The frame after 0.4 s of the scene, drawn by backend.
Image drawOn(hx::SdlBackend& backend, const fs::path& dir) {
  hx::Director* d = hx::Director::getInstance();
  // The director is one shared object, so whatever an earlier run left is cleared before the new
  // view and backend are set.
  d->reset();
  d->setView(backend.makeView());
  d->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  d->setBackend(&backend);
  // Both random sources are seeded before the scene is built, so each backend gets the same
  // particles and the frames differ only by how they are drawn.
  hx::platform::srand(7);
  hx::platform::seedRandomEngine(7);
  d->runWithScene(buildScene(dir));
  backend.setDrawingEnabled(false);
  // 24 steps of 1/60 s make the 0.4 s. Both runs take the same steps, and only the last state
  // needs drawing.
  for (int i = 0; i < 24; ++i) d->drawScene(1.0f / 60);
  backend.setDrawingEnabled(true);
  // A step of zero draws the scene without moving it on.
  d->drawScene(0);
  Image img;
  img.width = backend.frameWidth();
  img.height = backend.frameHeight();
  // The pixels are read before present, because SDL does not promise what the back buffer holds
  // afterwards.
  img.rgba = backend.readFrame();
  backend.present();
  // The director lets go of scene, backend and view here, since the caller destroys the backend at
  // the end of its block.
  d->reset();
  d->setBackend(nullptr);
  d->setView(nullptr);
  return img;
}

TEST(GpuScene, EveryKindOfDrawingMatchesTheSoftwareFrame) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "the GPU comparison needs a display (ctest runs it under xvfb-run)";
  fs::path dir = fs::path(HEXPOP_BINARY_DIR) / "gpu-out" / "scene";
  fs::remove_all(dir);
  fs::create_directories(dir);
  writeFixtures(dir);
  auto saved = hx::FileUtils::getInstance()->getSearchPaths();
  hx::FileUtils::getInstance()->setSearchPaths({HEXPOP_RES_DIR "/"});

  std::string error;
  Image sw, gl;
  {
    auto soft = hx::SdlBackend::createOffscreen(kW, kH, &error);
    ASSERT_TRUE(soft) << error;
    sw = drawOn(*soft, dir);
  }
  {
    // SDL looks at this variable when it creates a renderer, so it is set only around the creation
    // of the window.
    setenv("SDL_RENDER_DRIVER", "opengles2", 1);
    auto gpu = hx::SdlBackend::createWindow("gpu scene", kW, kH, &error, hx::RenderPath::Gpu);
    unsetenv("SDL_RENDER_DRIVER");
    ASSERT_TRUE(gpu) << error;
    // A fallback to software would compare the software renderer with itself and pass without
    // testing anything.
    ASSERT_NE(gpu->rendererName(), "software") << "no OpenGL ES 2 renderer to test";
    gl = drawOn(*gpu, dir);
  }
  hx::FileUtils::getInstance()->setSearchPaths(saved);

  Difference d = compare(gl, sw);
  // The pictures are written before the limit is checked, so a failing run leaves them to look at.
  savePng(sw, (dir / "software.png").string());
  savePng(gl, (dir / "gpu.png").string());
  writeDifference(gl, sw, (dir / "diff-scene.png").string());
  std::printf("scene: largest difference %d, worst outside the neighbourhood %d, %ld pixels beyond\n", d.largest,
              d.worstExcess, d.mismatched);
  // The limit is a share of all 921600 pixels, cut down to a whole number.
  const long allowed = long(kMaxMismatchShare * kW * kH);
  EXPECT_LE(d.mismatched, allowed) << d.mismatched << " pixels differ by up to " << d.worstExcess
                                   << " beyond the software neighbourhood, first at (" << d.firstX << ", " << d.firstY
                                   << "); see " << (dir / "diff-scene.png").string();
}

// Small pictures share texture pages on the GPU path: scaled up, a picture's edge shows its own
// edge pixels, never its neighbour's on the page.
TEST(GpuScene, ScaledPicturesShowOnlyTheirOwnPixelsAtTheEdge) {
  fs::path dir = fs::path(HEXPOP_BINARY_DIR) / "gpu-out" / "edges";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Two strongly different colours make even a slight mix at the edge measurable.
  const hx::Color4B red{220, 20, 20, 255}, blue{20, 20, 220, 255};
  writePicture((dir / "a.png").string(), 10, 10, [&](int, int) { return red; });
  writePicture((dir / "b.png").string(), 10, 10, [&](int, int) { return blue; });
  std::string error;
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  auto gpu = hx::SdlBackend::createWindow("gpu edges", kW, kH, &error, hx::RenderPath::Gpu);
  unsetenv("SDL_RENDER_DRIVER");
  ASSERT_TRUE(gpu) << error;
  hx::Director* d = hx::Director::getInstance();
  d->reset();
  d->setView(gpu->makeView());
  d->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  d->setBackend(gpu.get());
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  scene->addChild(hx::LayerColor::create({100, 100, 100, 255}));
  // Loaded one after the other: side by side on a page.
  for (auto [name, x] : {std::pair{"a.png", 100.0f}, std::pair{"b.png", 400.0f}}) {
    hx::Ref<hx::Sprite> s = hx::Sprite::create((dir / name).string());
    ASSERT_TRUE(s);
    // With the anchor at the lower left corner, the position is the corner itself and the picture
    // covers 160 by 160 pixels from there.
    s->setAnchorPoint({0, 0});
    s->setPosition(x, 600);
    s->setScale(16);
    scene->addChild(s);
  }
  d->runWithScene(scene);
  d->drawScene(0);
  for (auto [want, x0] : {std::pair{red, 100}, std::pair{blue, 400}}) {
    // Scene y runs upwards and pixel rows run downwards, so the top row of the picture is 1280 -
    // 600 - 160 = 520.
    const int y0 = kH - 600 - 160;
    // The middle of each side, on its outermost pixel: for the red picture (100, 600), (259, 600),
    // (180, 520) and (180, 679).
    for (auto [x, y] : {std::pair{x0, y0 + 80}, std::pair{x0 + 159, y0 + 80}, std::pair{x0 + 80, y0}, std::pair{x0 + 80, y0 + 159}}) {
      const hx::Color4B got = gpu->readPixel(x, y);
      // Red and blue lie 400 apart in this sum, so a share of only 2 percent from the neighbour
      // gives 8 and fails.
      EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 6)
          << "(" << x << ", " << y << "): " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
  }
  // The director must drop its pointer to the backend before gpu goes out of scope.
  d->reset();
  d->setBackend(nullptr);
  d->setView(nullptr);
}

}  // namespace
}  // namespace hexpop::test
