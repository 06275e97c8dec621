#pragma once
// Where the frame is drawn and shown: a window with SDL's accelerated renderer, a window showing a
// software frame of our own (on X11 through a shared image the server reads), or an offscreen
// software surface. Owns SDL's video, the window, the frame's surface, the renderer and the shared
// image; knows the window's size, F11's full screen and whose window events are whose. It draws
// nothing and knows no scene.
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace hx {

class X11Present;

// How a window draws. Gpu: SDL's accelerated renderer (OpenGL, or OpenGL ES 2 on a phone or when
// SDL_RENDER_DRIVER asks for "opengles2"); Software: our own software frame, shown in the regions
// that changed; Auto: Gpu, unless the only OpenGL is a CPU rasteriser (SdlWindow::prefersSoftware).
enum class RenderPath { Auto, Software, Gpu };

class SdlWindow {
 public:
  // True when the OpenGL a window would get is drawn by the CPU (no GPU device, or a display that
  // offers only Mesa's software rasteriser): our own software path is then far cheaper.
  static bool prefersSoftware();

  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // A window of about width x height pixels (a phone's is its screen: frameWidth/Height say what
  // SDL gave). False, with the reason in error, when SDL has no display or the window cannot be made.
  bool openWindow(const std::string& title, int width, int height, RenderPath path, std::string* error);
  // A software surface of width x height pixels; needs no display.
  bool openOffscreen(int width, int height, std::string* error);
  // Lets go of everything, the renderer (and every texture made with it) first, SDL's video last.
  void close();

  SDL_Window* sdl() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The frame's pixels when they are our own (offscreen, or a software window); null on a GPU.
  SDL_Surface* surface() const { return surface_; }
  bool isOffscreen() const { return offscreen_; }
  // SDL's software renderer draws (offscreen, or a window without a usable GPU).
  bool isSoftware() const { return software_; }
  // The frame is surface(); a window shows copies of it.
  bool ownsSurface() const { return ownSurface_; }
  // The size the frame was made at.
  int frameWidth() const { return width_; }
  int frameHeight() const { return height_; }
  // Which SDL render driver draws ("software", "opengl", ...).
  std::string rendererName() const;
  const char* title() const;
  // Whether a window event with this window id is this window's (0: no window named).
  bool isOurs(unsigned windowId) const;

  // The frame's size in pixels for the window as it is now (unchanged offscreen).
  void frameSizeNow(int& width, int& height) const;
  // F11: the window fills the screen, or returns to its size. False when SDL would not; else the
  // frame's new size in width x height.
  bool toggleFullscreen(int& width, int& height);
  // Our own frame at a new size under the same renderer (its pictures stay); the frame's pixels
  // take the new size (the shared image's, when the frame is in one). False: the frame kept its size.
  bool resizeSurface(int width, int height);

  // The shared image the frame's pixels are, or null.
  X11Present* sharedImage() const { return x11_.get(); }
  // Moves the frame out of the shared image (into pixels of its own) and lets the image go; from
  // then on SDL's window surface shows the frames. Call with the renderer's draws flushed.
  void leaveSharedImage();

 private:
  bool openSoftwareWindow(const std::string& title, std::string* error);
  bool openGpuWindow(const std::string& title, std::string* error);

  bool videoInit_ = false;
  bool offscreen_ = false;
  bool software_ = false;
  bool ownSurface_ = false;
  int width_ = 0, height_ = 0;
  int windowedW_ = 0, windowedH_ = 0;  // the window's size before F11 filled the screen
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // Software window on X11: the frame's pixels are its shared image, which it shows itself.
  std::unique_ptr<X11Present> x11_;
  std::unique_ptr<X11Present> sharedOrphan_;  // an image left, still holding the frame's pixels
};

}  // namespace hx
