/*
 * Builds the panel shown before a level and adds a summary of that level to it. init lays out the
 * title, the chest and the two buttons; each button's handler calls end to switch the chest off
 * and only then passes the tap on. showSummary looks the panel up again and adds its row there, so
 * it needs a successful init first.
 */
#include "meta/level_entry_popup.h"

#include <algorithm>

#include "engine/gfx/label.h"
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/localized_strings.h"
#include "frame/visible_rect.h"
#include "meta/treasure_chest.h"

namespace hexpop {

bool LevelEntryPopup::init(int level, std::function<void()> onStart, std::function<void()> onClose) {
  level_ = level;
  setName("tollgateLayer");
  addBlocker();
  hx::Node* panel = addFramePanel("ui/bigPubFrame.png", {550, 655});
  if (!panel) return false;
  panel->setPosition(VisibleRect::center() + hx::Vec2(0, 100));
  const float w = panel->getContentSize().width, h = panel->getContentSize().height;

  std::string title = LocalizedStrings::format(LocalizedStrings::getStringByKey("guanKa"), level);
  if (hx::Ref<hx::Label> t = GameCommonUtils::createGameLabel(title, 53, true)) {
    t->setPosition(w * 0.5f, h - 45);
    t->setName("entryTitle");
    panel->addChild(t);
  }

  // The popup still opens when no chest can be made: chest_ then stays null, and end checks for
  // that.
  hx::Ref<TreasureChest> chest = hx::createNode<TreasureChest>(level);
  if (chest) {
    chest->setPosition(w * 0.5f, h * 0.5f + 30);
    panel->addChild(chest);
    chest_ = chest.get();
  }

  hx::Button* start = addButton("ui/next.png", {w * 0.5f, 150}, kStartTag, Tap::Ends, Click::Before,
                                [this, onStart = std::move(onStart)](hx::Button*) {
                                  // The chest goes dead first, so it is already off whatever
                                  // onStart does.
                                  end();
                                  if (onStart) onStart();
                                });
  if (start) {
    if (hx::Ref<hx::Sprite> word = hx::Sprite::create("ui/start.png")) {
      word->setPosition(start->getContentSize().width * 0.5f, start->getContentSize().height * 0.5f);
      start->addChild(word);
    }
  }
  addButton("ui/closeBtn.png", {w - 30, h - 20}, kCloseTag, Tap::Ends, Click::Before,
            [this, onClose = std::move(onClose)](hx::Button*) {
              end();
              if (onClose) onClose();
            });
  return true;
}

// Lays the row out from left to right, with x as a running cursor relative to the row's own
// position. Each call adds another row, so call it once per popup.
void LevelEntryPopup::showSummary(const Summary& s) {
  hx::Node* panel = getPanel();
  if (!panel) return;
  const float w = panel->getContentSize().width, h = panel->getContentSize().height;
  hx::Ref<hx::Node> row = hx::Node::create();
  row->setName("entrySummary");
  row->setPosition(w * 0.5f, h - 128);
  panel->addChild(row, 3);
  // The goal as pictures: one pet a picture (a number beside one picture for many).
  const int pictures = s.pets <= 3 ? s.pets : 1;
  float x = -200;
  for (int i = 0; i < pictures; ++i, x += 40)
    if (hx::Ref<hx::Sprite> pet = hx::Sprite::create("ui/jiejiu1.png")) {
      // Fits the picture to a height of 38: one 76 high gets scale 0.5. The floor of 1 keeps an
      // empty picture from dividing by zero.
      pet->setScale(38.0f / std::max(1.0f, pet->getContentSize().height));
      pet->setPosition(x, 0);
      row->addChild(pet);
    }
  // Returns the label's width so that x can move past it, or 0 when no label was made.
  auto text = [&](const std::string& t, float at, const char* name) {
    if (hx::Ref<hx::Label> l = GameCommonUtils::createGameLabel(t, 28, false)) {
      l->setAnchorPoint({0, 0.5f});
      l->setPosition(at, 0);
      l->setName(name);
      row->addChild(l);
      return l->getContentSize().width;
    }
    return 0.0f;
  };
  if (s.pets > 3) x += text("x" + std::to_string(s.pets), x - 15, "entryPets") + 10;
  x += text(LocalizedStrings::format(LocalizedStrings::getStringByKey("entryShots"), s.shots), x, "entryShots") + 20;
  for (int k = 1; k <= 3; ++k, x += 30)
    if (hx::Ref<hx::Sprite> star = hx::Sprite::create(k <= s.stars ? "ui/star1.png" : "ui/star0.png")) {
      star->setScale(28.0f / std::max(1.0f, star->getContentSize().width));
      star->setPosition(x + 10, 0);
      row->addChild(star);
    }
  if (s.best > 0) text(LocalizedStrings::format(LocalizedStrings::getStringByKey("entryBest"), s.best), x + 5, "entryBest");
}

void LevelEntryPopup::end() {
  if (chest_) chest_->setEnabled(false);
}

}  // namespace hexpop
