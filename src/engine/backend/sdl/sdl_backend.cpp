#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl/sdl_gpu_renderer.h"
#include "engine/backend/sdl/sdl_software_renderer.h"
#include "engine/core/director.h"
#include "engine/gfx/texture.h"
#include "engine/io/log.h"

namespace hx {
namespace {

const char* kTag = "sdl";

}  // namespace

SdlBackend::SdlBackend()
    : win_(std::make_unique<SdlWindow>()),
      input_([this] { toggleFullscreen(); }),
      lifecycle_({[this] { input_.cancelTouch(); }, [this] { renderer_->dropCaches(); }}),
      loop_({[this] { return pumpEvents(); }, [this] { return lifecycle_.inBackground(); }, [this] { present(); }}) {}

std::unique_ptr<SdlBackend> SdlBackend::createWindow(const std::string& title, int width, int height,
                                                     std::string* error, RenderPath path) {
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  if (!b->win_->openWindow(title, width, height, path, error)) return nullptr;
  b->makeRenderer();
  logInfo(kTag, "window " + std::to_string(width) + "x" + std::to_string(height) + ", renderer " + b->rendererName() +
                    (b->win_->ownsSurface() ? " (changed regions only)" : ""));
  b->lifecycle_.watch(true);
  return b;
}

std::unique_ptr<SdlBackend> SdlBackend::createOffscreen(int width, int height, std::string* error) {
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  if (!b->win_->openOffscreen(width, height, error)) return nullptr;
  b->makeRenderer();
  return b;
}

void SdlBackend::makeRenderer() {
  // The drawing code asks the director nothing: the frame's scale, bars and backdrop come from here.
  SdlRenderer::FrameSource source;
  source.scale = [] { return Director::getInstance()->getScale(); };
  source.barWidth = [] { return Director::getInstance()->getBarWidth(); };
  source.backdrop = []() -> const GpuTexture* {
    const Texture* picture = Director::getInstance()->getBackdrop();
    return picture ? picture->getGpuTexture() : nullptr;
  };
  if (win_->isSoftware()) renderer_ = std::make_unique<SdlSoftwareRenderer>(*win_, std::move(source));
  else renderer_ = std::make_unique<SdlGpuRenderer>(*win_, std::move(source));
}

SdlBackend::~SdlBackend() {
  lifecycle_.watch(false);
  renderer_.reset();
  win_->close();  // the renderer (with every texture made with it), the frame, the window
}

std::unique_ptr<View> SdlBackend::makeView() const {
  const char* title = win_->sdl() ? win_->title() : "Hexpop";
  return std::make_unique<PlainView>(title ? title : "Hexpop", Size(float(frameWidth()), float(frameHeight())));
}

// --- The frame ----------------------------------------------------------------------------------

bool SdlBackend::saveScreenshot(const std::string& path) const {
  std::vector<uint8_t> px = readFrame();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), frameWidth(), frameHeight(), 32, frameWidth() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    logError(kTag, path + ": cannot wrap the frame: " + SDL_GetError());
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    logError(kTag, path + ": cannot write the screenshot: " + SDL_GetError());
    return false;
  }
  return true;
}

// --- Events, each to the part it concerns ------------------------------------------------------

bool SdlBackend::pumpEvents() {
  if (win_->isOffscreen()) return !quit_;
  // One look at the system's queue (each SDL_PollEvent would read the display connection again).
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    handleEvent(e);
    // Whatever came may have changed the picture (a touch, a key, the window shown again).
    Director::getInstance()->requestFrame();
  }
  return !quit_;
}

void SdlBackend::handleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
    quit_ = true;
    return;
  }
  if (e.type == SDL_WINDOWEVENT) {
    handleWindowEvent(e);
    return;
  }
  if (!input_.handle(e, frameWidth(), frameHeight())) lifecycle_.handle(e);
}

void SdlBackend::handleWindowEvent(const SDL_Event& e) {
  if (!win_->isOurs(e.window.windowID)) return;
  switch (e.window.event) {
    // Not HIDDEN: SDL hides and shows a window while it remakes it for OpenGL.
    case SDL_WINDOWEVENT_MINIMIZED:
      lifecycle_.enterBackground();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      lifecycle_.enterForeground();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The system took the touch (a notification shade, a call): it must not fire anything.
      input_.cancelTouch();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The window lost what it showed.
      renderer_->windowExposed();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int w = e.window.data1, h = e.window.data2;
      win_->frameSizeNow(w, h);
      resizeFrame(w, h);
      break;
    }
    default:
      break;
  }
}

void SdlBackend::toggleFullscreen() {
  int w = 0, h = 0;
  if (win_->toggleFullscreen(w, h)) resizeFrame(w, h);
}

// --- The frame's size ---------------------------------------------------------------------------

// --- The frame's size ---------------------------------------------------------------------------

void SdlBackend::resizeFrame(int w, int h) {
  if (w <= 0 || h <= 0 || (w == frameWidth() && h == frameHeight())) return;
  input_.cancelTouch();  // its coordinates meant the old layout
  if (!renderer_->resize(w, h)) return;
  Director* d = Director::getInstance();
  const Size design = d->getDesignResolutionSize();
  d->setView(makeView());
  d->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FixedWidth);
  const Size seen = d->getVisibleSize();
  logInfo(kTag, "frame " + std::to_string(w) + "x" + std::to_string(h) + ": " + std::to_string(int(seen.width)) +
                    " x " + std::to_string(int(seen.height)) + " design units");
}

}  // namespace hx
