// Stencil clipping and rectangular clips on the offscreen software frame.
#include "engine/gfx/clipping_node.h"
#include "engine/gfx/sprite.h"
#include "render/render_fixture.h"

namespace hx::test {
namespace {

constexpr Color4B kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGrey{100, 100, 100, 255};
// Half-transparent red over white: a layer composed twice as straight alpha would come out darker.
constexpr Color4B kDim{200, 0, 0, 128};
constexpr Color4B kDimOnWhite{228, 127, 127, 255};

// 100 x 100: an opaque disc of radius 45 with transparent corners.
Color4B disc(int x, int y) {
  float dx = x + 0.5f - 50, dy = y + 0.5f - 50;
  return dx * dx + dy * dy < 45 * 45 ? Color4B{0, 255, 0, 255} : Color4B{0, 255, 0, 0};
}

struct ClipCase {
  const char* what;
  bool inverted;
  float threshold;
  // What shows at the disc's centre, in a corner of its picture, and far from it.
  Color4B centre, corner, far;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.what; }

class ClipRenderTest : public RenderTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipRenderTest, MaskDecidesWhereTheContentShows) {
  const ClipCase& c = GetParam();
  Ref<Sprite> stencil = Sprite::create(writePicture("disc.png", 100, 100, disc));
  ASSERT_TRUE(stencil);
  stencil->setPosition(360, 640);
  stencil->setScale(2);  // 200 design units across
  Ref<ClippingNode> clip = ClippingNode::create(stencil);
  clip->setInverted(c.inverted);
  clip->setAlphaThreshold(c.threshold);
  clip->addChild(LayerColor::create(kDim));
  render(clip, kWhite);

  EXPECT_TRUE(colorNear(at({360, 640}), c.centre)) << c.what << ": centre";
  EXPECT_TRUE(colorNear(at({270, 550}), c.corner)) << c.what << ": corner of the stencil picture";
  EXPECT_TRUE(colorNear(at({100, 200}), c.far)) << c.what << ": far away";
}

INSTANTIATE_TEST_SUITE_P(
    Masks, ClipRenderTest,
    ::testing::Values(ClipCase{"inverted, alpha tested: a round hole", true, 0.5f, kWhite, kDimOnWhite, kDimOnWhite},
                      ClipCase{"inverted, whole geometry: a square hole", true, 1.0f, kWhite, kWhite, kDimOnWhite},
                      ClipCase{"alpha tested: a disc", false, 0.5f, kDimOnWhite, kWhite, kWhite},
                      ClipCase{"whole geometry: a square", false, 1.0f, kDimOnWhite, kDimOnWhite, kWhite}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(RenderTest, NestedClipsShowOnlyTheOverlapAndKeepAddedLight) {
  // Outer mask: the left part of the screen; inner mask: a band across the middle.
  Ref<ClippingNode> outer = ClippingNode::create(LayerColor::create({0, 0, 0, 255}, 400, 1280));
  Ref<ClippingNode> inner = ClippingNode::create(LayerColor::create({0, 0, 0, 255}, 720, 200));
  inner->getStencil()->setPosition(0, 540);
  outer->addChild(inner);
  // Additive light over a grey floor: composing the layers must keep the light added, not blended.
  Ref<Sprite> light = Sprite::create(writePicture("blue.png", 8, 8, [](int, int) { return Color4B{0, 0, 200, 255}; }));
  ASSERT_TRUE(light);
  light->setBlendMode(BlendMode::Additive);
  light->setAnchorPoint({0, 0});
  light->setScale(90, 160);  // the whole screen
  inner->addChild(light);
  Ref<Node> root = Node::create();
  root->addChild(LayerColor::create(kGrey));
  root->addChild(outer);
  render(root);

  const Color4B lit{100, 100, 255, 255};
  EXPECT_TRUE(colorNear(at({200, 640}), lit)) << "inside both masks";
  EXPECT_TRUE(colorNear(at({600, 640}), kGrey)) << "inside the band only";
  EXPECT_TRUE(colorNear(at({200, 900}), kGrey)) << "inside the left part only";
  EXPECT_TRUE(colorNear(at({600, 100}), kGrey)) << "outside both";
}

TEST_F(RenderTest, HoleAtTheEdgeWithPicturesOverTheDimmerAndNothingLeftForTheNextFrame) {
  // The hole's centre near the top-left corner: most of the disc lies off the frame.
  Ref<Sprite> stencil = Sprite::create(writePicture("disc.png", 100, 100, disc));
  ASSERT_TRUE(stencil);
  stencil->setPosition(40, 1240);
  stencil->setScale(2);
  Ref<ClippingNode> clip = ClippingNode::create(stencil);
  clip->setInverted(true);
  clip->setAlphaThreshold(0.5f);
  clip->addChild(LayerColor::create(kDim));
  // Drawn after the dimmer into the same layer: over it, and through the hole too.
  Ref<Sprite> marker = Sprite::create(writePicture("red.png", 8, 8, [](int, int) { return kRed; }));
  ASSERT_TRUE(marker);
  marker->setScale(10);
  marker->setPosition(500, 300);
  clip->addChild(marker);
  Ref<Sprite> inHole = Sprite::create(writePicture("grey.png", 8, 8, [](int, int) { return kGrey; }));
  ASSERT_TRUE(inHole);
  inHole->setScale(4);
  inHole->setPosition(40, 1240);
  clip->addChild(inHole);
  render(clip, kWhite);

  EXPECT_TRUE(colorNear(at({10, 1275}), kWhite)) << "hole, next to the corner";
  EXPECT_TRUE(colorNear(at({100, 1200}), kWhite)) << "hole, on the frame side of its centre";
  EXPECT_TRUE(colorNear(at({40, 1240}), kWhite)) << "a picture inside the hole stays hidden";
  EXPECT_TRUE(colorNear(at({200, 1200}), kDimOnWhite)) << "just past the hole";
  EXPECT_TRUE(colorNear(at({360, 640}), kDimOnWhite)) << "far away";
  EXPECT_TRUE(colorNear(at({500, 300}), kRed)) << "a picture over the dimmer";

  // The clip's layers must be clear again: a frame without it shows only the clear colour.
  Ref<Node> empty = Node::create();
  render(empty, kWhite);
  for (Vec2 p : {Vec2{10, 1275}, Vec2{360, 640}, Vec2{500, 300}})
    EXPECT_TRUE(colorNear(at(p), kWhite)) << "next frame at " << p.x << "," << p.y;
  // And the same clip drawn again comes out the same.
  render(clip, kWhite);
  EXPECT_TRUE(colorNear(at({100, 1200}), kWhite)) << "second time: hole";
  EXPECT_TRUE(colorNear(at({360, 640}), kDimOnWhite)) << "second time: far away";
  EXPECT_TRUE(colorNear(at({500, 300}), kRed)) << "second time: the picture";
}

struct ScissorCase {
  const char* what;
  Rect outer;
  bool nested;
  Rect inner;
  std::vector<Vec2> inside, outside;
};
void PrintTo(const ScissorCase& c, std::ostream* os) { *os << c.what; }

class ScissorRenderTest : public RenderTest, public ::testing::WithParamInterface<ScissorCase> {};

TEST_P(ScissorRenderTest, CutsTheContentToTheRectangle) {
  const ScissorCase& c = GetParam();
  Ref<ClippingRectangleNode> outer = ClippingRectangleNode::create(c.outer);
  Node* holder = outer;
  Ref<ClippingRectangleNode> inner;
  if (c.nested) {
    inner = ClippingRectangleNode::create(c.inner);
    outer->addChild(inner);
    holder = inner;
  }
  holder->addChild(LayerColor::create(kRed));
  Ref<Node> root = Node::create();
  root->addChild(outer);
  // A sibling drawn after the clip closed is not cut.
  Ref<LayerColor> after = LayerColor::create({0, 0, 255, 255}, 40, 40);
  after->setPosition(680, 0);
  root->addChild(after);
  render(root);

  for (Vec2 p : c.inside) EXPECT_TRUE(colorNear(at(p), kRed)) << c.what << ": inside at " << p.x << "," << p.y;
  for (Vec2 p : c.outside) EXPECT_TRUE(colorNear(at(p), {0, 0, 0, 255})) << c.what << ": at " << p.x << "," << p.y;
  EXPECT_TRUE(colorNear(at({700, 20}), {0, 0, 255, 255})) << c.what << ": the later sibling";
}

INSTANTIATE_TEST_SUITE_P(
    Strips, ScissorRenderTest,
    ::testing::Values(ScissorCase{"a horizontal strip", {0, 600, 720, 80}, false, {}, {{360, 640}, {10, 605}, {710, 675}}, {{360, 590}, {360, 690}}},
                      ScissorCase{"nested: only the crossing",
                                  {0, 600, 720, 80},
                                  true,
                                  {300, 0, 120, 1280},
                                  {{360, 640}, {305, 605}},
                                  {{250, 640}, {470, 640}, {360, 700}, {360, 300}}},
                      ScissorCase{"disjoint nesting shows nothing",
                                  {0, 0, 200, 200},
                                  true,
                                  {400, 400, 100, 100},
                                  {},
                                  {{100, 100}, {450, 450}}}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace hx::test
