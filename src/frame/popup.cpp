/*
 * Builds a popup's blocker, panel and buttons and sends finger taps and the back key through one
 * gate, onButton. bindButton records each button twice: in buttons_, which endActions walks to
 * disable them, and in bindings_, where back looks up the handler. The flags ended_ and closed_
 * are never reset, so a popup that has ended or closed accepts no further taps.
 */
#include "frame/popup.h"

#include "engine/gfx/scale9_sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"

namespace hexpop {

namespace {
constexpr const char* kClickSound = "sound/click_btn.ogg";
}

hx::Button* Popup::addBlocker(int z) {
  hx::Ref<hx::Button> blocker = GameCommonUtils::getFullScreenButton();
  if (!blocker) {
    hx::logWarn("popup", std::string(kindName()) + ": ui/black.png is missing; the screen below stays touchable");
    return nullptr;
  }
  blocker->setPosition(VisibleRect::center());
  addChild(blocker, z);
  return blocker.get();
}

hx::Node* Popup::addPanel(hx::Ref<hx::Node> panel, int z) {
  if (!panel) return nullptr;
  panel->setPosition(VisibleRect::center());
  addChild(panel, z);
  // Later addButton calls without a parent use this panel, so it has to be added before them;
  // otherwise the button lands on the popup itself.
  panel_ = panel.get();
  return panel.get();
}

hx::Node* Popup::addFramePanel(const std::string& image, hx::Size size, int z) {
  hx::Ref<hx::Scale9Sprite> frame = hx::Scale9Sprite::create(image);
  if (!frame) {
    hx::logError("popup", std::string(kindName()) + ": " + image + " is missing; not shown");
    return nullptr;
  }
  frame->setContentSize(size);
  return addPanel(frame, z);
}

hx::Button* Popup::addButton(const std::string& image, hx::Vec2 pos, int tag, Tap tap, Click click, Handler handler,
                             hx::Node* parent, int z) {
  hx::Ref<hx::Button> button = hx::Button::create(image);
  if (!button) {
    hx::logWarn("popup", std::string(kindName()) + ": button picture " + image + " is missing; button left out");
    return nullptr;
  }
  button->setPosition(pos);
  button->setTag(tag);
  hx::Node* into = parent ? parent : panel_.get();
  (into ? into : this)->addChild(button, z);
  // The first close button wins, and one chosen earlier through setBackButton is kept.
  if (image == "ui/closeBtn.png" && !backButton_.get()) backButton_ = button.get();
  return bindButton(button.get(), tap, click, std::move(handler));
}

hx::Button* Popup::bindButton(hx::Button* button, Tap tap, Click click, Handler handler) {
  if (!button) return nullptr;
  buttons_.emplace_back(button);
  // The handler is copied here because the listener below moves it away.
  bindings_.push_back({hx::WeakRef<hx::Button>(button), tap, click, handler});
  button->addTouchEventListener([this, tap, click, h = std::move(handler)](hx::Node* sender, hx::Button::TouchEventType phase) {
    if (phase != hx::Button::TouchEventType::ENDED) return;
    onButton(static_cast<hx::Button*>(sender), tap, click, h);
  });
  // A button added after the popup has ended must not offer a second ending action.
  if (ended_) button->setEnabled(false);
  return button;
}

void Popup::onButton(hx::Button* button, Tap tap, Click click, const Handler& handler) {
  if (ended_ || closed_) return;
  // The handler may close the popup or replace the scene; both stay valid until it returns.
  hx::Ref<Popup> keep(this);
  hx::Ref<hx::Button> keepButton(button);
  // Ending comes before the handler runs, so a tap that arrives while the handler is working is
  // already refused.
  if (tap == Tap::Ends) endActions();
  if (click == Click::Before) MySoundManager::playSoundEffect(kClickSound);
  if (handler) handler(button);
  if (click == Click::After) MySoundManager::playSoundEffect(kClickSound);
}

void Popup::setBackButton(hx::Button* button) { backButton_ = button; }

bool Popup::back() {
  hx::Button* button = backButton_.get();
  // After endActions the back button is disabled, so the back key stops here too.
  if (!button || !button->isEnabled() || !button->isVisible()) return false;
  for (const Binding& b : bindings_) {
    if (b.button.get() != button) continue;
    // The handler may close the popup; a copy keeps it alive while it runs.
    Handler handler = b.handler;
    onButton(button, b.tap, b.click, handler);
    return true;
  }
  return false;
}

void Popup::endActions() {
  ended_ = true;
  for (hx::WeakRef<hx::Button>& b : buttons_) {
    if (hx::Button* button = b.get()) button->setEnabled(false);
  }
}

void Popup::close() {
  if (closed_) return;
  // Set before the event goes out, so a listener that calls close again returns at once instead of
  // sending it twice.
  closed_ = true;
  hx::Ref<Popup> keep(this);
  // Listeners run while the popup still has its parent; the removal follows.
  if (removalEvent_) events::send(*removalEvent_);
  removeFromParent();
}

}  // namespace hexpop
