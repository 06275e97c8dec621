#pragma once
// The software frame's blend kernels: straight-alpha ARGB8888 pictures onto the frame, with the
// arithmetic of SDL's own software blitters kept to the bit, but several times faster. Each has a
// portable path and vector paths (SSE2 on every x86-64, AVX2 where the machine has it, NEON on
// arm64) that give the very same pixels: a phone's frames are the desktop's.
//
// Pure: no renderer, no pictures, no SDL. Pitches are in pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hx {

// Which paths the kernels may take. Best by default; tests and benchmarks set the others to
// compare them (the setting is the program's, not a thread's).
enum class BlendPath {
  Portable,  // one pixel at a time
  Vector,    // 128-bit vectors (SSE2, NEON)
  Best,      // the widest the machine has
};
void setBlendPath(BlendPath path);
BlendPath blendPath();
// Whether the 256-bit paths run: an x86-64 with AVX2 (found at run time) and the path is Best.
bool wideVectors();

// Pixels of src over the frame's dst, alpha scaled by alphaMod (0..255), or added (additive
// light). Both rectangles w x h.
void blitOver(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h, unsigned alphaMod,
              bool additive);

// A scaled copy blended as SDL's own scaled blitter does it (colour and alpha multipliers, the
// picture's colour premultiplied, then over or added), w x h frame pixels, each showing source
// pixel (columns[x], rows[y]); -1 skips a column or row.
void blendScaledRows(const uint32_t* src, size_t srcPitch, const int* columns, const int* rows, int w, int h,
                     uint32_t* dst, size_t dstPitch, uint8_t modR, uint8_t modG, uint8_t modB, uint8_t modA,
                     bool additive);

// An unscaled picture blended the way blendScaledRows blends at full colour and alpha: over, or
// added. Clear source pixels leave the frame as it is.
void blendOverRows(const uint32_t* src, size_t srcPitch, uint32_t* dst, size_t dstPitch, int w, int h, bool additive);

// SDL_BlitSurface's own blend of an unscaled picture without multipliers (its arithmetic differs
// from the scaled blender's: products shifted down by 8; clear pixels keep what is below, opaque
// ones replace it).
void blitBlendRows(const uint32_t* src, size_t srcPitch, uint32_t* dst, size_t dstPitch, int w, int h);

// A clip's premultiplied content over what lies below it (premultiplied too) along a span of n
// pixels: content + below·(1 − content alpha), every channel saturated, where the mask lets it
// through. mask: its alphas above threshold let the content in (the other way round when
// inverted); null: all of it goes in. content: null when it is the one pixel flat throughout.
void composeMaskedSpan(const uint32_t* mask, const uint32_t* content, uint32_t flat, uint32_t* below, int n,
                       uint32_t threshold, bool inverted);

// What a blended fill of one colour makes of every value of each channel below it (the fill treats
// channels apart), as the renderer found it once per colour; then looked up, or blended like a
// picture of that colour where that gives the same for every value (checkFillTable).
struct FillTable {
  uint32_t key = 0;  // the colour's RGBA bytes
  int mode = 0;      // the renderer's blend mode
  unsigned long long lastUse = 0;
  uint8_t a[256], r[256], g[256], b[256];
  bool asPicture = false;
  uint32_t pixel = 0;  // the colour as ARGB
  std::vector<uint32_t> row;  // pixel repeated, for the blend
};
void checkFillTable(FillTable& table, bool additive);
void fillRows(FillTable& table, uint32_t* dst, size_t dstPitch, int w, int h, bool additive);

}  // namespace hx
