#pragma once
// The SDL2 machine behind the engine, as the program sees it: one object that owns the parts and
// is the engine's Backend; its renderer() is the renderer it chose when the frame was made.
//
//   SdlWindow     (sdl_window.h)     the window or offscreen surface, its renderer, size, F11, the
//                                    X11 shared image the software frame is drawn into
//   SdlInput      (sdl_input.h)      the mouse, fingers and keys as touch 0, Escape / back, the key handler
//   SdlLifecycle  (sdl_lifecycle.h)  background, foreground, low memory, the lifecycle watch
//   SdlLoop       (sdl_loop.h)       the frame loop, its clock and frame hook, the browser's loop
//   a renderer    the Renderer the director draws with, by the path SDL's renderer takes:
//     SdlRenderer          (sdl_renderer.h)           what both paths share: pictures, recording,
//                          the items and frame diff, replaying with scissors and clipping layers
//                          (CPU compose), the side bars, the present's bookkeeping
//     SdlGpuRenderer       (sdl_gpu_renderer.h)       texture pages, batched geometry, clips by
//                          blending; whole frames when anything changed
//     SdlSoftwareRenderer  (sdl_software_renderer.h)  changed regions, underlays and the base,
//                          quad rasters, draws to SDL's bit onto our own frame, showing its regions
//   this class    what joins the parts: events to the part they concern, a new frame size, the
//                 frame's scale, bars and backdrop from the director handed to the renderer, and
//                 the renderer's frame calls forwarded for its callers
//
// The software frame's pure parts (the frame diff, the underlay store, the blend kernels, the turned
// copy, the X11 shared image) are the compositor's (engine/backend/compositor): no SDL, no director
// there.
//
// Pixels: design units map onto the frame with the director's fixed-width scale, design y up,
// frame y down. Pictures are straight alpha; vertex colour multiplies the texel.
//
// Drawing: on a GPU renderer every triangle list goes to SDL_RenderGeometry as it is. SDL's
// software renderer rasterises triangles slowly (and its own rectangle shortcut mis-draws turned
// pictures), so there the lists are taken apart: upright rectangles become rectangle copies and
// fills, turned unsheared pictures rotated copies (onto our own frame sampled in by TurnedPicture,
// into a layer by SDL), and only the rest triangles; offscreen, an unscaled untinted picture onto
// the frame is blended by the compositor's vector kernels.
//
// Clipping: SDL_Renderer has no stencil, so a clipping node's mask and content are drawn into
// target textures of the frame size and composed over the region they touched: on the CPU for the
// software renderer (sdl_render.cpp), by blending alone on a GPU one (sdl_gpu_clip.cpp). Scissors
// map onto SDL_RenderSetClipRect, nested by intersection.
//
// Changes only: a frame's draws are recorded and compared with the last frame's (sdl_frame.cpp).
// A frame that draws what the last one drew touches no pixel and presents nothing; on the software
// path (offscreen, or a window whose only OpenGL is a CPU rasteriser) only the regions that changed
// are drawn again and sent to the window (sdl_software_renderer.cpp). A GPU window draws whole
// frames when anything changed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/backend/renderer.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_lifecycle.h"
#include "engine/backend/sdl/sdl_loop.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/core/geometry.h"

struct SDL_Window;
union SDL_Event;

namespace hx {

class View;

class SdlBackend : public Backend {
 public:
  // A window of width x height pixels. Null, with the reason in error, when SDL has no display
  // (no X11 / Wayland, or the video driver fails).
  static std::unique_ptr<SdlBackend> createWindow(const std::string& title, int width, int height,
                                                  std::string* error = nullptr, RenderPath path = RenderPath::Auto);
  // True when the OpenGL a window would get is drawn by the CPU (SdlWindow::prefersSoftware).
  static bool prefersSoftware() { return SdlWindow::prefersSoftware(); }
  // A software surface of width x height pixels; needs no display.
  static std::unique_ptr<SdlBackend> createOffscreen(int width, int height, std::string* error = nullptr);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // --- Backend --------------------------------------------------------------------------------
  const char* name() const override { return win_->isOffscreen() ? "sdl-offscreen" : "sdl"; }
  Renderer& renderer() override { return *renderer_; }
  bool rendersPixels() const override { return true; }
  bool loadImage(const std::string& fullPath, int& width, int& height,
                 std::unique_ptr<GpuTexture>& out) override {
    return renderer_->loadImage(fullPath, width, height, out);
  }
  std::unique_ptr<GpuTexture> createTexture(int width, int height, const uint8_t* rgba) override {
    return renderer_->createTexture(width, height, rgba);
  }

  // --- The frame ------------------------------------------------------------------------------
  bool isOffscreen() const { return win_->isOffscreen(); }
  // The window (null offscreen).
  SDL_Window* window() const { return win_->sdl(); }
  int frameWidth() const { return renderer_->frameWidth(); }
  int frameHeight() const { return renderer_->frameHeight(); }
  // A view of the frame's size for Director::setView.
  std::unique_ptr<View> makeView() const;
  // The frame as drawn so far, straight RGBA8, rows top to bottom. Call before present().
  std::vector<uint8_t> readFrame() const { return renderer_->readFrame(); }
  // One frame pixel (origin top-left); transparent black outside the frame.
  Color4B readPixel(int x, int y) const { return renderer_->readPixel(x, y); }
  // Writes the frame as a PNG, creating no folders. Logs and returns false on failure.
  bool saveScreenshot(const std::string& path) const;
  // Shows the drawn frame in the window (nothing offscreen).
  void present() { renderer_->present(); }
  // With drawing off, frames run without touching pixels (scenario waits draw only what is shot).
  void setDrawingEnabled(bool on) { renderer_->setDrawingEnabled(on); }
  bool isDrawingEnabled() const { return renderer_->isDrawingEnabled(); }
  // Which SDL render driver draws ("software", "opengl", ...).
  std::string rendererName() const { return win_->rendererName(); }
  // Software path: redraw only what changed since the last frame (on by default in a window, off
  // offscreen, where every shot is drawn whole). Off, every frame is drawn whole.
  void setPartialRedraw(bool on) { renderer_->setPartialRedraw(on); }
  bool isPartialRedraw() const { return renderer_->isPartialRedraw(); }
  // Forgets the last frame: the next one is drawn and presented whole.
  void invalidate() { renderer_->invalidate(); }
  // What the last frame drew: the pixel rectangles redrawn (the whole frame when it was drawn
  // whole; none when nothing changed), and their share of the frame's pixels.
  using Box = SdlRenderer::Box;
  const std::vector<Box>& lastRedrawn() const { return renderer_->lastRedrawn(); }
  double lastRedrawnFraction() const { return renderer_->lastRedrawnFraction(); }
  // Checking (tests): every frame drawn in parts is drawn whole as well and the two compared; a
  // difference is logged and counted. The frame keeps the parts' pixels.
  void setRedrawCheck(bool on) { renderer_->setRedrawCheck(on); }
  unsigned long long redrawMismatches() const { return renderer_->redrawMismatches(); }
  // Frames drawn (anything changed) and presented since the backend was made.
  unsigned long long framesDrawn() const { return renderer_->framesDrawn(); }
  // Regions redrawn from a kept underlay of the items below them (on unless turned off, to compare).
  unsigned long long underlayHits() const { return renderer_->underlayHits(); }
  unsigned long long underlayUses() const { return renderer_->underlayUses(); }
  void setUnderlays(bool on) { renderer_->setUnderlays(on); }
  unsigned long long framesPresented() const { return renderer_->framesPresented(); }

  // --- The window loop ------------------------------------------------------------------------
  // A new frame size in pixels, as a window resize or a rotation brings it (a scenario's "size").
  void resize(int width, int height) { resizeFrame(width, height); }
  // What Escape does; by default it ends the program. The host replaces it with its exit dialog.
  void setEscapeHandler(std::function<void()> handler) { input_.setEscapeHandler(std::move(handler)); }
  // Keys before the backend's own (Escape, back, F11): the handler gets the SDL key code and
  // whether it is a held key's repeat, and returns true when it used the key.
  void setKeyHandler(std::function<bool(int key, bool repeat)> handler) { input_.setKeyHandler(std::move(handler)); }
  // Touch 0 made by something else than the mouse or a finger (the keyboard's aim), in design
  // units. keyTouchBegan is false when the mouse or a finger holds the touch; the others do
  // nothing unless the keys hold it.
  bool keyTouchBegan(Vec2 design) { return input_.keyTouchBegan(design); }
  void keyTouchMoved(Vec2 design) { input_.keyTouchMoved(design); }
  void keyTouchEnded(Vec2 design) { input_.keyTouchEnded(design); }
  void keyTouchCancelled() { input_.keyTouchCancelled(); }
  // F11: the window fills the screen, or returns to its size.
  void toggleFullscreen();
  // Before a frame is drawn: a new backdrop of the running scene redraws the bars with the frame.
  void noteBackdrop() { renderer_->noteBackdrop(); }
  // Handles waiting events, each by the part it concerns: the mouse and the first finger down as
  // touch 0 (in design units), Escape and the phone's back key, close, the system's background /
  // foreground / low-memory events and minimise / restore, and a new window size. False once the
  // window closed.
  bool pumpEvents();
  // In the background (minimised, or the phone's app behind another): no frames, audio paused.
  bool isInBackground() const { return lifecycle_.inBackground(); }
  // Runs the frames until the window closes or the director is asked to end; events are handled
  // just before each frame. On a desktop it wakes every frame interval (1/60 s) and sleeps between;
  // in a browser the page's animation frame calls it at the display's rate and this never returns.
  // Either way the game keeps real time (Director::mainLoopFor).
  void runLoop() { loop_.run(); }
  // Runs before each frame of runLoop (a recording moves its virtual clock one frame on); with one
  // set, each frame is one fixed step instead of the real time that passed.
  void setFrameHook(std::function<void()> hook) { loop_.setFrameHook(std::move(hook)); }

  // Design units to frame pixels (y down) with the current director scale.
  Vec2 designToPixel(float x, float y) const { return renderer_->designToPixel(x, y); }


 private:
  SdlBackend();

  // One event to the part it concerns.
  void handleEvent(const SDL_Event& e);
  void handleWindowEvent(const SDL_Event& e);
  // A new frame size in pixels: the renderer takes it, the director re-lays the view.
  void resizeFrame(int width, int height);
  // The renderer for what the window made: made once the window or offscreen frame is.
  void makeRenderer();

  std::unique_ptr<SdlWindow> win_;  // the window owns SDL's renderer and the frame's surface
  SdlInput input_;
  SdlLifecycle lifecycle_;
  SdlLoop loop_;
  std::unique_ptr<SdlRenderer> renderer_;
  bool quit_ = false;
};

}  // namespace hx
