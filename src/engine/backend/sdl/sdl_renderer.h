#pragma once
// Drawing a frame with SDL: the Renderer the SDL backend hands the director. It records the
// frame's calls, finds what changed since the last frame, and draws it into the window's
// renderer (see sdl_backend.h for the paths, clipping and changed regions).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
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
struct FillTable;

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
  bool isPartialRedraw() const { return partial_ && software_; }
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
  void setUnderlays(bool on);
  unsigned long long framesPresented() const { return framesPresented_; }
  // Before a frame is drawn: a new backdrop of the running scene redraws the bars with the frame.
  void noteBackdrop();
  Vec2 designToPixel(float x, float y) const;
  // A new frame size: the frame-sized layers go, our own frame takes the size. False when the
  // frame kept its old size (the software frame could not be made anew).
  bool resize(int width, int height);
  // The window lost what it showed: the next present sends the whole frame (a GPU redraws it).
  void windowExposed();
  // Short of memory: all but the last frame's quad rasters go.
  void dropCaches() { dropTriangleCaches(cacheFrame_); }

 protected:
  struct Clip;
  using PixelBox = hx::PixelBox;
  using Item = FrameItem;
  struct RecordedDraw;
  struct Command;

  // --- What a path does its own way (the GPU path's in SdlGpuRenderer) -------------------------
  // A picture on a shared page, or null where pictures keep textures of their own.
  virtual std::unique_ptr<SdlTexture> onPage(SDL_Surface* s);
  virtual std::unique_ptr<SdlTexture> onPage(int width, int height, const uint8_t* rgba);
  // A draw of a picture on a page: its vertices with texture coordinates on the page.
  virtual const Vertex* pageVertices(const SdlTexture&, const Vertex* vertices, int) { return vertices; }
  // Whether a frame drawn whole goes out in batches (drawBatch).
  virtual bool batchesWholeFrames() const { return false; }
  // The run of draws from commands_[first] that go out as one call; returns the last command drawn.
  virtual uint32_t drawBatch(uint32_t first);
  // Composes a clip without the CPU; false when this renderer cannot, and the CPU composes.
  virtual bool composeClipOnGpu(Clip&, const PixelBox&) { return false; }
  // Draws verts_ by idx into the current target; false when nothing was drawn there (it failed,
  // or the draw was kept back).
  virtual bool submitTriangles(SDL_Texture* texture, int vertexCount, const int* indices, int indexCount,
                               int sdlBlendMode);


  // The window leaves its shared image (sdl_window.h); the next frame is drawn whole.
  void leaveSharedImage();
  SDL_Texture* sharedTexture(SDL_Surface* s);
  SDL_Surface* texturePixels(SDL_Texture* t, int w, int h);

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
  // A top-level one-quad draw that goes out as two triangles: its rasterised pixels (found again
  // by what decides them, or made now from verts_; raw, the hash of its vertices, stands in for
  // texture coordinates out of any range); null for any other draw.
  struct TriangleCache;
  TriangleCache* triangleCache(const Command& c, const PixelBox& clip, uint64_t raw);
  void drawCachedTriangles(const TriangleCache& cache, BlendMode blend);
  // Rasterises one triangle (pixels, after nudgeOffUpright) of a layer copy into meshLayer_
  // under clip; returns the box it may have touched, which the layer holds.
  PixelBox rasterTriangle(SDL_Texture* layerCopy, const SDL_Vertex* triangle, const PixelBox& clip);
  std::unordered_map<uint64_t, std::unique_ptr<TriangleCache>> triangleCaches_;
  std::vector<const TriangleCache*> commandCaches_;  // per command of this frame
  std::vector<std::unique_ptr<TriangleCache>> spareCaches_;
  size_t trianglePixels_ = 0;  // held by triangleCaches_
  // Lets go of the rasters last drawn before frame `before`, then of the oldest while over budget.
  void dropTriangleCaches(unsigned long long before);
  unsigned long long cacheFrame_ = 0;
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
  std::vector<SDL_Rect> presentRects_;
  // Runs the recorded commands inside limit (every command when whole). With from > 0 the items
  // before it are taken as drawn already (the region holds their underlay); with build, the
  // items before build->items are drawn inside build->box and their result kept there first.
  void replay(const PixelBox& limit, bool whole, uint32_t from = 0, Underlay* build = nullptr);
  // One changed region redrawn, from a kept underlay where one still holds.
  void redrawRegion(const PixelBox& region, const std::vector<char>& kept);
  uint64_t underlayHash(const PixelBox& box, uint32_t items) const;
  // Keeps what the frame holds in u.box as u's pixels, puts back what u's pixels held there (the
  // frame before) around region, and goes on drawing inside region only.
  void takeUnderlay(Underlay& u, const PixelBox& region);
  void putUnderlay(const Underlay& u, const PixelBox& region);
  // Redraws region from u: its pixels, then the items above it.
  void redrawOver(const Underlay& u, const PixelBox& region);
  // Before a partial frame: the frame-wide underlay of the items unchanged everywhere, when the
  // regions move too much for their own underlays to be used again.
  void prepareBase(const std::vector<char>& kept);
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
  // What an upright rectangle quad of verts_ shows, in whole pixels: everything its pixels depend
  // on. False when it is no rectangle copy (it goes out as triangles).
  struct RectCopy;
  bool rectangleCopy(const int* quadIndices, int texW, int texH, bool textured, RectCopy& out) const;
  bool blitDirect(const PictureInfo* info, const SDL_Rect& src, const SDL_FRect& dst, const SDL_Color& color,
                  int sdlBlendMode);
  bool isTurnedPicture(const int* quadIndices) const;
  bool drawTurnedPicture(SDL_Texture* texture, int texW, int texH, const int* quadIndices, int sdlBlendMode);
  // A turned picture straight into our own frame (compositor/turned_copy.h) over the clip only;
  // false where it cannot go there (a layer, a picture without pixels, a mode of SDL's own).
  bool turnDirect(SDL_Texture* texture, const SDL_Rect& src, const SDL_FPoint& topLeft, const SDL_FPoint& topRight,
                  const SDL_FPoint& bottomLeft, const SDL_Color& color, int sdlBlendMode);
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

  // The window owns the renderer and the frame's surface; renderer_, surface_ and the two flags
  // below are what it made (they stay for the renderer's life).
  SdlWindow& win_;
  FrameSource source_;
  bool software_ = false;           // SDL's software renderer (offscreen, or a window without GPU)
  bool ownSurface_ = false;         // software: drawing into surface_, a window shows copies of it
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
  void checkRedraw();

  // What the items below a changed region compose to, by region: an idle frame redraws only the
  // animated items on top instead of the full-frame layers under them.
  static constexpr size_t kMaxUnderlays = 8;
  UnderlayStore underlays_{kMaxUnderlays};
  std::unique_ptr<Underlay> base_;
  bool baseReady_ = false;
  unsigned long long baseBuiltAt_ = 0;
  int baseBehind_ = 0;     // frames in a row with more unchanged items than the base holds
  uint32_t baseLow_ = 0;   // the fewest unchanged items in those frames
  std::vector<uint32_t> outsideRow_;  // copyOutside's gathered row
  unsigned long long underlayUses_ = 0, underlayHits_ = 0;
  bool underlaysOn_ = true;
  // Pictures made ready for turnDirect, by serial and part, the least recently drawn first out.
  struct TurnedKept;
  std::vector<std::unique_ptr<TurnedKept>> turnedKept_;
  unsigned long long turnedUses_ = 0;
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
  using SampleKey = std::tuple<int, int, int, int, int, int, int, bool>;
  struct SampleKeyHash {
    size_t operator()(const SampleKey& k) const {
      size_t h = size_t(std::get<7>(k));
      auto add = [&h](int v) { h = (h ^ size_t(uint32_t(v))) * 0x100000001b3ull; };
      add(std::get<0>(k)), add(std::get<1>(k)), add(std::get<2>(k)), add(std::get<3>(k));
      add(std::get<4>(k)), add(std::get<5>(k)), add(std::get<6>(k));
      return h ^ (h >> 29);
    }
  };
  // Looked up a few dozen times a frame: hashed, not a tree (an idle frame starts with cold caches).
  std::unordered_map<SampleKey, std::vector<int>, SampleKeyHash> sampleMaps_;
  // Blended fills and mesh triangles onto our own frame, to SDL's bit but without its slow
  // per-pixel paths (sdl_soft_draw.cpp). False: not this kind of draw, SDL draws it.
  bool fillDirect(const SDL_Rect& cell, const SDL_Color& color, int sdlBlendMode);
  FillTable* fillTable(const SDL_Color& color, int sdlBlendMode);
  // rest_'s triangles: drawn unblended into a clear layer, then blended onto the frame.
  bool trianglesThroughLayer(SDL_Texture* texture, int sdlBlendMode);
  void layerTriangle(SDL_Texture* layerCopy, size_t first, const PixelBox& clip, bool additive);
  // The picture's copy for the layer's renderer (made on first use); null if it cannot be made.
  SDL_Texture* meshPicture(SDL_Texture* texture);
  void dropMeshLayer();
  std::vector<std::unique_ptr<FillTable>> fillTables_;
  unsigned long long fillUses_ = 0;
  SDL_Surface* fillProbeSurface_ = nullptr;  // 256 x 1: every channel value once
  SDL_Renderer* fillProbe_ = nullptr;
  SDL_Surface* meshLayer_ = nullptr;      // frame size, clear outside the triangle being drawn
  // Zeroed pixels straight from the system: only the pages written are in memory.
  class MappedPixels {
   public:
    MappedPixels() = default;
    explicit MappedPixels(size_t bytes);
    ~MappedPixels();
    MappedPixels(const MappedPixels&) = delete;
    MappedPixels& operator=(MappedPixels&& o) noexcept;
    void* data() const { return data_; }

   private:
    void* data_ = nullptr;
    size_t bytes_ = 0;
  };
  MappedPixels meshLayerPixels_;  // meshLayer_'s
  SDL_Renderer* meshRenderer_ = nullptr;  // SDL's software renderer drawing into it
  struct MeshPicture {
    uint64_t serial;
    SDL_Texture* texture;
    unsigned long long lastUse;
  };
  std::vector<MeshPicture> meshPictures_;
  unsigned long long meshUses_ = 0;
  std::vector<uint32_t> bufTriangles_;
  // A scaled copy onto the frame that leaves the frame, drawn from a kept resampled picture.
  bool copyOutside(const PictureInfo* info, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode,
                   const SDL_Color& color);
};

}  // namespace hx

