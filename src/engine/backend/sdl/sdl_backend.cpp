#include "engine/backend/sdl/sdl_backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "engine/backend/sdl/sdl_atlas.h"
#include "engine/backend/sdl/sdl_internal.h"
#include "engine/backend/sdl/x11_present.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/io/log.h"
#include "engine/io/picture_header.h"

namespace hx {
namespace {

const char* kTag = "sdl";

void setError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

// A surface in the frame's own format, so blits onto the frame take SDL's fast paths.
SDL_Surface* toFrameFormat(SDL_Surface* s) {
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

// Pictures without a single see-through pixel (backgrounds) can be copied instead of blended.
bool isOpaque(SDL_Surface* s) {
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 255) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

#if defined(__linux__) && !defined(__ANDROID__)
// Whether the X display offers direct rendering (DRI3 or DRI2); without it Mesa draws OpenGL on
// the CPU. Asked through a connection of our own, with Xlib found at run time like SDL does.
bool x11HasDirectRendering() {
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (!xlib) return true;  // cannot tell: trust the GPU
  using Open = void* (*)(const char*);
  using Close = int (*)(void*);
  using Query = int (*)(void*, const char*, int*, int*, int*);
  auto open = reinterpret_cast<Open>(dlsym(xlib, "XOpenDisplay"));
  auto close = reinterpret_cast<Close>(dlsym(xlib, "XCloseDisplay"));
  auto query = reinterpret_cast<Query>(dlsym(xlib, "XQueryExtension"));
  bool direct = true;
  if (open && close && query) {
    if (void* display = open(nullptr)) {
      int op = 0, ev = 0, err = 0;
      direct = query(display, "DRI3", &op, &ev, &err) || query(display, "DRI2", &op, &ev, &err);
      close(display);
    }
  }
  dlclose(xlib);
  return direct;
}
#endif

}  // namespace

bool SdlBackend::prefersSoftware() {
#if defined(__linux__) && !defined(__ANDROID__)
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  const std::string always = env("LIBGL_ALWAYS_SOFTWARE");
  if (!always.empty() && always != "0" && always != "false") return true;
  const std::string gallium = env("GALLIUM_DRIVER");
  if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr") return true;
  // No GPU device at all: whatever OpenGL there is runs on the CPU.
  bool device = false;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) device = true;
  }
  if (!device) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "x11" && !x11HasDirectRendering()) return true;
#endif
  return false;
}

SdlBackend::SdlBackend() : alive_(std::make_shared<int>(0)) {}

std::unique_ptr<SdlBackend> SdlBackend::createWindow(const std::string& title, int width, int height,
                                                     std::string* error, RenderPath path) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    setError(error, "window size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable");
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    setError(error, std::string("SDL video init failed: ") + SDL_GetError());
    return nullptr;
  }
  b->videoInit_ = true;
  b->width_ = width;
  b->height_ = height;
  const bool software = path == RenderPath::Software || (path == RenderPath::Auto && prefersSoftware());
  if (!(software ? b->openSoftwareWindow(title, error) : b->openGpuWindow(title, error))) return nullptr;
  logInfo(kTag, "window " + std::to_string(width) + "x" + std::to_string(height) + ", renderer " + b->rendererName() +
                    (b->ownSurface_ ? " (changed regions only)" : ""));
  b->watchLifecycle(true);
  return b;
}

bool SdlBackend::openGpuWindow(const std::string& title, std::string* error) {
  // Linear filtering for scaled pictures on the renderers that offer it.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Resizable: a new size re-lays the view by the same rule as a phone's rotation.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                             SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    setError(error, std::string("cannot open a window: ") + SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    logInfo(kTag, std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return openSoftwareWindow(title, error);
  }
  software_ = rendererName() == "software";
  if (!software_) atlas_ = std::make_unique<SdlAtlas>(renderer_);
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && (ow != width_ || oh != height_)) {
    logWarn(kTag, "renderer output is " + std::to_string(ow) + "x" + std::to_string(oh) + ", window " +
                      std::to_string(width_) + "x" + std::to_string(height_));
    // A phone's window is its screen, whatever size was asked for: the frame is what SDL gave.
    if (ow > 0 && oh > 0) width_ = ow, height_ = oh;
  }
  return true;
}

bool SdlBackend::openSoftwareWindow(const std::string& title, std::string* error) {
  // The window shows copies of our own frame: no OpenGL context, and X11's shared-memory image
  // instead of a renderer behind the window surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Resizable: a new size re-lays the view by the same rule as a phone's rotation.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                             SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    setError(error, std::string("cannot open a window: ") + SDL_GetError());
    return false;
  }
  // On X11 the frame is drawn straight into the image the server shows.
  x11_ = X11Present::create(window_, width_, height_);
  if (x11_)
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(x11_->pixels(), width_, height_, 32, int(x11_->pitch() * 4),
                                                  SDL_PIXELFORMAT_ARGB8888);
  else
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    setError(error, std::string("cannot create the software renderer: ") + SDL_GetError());
    return false;
  }
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  software_ = true;
  ownSurface_ = true;
  partial_ = true;
  return true;
}

namespace {

// Gives a the pixels of b and b those of a, each with what says who frees them.
void swapPixels(SDL_Surface* a, SDL_Surface* b) {
  constexpr Uint32 kOwnership = SDL_PREALLOC | SDL_SIMD_ALIGNED;
  std::swap(a->pixels, b->pixels);
  std::swap(a->pitch, b->pitch);
  std::swap(a->w, b->w);
  std::swap(a->h, b->h);
  const Uint32 fa = a->flags & kOwnership, fb = b->flags & kOwnership;
  a->flags = (a->flags & ~kOwnership) | fb;
  b->flags = (b->flags & ~kOwnership) | fa;
}

}  // namespace

void SdlBackend::leaveSharedImage() {
  if (!x11_) return;
  // The frame moves to pixels of its own, with what it shows, before the image goes.
  SDL_RenderFlush(renderer_);
  x11_->waitUntilRead();
  if (SDL_Surface* own = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    for (int y = 0; y < surface_->h; ++y)
      std::memcpy(static_cast<uint8_t*>(own->pixels) + size_t(y) * size_t(own->pitch),
                  static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch),
                  size_t(surface_->w) * 4);
    swapPixels(surface_, own);
    SDL_FreeSurface(own);  // the image's pixels stay the image's
    SDL_SetClipRect(surface_, nullptr);
    x11_.reset();
  } else {
    // No memory for a copy: keep drawing into the image and show it through SDL.
    sharedOrphan_ = std::move(x11_);
  }
  forceFull_ = true;
}

bool SdlBackend::resizeOwnSurface(int w, int h) {
  // The software renderer draws into the surface it was made for, and a new renderer would lose
  // every picture made with it: the surface keeps its place and takes the new pixels.
  SDL_RenderFlush(renderer_);
  if (x11_) {
    if (x11_->resize(w, h)) {
      SDL_Surface* image =
          SDL_CreateRGBSurfaceWithFormatFrom(x11_->pixels(), w, h, 32, int(x11_->pitch() * 4), SDL_PIXELFORMAT_ARGB8888);
      if (image) {
        swapPixels(surface_, image);
        SDL_FreeSurface(image);  // the old pixels: the old image's (gone) or the frame's own
        SDL_SetClipRect(surface_, nullptr);
        SDL_RenderSetViewport(renderer_, nullptr);
        return true;
      }
    }
    logWarn(kTag, "frame " + std::to_string(w) + "x" + std::to_string(h) + ": no shared image of that size; SDL shows the frames");
    leaveSharedImage();
  }
  SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!fresh) {
    logWarn(kTag, "frame " + std::to_string(w) + "x" + std::to_string(h) + ": " + SDL_GetError());
    return false;
  }
  swapPixels(surface_, fresh);
  SDL_SetClipRect(surface_, nullptr);
  SDL_FreeSurface(fresh);  // the old pixels
  SDL_RenderSetViewport(renderer_, nullptr);  // the renderer's output is the new size
  return true;
}

std::unique_ptr<SdlBackend> SdlBackend::createOffscreen(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    setError(error, "frame size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable");
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->offscreen_ = true;
  b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!b->surface_) {
    setError(error, std::string("cannot create the offscreen surface: ") + SDL_GetError());
    return nullptr;
  }
  b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
  if (!b->renderer_) {
    setError(error, std::string("cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  b->width_ = width;
  b->height_ = height;
  b->software_ = true;
  b->ownSurface_ = true;
  return b;
}

SdlBackend::~SdlBackend() {
  watchLifecycle(false);
  // Textures still held by engine objects must not touch the renderer any more.
  alive_.reset();
  if (probe_) SDL_DestroyRenderer(probe_);
  if (probeSurface_) SDL_FreeSurface(probeSurface_);
  dropMeshLayer();
  if (fillProbe_) SDL_DestroyRenderer(fillProbe_);
  if (fillProbeSurface_) SDL_FreeSurface(fillProbeSurface_);
  if (renderer_) SDL_DestroyRenderer(renderer_);  // frees every texture made with it
  if (surface_) SDL_FreeSurface(surface_);  // not the shared image's pixels
  x11_.reset();  // lets go of its image before the window goes
  sharedOrphan_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlBackend::rendererName() const {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) return info.name;
  return "";
}

std::unique_ptr<View> SdlBackend::makeView() const {
  const char* title = window_ ? SDL_GetWindowTitle(window_) : "Hexpop";
  return std::make_unique<PlainView>(title ? title : "Hexpop", Size(float(width_), float(height_)));
}

// --- Pictures -----------------------------------------------------------------------------------

bool SdlBackend::loadImage(const std::string& fullPath, int& width, int& height,
                           std::unique_ptr<GpuTexture>& out) {
  out.reset();
  if (!pictureMayBeDecoded(fullPath)) return false;
  SDL_Surface* s = IMG_Load(fullPath.c_str());
  if (!s) return false;
  s = toFrameFormat(s);
  if (!s) return false;
  if (atlas_) {
    if (std::unique_ptr<SdlTexture> placed = atlas_->add(s, this, alive_)) {
      width = s->w;
      height = s->h;
      SDL_FreeSurface(s);
      out = std::move(placed);
      return true;
    }
  }
  SDL_Texture* t = ownSurface_ ? sharedTexture(s) : SDL_CreateTextureFromSurface(renderer_, s);
  width = s->w;
  height = s->h;
  PictureInfo info;
  info.opaque = isOpaque(s);
  if (ownSurface_ && t) info.pixels = texturePixels(t, s->w, s->h);  // for direct blits onto the frame
  SDL_FreeSurface(s);
  if (!t) {
    logWarn(kTag, fullPath + ": cannot make a texture: " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  out = std::make_unique<SdlTexture>(t, this, alive_, width, height, info);
  return true;
}

std::unique_ptr<GpuTexture> SdlBackend::createTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  if (atlas_) {
    if (std::unique_ptr<SdlTexture> placed = atlas_->add(width, height, rgba, this, alive_)) return placed;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     ownSurface_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) {
    logWarn(kTag, "createTexture " + std::to_string(width) + "x" + std::to_string(height) + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!argb) {
    SDL_DestroyTexture(t);
    logWarn(kTag, "createTexture " + std::to_string(width) + "x" + std::to_string(height) + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, SDL_PIXELFORMAT_ARGB8888, argb->pixels,
                    argb->pitch);
  SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  PictureInfo info;
  info.opaque = isOpaque(argb);
  if (ownSurface_) info.pixels = texturePixels(t, width, height);  // for direct blits onto the frame
  SDL_FreeSurface(argb);
  return std::make_unique<SdlTexture>(t, this, alive_, width, height, info);
}

// On our own software frame a picture's pixels are read directly (direct blits, our own scaled
// blend). A streaming texture of SDL's software renderer lends its own pixels for that, so each
// picture is held once, not twice.
SDL_Texture* SdlBackend::sharedTexture(SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
  if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  return t;
}

SDL_Surface* SdlBackend::texturePixels(SDL_Texture* t, int w, int h) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return nullptr;
  SDL_UnlockTexture(t);  // the software renderer's pixels stay where they are
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
}

// --- The frame ----------------------------------------------------------------------------------

std::vector<uint8_t> SdlBackend::readFrame() const {
  std::vector<uint8_t> px(size_t(width_) * size_t(height_) * 4);
  SDL_Texture* was = SDL_GetRenderTarget(renderer_);
  if (was) SDL_SetRenderTarget(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), width_ * 4) != 0) {
    logWarn(kTag, std::string("reading the frame failed: ") + SDL_GetError());
    std::fill(px.begin(), px.end(), 0);
  }
  if (was) SDL_SetRenderTarget(renderer_, was);
  return px;
}

Color4B SdlBackend::readPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  uint8_t p[4] = {0, 0, 0, 0};
  SDL_Rect r{x, y, 1, 1};
  SDL_Texture* was = SDL_GetRenderTarget(renderer_);
  if (was) SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
  if (was) SDL_SetRenderTarget(renderer_, was);
  return {p[0], p[1], p[2], p[3]};
}

bool SdlBackend::saveScreenshot(const std::string& path) const {
  std::vector<uint8_t> px = readFrame();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), width_, height_, 32, width_ * 4,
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

Vec2 SdlBackend::designToPixel(float x, float y) const {
  return {barX_ + x * scale_, float(height_) - y * scale_};
}

// --- Input and the loop -------------------------------------------------------------------------

bool SdlBackend::pumpEvents() {
  if (!videoInit_) return !quit_;
  // One look at the system's queue (each SDL_PollEvent would read the display connection again).
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handleEvent(e);
  return !quit_;
}

// handleEvent: sdl_input.cpp.

bool SdlBackend::loopFrame(double elapsed) {
  Director* d = Director::getInstance();
  if (!pumpEvents() || d->isEndRequested()) return false;
  if (backgrounded_ || !d->isAnimating()) return true;
  if (frameHook_) {
    // A recording's virtual clock moves one interval a frame, and so does the game.
    frameHook_();
    d->mainLoop();
  } else {
    d->mainLoopFor(elapsed);
  }
  present();
  return true;
}

double SdlBackend::loopClock() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

#if !defined(__EMSCRIPTEN__)  // the browser's loop: sdl_browser_loop.cpp
void SdlBackend::runLoop() {
  Director* d = Director::getInstance();
  // The first frame shows the game's first step, as every later one shows the time since the last.
  double next = loopClock(), last = next - d->getAnimationInterval();
  while (!d->isEndRequested()) {
    double interval = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / 60.0;
    double t = loopClock();
    // Less than a millisecond early counts as due: the sleep below is in whole milliseconds.
    if (t + 0.001 < next) {
      // Sleep until the frame is due. What came meanwhile is handled just before it, the first
      // moment it can show: waking for each pointer move would double the wake-ups of a drag.
      SDL_Delay(Uint32((next - t) * 1000.0));
      continue;
    }
    if (!loopFrame(t - last)) break;
    last = t;
    if (backgrounded_) {
      // Nothing to draw or update: sleep until the system sends something (the foreground).
      SDL_WaitEventTimeout(nullptr, 250);
      next = last = loopClock();
      continue;
    }
    next += interval;
    // After a stall (a debugger, a dragged window) start again from now instead of racing.
    if (t - next > 0.25) next = t + interval;
  }
}
#endif

}  // namespace hx
