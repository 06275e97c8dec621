#pragma once
// The SDL2 machine behind the engine: a window (or an offscreen software surface), SDL_Renderer
// drawing the triangle lists, SDL2_image pictures, mouse as touch and the fixed-step frame loop.
//
// Pixels: design units map onto the frame with the director's fixed-width scale, design y up,
// frame y down. Pictures are straight alpha; vertex colour multiplies the texel.
//
// Drawing: on a GPU renderer every triangle list goes to SDL_RenderGeometry as it is. SDL's
// software renderer rasterises triangles slowly (and its own rectangle shortcut mis-draws turned
// pictures), so there the lists are taken apart: upright rectangles become rectangle copies and
// fills, turned unsheared pictures rotated copies, and only the rest triangles; offscreen, an
// unscaled untinted picture onto the frame is blended by our own SIMD loop (sdl_blit.cpp).
//
// Clipping: SDL_Renderer has no stencil, so a clipping node's mask and content are drawn into
// target textures of the frame size and composed on the CPU over the region they touched (see
// sdl_render.cpp). Scissors map onto SDL_RenderSetClipRect, nested by intersection.
//
// Changes only: a frame's draws are recorded and compared with the last frame's (sdl_frame.cpp).
// A frame that draws what the last one drew touches no pixel and presents nothing; on the software
// path (offscreen, or a window whose only OpenGL is a CPU rasteriser) only the regions that changed
// are drawn again and sent to the window. A GPU window draws whole frames when anything changed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/backend/renderer.h"
#include "engine/core/geometry.h"

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;
union SDL_Event;

namespace hx {

class View;
struct PictureInfo;

// How a window draws. Gpu: SDL's accelerated renderer (OpenGL, or OpenGL ES 2 on a phone or when
// SDL_RENDER_DRIVER asks for "opengles2"); Software: our own software frame, shown in the regions
// that changed; Auto: Gpu, unless the only OpenGL is a CPU rasteriser (SdlBackend::prefersSoftware).
enum class RenderPath { Auto, Software, Gpu };

class SdlBackend : public Backend, public Renderer {
 public:
  // A window of width x height pixels. Null, with the reason in error, when SDL has no display
  // (no X11 / Wayland, or the video driver fails).
  static std::unique_ptr<SdlBackend> createWindow(const std::string& title, int width, int height,
                                                  std::string* error = nullptr, RenderPath path = RenderPath::Auto);
  // True when the OpenGL a window would get is drawn by the CPU (no GPU device, or a display that
  // offers only Mesa's software rasteriser): our own software path is then far cheaper.
  static bool prefersSoftware();
  // A software surface of width x height pixels; needs no display.
  static std::unique_ptr<SdlBackend> createOffscreen(int width, int height, std::string* error = nullptr);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // --- Backend --------------------------------------------------------------------------------
  const char* name() const override { return offscreen_ ? "sdl-offscreen" : "sdl"; }
  Renderer& renderer() override { return *this; }
  bool rendersPixels() const override { return true; }
  bool loadImage(const std::string& fullPath, int& width, int& height,
                 std::unique_ptr<GpuTexture>& out) override;
  std::unique_ptr<GpuTexture> createTexture(int width, int height, const uint8_t* rgba) override;

  // --- Renderer -------------------------------------------------------------------------------
  void beginFrame(Color4B clear) override;
  void endFrame() override;
  void drawTriangles(const GpuTexture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount, BlendMode blend) override;
  void beginStencil() override;
  void beginClippedContent(bool inverted, float alphaThreshold) override;
  void endClipping() override;
  void pushScissor(const Rect& designRect) override;
  void popScissor() override;

  // --- The frame ------------------------------------------------------------------------------
  bool isOffscreen() const { return offscreen_; }
  int frameWidth() const { return width_; }
  int frameHeight() const { return height_; }
  // A view of the frame's size for Director::setView.
  std::unique_ptr<View> makeView() const;
  // The frame as drawn so far, straight RGBA8, rows top to bottom. Call before present().
  std::vector<uint8_t> readFrame() const;
  // One frame pixel (origin top-left); transparent black outside the frame.
  Color4B readPixel(int x, int y) const;
  // Writes the frame as a PNG, creating no folders. Logs and returns false on failure.
  bool saveScreenshot(const std::string& path) const;
  // Shows the drawn frame in the window (nothing offscreen).
  void present();
  // With drawing off, frames run without touching pixels (scenario waits draw only what is shot).
  void setDrawingEnabled(bool on) { drawing_ = on; }
  bool isDrawingEnabled() const { return drawing_; }
  // Which SDL render driver draws ("software", "opengl", ...).
  std::string rendererName() const;
  // Software path: redraw only what changed since the last frame (on by default in a window, off
  // offscreen, where every shot is drawn whole). Off, every frame is drawn whole.
  void setPartialRedraw(bool on) { partial_ = on; }
  bool isPartialRedraw() const { return partial_ && software_; }
  // Forgets the last frame: the next one is drawn and presented whole.
  void invalidate() { forceFull_ = true; }
  // What the last frame drew: the pixel rectangles redrawn (the whole frame when it was drawn
  // whole; none when nothing changed), and their share of the frame's pixels.
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  const std::vector<Box>& lastRedrawn() const { return redrawn_; }
  double lastRedrawnFraction() const;
  // Checking (tests): every frame drawn in parts is drawn whole as well and the two compared; a
  // difference is logged and counted. The frame keeps the parts' pixels.
  void setRedrawCheck(bool on) { redrawCheck_ = on; }
  unsigned long long redrawMismatches() const { return redrawMismatches_; }
  // Frames drawn (anything changed) and presented since the backend was made.
  unsigned long long framesDrawn() const { return framesDrawn_; }
  unsigned long long framesPresented() const { return framesPresented_; }

  // --- The window loop ------------------------------------------------------------------------
  // What Escape does; by default it ends the program. The host replaces it with its exit dialog.
  void setEscapeHandler(std::function<void()> handler) { escape_ = std::move(handler); }
  // Handles waiting window events: the mouse as touch 0, close, Escape, minimise / restore.
  // False once the window was closed.
  bool pumpEvents();
  // Runs Director::mainLoop every frame interval (1/60 s) until the window closes or the director
  // is asked to end, sleeping between frames until the next one is due or an event comes.
  void runLoop();

  // Design units to frame pixels (y down) with the current director scale.
  Vec2 designToPixel(float x, float y) const;

 private:
  SdlBackend();
  struct Clip;
  struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void add(const PixelBox& o);
    PixelBox intersect(const PixelBox& o) const;
  };
  struct RecordedDraw;
  struct Command;
  struct Item;

  void handleEvent(const SDL_Event& e);
  SDL_Texture* sharedTexture(SDL_Surface* s);
  SDL_Surface* texturePixels(SDL_Texture* t, int w, int h);
  bool openSoftwareWindow(const std::string& title, std::string* error);
  bool openGpuWindow(const std::string& title, std::string* error);

  // --- Recording and redrawing the frame (sdl_frame.cpp) --------------------------------------
  // Cuts the recorded commands into items (a draw, or a whole clipping node) with their hash and
  // pixel bounds.
  void buildItems();
  // The regions whose items differ from the last frame's; false when all of it must be drawn.
  bool changedRegions(std::vector<PixelBox>& out) const;
  // Runs the recorded commands inside limit (every command when whole).
  void replay(const PixelBox& limit, bool whole);
  PixelBox drawBox(const Command& c) const;
  PixelBox scissorBox(const Rect& designRect) const;

  // --- Executing one command (sdl_render.cpp) -------------------------------------------------
  void runClear(Color4B clear, bool whole);
  void runFinish();
  void runDraw(const GpuTexture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
               BlendMode blend);
  void runBeginStencil();
  void runBeginContent(bool inverted, float alphaThreshold);
  void runEndClipping();
  void runPushScissor(const PixelBox& box);
  void runPopScissor();
  // Where draws onto the frame may go now: the scissor, cut by the redrawn region.
  PixelBox frameClip() const;
  // A scaled copy onto the frame that leaves it, or an opaque one that the redrawn region cuts:
  // SDL resamples a cut copy from a different start, so such copies come from pictures resampled
  // whole and kept.
  bool copyCut(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode, const SDL_Color& color,
               bool cover);
  void presentWindowSurface();
  void logFirstFrame();
  // The texture current draws go to: the innermost clip's content layer, or null for the frame.
  SDL_Texture* currentTarget() const;
  void setTarget(SDL_Texture* target);
  void applyScissor();
  // Draws converted vertices; records the touched pixels in the innermost content layer.
  void submit(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
              BlendMode blend, bool solidWhite);
  // sdlBlendMode: an SDL_BlendMode.
  void submitSoftware(SDL_Texture* texture, const int* indices, int indexCount, int sdlBlendMode);
  bool isRectangle(const int* quadIndices) const;
  bool drawRectangle(SDL_Texture* texture, int texW, int texH, const int* quadIndices, int sdlBlendMode);
  bool blitDirect(const PictureInfo* info, const SDL_Rect& src, const SDL_FRect& dst, const SDL_Color& color,
                  int sdlBlendMode);
  bool isTurnedPicture(const int* quadIndices) const;
  bool drawTurnedPicture(SDL_Texture* texture, int texW, int texH, const int* quadIndices, int sdlBlendMode);
  // The rectangle's whole pixels, each edge rounded on its own (quadIndices: an isRectangle quad).
  SDL_Rect rectangleCell(const int* quadIndices) const;
  // The open clip whose content layer is target, or null.
  Clip* layerOwner(SDL_Texture* target);
  // Keeps back a lone blended fill into a still clear content layer (see Clip::pending).
  bool deferFill(Clip& owner, SDL_Texture* texture, const int* indices, int indexCount, int sdlBlendMode);
  // Draws a kept-back fill into its layer.
  void settleFill(Clip& owner);
  // What SDL's software blend of colour over transparent black writes, as ARGB. False if the
  // probe surface cannot be made.
  bool blendOnClear(const SDL_Color& color, uint32_t& argb);
  SDL_Texture* layerTexture(std::vector<SDL_Texture*>& pool, size_t depth);
  SDL_Texture* scratchTexture();
  void clearBox(SDL_Texture* target, const PixelBox& box);
  void composeClip(Clip& clip, const PixelBox& region);
  PixelBox frameBox() const { return {0, 0, width_, height_}; }

  bool offscreen_ = false;
  bool software_ = false;           // SDL's software renderer (offscreen, or a window without GPU)
  bool ownSurface_ = false;         // software: drawing into surface_, a window shows copies of it
  int width_ = 0, height_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen frame
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;    // where draws go now (null: the frame)
  bool backgrounded_ = false;
  std::shared_ptr<int> alive_;      // textures check it before destroying their SDL texture
  bool videoInit_ = false;
  bool drawing_ = true;
  bool quit_ = false;
  bool mouseDown_ = false;
  std::function<void()> escape_;

  float scale_ = 1.0f;  // pixels per design unit for this frame
  std::vector<SDL_Vertex> verts_;   // scratch: the current draw in pixels
  std::vector<SDL_Vertex> rest_;    // scratch: its triangles that are not rectangles
  std::vector<PixelBox> scissors_;  // pixel rects, each already intersected with the one below
  std::vector<std::unique_ptr<Clip>> clips_;
  int ignoredClips_ = 0;            // clipping nodes drawn inside a mask (their mask is drawn flat)
  std::vector<SDL_Texture*> maskPool_, contentPool_;
  SDL_Texture* scratch_ = nullptr;  // streaming, frame size: composed pixels go back through it
  std::vector<uint32_t> bufMask_, bufContent_, bufParent_;
  SDL_Surface* probeSurface_ = nullptr;  // 1 x 1, for blendOnClear
  SDL_Renderer* probe_ = nullptr;
  bool probeValid_ = false;
  uint32_t probeColor_ = 0, probePixel_ = 0;  // the last colour probed (RGBA bytes) and its result

  // The frame being recorded, and what the last drawn one held.
  bool recording_ = false;
  bool partial_ = false;
  bool forceFull_ = true;
  Color4B clear_;
  std::vector<Command> commands_;
  std::vector<Vertex> commandVertices_;
  std::vector<int> commandIndices_;
  std::vector<Item> items_, lastItems_;
  Color4B lastClear_;
  float lastScale_ = 0;
  PixelBox limit_;                       // the region being redrawn
  std::vector<PixelBox> presentBoxes_;   // regions drawn since the last present
  bool presentAll_ = true;
  std::vector<Box> redrawn_;
  unsigned long long framesDrawn_ = 0, framesPresented_ = 0;
  bool redrawCheck_ = false;
  unsigned long long redrawMismatches_ = 0;
  void checkRedraw();

  struct CoverCache;
  std::vector<std::unique_ptr<CoverCache>> covers_;  // cut opaque copies resampled whole, newest last
  struct Resampled;
  std::vector<std::unique_ptr<Resampled>> resampled_;
  // A scaled blended copy onto our own frame: SDL's own sampling (sampleMap) and arithmetic, but
  // only over the region being redrawn and several times faster.
  bool blendScaled(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode,
                   const SDL_Color& color);
  // Which source column (vertical: row) each frame column (row) in [clip0, clip1) of a scaled
  // copy shows when SDL's blender draws it cut only by clip; -1 where it draws nothing.
  const std::vector<int>& sampleMap(int pictureLength, int srcAt, int srcLength, int cellAt, int cellLength, int clip0,
                                    int clip1, bool vertical);
  std::map<std::tuple<int, int, int, int, int, int, int, bool>, std::vector<int>> sampleMaps_;
  // A scaled copy onto the frame that leaves the frame, drawn from a kept resampled picture.
  bool copyOutside(const PictureInfo* info, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode,
                   const SDL_Color& color);
};

}  // namespace hx
