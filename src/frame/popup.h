#pragma once
// What every popup shares: the full-screen blocker that keeps touches from the screens below, the
// panel, buttons with their own handlers, and a close that announces itself once.
//
// The one-action rule: a button marked Tap::Ends (leave, next, close with a payout, confirm, start,
// replay) ends the popup's business, so its first accepted tap disables every button of the popup at
// once. A second tap of a sibling can then neither credit gold twice, spend two lives nor replace the
// scene twice. Buttons marked Tap::Stays (a video request, a purchase that may be repeated) disable
// nothing beyond what their own handler does.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/button.h"
#include "frame/game_events.h"

namespace hexpop {

class Popup : public hx::Layer {
 public:
  enum class Tap { Stays, Ends };
  // The click sound "sound/click_btn.ogg" before the handler, after it (so a sound switch flipped by
  // the handler is already heard), or not at all.
  enum class Click { Before, After, None };
  using Handler = std::function<void(hx::Button* sender)>;

  const char* kindName() const override { return "Popup"; }

  // The full-screen dimmer button at the visible centre (it swallows every touch); null when its
  // picture is missing. Popups add it first.
  hx::Button* addBlocker(int z = 0);
  // Puts panel at the visible centre as a child of the popup; returns it for placing children.
  hx::Node* addPanel(hx::Ref<hx::Node> panel, int z = 0);
  // The usual panel: a scale-9 frame of image stretched to size, at the visible centre; null, with a
  // log line naming the popup and the picture, when the picture is missing.
  hx::Node* addFramePanel(const std::string& image, hx::Size size, int z = 0);
  hx::Node* getPanel() const { return panel_.get(); }

  // A button with picture image at pos in parent (the panel when parent is null), tag, and a handler
  // run on the "ended" phase; null (with a log line) when the picture is missing.
  hx::Button* addButton(const std::string& image, hx::Vec2 pos, int tag, Tap tap, Click click, Handler handler,
                        hx::Node* parent = nullptr, int z = 0);
  // Gives a button made elsewhere (its own pictures, a child of any node of the popup) the same rules.
  hx::Button* bindButton(hx::Button* button, Tap tap, Click click, Handler handler);

  // The back key (Escape, the phone's back) taps this button. A button showing "ui/closeBtn.png" is
  // the back button of its popup unless another is set.
  void setBackButton(hx::Button* button);
  // The back key on this popup: taps its back button as a finger would (true); a popup without one
  // (or with it disabled) takes the key and does nothing.
  bool back();

  // Disables every button of the popup; what ends the popup runs at most once after this.
  void endActions();
  bool hasEnded() const { return ended_; }

  // The event close() sends, e.g. "pauseLayerRemoved".
  void setRemovalEvent(events::Signal event) { removalEvent_ = event; }
  // Sends the removal event and removes the popup from its parent, both exactly once.
  void close();
  bool isClosed() const { return closed_; }

 protected:
  // What a tap does once the phase, the one-action rule and the click sound are dealt with.
  void onButton(hx::Button* button, Tap tap, Click click, const Handler& handler);

 private:
  struct Binding {
    hx::WeakRef<hx::Button> button;
    Tap tap;
    Click click;
    Handler handler;
  };
  hx::WeakRef<hx::Node> panel_;
  std::vector<hx::WeakRef<hx::Button>> buttons_;
  std::vector<Binding> bindings_;
  hx::WeakRef<hx::Button> backButton_;
  std::optional<events::Signal> removalEvent_;
  bool ended_ = false;
  bool closed_ = false;
};

}  // namespace hexpop
