#include "engine/backend/compositor/turned_copy.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/compositor/blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define HEXPOP_TURNED_AVX2 1
#define HEXPOP_AVX2_FN __attribute__((target("avx2")))
#endif

namespace hx {
namespace {

constexpr int64_t kOne = 65536;  // the map's fixed point: 16 bits of texel fraction

// x / 255 rounded, exact for products of two bytes.
inline uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return q * b > a ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// Narrows [x0, x1] to the x where lo <= at + x * step <= hi.
void narrow(int64_t at, int64_t step, int64_t lo, int64_t hi, int64_t& x0, int64_t& x1) {
  if (step == 0) {
    if (at < lo || at > hi) x1 = x0 - 1;
    return;
  }
  if (step > 0) {
    x0 = std::max(x0, ceilDiv(lo - at, step));
    x1 = std::min(x1, floorDiv(hi - at, step));
  } else {
    x0 = std::max(x0, ceilDiv(at - hi, -step));
    x1 = std::min(x1, floorDiv(at - lo, -step));
  }
}

// The premultiplied sample at texel position (u, v) (16.16, texel centres at half steps): down the
// two columns first, then across, each step (a * (256 - w) + b * w) >> 8 per channel.
inline uint32_t sample(const uint32_t* top, size_t pitch, uint32_t wx, uint32_t wy) {
  const uint32_t* bottom = top + pitch;
  auto lerp = [](uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb = (((a & 0x00ff00ffu) * (256 - w) + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    const uint32_t ag = ((((a >> 8) & 0x00ff00ffu) * (256 - w) + ((b >> 8) & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    return rb | ag << 8;
  };
  return lerp(lerp(top[0], bottom[0], wy), lerp(top[1], bottom[1], wy), wx);
}

inline uint32_t tinted(uint32_t s, const TurnedTint& t) {
  const uint32_t b = div255(div255((s & 255) * t.b) * t.a), g = div255(div255(((s >> 8) & 255) * t.g) * t.a);
  const uint32_t r = div255(div255(((s >> 16) & 255) * t.r) * t.a), a = div255((s >> 24) * t.a);
  return a << 24 | r << 16 | g << 8 | b;
}

// Premultiplied s over d, or added to it (alpha kept), every channel saturated.
inline uint32_t put(uint32_t s, uint32_t d, bool additive) {
  const uint32_t k = 255 - (s >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
    uint32_t v = additive ? (shift == 24 ? dc : dc + sc) : sc + div255(dc * k);
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

#if defined(__SSE2__)
// Weights for every fraction: down (256 - w for the upper texels, w for the lower) and across
// (256 - w for the left texel's lanes, w for the right one's).
struct Weights {
  __m128i up[256], down[256], across[256];
  Weights() {
    for (int w = 0; w < 256; ++w) {
      up[w] = _mm_set1_epi16(short(256 - w));
      down[w] = _mm_set1_epi16(short(w));
      across[w] = _mm_set_epi16(short(w), short(w), short(w), short(w), short(256 - w), short(256 - w), short(256 - w),
                                short(256 - w));
    }
  }
};

// Down the two columns: the left texel's four channels in the low 16-bit lanes, the right's above.
inline __m128i columns(const uint32_t* top, size_t pitch, uint32_t wy, const Weights& k) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
  const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + pitch)), zero);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, k.up[wy]), _mm_mullo_epi16(b, k.down[wy])), 8);
}

// The same arithmetic as sample, one pixel in the four low 16-bit lanes (b, g, r, a).
inline __m128i sample4(const uint32_t* top, size_t pitch, uint32_t wx, uint32_t wy, const Weights& k) {
  const __m128i across = _mm_mullo_epi16(columns(top, pitch, wy, k), k.across[wx]);
  return _mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8);
}

// Two pixels: the first in the low four lanes, the second in the high four.
inline __m128i sample8(const uint32_t* topA, uint32_t wxA, uint32_t wyA, const uint32_t* topB, uint32_t wxB,
                       uint32_t wyB, size_t pitch, const Weights& k) {
  const __m128i a = _mm_mullo_epi16(columns(topA, pitch, wyA, k), k.across[wxA]);
  const __m128i b = _mm_mullo_epi16(columns(topB, pitch, wyB, k), k.across[wxB]);
  return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)), 8);
}

const Weights& weightTable() {
  static const Weights table;
  return table;
}

inline __m128i div255x(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
#elif defined(__ARM_NEON)
// The same weights and steps as the SSE2 path, lane for lane.
struct Weights {
  uint16x8_t up[256], down[256], across[256];
  Weights() {
    for (int w = 0; w < 256; ++w) {
      const auto a = uint16_t(256 - w), b = uint16_t(w);
      const uint16_t lanes[8] = {a, a, a, a, b, b, b, b};
      up[w] = vdupq_n_u16(a);
      down[w] = vdupq_n_u16(b);
      across[w] = vld1q_u16(lanes);
    }
  }
};

inline uint16x8_t widen2(const uint32_t* p) { return vmovl_u8(vreinterpret_u8_u32(vld1_u32(p))); }

inline uint16x8_t columns(const uint32_t* top, size_t pitch, uint32_t wy, const Weights& k) {
  return vshrq_n_u16(vaddq_u16(vmulq_u16(widen2(top), k.up[wy]), vmulq_u16(widen2(top + pitch), k.down[wy])), 8);
}

// One pixel in the four low 16-bit lanes (the high four are zero).
inline uint16x8_t sample4(const uint32_t* top, size_t pitch, uint32_t wx, uint32_t wy, const Weights& k) {
  const uint16x8_t across = vmulq_u16(columns(top, pitch, wy, k), k.across[wx]);
  return vcombine_u16(vshr_n_u16(vadd_u16(vget_low_u16(across), vget_high_u16(across)), 8), vdup_n_u16(0));
}

inline uint16x8_t sample8(const uint32_t* topA, uint32_t wxA, uint32_t wyA, const uint32_t* topB, uint32_t wxB,
                          uint32_t wyB, size_t pitch, const Weights& k) {
  const uint16x8_t a = vmulq_u16(columns(topA, pitch, wyA, k), k.across[wxA]);
  const uint16x8_t b = vmulq_u16(columns(topB, pitch, wyB, k), k.across[wxB]);
  return vshrq_n_u16(vcombine_u16(vadd_u16(vget_low_u16(a), vget_high_u16(a)), vadd_u16(vget_low_u16(b), vget_high_u16(b))),
                     8);
}

const Weights& weightTable() {
  static const Weights table;
  return table;
}

inline uint16x8_t div255x(uint16x8_t x) {
  x = vaddq_u16(x, vdupq_n_u16(128));
  return vshrq_n_u16(vsraq_n_u16(x, x, 8), 8);
}

// Each pixel's alpha lane in its four lanes.
inline uint16x8_t spreadAlpha(uint16x8_t v) {
  static const uint8_t kIndex[16] = {6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15};
  return vreinterpretq_u16_u8(vqtbl1q_u8(vreinterpretq_u8_u16(v), vld1q_u8(kIndex)));
}
#endif

#if defined(HEXPOP_TURNED_AVX2)
// Eight pixels at a time where the machine has AVX2 (chosen at run time), with the very arithmetic
// of sample, tinted and put. Each 16-bit lane holds one channel; the weights come from the
// positions in registers, not from a table.

// (a (256 - w) + b w) >> 8 = a + floor((b - a) w / 256), the product taken as 2 (b - a) times
// 128 w (w7 holds 128 w) in a multiply-high: both fit the signed lanes.
HEXPOP_AVX2_FN inline __m256i lerp16(__m256i a, __m256i b, __m256i w7) {
  return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(b, a), 1), w7));
}

// div255 in each lane for x up to 255 * 255: (x + 127) / 255 truncated, as a multiply-high.
HEXPOP_AVX2_FN inline __m256i div255w(__m256i x) {
  return _mm256_srli_epi16(
      _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(127)), _mm256_set1_epi16(short(0x8081))), 7);
}

// The texel pairs (left, right) at at + i[a] and i[b] in the low half, i[c] and i[d] in the high.
HEXPOP_AVX2_FN inline __m256i pairs(const uint32_t* p, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  auto two = [p](uint32_t x, uint32_t y) {
    const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + x));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(p + y)));
  };
  return _mm256_inserti128_si256(_mm256_castsi128_si256(two(a, b)), two(c, d), 1);
}

// The low 16 bits of 32-bit lane j (of the four in a 128-bit half) in every lane of a pixel: pixel
// j0 in lanes 0..3 of each half, j1 in lanes 4..7.
HEXPOP_AVX2_FN inline __m256i spread(__m256i w, int j0, int j1) {
  const char a = char(4 * j0), a1 = char(4 * j0 + 1), b = char(4 * j1), b1 = char(4 * j1 + 1);
  return _mm256_shuffle_epi8(w, _mm256_setr_epi8(a, a1, a, a1, a, a1, a, a1, b, b1, b, b1, b, b1, b, b1, a, a1, a, a1,
                                                 a, a1, a, a1, b, b1, b, b1, b, b1, b, b1));
}

// One row from position (u, v) on, n pixels: how many it drew (a whole number of eights).
template <bool kPlain, bool kAdditive>
HEXPOP_AVX2_FN int64_t rowAvx2(const uint32_t* at, const uint8_t* clear, size_t pitch, uint32_t u, uint32_t v,
                               uint32_t du, uint32_t dv, uint32_t* to, int64_t n, TurnedTint tint) {
  const __m256i zero = _mm256_setzero_si256(), fraction = _mm256_set1_epi32(255 << 7);
  // Each pixel's alpha lane in its four lanes.
  const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6,
                                          7, 14, 15, 14, 15, 14, 15, 14, 15);
  const __m256i rowCol = _mm256_set1_epi32(int(1u << 16 | uint32_t(pitch)));
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i u8 = _mm256_add_epi32(_mm256_set1_epi32(int(u)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(int(du))));
  __m256i v8 = _mm256_add_epi32(_mm256_set1_epi32(int(v)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(int(dv))));
  const __m256i du8 = _mm256_set1_epi32(int(8 * du)), dv8 = _mm256_set1_epi32(int(8 * dv));
  const short mr = short(tint.r), mg = short(tint.g), mb = short(tint.b), ma = short(tint.a);
  const __m256i mod = _mm256_setr_epi16(mb, mg, mr, ma, mb, mg, mr, ma, mb, mg, mr, ma, mb, mg, mr, ma);
  const __m256i modA = _mm256_setr_epi16(ma, ma, ma, 255, ma, ma, ma, 255, ma, ma, ma, 255, ma, ma, ma, 255);
  const __m256i noAlpha = _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0);
  auto put = [&](__m256i s, __m256i d) HEXPOP_AVX2_FN {
    if (!kPlain) s = div255w(_mm256_mullo_epi16(div255w(_mm256_mullo_epi16(s, mod)), modA));
    if (kAdditive) return _mm256_add_epi16(d, _mm256_and_si256(s, noAlpha));
    const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shuffle_epi8(s, alphas));
    return _mm256_add_epi16(s, div255w(_mm256_mullo_epi16(d, k)));
  };
  alignas(32) uint32_t is[8];
  int64_t done = 0;
  for (; done + 8 <= n; done += 8, to += 8, u8 = _mm256_add_epi32(u8, du8), v8 = _mm256_add_epi32(v8, dv8)) {
    const __m256i col = _mm256_slli_epi32(_mm256_srli_epi32(u8, 16), 16);
    const __m256i rc = _mm256_or_si256(_mm256_srli_epi32(v8, 16), col);
    _mm256_store_si256(reinterpret_cast<__m256i*>(is), _mm256_madd_epi16(rc, rowCol));
    // All eight round clear: nothing to add. (A clear one among drawn ones comes out as it was.)
    if (clear[is[0]] & clear[is[1]] & clear[is[2]] & clear[is[3]] & clear[is[4]] & clear[is[5]] & clear[is[6]] &
        clear[is[7]])
      continue;
    // The weights times 128, as lerp16 takes them.
    const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(u8, 1), fraction);
    const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(v8, 1), fraction);
    // Pixels 0, 1, 4, 5 and 2, 3, 6, 7: unpacking widens within each half, so the lanes come out
    // as pixel pairs [0 | 4], [1 | 5], [2 | 6], [3 | 7].
    const __m256i t0 = pairs(at, is[0], is[1], is[4], is[5]), t1 = pairs(at, is[2], is[3], is[6], is[7]);
    const __m256i b0 = pairs(at + pitch, is[0], is[1], is[4], is[5]);
    const __m256i b1 = pairs(at + pitch, is[2], is[3], is[6], is[7]);
    const __m256i c0 = lerp16(_mm256_unpacklo_epi8(t0, zero), _mm256_unpacklo_epi8(b0, zero), spread(wy, 0, 0));
    const __m256i c1 = lerp16(_mm256_unpackhi_epi8(t0, zero), _mm256_unpackhi_epi8(b0, zero), spread(wy, 1, 1));
    const __m256i c2 = lerp16(_mm256_unpacklo_epi8(t1, zero), _mm256_unpacklo_epi8(b1, zero), spread(wy, 2, 2));
    const __m256i c3 = lerp16(_mm256_unpackhi_epi8(t1, zero), _mm256_unpackhi_epi8(b1, zero), spread(wy, 3, 3));
    // Left texels of pixels [0 1 | 4 5] against their right ones, then [2 3 | 6 7]: the order in
    // which the frame's eight pixels unpack.
    const __m256i s01 = lerp16(_mm256_unpacklo_epi64(c0, c1), _mm256_unpackhi_epi64(c0, c1), spread(wx, 0, 1));
    const __m256i s23 = lerp16(_mm256_unpacklo_epi64(c2, c3), _mm256_unpackhi_epi64(c2, c3), spread(wx, 2, 3));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to));
    const __m256i lo = put(s01, _mm256_unpacklo_epi8(d, zero)), hi = put(s23, _mm256_unpackhi_epi8(d, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_packus_epi16(lo, hi));
  }
  return done;
}
#endif

}  // namespace

TurnedPicture::TurnedPicture(const uint32_t* rows, size_t pitch, int w, int h)
    : w_(std::max(0, w)), h_(std::max(0, h)), pitch_(size_t(w_) + 2) {
  if (w_ == 0 || h_ == 0) return;
  pixels_.assign(pitch_ * (size_t(h_) + 2), 0);
  for (int y = -1; y <= h_; ++y) {
    const uint32_t* from = rows + size_t(std::clamp(y, 0, h_ - 1)) * pitch;
    uint32_t* to = &pixels_[size_t(y + 1) * pitch_];
    for (int x = -1; x <= w_; ++x) {
      const uint32_t s = from[std::clamp(x, 0, w_ - 1)], a = s >> 24;
      to[x + 1] = a << 24 | div255(((s >> 16) & 255) * a) << 16 | div255(((s >> 8) & 255) * a) << 8 | div255((s & 255) * a);
    }
  }
  clear_.assign(pixels_.size(), 0);
  for (size_t i = 0; i + pitch_ + 1 < pixels_.size(); ++i)
    clear_[i] = (pixels_[i] | pixels_[i + 1] | pixels_[i + pitch_] | pixels_[i + pitch_ + 1]) == 0;
}

void TurnedPicture::draw(const TurnedPlace& place, uint32_t* frame, size_t framePitch, const PixelBox& clip,
                         TurnedTint tint, bool additive) const {
#if defined(__SSE2__) || defined(__ARM_NEON)
  if (blendPath() == BlendPath::Portable) drawWith<false>(place, frame, framePitch, clip, tint, additive);
  else drawWith<true>(place, frame, framePitch, clip, tint, additive);
#else
  drawWith<false>(place, frame, framePitch, clip, tint, additive);
#endif
}

void TurnedPicture::drawPortable(const TurnedPlace& place, uint32_t* frame, size_t framePitch, const PixelBox& clip,
                                 TurnedTint tint, bool additive) const {
  drawWith<false>(place, frame, framePitch, clip, tint, additive);
}

// Frame pixel centre to texel, in 16.16 fixed point: s = s0 + x sx + y sy, t likewise.
struct TurnedPicture::Map {
  int64_t s0, sx, sy, t0, tx, ty, maxS, maxT;
};

template <bool kVector>
void TurnedPicture::drawWith(const TurnedPlace& p, uint32_t* frame, size_t framePitch, const PixelBox& clip,
                             TurnedTint tint, bool additive) const {
  if (pixels_.empty() || clip.empty() || tint.a == 0) return;
  const double det = p.exX * p.eyY - p.exY * p.eyX;
  if (!std::isfinite(det) || std::fabs(det) < 1e-9) return;
  const double sx = p.eyY / det, sy = -p.eyX / det, tx = -p.exY / det, ty = p.exX / det;
  const double s0 = (p.y * p.eyX - p.x * p.eyY) / det + 0.5 * (sx + sy);
  const double t0 = (p.x * p.exY - p.y * p.exX) / det + 0.5 * (tx + ty);
  constexpr double kLimit = double(int64_t(1) << 40);
  for (double v : {sx, sy, tx, ty, s0, t0})
    if (!(std::fabs(v * double(kOne)) < kLimit)) return;
  auto fixed = [](double v) { return int64_t(std::llround(v * double(kOne))); };
  const Map m{fixed(s0), fixed(sx), fixed(sy), fixed(t0), fixed(tx), fixed(ty), int64_t(w_) * kOne - 1,
              int64_t(h_) * kOne - 1};
  const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  if (plain && additive) rows<kVector, true, true>(m, frame, framePitch, clip, tint);
  else if (plain) rows<kVector, true, false>(m, frame, framePitch, clip, tint);
  else if (additive) rows<kVector, false, true>(m, frame, framePitch, clip, tint);
  else rows<kVector, false, false>(m, frame, framePitch, clip, tint);
}

template <bool kVector, bool kPlain, bool kAdditive>
void TurnedPicture::rows(const Map& m, uint32_t* frame, size_t framePitch, const PixelBox& clip,
                         TurnedTint tint) const {
#if defined(__SSE2__)
  const Weights& weights = weightTable();
  const __m128i zero = _mm_setzero_si128();
  const short mr = short(tint.r), mg = short(tint.g), mb = short(tint.b), ma = short(tint.a);
  const __m128i mod = _mm_set_epi16(ma, mr, mg, mb, ma, mr, mg, mb);
  const __m128i modA = _mm_set_epi16(255, ma, ma, ma, 255, ma, ma, ma);
  const __m128i noAlpha = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
#elif defined(__ARM_NEON)
  const Weights& weights = weightTable();
  const uint16_t mr = tint.r, mg = tint.g, mb = tint.b, ma = tint.a;
  const uint16_t modLanes[8] = {mb, mg, mr, ma, mb, mg, mr, ma}, modALanes[8] = {ma, ma, ma, 255, ma, ma, ma, 255};
  const uint16_t noAlphaLanes[8] = {0xffff, 0xffff, 0xffff, 0, 0xffff, 0xffff, 0xffff, 0};
  const uint16x8_t mod = vld1q_u16(modLanes), modA = vld1q_u16(modALanes), noAlpha = vld1q_u16(noAlphaLanes);
#endif
  const uint32_t* const at = pixels_.data();
  const uint8_t* const clear = clear_.data();
  const size_t pitch = pitch_;
  // Rows and columns fit the 16-bit lanes of the four-at-a-time index.
  [[maybe_unused]] const bool quads = pitch < 32768 && h_ + 2 < 32768;
#if defined(HEXPOP_TURNED_AVX2)
  const bool wide = kVector && wideVectors();
#endif
#if defined(__SSE2__)
  // The sample (one pixel or two side by side), tinted, over (or added to) what lies below.
  auto put8 = [&](__m128i s, __m128i d) {
    if (!kPlain) s = div255x(_mm_mullo_epi16(div255x(_mm_mullo_epi16(s, mod)), modA));
    if (kAdditive) return _mm_packus_epi16(_mm_add_epi16(d, _mm_and_si128(s, noAlpha)), zero);
    const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF));
    return _mm_packus_epi16(_mm_add_epi16(s, div255x(_mm_mullo_epi16(d, k))), zero);
  };
  [[maybe_unused]] auto two = [&](uint32_t* to, const uint32_t* i, const uint32_t* wx, const uint32_t* wy) {
    const __m128i s = sample8(at + i[0], wx[0], wy[0], at + i[1], wx[1], wy[1], pitch, weights);
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(to)), zero);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), put8(s, d));
  };
#elif defined(__ARM_NEON)
  auto put8 = [&](uint16x8_t s, uint16x8_t d) {
    if (!kPlain) s = div255x(vmulq_u16(div255x(vmulq_u16(s, mod)), modA));
    if (kAdditive) return vqmovn_u16(vaddq_u16(d, vandq_u16(s, noAlpha)));
    const uint16x8_t k = vsubq_u16(vdupq_n_u16(255), spreadAlpha(s));
    return vqmovn_u16(vaddq_u16(s, div255x(vmulq_u16(d, k))));
  };
  [[maybe_unused]] auto two = [&](uint32_t* to, const uint32_t* i, const uint32_t* wx, const uint32_t* wy) {
    const uint16x8_t s = sample8(at + i[0], wx[0], wy[0], at + i[1], wx[1], wy[1], pitch, weights);
    vst1_u32(to, vreinterpret_u32_u8(put8(s, widen2(to))));
  };
#endif
  auto one = [&](uint32_t* to, size_t i, uint32_t wx, uint32_t wy) {
    const uint32_t* top = at + i;
#if defined(__SSE2__)
    if constexpr (kVector) {
      const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(*to)), zero);
      *to = uint32_t(_mm_cvtsi128_si32(put8(sample4(top, pitch, wx, wy, weights), d)));
      return;
    }
#elif defined(__ARM_NEON)
    if constexpr (kVector) {
      const uint16x8_t d = vmovl_u8(vreinterpret_u8_u32(vdup_n_u32(*to)));
      *to = vget_lane_u32(vreinterpret_u32_u8(put8(sample4(top, pitch, wx, wy, weights), d)), 0);
      return;
    }
#endif
    uint32_t s = sample(top, pitch, wx, wy);
    if (!kPlain) s = tinted(s, tint);
    *to = put(s, *to, kAdditive);
  };
#if defined(__SSE2__) || defined(__ARM_NEON)
  // Four pixels from their texels and weights, two at a time where both show something.
  [[maybe_unused]] auto four = [&](uint32_t* to, const uint32_t* is, const uint32_t* wxs, const uint32_t* wys) {
    for (int k = 0; k < 4; k += 2) {
      const bool a = !clear[is[k]], b = !clear[is[k + 1]];
      if (a && b) two(to + k, is + k, wxs + k, wys + k);
      else if (a) one(to + k, is[k], wxs[k], wys[k]);
      else if (b) one(to + k + 1, is[k + 1], wxs[k + 1], wys[k + 1]);
    }
  };
#endif
  for (int y = clip.y0; y < clip.y1; ++y) {
    const int64_t rowS = m.s0 + int64_t(y) * m.sy, rowT = m.t0 + int64_t(y) * m.ty;
    int64_t x0 = clip.x0, x1 = clip.x1 - 1;
    narrow(rowS, m.sx, 0, m.maxS, x0, x1);
    narrow(rowT, m.tx, 0, m.maxT, x0, x1);
    if (x1 < x0) continue;
    // Inside the picture every value fits 32 bits, and stepping adds exactly what the map gives.
    // Taken half a texel back (to the texel centres) and one on (the border), a position is never
    // negative: its whole part is the bordered column (row) of the upper-left texel to sample.
    auto u = uint32_t(rowS + x0 * m.sx + kOne / 2), v = uint32_t(rowT + x0 * m.tx + kOne / 2);
    const auto du = uint32_t(int32_t(m.sx)), dv = uint32_t(int32_t(m.tx));
    uint32_t* to = frame + size_t(y) * framePitch + size_t(x0);
    int64_t n = x1 - x0 + 1;
#if defined(HEXPOP_TURNED_AVX2)
    if constexpr (kVector) {
      if (quads && wide) {
        const int64_t done = rowAvx2<kPlain, kAdditive>(at, clear, pitch, u, v, du, dv, to, n, tint);
        n -= done, to += done, u += uint32_t(done) * du, v += uint32_t(done) * dv;
      }
    }
#endif
#if defined(__SSE2__)
    if constexpr (kVector) {
      if (quads) {
        // Four pixels' texels and weights at a time (row * pitch + column in one multiply-add).
        __m128i u4 = _mm_add_epi32(_mm_set1_epi32(int(u)), _mm_set_epi32(int(3 * du), int(2 * du), int(du), 0));
        __m128i v4 = _mm_add_epi32(_mm_set1_epi32(int(v)), _mm_set_epi32(int(3 * dv), int(2 * dv), int(dv), 0));
        const __m128i du4 = _mm_set1_epi32(int(4 * du)), dv4 = _mm_set1_epi32(int(4 * dv));
        const __m128i rowCol = _mm_set1_epi32(int(1u << 16 | uint32_t(pitch))), byte = _mm_set1_epi32(255);
        alignas(16) uint32_t is[4], wxs[4], wys[4];
        for (; n >= 4; n -= 4, to += 4, u += 4 * du, v += 4 * dv) {
          const __m128i rc = _mm_or_si128(_mm_srli_epi32(v4, 16), _mm_slli_epi32(_mm_srli_epi32(u4, 16), 16));
          _mm_store_si128(reinterpret_cast<__m128i*>(is), _mm_madd_epi16(rc, rowCol));
          _mm_store_si128(reinterpret_cast<__m128i*>(wxs), _mm_and_si128(_mm_srli_epi32(u4, 8), byte));
          _mm_store_si128(reinterpret_cast<__m128i*>(wys), _mm_and_si128(_mm_srli_epi32(v4, 8), byte));
          u4 = _mm_add_epi32(u4, du4);
          v4 = _mm_add_epi32(v4, dv4);
          four(to, is, wxs, wys);
        }
      }
    }
#elif defined(__ARM_NEON)
    if constexpr (kVector) {
      if (quads) {
        const uint32_t steps[4] = {0, 1, 2, 3};
        const uint32x4_t step = vld1q_u32(steps);
        uint32x4_t u4 = vmlaq_n_u32(vdupq_n_u32(u), step, du), v4 = vmlaq_n_u32(vdupq_n_u32(v), step, dv);
        const uint32x4_t du4 = vdupq_n_u32(4 * du), dv4 = vdupq_n_u32(4 * dv), byte = vdupq_n_u32(255);
        alignas(16) uint32_t is[4], wxs[4], wys[4];
        for (; n >= 4; n -= 4, to += 4, u += 4 * du, v += 4 * dv) {
          vst1q_u32(is, vmlaq_n_u32(vshrq_n_u32(u4, 16), vshrq_n_u32(v4, 16), uint32_t(pitch)));
          vst1q_u32(wxs, vandq_u32(vshrq_n_u32(u4, 8), byte));
          vst1q_u32(wys, vandq_u32(vshrq_n_u32(v4, 8), byte));
          u4 = vaddq_u32(u4, du4);
          v4 = vaddq_u32(v4, dv4);
          four(to, is, wxs, wys);
        }
      }
    }
#endif
    for (; n > 0; --n, ++to, u += du, v += dv) {
      const size_t i = size_t(v >> 16) * pitch + size_t(u >> 16);
      if (!clear[i]) one(to, i, (u >> 8) & 255, (v >> 8) & 255);  // all round clear: nothing to add
    }
  }
}

}  // namespace hx
