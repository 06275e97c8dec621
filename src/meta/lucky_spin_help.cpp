/*
 * Lays out a read-only panel from the wheel's prize table: init sizes the frame by the number of
 * rows in LuckySpin::kPrizes, then places each row downwards from the top. The pictures come from
 * LuckySpin's own lookups and the words from prizeText. Only the frame panel is required; a
 * picture or label that cannot be made is left out and the rest still shows.
 */
#include "meta/lucky_spin_help.h"

#include <algorithm>

#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "frame/game_common_utils.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "meta/lucky_spin.h"

namespace hexpop {

namespace {
// Ten prize rows make the panel 250 + 10 * 62 + 60 = 930 units high.
constexpr float kPanelW = 620, kRowPitch = 62, kTop = 250, kBottom = 60;
constexpr float kSymbolSize = 48;

// A picture scaled to fit a square of side size, or null when it cannot be loaded (logged there).
hx::Ref<hx::Sprite> icon(const std::string& image, float size) {
  hx::Ref<hx::Sprite> s = hx::Sprite::create(image);
  if (!s) return nullptr;
  const hx::Size c = s->getContentSize();
  const float longest = std::max(c.width, c.height);
  // An empty picture would divide by zero. One of 96 x 64 gets scale 0.5 and is drawn 48 x 32.
  if (longest > 0) s->setScale(size / longest);
  return s;
}
}  // namespace

hx::Ref<LuckySpinHelp> LuckySpinHelp::create() { return hx::createNode<LuckySpinHelp>(); }

std::string LuckySpinHelp::prizeText(int kind, int amount) {
  if (kind == 0) return LocalizedStrings::format(LocalizedStrings::getStringByKey("spinHelpGold"), amount);
  // The amount goes in first, and the text that results is the pattern the tool's name goes into.
  return LocalizedStrings::format(LocalizedStrings::format(LocalizedStrings::getStringByKey("spinHelpTool"), amount),
                                  GlobalParameter::getInstance()->getToolName(kind));
}

bool LuckySpinHelp::init() {
  setName("spinHelp");
  addBlocker();
  const int rows = int(LuckySpin::kPrizes.size());
  const float h = kTop + kRowPitch * float(rows) + kBottom;
  hx::Node* panel = addFramePanel("ui/BGRect.png", {kPanelW, h});
  if (!panel) return false;
  const float w = kPanelW;

  if (hx::Ref<hx::Label> title = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey("spinHelpTitle"), 52, true)) {
    title->setPosition(w * 0.5f, h - 50);
    panel->addChild(title);
  }
  if (hx::Ref<hx::Label> luck = GameCommonUtils::createBaseGameLabel(LocalizedStrings::getStringByKey("spinHelpLuck"), 29)) {
    luck->setTextColor(hx::Color4B(255, 255, 255, 255));
    luck->enableOutline(hx::Color4B(0, 0, 0, 255), 2);
    // The box stays 130 high and the text shrinks into it, so a long translation does not run down
    // into the rows, which begin at h - 250.
    luck->setDimensions(w - 80, 130);
    luck->setOverflow(hx::Label::Overflow::SHRINK);
    luck->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
    luck->setPosition(w * 0.5f, h - 160);
    luck->setName("spinHelpLuck");
    panel->addChild(luck);
  }
  // One row a prize, best last as the wheel lists them: the symbols that must line up, then the prize.
  for (int i = 0; i < rows; ++i) {
    const LuckySpin::Prize& p = LuckySpin::kPrizes[size_t(i)];
    // The middle of row i: with h = 930 the first row stands at 649 and the tenth at 91.
    const float y = h - kTop - kRowPitch * (float(i) + 0.5f);
    for (int r = 0; r < p.reels; ++r)
      if (hx::Ref<hx::Sprite> s = icon(LuckySpin::symbolImage(p.symbol), kSymbolSize)) {
        // Three symbols stand at 70, 124 and 178, left of the "=" at 270.
        s->setPosition(70 + float(r) * (kSymbolSize + 6), y);
        panel->addChild(s);
      }
    if (hx::Ref<hx::Label> eq = GameCommonUtils::createGameLabel("=", 36, true)) {
      eq->setPosition(270, y);
      panel->addChild(eq);
    }
    if (hx::Ref<hx::Sprite> s = icon(LuckySpin::prizeImage(p.kind), kSymbolSize)) {
      s->setPosition(325, y);
      panel->addChild(s);
    }
    if (hx::Ref<hx::Label> words = GameCommonUtils::createGameLabel(prizeText(p.kind, p.amount), 30, true)) {
      // Anchored at the left edge, so words of different lengths start in one column.
      words->setAnchorPoint({0, 0.5f});
      words->setPosition(365, y);
      words->setName("spinHelpPrize" + std::to_string(i));
      panel->addChild(words);
    }
  }
  addButton("ui/closeBtn.png", {w - 20, h - 25}, kCloseTag, Tap::Ends, Click::Before,
            [this](hx::Button*) { close(); });
  return true;
}

}  // namespace hexpop
