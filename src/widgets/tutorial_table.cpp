/*
 * Decides which guide fits the player's progress and describes it as a GuideSpec, or returns
 * nothing when no row applies. Nothing is drawn or remembered here: the small helpers fill the
 * fields that rows share, and the public functions choose a row and return it by value. Positions
 * are worked out from the visible rectangle's edges and centre at each call, so a row follows the
 * screen's shape.
 */
#include "widgets/tutorial_table.h"

#include "frame/visible_rect.h"

namespace hexpop {

namespace {
// Tool slot k of the bar is centred 113·k − 280 right of the screen's middle, 65 above its bottom.
hx::Vec2 toolSlot(int kind) { return VisibleRect::bottom() + hx::Vec2(113.0f * kind - 280, 65); }
// Level with the tool slots but off their grid: a slot 4 would be at 113 * 4 - 280 = 172, not 212.
hx::Vec2 rewardToolButton() { return VisibleRect::bottom() + hx::Vec2(212, 65); }
hx::Vec2 fromCentre(float dx, float dy) { return VisibleRect::center() + hx::Vec2(dx, dy); }

// The kind picks the slot under the hole: 0 is 280 left of the middle, 3 is 59 right of it.
GuideSpec toolRow(const char* key, int kind) {
  GuideSpec g;
  g.textKey = key;
  g.radius = 60;
  g.hole = toolSlot(kind);
  g.textPos = VisibleRect::center();
  return g;
}
// The rows that point at a ball the level file puts where the text explains it.
GuideSpec boardRow(const char* key, double radius, hx::Vec2 hole, float textDy) {
  // With radius 0 the hole still matters: it is where the hand points, though a touch anywhere
  // closes the guide.
  GuideSpec g;
  g.textKey = key;
  g.radius = radius;
  g.hole = hole;
  g.textPos = fromCentre(0, textDy);
  return g;
}
// Works on its own copy of the row, so it can wrap a boardRow call directly.
GuideSpec withPicture(GuideSpec g, const char* picture, float dx, float dy, float scale = 1) {
  g.picture = picture;
  g.picturePos = fromCentre(dx, dy);
  g.pictureScale = scale;
  return g;
}
}  // namespace

// Step and level must both match a row; steps 1, 4 and 8 have none, and a step met on another
// level gives nothing.
std::optional<GuideSpec> TutorialTable::startGuide(const TutorialStart& s) {
  const hx::Vec2 lt = VisibleRect::leftTop(), top = VisibleRect::top(), rt = VisibleRect::rightTop();
  const int step = s.step, level = s.level;
  if (step == 0 && level == 1) {
    GuideSpec g;
    g.textKey = "clearBubble";
    // A negative radius leaves out hole, light and hand, so only the darkening and the text show,
    // and the first touch already counts as play.
    g.radius = -1;
    g.closingTouchPlays = true;
    g.textPos = fromCentre(0, 270);
    return g;
  }
  // A booster row applies only while there is one to use.
  if (step == 2 && level == 4) return s.stock[0] >= 1 ? std::optional(toolRow("moveMouse", 0)) : std::nullopt;
  // The stock index is the tool's kind, the same number that picks the slot; with none in stock
  // the answer is no guide, not a later row.
  if (step == 3 && level == 5) return s.stock[1] >= 1 ? std::optional(toolRow("zhaPaoPao", 1)) : std::nullopt;
  if (step == 5 && level == 9) return s.stock[2] >= 1 ? std::optional(toolRow("moreColorClear", 2)) : std::nullopt;
  if (step == 6 && level == 11) return boardRow("notClear", 0, lt + hx::Vec2(210, -660), 300);
  if (step == 7 && level == 16) return boardRow("lineClear", 40, top + hx::Vec2(105, -600), 380);
  if (step == 9 && level == 18) return s.stock[3] >= 1 ? std::optional(toolRow("bomClear", 3)) : std::nullopt;
  if (step == 10 && level == 21) return boardRow("iceChange", 0, lt + hx::Vec2(75, -600), 380);
  if (step == 11 && level == 28) return boardRow("ciwei", 0, lt + hx::Vec2(125, -300), 130);
  if (step == 12 && level == 37) return boardRow("randChange", 0, lt + hx::Vec2(140, -600), 400);
  // The text box is 200 high around 400 above the centre, so a picture at 450 lies over its upper
  // right part; the guide draws pictures above the box.
  if (step == 13 && level == 47)
    return withPicture(boardRow("jianPaoPao", 0, lt + hx::Vec2(270, -660), 400), "bubble/bubble_haidao.png", 110, 450);
  if (step == 14 && level == 55)
    return withPicture(boardRow("jiaPaoPao", 0, lt + hx::Vec2(115, -600), 400), "bubble/bubble_add.png", 110, 450);
  if (step == 15 && level == 67)
    return withPicture(boardRow("overPaoPao", 0, top + hx::Vec2(65, -600), 400), "bubble/bubble_18.png", 60, 430);
  if (step == 16 && level == 77) {
    GuideSpec g = withPicture(boardRow("lineChange", 0, rt + hx::Vec2(-40, -660), 400), "bubble/bubble_20.png", 30, 450, 0.8f);
    // The hole is 40 from the right edge, so the hand is mirrored.
    g.handLeft = true;
    return g;
  }
  return std::nullopt;
}

std::optional<GuideSpec> TutorialTable::rewardToolGuide(const TutorialStart& s) {
  if (s.level != kRewardBoxLevel || s.rewardBoxDone) return std::nullopt;
  GuideSpec g;
  g.textKey = "useRewards";
  g.radius = 60;
  g.hole = rewardToolButton();
  g.textPos = VisibleRect::leftBottom() + hx::Vec2(448, 470);  // above the cannon, clear of the button
  return g;
}

std::optional<hx::Vec2> TutorialTable::rewardToolHand(const TutorialStart& s) {
  if ((s.level != 7 && s.level != 8) || s.bestScore >= 1) return std::nullopt;
  return VisibleRect::leftBottom() + hx::Vec2(561, 77);
}

// Uses the same step and level pairs as the booster rows for kinds 0 to 2 in startGuide, and only
// while the score is still 0; kind 3 has no row here.
std::optional<GuideSpec> TutorialTable::toolGuide(int kind, int step, int level, int score) {
  if (score != 0) return std::nullopt;
  GuideSpec g;
  g.radius = 60;
  if (kind == 0 && step == 2 && level == 4) {
    g.textKey = "qiangshangfantan";
    g.radius = 80;
    g.hole = VisibleRect::right() + hx::Vec2(-30, -50);
    g.textPos = fromCentre(0, 20);
    g.handLeft = true;
    return g;
  }
  if (kind == 1 && step == 3 && level == 5) {
    // No text key, so the guide has no text box and textPos is left alone; light, hand and hole do
    // the pointing.
    g.hole = VisibleRect::top() + hx::Vec2(0, -480);
    return g;
  }
  if (kind == 2 && step == 5 && level == 9) {
    g.hole = VisibleRect::top() + hx::Vec2(0, -660);
    return g;
  }
  return std::nullopt;
}

GuideSpec TutorialTable::changeBubbleGuide() {
  GuideSpec g;
  g.textKey = "changeBubble";
  g.radius = 70;
  g.hole = VisibleRect::leftBottom() + hx::Vec2(450, 205);
  g.textPos = VisibleRect::center();
  return g;
}

// The radius is passed on unchanged and sets the closing rule as well: above 0 the touch must
// begin in the hole, at 0 or below any touch closes the guide.
GuideSpec TutorialTable::rescueGuide(int radius) {
  GuideSpec g;
  g.textKey = "saveChongWu";
  g.radius = radius;
  g.hole = VisibleRect::top() + hx::Vec2(0, -240);
  g.textPos = VisibleRect::center();
  return g;
}

// The node must be a scene point, because the guide compares the hole with the touch's location.
// No text is set, so no box appears.
GuideSpec TutorialTable::mapGuide(hx::Vec2 node) {
  GuideSpec g;
  g.radius = 60;
  g.hole = node;
  return g;
}

}  // namespace hexpop
