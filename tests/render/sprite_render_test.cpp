// Sprites, labels and draw order on the offscreen software frame.
#include <SDL_image.h>

#include <algorithm>

#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "render/render_fixture.h"

namespace hx::test {
namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};
constexpr Color4B kGrey{100, 100, 100, 255};

// A 40 x 40 picture with a colour per quadrant, so position, turn, mirror and scale all show.
Color4B quadrant(int x, int y) {
  bool top = y < 20, left = x < 20;
  return top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow);
}

Color4B over(Color4B src, float alpha, Color4B dst, BlendMode blend) {
  auto mix = [&](int s, int d) {
    float v = blend == BlendMode::Additive ? d + s * alpha : s * alpha + d * (1 - alpha);
    return uint8_t(std::min(255.0f, v + 0.5f));
  };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), 255};
}

struct SpriteCase {
  const char* what;
  float rotation, scaleX, scaleY;
  uint8_t opacity;
  BlendMode blend;
  float parentScaleX = 1;  // a parent stretched sideways shears a turned child
};
void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.what; }

class SpriteRenderTest : public RenderTest, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(SpriteRenderTest, QuadrantsLandWhereTheTransformPutsThem) {
  const SpriteCase& c = GetParam();
  std::string path = writePicture("quadrants.png", 40, 40, quadrant);
  Ref<Node> root = Node::create();
  Ref<LayerColor> bg = LayerColor::create(kGrey);
  root->addChild(bg);
  Ref<Node> parent = Node::create();
  parent->setPosition(360, 640);
  parent->setScale(c.parentScaleX, 1);
  root->addChild(parent);
  Ref<Sprite> s = Sprite::create(path);
  ASSERT_TRUE(s);
  s->setRotation(c.rotation);
  s->setScale(c.scaleX, c.scaleY);
  s->setOpacity(c.opacity);
  s->setBlendMode(c.blend);
  parent->addChild(s);
  render(root);

  const float a = c.opacity / 255.0f;
  struct Probe {
    Vec2 local;  // node space of the sprite, y up
    Color4B colour;
  } probes[] = {{{10, 30}, kRed}, {{30, 30}, kGreen}, {{10, 10}, kBlue}, {{30, 10}, kYellow}};
  for (const Probe& p : probes) {
    Vec2 world = s->convertToWorldSpace(p.local);
    EXPECT_TRUE(colorNear(at(world), over(p.colour, a, kGrey, c.blend)))
        << c.what << ": quadrant at local (" << p.local.x << ", " << p.local.y << ")";
  }
  // Just outside the picture's left and top edges only the background shows.
  for (Vec2 outside : {Vec2(-6, 20), Vec2(20, 46)})
    EXPECT_TRUE(colorNear(at(s->convertToWorldSpace(outside)), kGrey)) << c.what << ": outside";
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, SpriteRenderTest,
    ::testing::Values(SpriteCase{"plain", 0, 2, 2, 255, BlendMode::Alpha},
                      SpriteCase{"quarter turn, half transparent", 90, 2, 2, 128, BlendMode::Alpha},
                      SpriteCase{"30 degrees, stretched", 30, 3, 1.5f, 200, BlendMode::Alpha},
                      SpriteCase{"mirrored by a negative scale", -45, -2.5f, 2, 255, BlendMode::Alpha},
                      SpriteCase{"mirrored upright", 0, -2, 2, 255, BlendMode::Alpha},
                      SpriteCase{"upside down", 0, 2, -2, 255, BlendMode::Alpha},
                      SpriteCase{"sheared by its parent", 30, 2, 2, 255, BlendMode::Alpha, 1.5f},
                      SpriteCase{"at its own pixels, faded", 0, 2, 2, 100, BlendMode::Alpha},
                      SpriteCase{"at its own pixels, added", 0, 2, 2, 150, BlendMode::Additive},
                      SpriteCase{"additive", 10, 2, 2, 160, BlendMode::Additive}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(RenderTest, SeeThroughPicturesBlendPixelByPixel) {
  // 42 columns (not a multiple of four) of one colour, alpha rising from left to right; drawn at
  // exactly its pixels (scale 2 on the half-size frame), faded, over grey.
  const Color4B tone{200, 100, 50, 255};
  auto alphaAt = [](int x) { return uint8_t(x * 255 / 41); };
  std::string path = writePicture("ramp.png", 42, 8, [&](int x, int) { return Color4B(tone.r, tone.g, tone.b, alphaAt(x)); });
  for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
    Ref<Node> root = Node::create();
    root->addChild(LayerColor::create(kGrey));
    Ref<Sprite> s = Sprite::create(path);
    ASSERT_TRUE(s);
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 600);
    s->setScale(2);
    s->setOpacity(200);
    s->setBlendMode(blend);
    root->addChild(s);
    render(root);
    for (int x : {0, 1, 17, 30, 40, 41}) {
      Color4B got = backend_->readPixel(50 + x, kFrameH - 300 - 4);
      Color4B want = over(tone, alphaAt(x) / 255.0f * (200 / 255.0f), kGrey, blend);
      EXPECT_TRUE(colorNear(got, want, 3)) << (blend == BlendMode::Additive ? "additive" : "alpha") << " column " << x;
    }
  }
}

TEST_F(RenderTest, AnyWindingOfATurnedPictureDrawsIt) {
  // SDL's software renderer once drew such quads mirrored, and crashed on the second winding.
  Ref<Texture> tex = Texture::createWithFile(writePicture("quadrants.png", 40, 40, quadrant));
  ASSERT_TRUE(tex && tex->getGpuTexture());
  const Vec2 corners[4] = {{300, 600}, {380, 600}, {380, 680}, {300, 680}};  // bl br tr tl
  const Vec2 turned[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};  // the picture a quarter turn clockwise
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].x = corners[i].x;
    v[i].y = corners[i].y;
    v[i].u = turned[i].x;
    v[i].v = turned[i].y;
    v[i].color = {255, 255, 255, 255};
  }
  const int windings[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 1, 2, 2, 3, 0}};
  for (const auto& w : windings) {
    backend_->renderer().beginFrame({0, 0, 0, 255});
    backend_->renderer().drawTriangles(tex->getGpuTexture(), v, 4, w, 6, BlendMode::Alpha);
    backend_->renderer().endFrame();
    EXPECT_TRUE(colorNear(at({360, 660}), kRed)) << "top right shows the picture's top left";
    EXPECT_TRUE(colorNear(at({360, 620}), kGreen));
    EXPECT_TRUE(colorNear(at({320, 620}), kYellow));
    EXPECT_TRUE(colorNear(at({320, 660}), kBlue));
  }
}

TEST_F(RenderTest, LabelDrawsItsOutlineAroundTheGlyphs) {
  Ref<Label> label = Label::createWithTTF("HI", HEXPOP_TEST_FONT, 120);
  ASSERT_TRUE(label);
  label->setTextColor({255, 255, 255, 255});
  label->enableOutline({255, 0, 0, 255}, 8);
  label->setPosition(360, 640);
  render(label);

  // Walk the row through the middle of the text from left to right, classifying pixels.
  Rect box = label->getBoundingBox();
  Vec2 left = backend_->designToPixel(box.getMinX() - 20, box.getMidY());
  Vec2 right = backend_->designToPixel(box.getMaxX() + 20, box.getMidY());
  int y = int(left.y);
  std::string row;  // '.' background, 'o' outline, 'W' glyph, '?' outline fading into glyph
  for (int x = int(left.x); x <= int(right.x); ++x) {
    Color4B p = backend_->readPixel(x, y);
    if (std::max({p.r, p.g, p.b}) < 40) row += '.';
    else if (std::min({p.r, p.g, p.b}) > 200) row += 'W';
    else if (p.r > p.g + 50 && p.r > p.b + 50) row += 'o';  // red, or red fading into the black
    else row += '?';
  }
  size_t firstInk = row.find_first_not_of('.'), lastInk = row.find_last_not_of('.');
  ASSERT_NE(firstInk, std::string::npos) << "nothing drawn: " << row;
  EXPECT_NE(row.find('W'), std::string::npos) << row;
  // The ink starts and ends in outline colour: every glyph stroke is ringed.
  EXPECT_EQ(row[firstInk], 'o') << row;
  EXPECT_EQ(row[lastInk], 'o') << row;
  // Nowhere does a glyph pixel touch the background directly.
  EXPECT_EQ(row.find(".W"), std::string::npos) << row;
  EXPECT_EQ(row.find("W."), std::string::npos) << row;
  // Nothing outside the label's box.
  EXPECT_TRUE(colorNear(at({box.getMinX() - 6, box.getMidY()}), {0, 0, 0, 255}));
  EXPECT_TRUE(colorNear(at({box.getMaxX() + 6, box.getMidY()}), {0, 0, 0, 255}));
}

struct ZCase {
  const char* what;
  int firstZ, secondZ;  // red is added first, blue second
  bool blueIsChildOfRed;
  Color4B overlap;
};
void PrintTo(const ZCase& c, std::ostream* os) { *os << c.what; }

class ZOrderRenderTest : public RenderTest, public ::testing::WithParamInterface<ZCase> {};

TEST_P(ZOrderRenderTest, DecidesWhichPictureCovers) {
  const ZCase& c = GetParam();
  std::string red = writePicture("red.png", 40, 40, [](int, int) { return kRed; });
  std::string blue = writePicture("blue.png", 40, 40, [](int, int) { return kBlue; });
  Ref<Node> root = Node::create();
  Ref<Sprite> a = Sprite::create(red), b = Sprite::create(blue);
  ASSERT_TRUE(a && b);
  a->setPosition(360, 640);
  root->addChild(a, c.firstZ);
  if (c.blueIsChildOfRed) {
    b->setPosition(40, 20);  // half over its parent, the rest to the right
    a->addChild(b, c.secondZ);
  } else {
    b->setPosition(380, 640);
    root->addChild(b, c.secondZ);
  }
  render(root);
  EXPECT_TRUE(colorNear(at({370, 640}), c.overlap)) << c.what;
  EXPECT_TRUE(colorNear(at({345, 640}), kRed)) << c.what << ": red alone";
  EXPECT_TRUE(colorNear(at({395, 640}), kBlue)) << c.what << ": blue alone";
}

INSTANTIATE_TEST_SUITE_P(Order, ZOrderRenderTest,
                         ::testing::Values(ZCase{"higher z wins though added first", 1, 0, false, kRed},
                                           ZCase{"same z: the later one", 0, 0, false, kBlue},
                                           ZCase{"lower z behind though added later", 3, -2, false, kRed},
                                           ZCase{"child below zero is under its parent", 0, -1, true, kRed},
                                           ZCase{"child at zero is over its parent", 0, 0, true, kBlue}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(RenderTest, ScreenshotHoldsTheFramePixels) {
  Ref<LayerColor> l = LayerColor::create({10, 200, 30, 255}, 360, 1280);
  render(l, {0, 0, 90, 255});
  std::string path = dir_ + "/shot.png";
  ASSERT_TRUE(backend_->saveScreenshot(path));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_TRUE(s) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  ASSERT_EQ(rgba->w, kFrameW);
  ASSERT_EQ(rgba->h, kFrameH);
  auto px = [rgba](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
  };
  EXPECT_EQ(px(10, 10), Color4B(10, 200, 30, 255));   // the layer's left half
  EXPECT_EQ(px(350, 10), Color4B(0, 0, 90, 255));     // the clear colour
  SDL_FreeSurface(rgba);
  EXPECT_FALSE(backend_->saveScreenshot(dir_ + "/no/such/folder/shot.png"));
}

TEST_F(RenderTest, BadDrawsAreSkippedWithoutHarm) {
  std::string path = writePicture("red.png", 8, 8, [](int, int) { return kRed; });
  // A picture of another backend, and one that outlives its backend.
  std::unique_ptr<SdlBackend> other = SdlBackend::createOffscreen(16, 16);
  ASSERT_TRUE(other);
  std::unique_ptr<GpuTexture> foreign;
  int w = 0, h = 0;
  ASSERT_TRUE(other->loadImage(path, w, h, foreign));
  Vertex v[4];
  const Vec2 corners[4] = {{300, 600}, {420, 600}, {420, 680}, {300, 680}};
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    v[i].x = corners[i].x;
    v[i].y = corners[i].y;
    v[i].u = uv[i].x;
    v[i].v = uv[i].y;
    v[i].color = {255, 255, 255, 255};
  }
  const int quad[6] = {0, 1, 2, 0, 2, 3}, outOfRange[3] = {0, 1, 9};
  Vertex nan[3] = {v[0], v[1], v[2]};
  nan[1].y = std::nanf("");
  Vertex wild[3] = {v[0], v[1], v[2]};
  wild[2].x = 1e12f;

  backend_->renderer().beginFrame({0, 0, 0, 255});
  backend_->renderer().drawTriangles(foreign.get(), v, 4, quad, 6, BlendMode::Alpha);
  backend_->renderer().drawTriangles(nullptr, v, 4, outOfRange, 3, BlendMode::Alpha);
  backend_->renderer().drawTriangles(nullptr, nan, 3, quad, 3, BlendMode::Alpha);
  backend_->renderer().drawTriangles(nullptr, wild, 3, quad, 3, BlendMode::Alpha);
  backend_->renderer().drawTriangles(nullptr, v, 4, quad, 5, BlendMode::Alpha);  // 5 indices: one triangle
  // Unbalanced clip and scissor calls.
  backend_->renderer().endClipping();
  backend_->renderer().beginClippedContent(true, 0.5f);
  backend_->renderer().popScissor();
  backend_->renderer().pushScissor(Rect(std::nanf(""), 0, 10, 10));
  backend_->renderer().drawTriangles(nullptr, v, 4, quad, 6, BlendMode::Alpha);  // under an empty scissor
  backend_->renderer().popScissor();
  backend_->renderer().beginStencil();  // left open: the frame's end closes it
  backend_->renderer().endFrame();
  // Only the one good triangle (the lower right half of the rectangle) was drawn.
  EXPECT_TRUE(colorNear(at({410, 610}), {255, 255, 255, 255}));
  EXPECT_TRUE(colorNear(at({310, 670}), {0, 0, 0, 255}));

  other.reset();
  foreign.reset();  // after its backend: must not touch the freed renderer
}


// The dump's texture memory: every live picture's pixels, whether a cache or a label holds it, and
// nothing once it is gone.
TEST_F(RenderTest, LiveTextureBytesFollowThePicturesKept) {
  const size_t before = Texture::liveBytes();
  const uint8_t rgba[12 * 5 * 4] = {};
  Ref<Texture> generated = Texture::createWithPixels(12, 5, rgba, "generated");
  Ref<Texture> placeholder = Texture::createEmpty(100, 100, "placeholder");  // no pixels behind it
  Ref<Texture> loaded = Texture::createWithFile(writePicture("p.png", 8, 8, [](int, int) { return Color4B{1, 2, 3, 255}; }));
  ASSERT_TRUE(generated && placeholder && loaded);
  EXPECT_EQ(Texture::liveBytes() - before, size_t(12 * 5 * 4 + 8 * 8 * 4));
  generated = nullptr;
  loaded = nullptr;
  EXPECT_EQ(Texture::liveBytes(), before);
}

}  // namespace
}  // namespace hx::test
