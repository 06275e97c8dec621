#pragma once
// What both of SDL's drawing paths share: the Renderer the SDL backend hands the director. It
// records the frame's calls, cuts them into items, compares them with the last frame's, and
// replays them into the window's renderer with scissors, clipping layers and the side bars. What
// a path does its own way is behind the hooks below: SdlGpuRenderer (sdl_gpu_renderer.h) and
// SdlSoftwareRenderer (sdl_software_renderer.h); sdl_backend.h tells which is chosen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/compositor/frame_diff.h"
#include "engine/backend/compositor/pixel_box.h"
#include "engine/backend/compositor/underlay_store.h"
#include "engine/backend/renderer.h"
#include "engine/core/geometry.h"

struct SDL_Color;
struct SDL_FPoint;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace hx {

class SdlTexture;
class SdlWindow;
struct PagePlace;
struct PictureInfo;

class SdlRenderer : public Renderer {
 public:
  // What a frame is drawn with, asked at each beginFrame by whoever made the renderer: the pixels
  // per design unit, each side bar's width in pixels, and the backdrop the bars widen (or null).
  struct FrameSource {
    std::function<float()> scale;
    std::function<float()> barWidth;
    std::function<const GpuTexture*()> backdrop;
  };
  // Draws with what win made (its renderer, and on the software path its surface).
  SdlRenderer(SdlWindow& win, FrameSource source);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // --- Pictures -------------------------------------------------------------------------------
  bool loadImage(const std::string& fullPath, int& width, int& height, std::unique_ptr<GpuTexture>& out);
  std::unique_ptr<GpuTexture> createTexture(int width, int height, const uint8_t* rgba);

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

  // --- The frame (SdlBackend tells what each does) ----------------------------------------------
  int frameWidth() const { return width_; }
  int frameHeight() const { return height_; }
  std::vector<uint8_t> readFrame() const;
  Color4B readPixel(int x, int y) const;
  void present();
  void setDrawingEnabled(bool on) { drawing_ = on; }
  bool isDrawingEnabled() const { return drawing_; }
  void setPartialRedraw(bool on) { partial_ = on; }
  bool isPartialRedraw() const { return partial_ && drawsRegions(); }
  void invalidate() { forceFull_ = true; }
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  const std::vector<Box>& lastRedrawn() const { return redrawn_; }
  double lastRedrawnFraction() const;
  void setRedrawCheck(bool on) { redrawCheck_ = on; }
  unsigned long long redrawMismatches() const { return redrawMismatches_; }
  unsigned long long framesDrawn() const { return framesDrawn_; }
  unsigned long long underlayHits() const { return underlayHits_; }
  unsigned long long underlayUses() const { return underlayUses_; }
  virtual void setUnderlays(bool on) { underlaysOn_ = on; }
  unsigned long long framesPresented() const { return framesPresented_; }
  // Before a frame is drawn: a new backdrop of the running scene redraws the bars with the frame.
  void noteBackdrop();
  Vec2 designToPixel(float x, float y) const;
  // A new frame size: the frame-sized layers go, our own frame takes the size. False when the
  // frame kept its old size (the software frame could not be made anew).
  bool resize(int width, int height);
  // The window lost what it showed: the next present sends the whole frame (a GPU redraws it).
  virtual void windowExposed() { forceFull_ = true; }
  // Short of memory: what the path keeps to draw faster goes.
  virtual void dropCaches() {}

 protected:
  struct Clip;
  using PixelBox = hx::PixelBox;
  using Item = FrameItem;
  struct RecordedDraw;
  struct Command;

  // --- What a path does its own way ------------------------------------------------------------
  // Pictures. On a shared page, or null where pictures keep textures of their own:
  virtual std::unique_ptr<SdlTexture> onPage(SDL_Surface* s);
  virtual std::unique_ptr<SdlTexture> onPage(int width, int height, const uint8_t* rgba);
  // A draw of a picture on a page: its vertices with texture coordinates on the page.
  virtual const Vertex* pageVertices(const SdlTexture&, const Vertex* vertices, int) { return vertices; }
  // Pictures lend their pixels to the drawing code (streaming textures, PictureInfo::pixels).
  virtual bool lendsPixels() const { return false; }
  // Pictures are scaled by their nearest texel, not filtered.
  virtual bool samplesNearest() const { return false; }
  SDL_Texture* sharedTexture(SDL_Surface* s);
  SDL_Surface* texturePixels(SDL_Texture* t, int w, int h);

  // Recording: batches of a few quads are recorded quad by quad.
  virtual bool splitsBatches() const { return false; }
  // Items: before and after they are cut, and a top-level draw whose pixels the path keeps (its
  // hash then becomes theirs).
  virtual void beginItems() {}
  virtual void endItems() {}
  virtual bool keptRaster(uint32_t, const Command&, const PixelBox&, uint64_t&) { return false; }
  // Replaying: a command drawn from what the path kept for it.
  virtual bool drawKept(uint32_t, const Command&) { return false; }
  // Whether a frame drawn whole goes out in batches (drawBatch).
  virtual bool batchesWholeFrames() const { return false; }
  // The run of draws from commands_[first] that go out as one call; returns the last command drawn.
  virtual uint32_t drawBatch(uint32_t first);
  // Draws verts_ by idx into the current target; false when nothing was drawn there (it failed,
  // or the draw was kept back).
  virtual bool submitTriangles(SDL_Texture* texture, int vertexCount, const int* indices, int indexCount,
                               int sdlBlendMode) = 0;
  // Composes a clip without the CPU; false when this renderer cannot, and the CPU composes.
  virtual bool composeClipOnGpu(Clip&, const PixelBox&) { return false; }

  // Changed regions: whether the path draws only them, and how.
  virtual bool drawsRegions() const { return false; }
  // Before anything of a frame is drawn.
  virtual void beforeDrawing() {}
  // Before a frame's regions are drawn (kept: the items unchanged since the last frame).
  virtual void prepareBase(const std::vector<char>&) {}
  virtual void redrawRegion(const PixelBox& region, const std::vector<char>&) { replay(region, false); }
  // With build given to replay: keeps what the frame holds in u.box as u's pixels and goes on
  // drawing inside region only.
  virtual void takeUnderlay(Underlay&, const PixelBox&) {}
  // The redraw check (setRedrawCheck) after a frame drawn in regions.
  virtual void checkRedraw() {}
  // Shows what was drawn since the last present.
  virtual void showFrame();
  // The frame-sized things of the path go, for a frame of w x h; false when the frame keeps its
  // old size.
  virtual bool frameResizing(int, int) { return true; }

  // --- The side bars (sdl_side_bars.cpp) -----------------------------------------------------
  const GpuTexture* backdropNow() const;
  // The kept picture the bars copy from (made anew for a new backdrop or frame size), or null.
  SDL_Texture* barsPicture();
  // The black bars beside a frame wider than the design.
  void drawSideBars();

  // --- Recording and redrawing the frame (sdl_frame.cpp) --------------------------------------
  // Cuts the recorded commands into items (a draw, or a whole clipping node) with their hash and
  // pixel bounds.
  void buildItems();
  // c's vertices in pixels, as submit makes them, into verts_; false when one lies outside any
  // frame (submit skips such a draw). drawHash, triangleCache and hasTurnedCopy read verts_.
  bool commandPixels(const Command& c);
  // What decides a draw's pixels, as a hash (for an upright rectangle: its whole-pixel copy).
  uint64_t drawHash(const Command& c, const PixelBox& clip, bool* rectangle = nullptr);
  bool splitsIntoQuads(int vertexCount, const int* indices, int indexCount) const;
  // Whether SDL's turned copy draws any quad of c.
  bool hasTurnedCopy(const Command& c);
  // Which items differ from the last frame's, and the regions they cover.
  FrameDiff frameDiff_;
  // The per-frame scratch of the diff and the present, kept so that an idle frame allocates nothing.
  struct DiffScratch {
    std::vector<char> kept;
    std::vector<PixelBox> regions, scissors;
    std::vector<std::pair<unsigned long long, uint64_t>> cacheUses;  // (last frame drawn, key)
  };
  mutable DiffScratch diff_;
  // Runs the recorded commands inside limit (every command when whole). With from > 0 the items
  // before it are taken as drawn already (the region holds their underlay); with build, the
  // items before build->items are drawn inside build->box and their result kept there first.
  void replay(const PixelBox& limit, bool whole, uint32_t from = 0, Underlay* build = nullptr);
  PixelBox drawBox(const Command& c) const;
  PixelBox scissorBox(const Rect& designRect) const;

  // --- Executing one command (sdl_render.cpp) -------------------------------------------------
  void runClear(Color4B clear, bool whole, bool fill = true);
  void runFinish();
  void runDraw(const GpuTexture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
               BlendMode blend);
  // The same with the SDL texture found (a page's, with the vertices already on it).
  void drawResolved(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount, BlendMode blend);
  void runBeginStencil();
  void runBeginContent(bool inverted, float alphaThreshold);
  void runEndClipping();
  void runPushScissor(const PixelBox& box);
  void runPopScissor();
  // Where draws onto the frame may go now: the scissor, cut by the redrawn region.
  PixelBox frameClip() const;
  void logFirstFrame();
  // The texture current draws go to: the innermost clip's content layer, or null for the frame.
  SDL_Texture* currentTarget() const;
  void setTarget(SDL_Texture* target);
  void applyScissor();
  // Draws converted vertices; records the touched pixels in the innermost content layer.
  void submit(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
              BlendMode blend, bool solidWhite);
  bool isRectangle(const int* quadIndices) const;
  // What an upright rectangle quad of verts_ shows, in whole pixels: everything its pixels depend
  // on. False when it is no rectangle copy (it goes out as triangles).
  struct RectCopy;
  bool rectangleCopy(const int* quadIndices, int texW, int texH, bool textured, RectCopy& out) const;
  bool isTurnedPicture(const int* quadIndices) const;
  // The rectangle's whole pixels, each edge rounded on its own (quadIndices: an isRectangle quad).
  SDL_Rect rectangleCell(const int* quadIndices) const;
  // The open clip whose content layer is target, or null.
  Clip* layerOwner(SDL_Texture* target);
  // Draws a kept-back fill into its layer.
  void settleFill(Clip& owner);
  SDL_Texture* layerTexture(std::vector<SDL_Texture*>& pool, size_t depth);
  SDL_Texture* scratchTexture();
  void clearBox(SDL_Texture* target, const PixelBox& box);
  void composeClip(Clip& clip, const PixelBox& region);
  PixelBox frameBox() const { return {0, 0, width_, height_}; }

  // The window owns the renderer and the frame's surface; renderer_ and surface_ are what it made
  // (they stay for the renderer's life).
  SdlWindow& win_;
  FrameSource source_;
  int width_ = 0, height_ = 0;      // the frame's size now
  uint64_t backdropSerial_ = 0;        // the backdrop the bars show (0: none)
  SDL_Texture* bars_ = nullptr;        // the bars' kept picture: the backdrop widened and dimmed
  uint64_t barsSerial_ = 0;            // what bars_ was made for
  int barsW_ = 0, barsH_ = 0;
  SDL_Surface* surface_ = nullptr;  // our own frame (null on a GPU)
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;    // where draws go now (null: the frame)
  std::shared_ptr<int> alive_;      // textures check it before destroying their SDL texture
  bool drawing_ = true;

  float scale_ = 1.0f;  // pixels per design unit for this frame
  float barX_ = 0;      // pixels of each side bar this frame (a frame wider than the design)
  std::vector<SDL_Vertex> verts_;   // scratch: the current draw in pixels
  std::vector<PixelBox> scissors_;  // pixel rects, each already intersected with the one below
  std::vector<std::unique_ptr<Clip>> clips_;
  int ignoredClips_ = 0;            // clipping nodes drawn inside a mask (their mask is drawn flat)
  std::vector<SDL_Texture*> maskPool_, contentPool_;
  SDL_Texture* scratch_ = nullptr;  // streaming, frame size: composed pixels go back through it
  std::vector<uint32_t> bufMask_, bufContent_, bufParent_;

  // The frame being recorded, and what the last drawn one held.
  bool recording_ = false;
  int recordDepth_ = 0;  // clipping nodes open while recording
  bool partial_ = false;
  bool forceFull_ = true;
  Color4B clear_;
  std::vector<Command> commands_;
  std::vector<Vertex> commandVertices_;
  std::vector<int> commandIndices_;
  std::vector<Item> items_, lastItems_;
  Color4B lastClear_;
  float lastScale_ = 0, lastBarX_ = 0;
  PixelBox limit_;                       // the region being redrawn
  std::vector<PixelBox> lastRegions_;    // the last frame's, when drawn in regions
  std::vector<PixelBox> presentBoxes_;   // regions drawn since the last present
  bool presentAll_ = true;
  std::vector<Box> redrawn_;
  unsigned long long framesDrawn_ = 0, framesPresented_ = 0;
  bool redrawCheck_ = false;
  unsigned long long redrawMismatches_ = 0;
  // Regions redrawn from a kept underlay (the software path's), and whether underlays are kept.
  unsigned long long underlayUses_ = 0, underlayHits_ = 0;
  bool underlaysOn_ = true;
};

}  // namespace hx

