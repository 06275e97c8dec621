/*
 * Puts the box together and returns it without a parent: the caller adds it to a scene and takes
 * it off again. The panel and the OK button are made first, since there is no box without them;
 * the dimmer, the labels and the close button are each left out if they cannot be made. Labels and
 * buttons are children of the panel, so their positions are measured within its size.
 */
#include "widgets/message_box.h"

#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/localized_strings.h"
#include "frame/visible_rect.h"

namespace hexpop::MessageBox {
namespace {

constexpr const char* kTag = "ui";

}  // namespace

hx::Ref<hx::Layer> viewPubMessageBox(const std::string& title, const std::string& message,
                                     hx::Button::TouchCallback onOk, hx::Button::TouchCallback onClose,
                                     bool showClose) {
  hx::Ref<hx::Sprite> panel = hx::Sprite::create("ui/jiemian_tongyong4.png");
  hx::Ref<hx::Button> ok = hx::Button::create("ui/anniu_shi.png");
  if (!panel || !ok) {
    hx::logWarn(kTag, "viewPubMessageBox \"" + title + "\": panel or OK button picture missing; no box shown");
    return nullptr;
  }
  hx::Ref<hx::Layer> layer = hx::Layer::create();

  if (hx::Ref<hx::Button> dimmer = GameCommonUtils::getFullScreenButton()) {
    const hx::Rect visible = VisibleRect::getVisibleRect();
    dimmer->setPosition(visible.origin + hx::Vec2(visible.size.width, visible.size.height) * 0.5f);
    layer->addChild(dimmer);
  }

  panel->setPosition(VisibleRect::center());
  layer->addChild(panel);
  const hx::Size size = panel->getContentSize();

  // A box without a title of its own still heads its panel with one.
  const std::string heading = title.empty() ? LocalizedStrings::getStringByKey("notice") : title;
  if (hx::Ref<hx::Label> t = GameCommonUtils::createGameLabel(heading, 50, true)) {
    t->setPosition(size.width / 2, size.height - 70);
    panel->addChild(t);
  }
  if (hx::Ref<hx::Label> m = GameCommonUtils::createGameLabel(message, 40, false)) {
    // The width is fixed at 40 less than the panel on each side; height 0 lets the text grow with
    // its lines.
    m->setDimensions(size.width - 80, 0);
    m->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
    m->setAnchorPoint({0.5f, 0.5f});
    // Midway between 180 above the panel's bottom and 140 below its top: for a panel 600 high,
    // (460 + 180) / 2 = 320.
    m->setPosition(size.width / 2, (size.height - 140 + 180) / 2);
    m->setName("noticeText");
    panel->addChild(m);
  }

  ok->setPosition(size.width / 2, 120);
  if (onOk) ok->addTouchEventListener(std::move(onOk));
  panel->addChild(ok);

  // Without showClose, onClose is ignored; with it but no onClose, the button shows and has no
  // callback.
  if (showClose) {
    if (hx::Ref<hx::Button> close = hx::Button::create("closeBtn.png")) {
      close->setPosition(size.width - 50, size.height - 50);
      if (onClose) close->addTouchEventListener(std::move(onClose));
      panel->addChild(close);
    }
  }
  return layer;
}

}  // namespace hexpop::MessageBox
