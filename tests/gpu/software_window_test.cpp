// The software window on X11 shows exactly the frame it drew: whole at first, then only the
// regions a change redrew, then whole again at a new size, read back from the X server itself.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"

#if defined(HEXPOP_TEST_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace hexpop::test {
namespace {

constexpr int kW = 360, kH = 640;

// The window's pixels as the server holds them, RGB, rows top to bottom.
std::vector<uint8_t> windowPixels(Display* display, Window window, int w, int h) {
  std::vector<uint8_t> rgb;
  XImage* image = XGetImage(display, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (!image) return rgb;
  rgb.reserve(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      rgb.push_back(uint8_t(p >> 16));
      rgb.push_back(uint8_t(p >> 8));
      rgb.push_back(uint8_t(p));
    }
  XDestroyImage(image);
  return rgb;
}

std::vector<uint8_t> rgbOf(const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> rgb;
  rgb.reserve(rgba.size() / 4 * 3);
  for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  return rgb;
}

// The presenter speaks to the server on a connection of its own: wait until what it sent shows.
bool showsSoon(Display* display, Window window, const std::vector<uint8_t>& want, int w = kW, int h = kH) {
  for (int i = 0; i < 200; ++i) {
    if (windowPixels(display, window, w, h) == want) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(SoftwareWindow, ShowsTheFrameItDrewWholeAndInParts) {
  const char* name = std::getenv("DISPLAY");
  ASSERT_TRUE(name && *name) << "needs a display (ctest runs it under xvfb-run)";
  std::string error;
  auto backend = hx::SdlBackend::createWindow("software window", kW, kH, &error, hx::RenderPath::Software);
  ASSERT_TRUE(backend) << error;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(backend->window(), &info));
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  Display* display = XOpenDisplay(name);
  ASSERT_NE(display, nullptr);

  hx::Director* d = hx::Director::getInstance();
  d->reset();
  d->setView(backend->makeView());
  d->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  d->setBackend(backend.get());
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  scene->addChild(hx::LayerColor::create({40, 60, 90, 255}));
  hx::Ref<hx::LayerColor> box = hx::LayerColor::create({230, 120, 30, 200}, 120, 90);
  box->setPosition(100, 900);
  scene->addChild(box);
  d->runWithScene(scene);

  auto frame = [&] {
    d->drawScene(0);
    std::vector<uint8_t> drawn = rgbOf(backend->readFrame());
    backend->present();
    return drawn;
  };
  const std::vector<uint8_t> first = frame();
  EXPECT_TRUE(showsSoon(display, info.info.x11.window, first)) << "the first frame is shown whole";
  box->setPosition(400, 300);  // old and new bounds redrawn and sent, nothing else
  const std::vector<uint8_t> moved = frame();
  EXPECT_GT(backend->lastRedrawn().size(), 0u);
  EXPECT_LT(backend->lastRedrawnFraction(), 0.2);
  EXPECT_NE(moved, first);
  EXPECT_TRUE(showsSoon(display, info.info.x11.window, moved)) << "the window shows the partial frame";

  // A new size: the frame moves to a new shared image and is shown whole.
  SDL_SetWindowSize(backend->window(), 300, 520);
  for (int i = 0; i < 200 && backend->frameWidth() != 300; ++i) {
    backend->pumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(backend->frameWidth(), 300);
  ASSERT_EQ(backend->frameHeight(), 520);
  const std::vector<uint8_t> resized = frame();
  ASSERT_EQ(resized.size(), size_t(300) * 520 * 3);
  EXPECT_TRUE(showsSoon(display, info.info.x11.window, resized, 300, 520)) << "the resized frame is shown whole";

  XCloseDisplay(display);
  d->reset();
  d->setBackend(nullptr);
  d->setView(nullptr);
}

}  // namespace
}  // namespace hexpop::test

#endif
