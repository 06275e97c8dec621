#pragma once
// Offscreen pixel tests: a software frame of 360 x 640 pixels showing the 720 x 1280 design (half a
// pixel per design unit, so the design-to-pixel mapping is under test too), and fixture pictures
// written as PNGs into a temporary folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace hx::test {

inline constexpr int kFrameW = 360, kFrameH = 640;

// Near enough: the software rasteriser rounds blends and edges a little differently per path.
inline ::testing::AssertionResult colorNear(const Color4B& got, const Color4B& want, int tolerance = 6) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                       << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                       << ")";
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hexpop-render-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::string error;
    // HEXPOP_RENDER_IN_WINDOW=1 (under a display, e.g. xvfb-run) runs the same probes on the
    // window's renderer (OpenGL where there is one) instead of the software surface.
    const char* inWindow = std::getenv("HEXPOP_RENDER_IN_WINDOW");
    if (inWindow && *inWindow == '1') backend_ = SdlBackend::createWindow("render test", kFrameW, kFrameH, &error);
    else backend_ = SdlBackend::createOffscreen(kFrameW, kFrameH, &error);
    ASSERT_TRUE(backend_) << error;
    Director* d = Director::getInstance();
    d->reset();
    d->setView(backend_->makeView());
    d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    d->setBackend(backend_.get());
  }

  void TearDown() override {
    Director* d = Director::getInstance();
    d->reset();  // empties the caches while the backend still owns their textures
    d->setBackend(nullptr);
    d->setView(nullptr);
    backend_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes a w x h picture whose pixel (x, y) (y from the top) has the colour fn gives.
  std::string writePicture(const std::string& name, int w, int h,
                           const std::function<Color4B(int x, int y)>& fn) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
      auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < w; ++x) {
        Color4B c = fn(x, y);
        row[x * 4] = c.r;
        row[x * 4 + 1] = c.g;
        row[x * 4 + 2] = c.b;
        row[x * 4 + 3] = c.a;
      }
    }
    std::string path = dir_ + "/" + name;
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    return path;
  }

  // One frame of root (inside a scene) on the given clear colour.
  void render(Node* root, Color4B clear = {0, 0, 0, 255}) {
    Ref<Scene> scene = Scene::create();
    scene->addChild(root);
    backend_->renderer().beginFrame(clear);
    scene->visit(backend_->renderer(), Affine::identity(), 1.0f);
    backend_->renderer().endFrame();
  }

  // The frame pixel under a design point.
  Color4B at(Vec2 design) const {
    Vec2 p = backend_->designToPixel(design.x, design.y);
    return backend_->readPixel(int(std::floor(p.x)), int(std::floor(p.y)));
  }

  std::unique_ptr<SdlBackend> backend_;
  std::string dir_;
};

}  // namespace hx::test
