#include "meta/level_entry_popup.h"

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

  hx::Ref<TreasureChest> chest = hx::createNode<TreasureChest>(level);
  if (chest) {
    chest->setPosition(w * 0.5f, h * 0.5f + 30);
    panel->addChild(chest);
    chest_ = chest.get();
  }

  hx::Button* start = addButton("ui/next.png", {w * 0.5f, 150}, kStartTag, Tap::Ends, Click::Before,
                                [this, onStart = std::move(onStart)](hx::Button*) {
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

void LevelEntryPopup::end() {
  if (chest_) chest_->setEnabled(false);
}

}  // namespace hexpop
