#pragma once
// The software path (SDL's software renderer, offscreen or in a window without a GPU): only the
// regions that changed are drawn again, from underlays of what lies below them where those still
// hold, and SDL's slow per-pixel paths are replaced by our own draws to its bit: upright pictures
// as rectangle copies and direct blits, turned ones by our own turned copy, fills through tables,
// mesh triangles through a layer (sdl_soft_draw.cpp), cut and scaled copies resampled as SDL
// would (sdl_software_copies.cpp). A window is shown the changed regions of our own frame.
#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/backend/compositor/underlay_store.h"
#include "engine/backend/sdl/sdl_renderer.h"

namespace hx {

struct FillTable;

class SdlSoftwareRenderer : public SdlRenderer {
 public:
  SdlSoftwareRenderer(SdlWindow& win, FrameSource source);
  ~SdlSoftwareRenderer() override;

  void setUnderlays(bool on) override;
  void windowExposed() override;
  // All but the last frame's quad rasters go.
  void dropCaches() override { dropTriangleCaches(cacheFrame_); }

 private:
  bool lendsPixels() const override { return ownSurface_; }
  bool samplesNearest() const override { return true; }
  bool splitsBatches() const override { return true; }
  void beginItems() override;
  void endItems() override;
  bool keptRaster(uint32_t command, const Command& c, const PixelBox& clip, uint64_t& hash) override;
  bool drawKept(uint32_t command, const Command& c) override;
  bool submitTriangles(SDL_Texture* texture, int vertexCount, const int* indices, int indexCount,
                       int sdlBlendMode) override;
  bool drawsRegions() const override { return true; }
  void beforeDrawing() override;
  void checkRedraw() override;
  void showFrame() override;
  bool frameResizing(int width, int height) override;

  // The window leaves its shared image (sdl_window.h); the next frame is drawn whole.
  void leaveSharedImage();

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

  // One changed region redrawn, from a kept underlay where one still holds.
  void redrawRegion(const PixelBox& region, const std::vector<char>& kept) override;
  uint64_t underlayHash(const PixelBox& box, uint32_t items) const;
  // Keeps what the frame holds in u.box as u's pixels, puts back what u's pixels held there (the
  // frame before) around region, and goes on drawing inside region only.
  void takeUnderlay(Underlay& u, const PixelBox& region) override;
  void putUnderlay(const Underlay& u, const PixelBox& region);
  // Redraws region from u: its pixels, then the items above it.
  void redrawOver(const Underlay& u, const PixelBox& region);
  // Before a partial frame: the frame-wide underlay of the items unchanged everywhere, when the
  // regions move too much for their own underlays to be used again.
  void prepareBase(const std::vector<char>& kept) override;

  // A scaled copy onto the frame that leaves it, or an opaque one that the redrawn region cuts:
  // SDL resamples a cut copy from a different start, so such copies come from pictures resampled
  // whole and kept.
  bool copyCut(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& cell, int sdlBlendMode, const SDL_Color& color,
               bool cover);
  void presentWindowSurface();

  // sdlBlendMode: an SDL_BlendMode.
  void submitSoftware(SDL_Texture* texture, const int* indices, int indexCount, int sdlBlendMode);

  bool drawRectangle(SDL_Texture* texture, int texW, int texH, const int* quadIndices, int sdlBlendMode);

  bool blitDirect(const PictureInfo* info, const SDL_Rect& src, const SDL_FRect& dst, const SDL_Color& color,
                  int sdlBlendMode);

  bool drawTurnedPicture(SDL_Texture* texture, int texW, int texH, const int* quadIndices, int sdlBlendMode);
  // A turned picture straight into our own frame (compositor/turned_copy.h) over the clip only;
  // false where it cannot go there (a layer, a picture without pixels, a mode of SDL's own).
  bool turnDirect(SDL_Texture* texture, const SDL_Rect& src, const SDL_FPoint& topLeft, const SDL_FPoint& topRight,
                  const SDL_FPoint& bottomLeft, const SDL_Color& color, int sdlBlendMode);

  // Keeps back a lone blended fill into a still clear content layer (see Clip::pending).
  bool deferFill(Clip& owner, SDL_Texture* texture, const int* indices, int indexCount, int sdlBlendMode);

  // What SDL's software blend of colour over transparent black writes, as ARGB. False if the
  // probe surface cannot be made.
  bool blendOnClear(const SDL_Color& color, uint32_t& argb);

  std::vector<SDL_Rect> presentRects_;
  bool ownSurface_ = false;  // drawing into surface_ (our own frame), a window shows copies of it

  std::vector<SDL_Vertex> rest_;  // scratch: the current draw's triangles that are not rectangles

  SDL_Surface* probeSurface_ = nullptr;  // 1 x 1, for blendOnClear
  SDL_Renderer* probe_ = nullptr;
  bool probeValid_ = false;
  uint32_t probeColor_ = 0, probePixel_ = 0;  // the last colour probed (RGBA bytes) and its result

  // What the items below a changed region compose to, by region: an idle frame redraws only the
  // animated items on top instead of the full-frame layers under them.
  static constexpr size_t kMaxUnderlays = 8;
  UnderlayStore underlays_{kMaxUnderlays};
  std::unique_ptr<Underlay> base_;
  bool baseReady_ = false;
  unsigned long long baseBuiltAt_ = 0;
  size_t baseBehind_ = 0;                 // frames in a row with more unchanged items than the base holds
  std::array<uint32_t, 8> baseRecent_{};  // the unchanged items of the last of those frames
  size_t baseRaiseWait_ = 8;              // how many of them a raise waits for
  unsigned long long baseRaisedAt_ = 0;   // the frame of the last raise, until it is known to hold
  std::vector<uint32_t> outsideRow_;  // copyOutside's gathered row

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
