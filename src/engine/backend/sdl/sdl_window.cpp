#include "engine/backend/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "engine/backend/compositor/x11_present.h"
#include "engine/io/log.h"

namespace hx {
namespace {

const char* kTag = "sdl";

void setError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

bool usableSize(int width, int height) { return width > 0 && height > 0 && width <= 16384 && height <= 16384; }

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


// The X11 window's shared image of width x height, or null (not on X11, or the display cannot).
std::unique_ptr<X11Present> sharedImageFor(SDL_Window* window, int width, int height) {
#if !defined(SDL_VIDEO_DRIVER_X11)
  (void)window, (void)width, (void)height;
  return nullptr;
#else
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  std::string why;
  std::unique_ptr<X11Present> image = X11Present::create(XDisplayString(info.info.x11.display),
                                                         static_cast<unsigned long>(info.info.x11.window), width,
                                                         height, &why);
  if (!image && !why.empty()) logInfo(kTag, "frames go through SDL's window surface: " + why);
  return image;
#endif
}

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

bool SdlWindow::prefersSoftware() {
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

bool SdlWindow::openWindow(const std::string& title, int width, int height, RenderPath path, std::string* error) {
  if (!usableSize(width, height)) {
    setError(error, "window size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    setError(error, std::string("SDL video init failed: ") + SDL_GetError());
    return false;
  }
  videoInit_ = true;
  width_ = width;
  height_ = height;
  const bool software = path == RenderPath::Software || (path == RenderPath::Auto && prefersSoftware());
  return software ? openSoftwareWindow(title, error) : openGpuWindow(title, error);
}

bool SdlWindow::openGpuWindow(const std::string& title, std::string* error) {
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
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && (ow != width_ || oh != height_)) {
    logWarn(kTag, "renderer output is " + std::to_string(ow) + "x" + std::to_string(oh) + ", window " +
                      std::to_string(width_) + "x" + std::to_string(height_));
    // A phone's window is its screen, whatever size was asked for: the frame is what SDL gave.
    if (ow > 0 && oh > 0) width_ = ow, height_ = oh;
  }
  return true;
}

bool SdlWindow::openSoftwareWindow(const std::string& title, std::string* error) {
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
  x11_ = sharedImageFor(window_, width_, height_);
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
  return true;
}

bool SdlWindow::openOffscreen(int width, int height, std::string* error) {
  if (!usableSize(width, height)) {
    setError(error, "frame size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable");
    return false;
  }
  offscreen_ = true;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    setError(error, std::string("cannot create the offscreen surface: ") + SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    setError(error, std::string("cannot create the software renderer: ") + SDL_GetError());
    return false;
  }
  width_ = width;
  height_ = height;
  software_ = true;
  ownSurface_ = true;
  return true;
}

SdlWindow::SdlWindow() = default;
SdlWindow::~SdlWindow() { close(); }

void SdlWindow::close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);  // frees every texture made with it
  renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);  // not the shared image's pixels
  surface_ = nullptr;
  x11_.reset();  // lets go of its image before the window goes
  sharedOrphan_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoInit_ = false;
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) return info.name;
  return "";
}

const char* SdlWindow::title() const { return window_ ? SDL_GetWindowTitle(window_) : nullptr; }

bool SdlWindow::isOurs(unsigned windowId) const {
  // Another window's news (one closed before this opened still has events queued) is not ours.
  return windowId == 0 || !window_ || windowId == SDL_GetWindowID(window_);
}

void SdlWindow::frameSizeNow(int& w, int& h) const {
  // A GPU renderer's output is the frame; with a high-density display it has more pixels. Our
  // own frame is as large as the window's surface.
  if (!window_) return;
  if (ownSurface_) SDL_GetWindowSizeInPixels(window_, &w, &h);
  else if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
}

bool SdlWindow::toggleFullscreen(int& w, int& h) {
  if (!window_) return false;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    logWarn(kTag, std::string("full screen: ") + SDL_GetError());
    return false;
  }
  // Without a window manager nothing gives the window its size back, nor sends the size changes:
  // the window is sized here and the frame follows at once (a later window event finds it done).
  if (full && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  w = 0, h = 0;
  frameSizeNow(w, h);
  return true;
}

void SdlWindow::leaveSharedImage() {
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
}

bool SdlWindow::resizeSurface(int w, int h) {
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

}  // namespace hx
