// The software frame's blend kernels: four pixels at a time with SSE2 (every x86-64 has it) or NEON
// (every arm64 has it), eight with AVX2 where the machine has it; one at a time elsewhere, with the
// same arithmetic. Every vector lane holds one channel widened to 16 bits, as the one-pixel code
// computes it: products of two channels fit, and each division by 255 is exact for them.
#include "engine/backend/compositor/blend.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#if defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace hx {
namespace {

std::atomic<BlendPath> g_path{BlendPath::Best};

// Whether the 128-bit vector paths may run.
inline bool vectors() { return g_path.load(std::memory_order_relaxed) != BlendPath::Portable; }

#if defined(__ARM_NEON)
// Four pixels as two halves of 16-bit lanes (b, g, r, a, b, g, r, a each).
inline uint16x8_t lowHalf(uint8x16_t v) { return vmovl_u8(vget_low_u8(v)); }
inline uint16x8_t highHalf(uint8x16_t v) { return vmovl_u8(vget_high_u8(v)); }
inline uint8x16_t narrowHalves(uint16x8_t lo, uint16x8_t hi) { return vcombine_u8(vqmovn_u16(lo), vqmovn_u16(hi)); }

// Each pixel's alpha lane copied into its four lanes.
inline uint16x8_t spreadAlpha(uint16x8_t v) {
  static const uint8_t kIndex[16] = {6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15};
  return vreinterpretq_u16_u8(vqtbl1q_u8(vreinterpretq_u8_u16(v), vld1q_u8(kIndex)));
}

// All ones in the alpha lanes.
inline uint16x8_t alphaLanes() {
  static const uint16_t kLanes[8] = {0, 0, 0, 0xffff, 0, 0, 0, 0xffff};
  return vld1q_u16(kLanes);
}

// x / 255 rounded, as div255, for x up to 255 * 255 + 128.
inline uint16x8_t div255Neon(uint16x8_t x) {
  x = vaddq_u16(x, vdupq_n_u16(128));
  return vshrq_n_u16(vsraq_n_u16(x, x, 8), 8);
}

// x / 255 truncated, as div255Floor, for x up to 255 * 255: (x + 1 + (x >> 8)) >> 8.
inline uint16x8_t div255FloorNeon(uint16x8_t x) {
  return vshrq_n_u16(vsraq_n_u16(vaddq_u16(x, vdupq_n_u16(1)), x, 8), 8);
}

inline uint32x4_t alphaOf(uint8x16_t s) { return vshrq_n_u32(vreinterpretq_u32_u8(s), 24); }
inline bool allClear(uint8x16_t s) { return vmaxvq_u32(alphaOf(s)) == 0; }
inline bool allOpaque(uint8x16_t s) { return vminvq_u32(alphaOf(s)) == 255; }
#endif

inline uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// One pixel; the same arithmetic as the vector loop.
inline uint32_t overPixel(uint32_t s, uint32_t d, unsigned mod, bool additive) {
  const uint32_t a = div255((s >> 24) * mod);
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
    uint32_t v = additive ? dc + div255(sc * a) : div255(sc * a + dc * (255 - a));
    out |= (v > 255 ? 255 : v) << shift;
  }
  const uint32_t da = d >> 24;
  const uint32_t oa = additive ? da : a + div255(da * (255 - a));
  return out | (oa << 24);
}

#if defined(__SSE2__)
inline __m128i div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes (b, g, r, a, b, g, r, a).
inline __m128i blendPair(__m128i s, __m128i d, __m128i mod, bool additive) {
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  a = div255x8(_mm_mullo_epi16(a, mod));
  if (additive) {
    // rgb + s·a, alpha kept (the add below saturates).
    return div255x8(_mm_mullo_epi16(_mm_andnot_si128(alphaLanes, s), a));
  }
  // The alpha lane takes 255 so that it comes out as a + d.alpha·(1 − a).
  s = _mm_or_si128(_mm_andnot_si128(alphaLanes, s), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}
#endif

#if defined(__ARM_NEON)
// blendPair's arithmetic on two pixels.
inline uint16x8_t blendPairNeon(uint16x8_t s, uint16x8_t d, uint16x8_t mod, bool additive) {
  const uint16x8_t alpha = alphaLanes();
  const uint16x8_t a = div255Neon(vmulq_u16(spreadAlpha(s), mod));
  if (additive) return div255Neon(vmulq_u16(vbicq_u16(s, alpha), a));
  s = vbslq_u16(alpha, vdupq_n_u16(255), s);
  const uint16x8_t ia = vsubq_u16(vdupq_n_u16(255), a);
  return div255Neon(vaddq_u16(vmulq_u16(s, a), vmulq_u16(d, ia)));
}
#endif

}  // namespace

void setBlendPath(BlendPath path) { g_path.store(path, std::memory_order_relaxed); }

BlendPath blendPath() { return g_path.load(std::memory_order_relaxed); }

bool wideVectors() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  static const bool has = __builtin_cpu_supports("avx2");
  return has && blendPath() == BlendPath::Best;
#else
  return false;
#endif
}

void blitOver(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h, unsigned mod,
              bool additive) {
  [[maybe_unused]] const bool vec = vectors();
  if (mod > 255) mod = 255;
  for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), mod16 = _mm_set1_epi16(short(mod));
    const __m128i alphaBytes = _mm_set1_epi32(int(0xff000000u));
    for (; vec && x + 4 <= w; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      const __m128i alpha = _mm_and_si128(s, alphaBytes);
      // Clear pixels change nothing; opaque ones at full strength simply replace.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
      if (!additive && mod == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
        continue;
      }
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
      const __m128i lo = blendPair(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod16, additive);
      const __m128i hi = blendPair(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod16, additive);
      const __m128i out = additive ? _mm_adds_epu8(d, _mm_packus_epi16(lo, hi)) : _mm_packus_epi16(lo, hi);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
#elif defined(__ARM_NEON)
    const uint16x8_t mod16 = vdupq_n_u16(uint16_t(mod));
    for (; vec && x + 4 <= w; x += 4) {
      const uint8x16_t s = vreinterpretq_u8_u32(vld1q_u32(src + x));
      if (allClear(s)) continue;
      if (!additive && mod == 255 && allOpaque(s)) {
        vst1q_u32(dst + x, vreinterpretq_u32_u8(s));
        continue;
      }
      const uint8x16_t d = vreinterpretq_u8_u32(vld1q_u32(dst + x));
      const uint8x16_t blended = narrowHalves(blendPairNeon(lowHalf(s), lowHalf(d), mod16, additive),
                                              blendPairNeon(highHalf(s), highHalf(d), mod16, additive));
      vst1q_u32(dst + x, vreinterpretq_u32_u8(additive ? vqaddq_u8(d, blended) : blended));
    }
#endif
    for (; x < w; ++x)
      if (src[x] >> 24) dst[x] = overPixel(src[x], dst[x], mod, additive);
  }
}


namespace {

// x / 255, truncated, for x up to 255 * 255 (what SDL's blitters compute).
inline uint32_t div255Floor(uint32_t x) { return (x * 0x8081u) >> 23; }

// One pixel of the scaled blend: the source's share (colour and alpha multipliers, colour
// premultiplied), then over or added.
inline uint32_t blendScaledPixel(uint32_t s, uint32_t d, uint8_t modR, uint8_t modG, uint8_t modB, uint8_t modA,
                                 bool additive) {
  const uint32_t sa = div255Floor((s >> 24) * modA);
  if (sa == 0) return d;  // adds nothing and keeps every channel, over or added
  const uint32_t sr = div255Floor(div255Floor(((s >> 16) & 255) * modR) * sa);
  const uint32_t sg = div255Floor(div255Floor(((s >> 8) & 255) * modG) * sa);
  const uint32_t sb = div255Floor(div255Floor((s & 255) * modB) * sa);
  uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255, da = d >> 24;
  if (additive) {
    dr = std::min(255u, sr + dr);
    dg = std::min(255u, sg + dg);
    db = std::min(255u, sb + db);
  } else {
    const uint32_t k = 255 - sa;
    dr = sr + div255Floor(k * dr);
    dg = sg + div255Floor(k * dg);
    db = sb + div255Floor(k * db);
    da = sa + div255Floor(k * da);
  }
  return da << 24 | dr << 16 | dg << 8 | db;
}

#if defined(__SSE2__)
// x / 255 truncated in each 16-bit lane, for x up to 255 * 255: (x * 0x8081) >> 23.
inline __m128i div255Floor8(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7); }

// Two pixels in 16-bit lanes (b, g, r, a, b, g, r, a): the source's share, then over or added.
inline __m128i blendScaledPair(__m128i s, __m128i d, __m128i mod, bool additive) {
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i t = div255Floor8(_mm_mullo_epi16(s, mod));             // colour and alpha multipliers
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
  __m128i c = div255Floor8(_mm_mullo_epi16(t, a));                     // colour premultiplied
  c = _mm_or_si128(_mm_andnot_si128(alphaLanes, c), _mm_and_si128(alphaLanes, t));
  if (additive) {
    const __m128i sum = _mm_min_epi16(_mm_add_epi16(c, d), _mm_set1_epi16(255));
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, sum), _mm_and_si128(alphaLanes, d));
  }
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(c, div255Floor8(_mm_mullo_epi16(k, d)));
}

// Four pixels: s over (or added to) d.
inline __m128i blendScaledQuad(__m128i s, __m128i d, __m128i mod, bool additive) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = blendScaledPair(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod, additive);
  const __m128i hi = blendScaledPair(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod, additive);
  return _mm_packus_epi16(lo, hi);
}
#endif

#if defined(__ARM_NEON)
// blendScaledPair's arithmetic on two pixels.
inline uint16x8_t blendScaledPairNeon(uint16x8_t s, uint16x8_t d, uint16x8_t mod, bool additive) {
  const uint16x8_t alpha = alphaLanes();
  const uint16x8_t t = div255FloorNeon(vmulq_u16(s, mod));  // colour and alpha multipliers
  const uint16x8_t a = spreadAlpha(t);
  const uint16x8_t c = vbslq_u16(alpha, t, div255FloorNeon(vmulq_u16(t, a)));  // colour premultiplied
  if (additive) return vbslq_u16(alpha, d, vminq_u16(vaddq_u16(c, d), vdupq_n_u16(255)));
  return vaddq_u16(c, div255FloorNeon(vmulq_u16(vsubq_u16(vdupq_n_u16(255), a), d)));
}

// Four pixels: s over (or added to) d.
inline uint8x16_t blendScaledQuadNeon(uint8x16_t s, uint8x16_t d, uint16x8_t mod, bool additive) {
  return narrowHalves(blendScaledPairNeon(lowHalf(s), lowHalf(d), mod, additive),
                      blendScaledPairNeon(highHalf(s), highHalf(d), mod, additive));
}

// The multipliers in each pixel's lanes (b, g, r, a).
inline uint16x8_t modLanes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint16_t lanes[8] = {b, g, r, a, b, g, r, a};
  return vld1q_u16(lanes);
}
#endif

// The same eight pixels at a time where the machine has AVX2 (chosen at run time: the program
// must still run on any x86-64).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HEXPOP_AVX2 1
#define HEXPOP_AVX2_FN __attribute__((target("avx2")))

bool hasAvx2() { return wideVectors(); }

HEXPOP_AVX2_FN inline __m256i div255Floor16(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

HEXPOP_AVX2_FN inline __m256i blendScaledPair2(__m256i s, __m256i d, __m256i mod, bool additive) {
  const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  const __m256i t = div255Floor16(_mm256_mullo_epi16(s, mod));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(t, 0xFF), 0xFF);
  __m256i c = div255Floor16(_mm256_mullo_epi16(t, a));
  c = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, c), _mm256_and_si256(alphaLanes, t));
  if (additive) {
    const __m256i sum = _mm256_min_epi16(_mm256_add_epi16(c, d), _mm256_set1_epi16(255));
    return _mm256_or_si256(_mm256_andnot_si256(alphaLanes, sum), _mm256_and_si256(alphaLanes, d));
  }
  const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return _mm256_add_epi16(c, div255Floor16(_mm256_mullo_epi16(k, d)));
}

// Eight pixels (unpack and pack work within each 128-bit half, so the order comes back as it was).
HEXPOP_AVX2_FN inline __m256i blendScaledOctet(__m256i s, __m256i d, __m256i mod, bool additive) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = blendScaledPair2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mod, additive);
  const __m256i hi = blendScaledPair2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mod, additive);
  return _mm256_packus_epi16(lo, hi);
}

HEXPOP_AVX2_FN inline bool allClear8(__m256i s) {
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), _mm256_setzero_si256())) == -1;
}

// From column x of one row on: the pixels done, eight at a time while every column is drawn.
HEXPOP_AVX2_FN int scaledRowAvx2(const uint32_t* from, const int* columns, uint32_t* to, int x, int last,
                                 uint8_t modR, uint8_t modG, uint8_t modB, uint8_t modA, bool additive) {
  const short r = short(modR), g = short(modG), b = short(modB), a = short(modA);
  const __m256i mod = _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
  for (; x + 8 <= last; x += 8) {
    const int* c = columns + x;
    if ((c[0] | c[1] | c[2] | c[3] | c[4] | c[5] | c[6] | c[7]) < 0) break;
    // Eight plain loads: the gather instruction is slower on machines with its microcode fix.
    const __m256i s = _mm256_setr_epi32(int(from[c[0]]), int(from[c[1]]), int(from[c[2]]), int(from[c[3]]),
                                        int(from[c[4]]), int(from[c[5]]), int(from[c[6]]), int(from[c[7]]));
    if (allClear8(s)) continue;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), blendScaledOctet(s, d, mod, additive));
  }
  return x;
}

HEXPOP_AVX2_FN int overRowAvx2(const uint32_t* from, uint32_t* to, int w, bool additive) {
  const __m256i mod = _mm256_set1_epi16(255);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
    if (allClear8(s)) continue;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), blendScaledOctet(s, d, mod, additive));
  }
  return x;
}

#endif

}  // namespace

void blendScaledRows(const uint32_t* src, size_t srcPitch, const int* columns, const int* rows, int w, int h,
                     uint32_t* dst, size_t dstPitch, uint8_t modR, uint8_t modG, uint8_t modB, uint8_t modA,
                     bool additive) {
  [[maybe_unused]] const bool vec = vectors();
  // Columns the copy does not reach (none inside a copy's own cells) are left alone.
  int first = 0, last = w;
  while (first < last && columns[first] < 0) ++first;
  while (last > first && columns[last - 1] < 0) --last;
#if defined(HEXPOP_AVX2)
  const bool avx2 = hasAvx2();
#endif
  for (int y = 0; y < h; ++y) {
    if (rows[y] < 0) continue;
    const uint32_t* from = src + size_t(rows[y]) * srcPitch;
    uint32_t* to = dst + size_t(y) * dstPitch;
    int x = first;
#if defined(HEXPOP_AVX2)
    if (avx2) x = scaledRowAvx2(from, columns, to, x, last, modR, modG, modB, modA, additive);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_set_epi16(short(modA), short(modR), short(modG), short(modB), short(modA), short(modR),
                                      short(modG), short(modB));
    for (; vec && x + 4 <= last; x += 4) {
      bool inside = columns[x] >= 0 && columns[x + 1] >= 0 && columns[x + 2] >= 0 && columns[x + 3] >= 0;
      if (!inside) break;
      const __m128i s = _mm_set_epi32(int(from[columns[x + 3]]), int(from[columns[x + 2]]), int(from[columns[x + 1]]),
                                      int(from[columns[x]]));
      // A clear source pixel changes nothing, whatever the mode.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), blendScaledQuad(s, d, mod, additive));
    }
#elif defined(__ARM_NEON)
    const uint16x8_t mod = modLanes(modR, modG, modB, modA);
    for (; vec && x + 4 <= last; x += 4) {
      const int* c = columns + x;
      if ((c[0] | c[1] | c[2] | c[3]) < 0) break;
      const uint32_t picked[4] = {from[c[0]], from[c[1]], from[c[2]], from[c[3]]};
      const uint8x16_t s = vreinterpretq_u8_u32(vld1q_u32(picked));
      // A clear source pixel changes nothing, whatever the mode.
      if (allClear(s)) continue;
      const uint8x16_t d = vreinterpretq_u8_u32(vld1q_u32(to + x));
      vst1q_u32(to + x, vreinterpretq_u32_u8(blendScaledQuadNeon(s, d, mod, additive)));
    }
#endif
    for (; x < last; ++x)
      if (columns[x] >= 0) to[x] = blendScaledPixel(from[columns[x]], to[x], modR, modG, modB, modA, additive);
  }
}

void blendOverRows(const uint32_t* src, size_t srcPitch, uint32_t* dst, size_t dstPitch, int w, int h,
                   bool additive) {
  [[maybe_unused]] const bool vec = vectors();
#if defined(HEXPOP_AVX2)
  const bool avx2 = hasAvx2();
#endif
  for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
    int x = 0;
#if defined(HEXPOP_AVX2)
    if (avx2) x = overRowAvx2(src, dst, w, additive);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), mod = _mm_set1_epi16(255);
    for (; vec && x + 4 <= w; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), blendScaledQuad(s, d, mod, additive));
    }
#elif defined(__ARM_NEON)
    const uint16x8_t mod = vdupq_n_u16(255);
    for (; vec && x + 4 <= w; x += 4) {
      const uint8x16_t s = vreinterpretq_u8_u32(vld1q_u32(src + x));
      if (allClear(s)) continue;
      const uint8x16_t d = vreinterpretq_u8_u32(vld1q_u32(dst + x));
      vst1q_u32(dst + x, vreinterpretq_u32_u8(blendScaledQuadNeon(s, d, mod, additive)));
    }
#endif
    for (; x < w; ++x) dst[x] = blendScaledPixel(src[x], dst[x], 255, 255, 255, 255, additive);
  }
}

namespace {

// SDL_BlitSurface's blend of a straight-alpha ARGB pixel over another: products shifted down by 8,
// a clear pixel keeps what is below, an opaque one replaces it.
inline uint32_t blitBlendPixel(uint32_t s, uint32_t d) {
  const uint32_t sa = s >> 24;
  if (sa == 0) return d;
  if (sa == 255) return s;
  const uint32_t k = 255 - sa;
  uint32_t out = (((255 * sa) >> 8) + (((d >> 24) * k) >> 8)) << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= ((((s >> shift) & 255) * sa >> 8) + (((d >> shift) & 255) * k >> 8)) << shift;
  return out;
}

}  // namespace

void blitBlendRows(const uint32_t* src, size_t srcPitch, uint32_t* dst, size_t dstPitch, int w, int h) {
  [[maybe_unused]] const bool vec = vectors();
  for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alphaBytes = _mm_set1_epi32(int(0xff000000u));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0), full = _mm_set1_epi16(255);
    for (; vec && x + 4 <= w; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      const __m128i alpha = _mm_and_si128(s, alphaBytes);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
      auto pair = [&](__m128i s16, __m128i d16) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        // The alpha lane takes 255 as its colour: it comes out as (255 a >> 8) + (d.alpha (255 - a) >> 8).
        s16 = _mm_or_si128(_mm_andnot_si128(alphaLanes, s16), _mm_and_si128(alphaLanes, full));
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, a), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)), 8));
      };
      __m128i out = _mm_packus_epi16(pair(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                     pair(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
      // Clear pixels keep what is below, opaque ones replace it.
      const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, alphaBytes);
      out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, opaque), out),
                         _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
#elif defined(__ARM_NEON)
    const uint16x8_t alpha = alphaLanes(), full = vdupq_n_u16(255);
    // The alpha lane takes 255 as its colour: it comes out as (255 a >> 8) + (d.alpha (255 - a) >> 8).
    auto pair = [&](uint16x8_t s16, uint16x8_t d16) {
      const uint16x8_t a = spreadAlpha(s16);
      s16 = vbslq_u16(alpha, full, s16);
      return vaddq_u16(vshrq_n_u16(vmulq_u16(s16, a), 8), vshrq_n_u16(vmulq_u16(d16, vsubq_u16(full, a)), 8));
    };
    for (; vec && x + 4 <= w; x += 4) {
      const uint32x4_t s = vld1q_u32(src + x);
      const uint8x16_t s8 = vreinterpretq_u8_u32(s);
      if (allClear(s8)) continue;
      const uint32x4_t d = vld1q_u32(dst + x);
      const uint8x16_t d8 = vreinterpretq_u8_u32(d);
      uint32x4_t out = vreinterpretq_u32_u8(narrowHalves(pair(lowHalf(s8), lowHalf(d8)), pair(highHalf(s8), highHalf(d8))));
      // Clear pixels keep what is below, opaque ones replace it.
      const uint32x4_t a = alphaOf(s8);
      out = vbslq_u32(vceqq_u32(a, vdupq_n_u32(255)), s, out);
      out = vbslq_u32(vceqq_u32(a, vdupq_n_u32(0)), d, out);
      vst1q_u32(dst + x, out);
    }
#endif
    for (; x < w; ++x) dst[x] = blitBlendPixel(src[x], dst[x]);
  }
}

void checkFillTable(FillTable& t, bool additive) {
  t.asPicture = true;
  for (uint32_t i = 0; i < 256 && t.asPicture; ++i) {
    const uint32_t v = blendScaledPixel(t.pixel, i * 0x01010101u, 255, 255, 255, 255, additive);
    t.asPicture = t.a[i] == (v >> 24) && t.r[i] == ((v >> 16) & 255) && t.g[i] == ((v >> 8) & 255) && t.b[i] == (v & 255);
  }
}

void fillRows(FillTable& t, uint32_t* dst, size_t dstPitch, int w, int h, bool additive) {
  if (t.asPicture) {
    if (t.row.size() < size_t(w)) t.row.assign(size_t(w), t.pixel);
    blendOverRows(t.row.data(), 0, dst, dstPitch, w, h, additive);
    return;
  }
  for (int y = 0; y < h; ++y, dst += dstPitch) {
    uint32_t* p = dst;
    uint32_t last = ~p[0], out = 0;
    for (int x = 0; x < w; ++x) {
      const uint32_t d = p[x];
      // Runs of one colour below (a flat panel, a cleared frame) are common: one lookup each.
      if (d != last) {
        last = d;
        out = uint32_t(t.a[d >> 24]) << 24 | uint32_t(t.r[(d >> 16) & 255]) << 16 |
              uint32_t(t.g[(d >> 8) & 255]) << 8 | t.b[d & 255];
      }
      p[x] = out;
    }
  }
}

namespace {

// x / 255 rounded, for the two 16-bit lanes of x at once (each lane below 65536).
inline uint32_t div255Lanes(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Premultiplied s over d: s + d·(1 − s.alpha), every channel saturated.
inline uint32_t overPremul(uint32_t s, uint32_t d) {
  const uint32_t k = 255 - (s >> 24);
  uint32_t rb = (s & 0x00ff00ffu) + div255Lanes((d & 0x00ff00ffu) * k);
  uint32_t ag = ((s >> 8) & 0x00ff00ffu) + div255Lanes(((d >> 8) & 0x00ff00ffu) * k);
  rb |= ((rb & 0x01000100u) >> 8) * 0xffu;
  ag |= ((ag & 0x01000100u) >> 8) * 0xffu;
  return (rb & 0x00ff00ffu) | ((ag & 0x00ff00ffu) << 8);
}

#if defined(__SSE2__)
// Four pixels of overPremul; red/blue and alpha/green each in 16-bit lanes.
inline __m128i overPremul4(__m128i sv, __m128i dv) {
  const __m128i lanes = _mm_set1_epi32(0x00ff00ff), c255 = _mm_set1_epi32(255), half = _mm_set1_epi16(128),
                max8 = _mm_set1_epi16(255);
  const __m128i k32 = _mm_sub_epi32(c255, _mm_srli_epi32(sv, 24));
  const __m128i k = _mm_or_si128(k32, _mm_slli_epi32(k32, 16));
  auto div255 = [&](__m128i x) {
    x = _mm_add_epi16(x, half);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  __m128i rb = _mm_add_epi16(_mm_and_si128(sv, lanes), div255(_mm_mullo_epi16(_mm_and_si128(dv, lanes), k)));
  __m128i ag = _mm_add_epi16(_mm_and_si128(_mm_srli_epi32(sv, 8), lanes),
                             div255(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(dv, 8), lanes), k)));
  rb = _mm_min_epi16(rb, max8);
  ag = _mm_min_epi16(ag, max8);
  return _mm_or_si128(rb, _mm_slli_epi32(ag, 8));
}
#endif

#if defined(__ARM_NEON)
// overPremul4's arithmetic, lane for lane.
inline uint32x4_t overPremulNeon(uint32x4_t sv, uint32x4_t dv) {
  const uint32x4_t lanes = vdupq_n_u32(0x00ff00ffu);
  const uint16x8_t max8 = vdupq_n_u16(255);
  const uint32x4_t k32 = vsubq_u32(vdupq_n_u32(255), vshrq_n_u32(sv, 24));
  const uint16x8_t k = vreinterpretq_u16_u32(vorrq_u32(k32, vshlq_n_u32(k32, 16)));
  auto part = [&](uint32x4_t s, uint32x4_t d) {
    const uint16x8_t below = div255Neon(vmulq_u16(vreinterpretq_u16_u32(vandq_u32(d, lanes)), k));
    return vminq_u16(vaddq_u16(vreinterpretq_u16_u32(vandq_u32(s, lanes)), below), max8);
  };
  const uint16x8_t rb = part(sv, dv), ag = part(vshrq_n_u32(sv, 8), vshrq_n_u32(dv, 8));
  return vorrq_u32(vreinterpretq_u32_u16(rb), vshlq_n_u32(vreinterpretq_u32_u16(ag), 8));
}
#endif

// Content over what lies below along one span, where the mask lets it through. Masked: mask alphas
// above threshold let it in (the other way round when inverted); unmasked: all of it goes in.
// Flat: the content is the one pixel flat throughout. A pixel let in as nothing leaves below as it
// is (d·255/255 rounds back to d), so such runs are skipped.
template <bool kMasked, bool kFlat>
void composeSpan(const uint32_t* mask, const uint32_t* content, uint32_t flat, uint32_t* below, int n,
                 uint32_t threshold, uint32_t inverted) {
  if (kFlat && flat == 0) return;
  int i = 0;
  [[maybe_unused]] const bool vec = vectors();
#if defined(__SSE2__)
  const __m128i thr = _mm_set1_epi32(int(threshold)), inv = _mm_set1_epi32(inverted ? -1 : 0);
  const __m128i flat4 = _mm_set1_epi32(int(flat)), zero = _mm_setzero_si128();
  for (; vec && i + 4 <= n; i += 4) {
    __m128i sv = kFlat ? flat4 : _mm_loadu_si128(reinterpret_cast<const __m128i*>(content + i));
    if (kMasked) {
      const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
      sv = _mm_and_si128(sv, _mm_xor_si128(_mm_cmpgt_epi32(_mm_srli_epi32(m, 24), thr), inv));
    }
    if ((kMasked || !kFlat) && _mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xFFFF) continue;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(below + i), overPremul4(sv, dv));
  }
#elif defined(__ARM_NEON)
  const uint32x4_t thr = vdupq_n_u32(threshold), inv = vdupq_n_u32(inverted ? ~0u : 0u), flat4 = vdupq_n_u32(flat);
  for (; vec && i + 4 <= n; i += 4) {
    uint32x4_t sv = kFlat ? flat4 : vld1q_u32(content + i);
    if (kMasked) sv = vandq_u32(sv, veorq_u32(vcgtq_u32(vshrq_n_u32(vld1q_u32(mask + i), 24), thr), inv));
    if ((kMasked || !kFlat) && vmaxvq_u32(sv) == 0) continue;
    vst1q_u32(below + i, overPremulNeon(sv, vld1q_u32(below + i)));
  }
#endif
  for (; i < n; ++i) {
    uint32_t s = kFlat ? flat : content[i];
    if (kMasked) s &= 0u - (uint32_t((mask[i] >> 24) > threshold) ^ inverted);
    if (s) below[i] = overPremul(s, below[i]);
  }
}

}  // namespace

void composeMaskedSpan(const uint32_t* mask, const uint32_t* content, uint32_t flat, uint32_t* below, int n,
                       uint32_t threshold, bool inverted) {
  const uint32_t inv = inverted ? 1u : 0u;
  if (mask) {
    if (!content) composeSpan<true, true>(mask, nullptr, flat, below, n, threshold, inv);
    else composeSpan<true, false>(mask, content, 0, below, n, threshold, inv);
  } else {
    if (!content) composeSpan<false, true>(nullptr, nullptr, flat, below, n, threshold, inv);
    else composeSpan<false, false>(nullptr, content, 0, below, n, threshold, inv);
  }
}

}  // namespace hx
