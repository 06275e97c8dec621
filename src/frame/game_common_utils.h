#pragma once
// The game's common look and its small shared effects: digit atlases, labels in the two house
// styles, the popup dimmer and ready-made actions. Numbers in texts are frame/text_numbers.h; the
// cloud curtain, the coin effects and the message box are in widgets/.
//
// Whatever needs a picture or the font returns null when it is missing (the engine logs it);
// callers skip that element.
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/gfx/animation.h"
#include "engine/gfx/label.h"
#include "engine/gfx/label_atlas.h"
#include "engine/ui/button.h"

namespace hexpop {

class GameCommonUtils {
 public:
  static constexpr const char* kFont = "founts/20THCENT.TTF";

  // --- labels -----------------------------------------------------------------------------------
  // Digits from "ui/ziti_shuzi.png": cells 22 x 26 holding "()*+,-./0123456789:".
  static hx::Ref<hx::LabelAtlas> getNumTextAtlas(const std::string& s);
  // Digits from "ui/ziti_shuzi1.png": cells 42 x 53 holding "0123456789".
  static hx::Ref<hx::LabelAtlas> getNumTextAtlas1(const std::string& s);
  // The game font at size, as big as its text, left/top aligned, no effects.
  static hx::Ref<hx::Label> createBaseGameLabel(const std::string& s, float size);
  // style true: yellow with a thick brown outline (titles on dark art); style false: brown with a
  // thin light outline and a soft white shadow (text on light panels).
  static hx::Ref<hx::Label> createGameLabel(const std::string& s, float size, bool style);

  // --- popups -----------------------------------------------------------------------------------
  // A half-dark button as big as the visible rectangle. Without a callback it still swallows every
  // touch, which is how popups keep the screens below them still. The caller positions it.
  static hx::Ref<hx::Button> getFullScreenButton(hx::Button::TouchCallback callback = nullptr);

  // --- actions ----------------------------------------------------------------------------------
  // Moves by (dx, dy) while scaling to scale over duration, waits delay (when > 0), then removes
  // the node from its parent.
  static void setMoveNode(hx::Node* node, int dx, int dy, double scale, double duration, double delay);
  // Out by (dx, dy) and back, 0.25 s each way.
  static void addShakeAction(hx::Node* node, double dx, double dy);
  // Loads the sheet plist into the sprite-frame cache and animates the frames prefix + i + ".png"
  // for i = from..to, delay seconds each, loops times. Missing frames are logged and left out;
  // null when none is found.
  static hx::Ref<hx::Animate> getAnimationByImage(const std::string& plist, const std::string& prefix, int from,
                                                  int to, float delay, unsigned loops);
};

}  // namespace hexpop
