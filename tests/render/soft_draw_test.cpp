// Blended fills and mesh triangles on the software frame come out exactly as SDL's software
// renderer draws them: screenshots must not change with how the frame draws them.
#include <SDL.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/backend/sdl/sdl_internal.h"
#include "render/render_fixture.h"

namespace hx::test {
namespace {

struct MeshCase {
  const char* what;
  BlendMode blend;
  bool tinted;      // colours and alphas that differ per vertex
  bool folded;      // a second lattice over the first in the same draw
  bool scissored;
  float offset;     // added to every pixel coordinate: 0 puts pixel centres on edges
};
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.what; }

// What SDL itself draws for the same calls: its software renderer on a surface of the frame's size.
class SdlReference {
 public:
  SdlReference(int w, int h) : w_(w), h_(h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  }
  ~SdlReference() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return renderer_ != nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }
  // Straight RGBA8, rows top to bottom, like SdlBackend::readFrame.
  std::vector<uint8_t> frame() const {
    SDL_RenderFlush(renderer_);
    std::vector<uint8_t> out(size_t(w_) * size_t(h_) * 4);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const uint32_t p = static_cast<const uint32_t*>(surface_->pixels)[size_t(y) * size_t(surface_->pitch / 4) + size_t(x)];
        uint8_t* o = &out[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        o[0] = uint8_t(p >> 16);
        o[1] = uint8_t(p >> 8);
        o[2] = uint8_t(p);
        o[3] = uint8_t(p >> 24);
      }
    return out;
  }

 private:
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

class SoftDrawTest : public RenderTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(SoftDrawTest, MeshesAndFillsMatchSdlToTheBit) {
  if (!backend_->isOffscreen()) GTEST_SKIP() << "SDL's software renderer is the reference of the software frame";
  const MeshCase& c = GetParam();
  std::mt19937 rng(11);
  constexpr int kPic = 48;
  std::vector<uint8_t> rgba(size_t(kPic) * kPic * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const uint32_t r = rng();
    rgba[i] = uint8_t(r);
    rgba[i + 1] = uint8_t(r >> 8);
    rgba[i + 2] = uint8_t(r >> 16);
    const int kind = int(r >> 24) % 4;  // clear, see-through, opaque, opaque
    rgba[i + 3] = kind == 0 ? 0 : kind == 1 ? uint8_t(rng()) : 255;
  }
  std::unique_ptr<GpuTexture> tex = backend_->createTexture(kPic, kPic, rgba.data());
  ASSERT_TRUE(tex);
  SdlReference ref(kFrameW, kFrameH);
  ASSERT_TRUE(ref.ok());
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, kPic, kPic, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int i = 0; i < kPic * kPic; ++i)
    static_cast<uint32_t*>(pic->pixels)[i] = uint32_t(rgba[size_t(i) * 4 + 3]) << 24 | uint32_t(rgba[size_t(i) * 4]) << 16 |
                                             uint32_t(rgba[size_t(i) * 4 + 1]) << 8 | rgba[size_t(i) * 4 + 2];
  SDL_Texture* refTex = SDL_CreateTextureFromSurface(ref.renderer(), pic);
  SDL_FreeSurface(pic);
  ASSERT_TRUE(refTex);

  // A lattice of slanted, sheared cells in frame pixels (no edge upright or level, so no cell is a
  // turned picture that goes out as a rotated copy), two triangles a cell:
  // neighbours share every inner edge, and integer corners put pixel centres right on them.
  std::vector<Vertex> design;
  std::vector<SDL_Vertex> pixels;
  std::vector<int> indices;
  auto lattice = [&](float x0, float y0, float ax, float ay, float bx, float by, int n) {
    const int first = int(design.size());
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        const float px = x0 + float(i) * ax + float(j) * bx + c.offset, py = y0 + float(i) * ay + float(j) * by + c.offset;
        Color4B col{255, 255, 255, 255};
        if (c.tinted) col = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
        Vertex v;
        v.x = px * 2.0f;  // the frame shows the design at half size
        v.y = (float(kFrameH) - py) * 2.0f;
        v.u = float(i) / float(n);
        v.v = float(j) / float(n);
        v.color = col;
        design.push_back(v);
        // What the backend hands SDL for this vertex.
        pixels.push_back({{0.0f + v.x * 0.5f, float(kFrameH) - v.y * 0.5f}, {col.r, col.g, col.b, col.a}, {v.u, v.v}});
      }
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const int a = first + j * (n + 1) + i, b = a + 1, d = a + n + 1, e = d + 1;
        for (int k : {a, b, e, a, e, d}) indices.push_back(k);
      }
  };
  lattice(40, 60, 23, 9, -7, 23, 6);
  if (c.folded) lattice(60, 90, 19, -11, 13, 21, 5);

  const SDL_BlendMode mode = c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  const Color4B clear{30, 60, 90, 255};
  // A dimmed screen and an added flash around the mesh, as a tutorial and a burst draw them.
  const Rect dim{0, 0, 720, 1280}, flash{100, 700, 400, 300};
  const Color4B dimColor{0, 0, 0, 125}, flashColor{255, 220, 120, 90};
  const Rect scissor{60, 820, 300, 260};

  auto fillVertices = [](const Rect& r, Color4B col, Vertex* v) {
    const float xs[4] = {r.getMinX(), r.getMaxX(), r.getMaxX(), r.getMinX()};
    const float ys[4] = {r.getMinY(), r.getMinY(), r.getMaxY(), r.getMaxY()};
    for (int i = 0; i < 4; ++i) {
      v[i].x = xs[i];
      v[i].y = ys[i];
      v[i].color = col;
    }
  };
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  auto refFill = [&](const Rect& r, Color4B col, SDL_BlendMode m) {
    SDL_SetRenderDrawBlendMode(ref.renderer(), m);
    SDL_SetRenderDrawColor(ref.renderer(), col.r, col.g, col.b, col.a);
    const SDL_Rect px{int(r.getMinX() / 2), kFrameH - int(r.getMaxY() / 2), int(r.size.width / 2), int(r.size.height / 2)};
    SDL_RenderFillRect(ref.renderer(), &px);
  };

  backend_->renderer().beginFrame(clear);
  Vertex fv[4];
  fillVertices(flash, flashColor, fv);
  backend_->renderer().drawTriangles(nullptr, fv, 4, quad, 6, BlendMode::Additive);
  if (c.scissored) backend_->renderer().pushScissor(scissor);
  backend_->renderer().drawTriangles(tex.get(), design.data(), int(design.size()), indices.data(), int(indices.size()), c.blend);
  if (c.scissored) backend_->renderer().popScissor();
  fillVertices(dim, dimColor, fv);
  backend_->renderer().drawTriangles(nullptr, fv, 4, quad, 6, BlendMode::Alpha);
  backend_->renderer().endFrame();

  SDL_SetRenderDrawBlendMode(ref.renderer(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(ref.renderer(), clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(ref.renderer());
  refFill(flash, flashColor, SDL_BLENDMODE_ADD);
  if (c.scissored) {
    const SDL_Rect px{int(scissor.getMinX() / 2), kFrameH - int(scissor.getMaxY() / 2), int(scissor.size.width / 2),
                      int(scissor.size.height / 2)};
    SDL_RenderSetClipRect(ref.renderer(), &px);
  }
  std::vector<SDL_Vertex> flat;
  for (int k : indices) flat.push_back(pixels[size_t(k)]);
  SDL_SetTextureBlendMode(refTex, mode);
  SDL_RenderGeometry(ref.renderer(), refTex, flat.data(), int(flat.size()), nullptr, 0);
  SDL_RenderSetClipRect(ref.renderer(), nullptr);
  refFill(dim, dimColor, SDL_BLENDMODE_BLEND);

  const std::vector<uint8_t> ours = backend_->readFrame(), sdl = ref.frame();
  ASSERT_EQ(ours.size(), sdl.size());
  size_t wrong = 0, first = 0;
  for (size_t i = 0; i < ours.size(); i += 4)
    if (std::memcmp(&ours[i], &sdl[i], 4) != 0 && wrong++ == 0) first = i / 4;
  EXPECT_EQ(wrong, 0u) << "first at (" << first % kFrameW << ", " << first / kFrameW << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftDrawTest,
    ::testing::Values(MeshCase{"white mesh", BlendMode::Alpha, false, false, false, 0},
                      MeshCase{"tinted mesh", BlendMode::Alpha, true, false, false, 0},
                      MeshCase{"folded mesh", BlendMode::Alpha, true, true, false, 0.5f},
                      MeshCase{"added mesh", BlendMode::Additive, true, true, false, 0},
                      MeshCase{"cut by a scissor", BlendMode::Alpha, true, true, true, 0.25f}),
    [](const auto& info) { return std::to_string(info.index); });

// A scaled copy that no clip cuts shows the same source pixels wherever it lies: the frame keeps
// one sampling map per size and part for every place an animated sprite passes.
TEST(ScaledSampling, AnUncutCopySamplesTheSamePixelsAnywhere) {
  std::mt19937 rng(5);
  constexpr int kFrame = 1000;
  for (int trial = 0; trial < 400; ++trial) {
    const int picture = 1 + int(rng() % 300), srcLength = 1 + int(rng() % unsigned(picture));
    const int srcAt = int(rng() % unsigned(picture - srcLength + 1)), cellLength = 1 + int(rng() % 400);
    const bool vertical = trial % 2 == 1;
    const std::vector<int> home = askSampleMap(picture, srcAt, srcLength, 0, cellLength, 0, cellLength, kFrame, vertical);
    const int at = int(rng() % unsigned(kFrame - cellLength + 1));
    EXPECT_EQ(askSampleMap(picture, srcAt, srcLength, at, cellLength, at, at + cellLength, kFrame, vertical), home)
        << "part " << srcAt << "+" << srcLength << " of " << picture << " onto " << cellLength << " at " << at;
  }
}

// A copy that leaves the frame is drawn from SDL's whole plain resample of the picture, gathered
// part by part through one column map and one row map: those give SDL's own pixels everywhere.
TEST(ScaledSampling, ColumnAndRowMapsGiveSdlsWholeResample) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 60; ++trial) {
    const int pw = 1 + int(rng() % 90), ph = 1 + int(rng() % 90);
    const int sw = 1 + int(rng() % unsigned(pw)), sh = 1 + int(rng() % unsigned(ph));
    const SDL_Rect src{int(rng() % unsigned(pw - sw + 1)), int(rng() % unsigned(ph - sh + 1)), sw, sh};
    const int cw = 1 + int(rng() % 300), ch = 1 + int(rng() % 300);
    std::vector<uint32_t> pic(size_t(pw) * size_t(ph)), whole(size_t(cw) * size_t(ch));
    for (auto& p : pic) p = uint32_t(rng());
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pic.data(), pw, ph, 32, pw * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(whole.data(), cw, ch, 32, cw * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(from && to);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect s = src, d{0, 0, cw, ch};
    SDL_BlitScaled(from, &s, to, &d);
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    const std::vector<int> columns = askStretchMap(pw, src.x, src.w, cw, false);
    const std::vector<int> rows = askStretchMap(ph, src.y, src.h, ch, true);
    ASSERT_EQ(columns.size(), size_t(cw));
    ASSERT_EQ(rows.size(), size_t(ch));
    size_t wrong = 0;
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x)
        wrong += whole[size_t(y) * size_t(cw) + size_t(x)] != pic[size_t(rows[size_t(y)]) * size_t(pw) + size_t(columns[size_t(x)])];
    EXPECT_EQ(wrong, 0u) << src.w << "x" << src.h << " at " << src.x << "," << src.y << " of " << pw << "x" << ph
                         << " onto " << cw << "x" << ch;
  }
}

// A skeleton part keeps its raster while its corners stay in the same pixels and texels: that
// holds only while SDL rasterises from whole pixels and texels (the frame asks it a few times; a
// newer SDL that does otherwise makes the frame rasterise every move, not draw wrong).
TEST(SdlTriangles, ComeOutOfWholePixelCornersAndTexels) { EXPECT_TRUE(trianglesSnapToWholePixels(3000)); }

// The unscaled blend of a kept picture stands in for SDL_BlitSurface's own, to the bit (on x86: on
// other processors SDL's C blitter rounds otherwise, and the frame keeps the x86 arithmetic).
TEST(UnscaledBlend, MatchesSdlBlitter) {
#if !defined(__x86_64__) && !defined(__i386__)
  GTEST_SKIP() << "SDL's blitter on this processor is not the reference";
#endif
  if (!blitBlendMatchesSdl()) GTEST_SKIP() << "this SDL blends unscaled copies otherwise; it draws them itself";
  std::mt19937 rng(8);
  const int w = 67, h = 45;
  std::vector<uint32_t> src(size_t(w) * h), below(size_t(w) * h);
  for (auto& p : src) {
    p = rng();
    if (p % 5 == 0) p |= 0xff000000u;  // opaque and clear pixels take their own ways
    if (p % 7 == 0) p &= 0x00ffffffu;
  }
  for (auto& p : below) p = rng();
  std::vector<uint32_t> bySdl = below, ours = below;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(bySdl.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(s && d);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  ASSERT_EQ(SDL_BlitSurface(s, nullptr, d, nullptr), 0);
  SDL_FreeSurface(s);
  SDL_FreeSurface(d);
  blitBlendRows(src.data(), size_t(w), ours.data(), size_t(w), w, h);
  for (size_t i = 0; i < ours.size(); ++i)
    ASSERT_EQ(ours[i], bySdl[i]) << "pixel " << i << " source " << std::hex << src[i] << " below " << below[i];
}

}  // namespace
}  // namespace hx::test
