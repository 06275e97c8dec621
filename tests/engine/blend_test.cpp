// The software frame's blend kernels: every vector path gives the portable path's pixels, and the
// portable path's arithmetic holds where it is easy to see.
#include "engine/backend/compositor/blend.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace hx {
namespace {

// Puts the kernels back on their best path whatever a test left.
struct PathGuard {
  ~PathGuard() { setBlendPath(BlendPath::Best); }
};

constexpr int kGuard = 3;  // pixels right of each row that no kernel may touch
constexpr uint32_t kGuardPixel = 0x5a5a5a5au;

// Source pixels in runs of four of one kind, so the vector loops meet clear, opaque and mixed
// groups and their shortcuts.
std::vector<uint32_t> pictureOf(std::mt19937& rng, size_t n) {
  std::vector<uint32_t> px(n);
  for (size_t i = 0; i < n; i += 4) {
    const unsigned kind = rng() % 4;
    for (size_t k = i; k < i + 4 && k < n; ++k) {
      uint32_t p = rng();
      if (kind == 0) p &= 0x00ffffffu;  // clear
      if (kind == 1) p |= 0xff000000u;  // opaque
      if (kind == 3 && rng() % 2) p = (rng() % 2) ? (p | 0xff000000u) : (p & 0x00ffffffu);
      px[k] = p;
    }
  }
  return px;
}

struct Case {
  std::string name;
  // Blends a w x h picture (pitch w + kGuard) onto dst (the same pitch).
  std::function<void(const uint32_t* src, uint32_t* dst, int w, int h, std::mt19937& rng)> run;
};

std::vector<Case> kernelCases() {
  std::vector<Case> cases;
  for (bool add : {false, true}) {
    const std::string mode = add ? " added" : " over";
    for (unsigned mod : {255u, 128u, 0u})
      cases.push_back({"blitOver alpha " + std::to_string(mod) + mode, [add, mod](const uint32_t* s, uint32_t* d, int w,
                                                                                    int h, std::mt19937&) {
                         blitOver(s, w + kGuard, d, w + kGuard, w, h, mod, add);
                       }});
    cases.push_back({"blendOverRows" + mode, [add](const uint32_t* s, uint32_t* d, int w, int h, std::mt19937&) {
                       blendOverRows(s, size_t(w + kGuard), d, size_t(w + kGuard), w, h, add);
                     }});
    cases.push_back({"blendScaledRows" + mode, [add](const uint32_t* s, uint32_t* d, int w, int h, std::mt19937& rng) {
                       // Columns and rows drawn from anywhere in the picture, a few left out, the
                       // multipliers at random (the same for every path: the seed is the case's).
                       std::vector<int> cols(static_cast<size_t>(w)), rows(static_cast<size_t>(h));
                       for (int& c : cols) c = rng() % 9 == 0 ? -1 : int(rng() % unsigned(w));
                       for (int& r : rows) r = rng() % 7 == 0 ? -1 : int(rng() % unsigned(h));
                       const auto m = [&rng] { return rng() % 3 == 0 ? uint8_t(255) : uint8_t(rng()); };
                       const uint8_t mr = m(), mg = m(), mb = m(), ma = m();
                       blendScaledRows(s, size_t(w + kGuard), cols.data(), rows.data(), w, h, d, size_t(w + kGuard),
                                       mr, mg, mb, ma, add);
                     }});
  }
  // A clip's content composed through its mask, row by row: masked or not, from a layer or one
  // flat pixel, inverted or not.
  for (bool masked : {true, false})
    for (bool flat : {false, true})
      for (bool inverted : {false, true})
        cases.push_back({std::string("composeMaskedSpan") + (masked ? " masked" : "") + (flat ? " flat" : "") +
                             (inverted ? " inverted" : ""),
                         [masked, flat, inverted](const uint32_t* s, uint32_t* d, int w, int h, std::mt19937& rng) {
                           const size_t pitch = size_t(w + kGuard);
                           std::vector<uint32_t> mask = pictureOf(rng, pitch * size_t(h));
                           const uint32_t threshold = rng() % 2 ? 0u : 128u;
                           for (int y = 0; y < h; ++y)
                             composeMaskedSpan(masked ? &mask[size_t(y) * pitch] : nullptr,
                                               flat ? nullptr : s + size_t(y) * pitch, s[0] | 0x80000000u,
                                               d + size_t(y) * pitch, w, threshold, inverted);
                         }});
  cases.push_back({"blitBlendRows", [](const uint32_t* s, uint32_t* d, int w, int h, std::mt19937&) {
                     blitBlendRows(s, size_t(w + kGuard), d, size_t(w + kGuard), w, h);
                   }});
  return cases;
}

TEST(BlendKernels, EveryPathGivesThePortablePixels) {
  PathGuard guard;
  const int h = 5;
  for (const Case& c : kernelCases())
    for (int w : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 64, 67}) {
      const size_t pitch = size_t(w + kGuard), n = pitch * size_t(h);
      std::mt19937 rng{unsigned(w) * 7919u + unsigned(c.name.size())};
      const std::vector<uint32_t> src = pictureOf(rng, n);
      std::vector<uint32_t> below = pictureOf(rng, n);
      for (size_t y = 0; y < size_t(h); ++y)
        for (size_t x = size_t(w); x < pitch; ++x) below[y * pitch + x] = kGuardPixel;
      std::vector<uint32_t> expected;
      for (BlendPath path : {BlendPath::Portable, BlendPath::Vector, BlendPath::Best}) {
        setBlendPath(path);
        std::vector<uint32_t> dst = below;
        std::mt19937 caseRng{unsigned(w)};
        c.run(src.data(), dst.data(), w, h, caseRng);
        for (size_t y = 0; y < size_t(h); ++y)
          for (size_t x = size_t(w); x < pitch; ++x)
            ASSERT_EQ(dst[y * pitch + x], kGuardPixel) << c.name << " w " << w << ": wrote past the row";
        if (path == BlendPath::Portable) {
          expected = dst;
          continue;
        }
        for (size_t i = 0; i < n; ++i)
          ASSERT_EQ(dst[i], expected[i]) << c.name << " w " << w << " path " << int(path) << " pixel " << i
                                         << std::hex << " source " << src[i] << " below " << below[i];
      }
    }
}

// A few pixels whose results are plain to see, on every path (a row of eight takes the vector loops).
TEST(BlendKernels, ClearKeepsOpaqueReplacesAddedSaturates) {
  PathGuard guard;
  struct Expect {
    const char* what;
    uint32_t src, below, over, added, blit;  // blendOverRows over and added, blitBlendRows
  };
  const Expect table[] = {
      {"clear source", 0x00ff00ffu, 0x80123456u, 0x80123456u, 0x80123456u, 0x80123456u},
      {"opaque source", 0xff102030u, 0x80123456u, 0xff102030u, 0x80225486u, 0xff102030u},
      {"adds saturate, alpha kept", 0xffc0c0c0u, 0x40808080u, 0xffc0c0c0u, 0x40ffffffu, 0xffc0c0c0u},
      // Half-covering red over opaque black: 128 of red, opaque; SDL's blit shifts instead of
      // dividing and loses a little of both.
      {"half red over black", 0x80ff0000u, 0xff000000u, 0xff800000u, 0xff800000u, 0xfd7f0000u},
  };
  for (BlendPath path : {BlendPath::Portable, BlendPath::Vector, BlendPath::Best}) {
    setBlendPath(path);
    for (const Expect& e : table) {
      std::vector<uint32_t> src(8, e.src), over(8, e.below), added(8, e.below), blit(8, e.below);
      blendOverRows(src.data(), 8, over.data(), 8, 8, 1, false);
      blendOverRows(src.data(), 8, added.data(), 8, 8, 1, true);
      blitBlendRows(src.data(), 8, blit.data(), 8, 8, 1);
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(over[size_t(x)], e.over) << e.what << " over, path " << int(path);
        EXPECT_EQ(added[size_t(x)], e.added) << e.what << " added, path " << int(path);
        EXPECT_EQ(blit[size_t(x)], e.blit) << e.what << " blit, path " << int(path);
      }
    }
  }
}

// A fill blends like a picture of its colour where its table says the same for every value, and
// looks each channel up where it does not.
TEST(BlendKernels, FillUsesItsTableUnlessItIsThePicturesBlend) {
  FillTable table;
  table.pixel = 0x80336699u;
  std::vector<uint32_t> one(1);
  for (uint32_t i = 0; i < 256; ++i) {
    one[0] = i * 0x01010101u;
    blendOverRows(&table.pixel, 0, one.data(), 1, 1, 1, false);
    table.a[i] = uint8_t(one[0] >> 24), table.r[i] = uint8_t(one[0] >> 16);
    table.g[i] = uint8_t(one[0] >> 8), table.b[i] = uint8_t(one[0]);
  }
  checkFillTable(table, false);
  EXPECT_TRUE(table.asPicture);

  std::mt19937 rng(5);
  const int w = 13, h = 4;
  std::vector<uint32_t> below(size_t(w) * h);
  for (auto& p : below) p = rng();
  std::vector<uint32_t> filled = below, byPicture = below;
  fillRows(table, filled.data(), size_t(w), w, h, false);
  const std::vector<uint32_t> colour(size_t(w), table.pixel);
  blendOverRows(colour.data(), 0, byPicture.data(), size_t(w), w, h, false);
  EXPECT_EQ(filled, byPicture);

  // One value off (as a renderer with other rounding gives): the table decides every channel.
  table.r[7] ^= 1;
  checkFillTable(table, false);
  EXPECT_FALSE(table.asPicture);
  filled = below;
  fillRows(table, filled.data(), size_t(w), w, h, false);
  for (size_t i = 0; i < filled.size(); ++i) {
    const uint32_t d = below[i];
    const uint32_t want = uint32_t(table.a[d >> 24]) << 24 | uint32_t(table.r[(d >> 16) & 255]) << 16 |
                          uint32_t(table.g[(d >> 8) & 255]) << 8 | table.b[d & 255];
    ASSERT_EQ(filled[i], want) << "pixel " << i;
  }
}

}  // namespace
}  // namespace hx
