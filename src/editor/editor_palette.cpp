/*
 * Builds three rows of brush buttons and turns a tap on one into a new brush. The tap runs
 * pickBrush() on the brush last given to show() and hands the result to the onBrush handler,
 * leaving the palette's own copy as it was. Glows and dimming therefore change only when the owner
 * calls show() again with the new brush. init() has to run first, because it creates the buttons
 * and glows that show() works on.
 */
#include "editor/editor_palette.h"

#include <algorithm>

#include "frame/bubble_color.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"
#include "frame/game_common_utils.h"
#include "frame/my_sound_manager.h"

namespace hexpop::editor {

Brush pickBrush(const Brush& current, const PaletteItem& item) {
  Brush next;
  if (item.erase) {
    // The kind and marker stay in the brush while erasing, so a later tap on a kind or marker can
    // pick up from them.
    next = {current.kind, current.marker, true};
  } else if (item.kind < 0) {
    // Only a tap while painting takes the chosen marker off. With Pet chosen, tapping Pet gives
    // None; with the eraser on and Pet kept, the same tap goes back to painting with Pet.
    const bool again = current.marker == item.marker && !current.erase;
    next = {current.kind, again ? BubbleMarker::None : item.marker, false};
  } else {
    next = {item.kind, current.marker, false};
  }
  // Applied after every branch: choosing a special kind drops the marker for good, so going back
  // to a plain colour starts with none.
  if (!isPlainColour(next.kind)) next.marker = BubbleMarker::None;
  return next;
}

bool EditorPalette::init(float w, Handlers handlers) {
  handlers_ = std::move(handlers);
  setName("editorPalette");
  setContentSize({w, 260});
  // Glows behind what the brush paints: its kind (or the eraser) and its marker.
  for (hx::WeakRef<hx::Node>* slot : {&kindGlow_, &markerGlow_}) {
    if (hx::Ref<hx::Sprite> glow = hx::Sprite::create("ui/light.png")) {
      glow->setScale(0.45f);
      addChild(glow, 0);
      *slot = glow.get();
    }
  }
  // Eleven columns, 0 to 10, are centred on column 5. At width 720 the pitch is about 63.2,
  // putting column 0 near 44 and column 10 near 676; from about 730 up it stays at 64.
  const float pitch = std::min(64.0f, w / 11.4f);
  auto x = [&](float i) { return w / 2 + (i - 5) * pitch; };
  const float ball = 0.95f;
  // Row 1: the plain colours, the eraser and the mirror switch.
  for (int k = BC_YELLOW; k <= BC_ORANGE; ++k)
    add("bubble/bubble_" + std::to_string(k) + ".png", {x(float(k)), 215}, {k, BubbleMarker::None, false}, ball);
  add("ui/jiemian_shezhi1.png", {x(7), 215}, {-1, BubbleMarker::None, true}, 0.6f);
  if (hx::Ref<hx::Button> mirror = hx::Button::create("ui/infoFrame.png")) {
    mirror->setPosition(x(9) + 10, 215);
    mirror->setScale(0.95f);
    mirror->setName("editorMirror");
    mirror->addClickEventListener([this](hx::Node*) {
      MySoundManager::playSoundEffect("sound/click_btn.ogg");
      if (handlers_.onMirror) handlers_.onMirror();
    });
    if (hx::Ref<hx::Label> text = GameCommonUtils::createGameLabel("", 26, true)) {
      text->setPosition(mirror->getContentSize().width / 2, mirror->getContentSize().height / 2 + 2);
      mirror->addChild(text);
      mirrorLabel_ = text.get();
    }
    addChild(mirror, 1);
    mirror_ = mirror.get();
  }
  // Row 2: every special kind.
  const int specials[] = {BC_BLOCK, BC_PASS, BC_GOLD, BC_BOMB, BC_MORE_COLOR, BC_ROCKET, BC_SKASA, BC_LIGHTING, BC_ICE, BC_HEDGEHOG, BC_OVER};
  for (int i = 0; i < 11; ++i)
    add("bubble/bubble_" + std::to_string(specials[i]) + ".png", {x(float(i)), 145}, {specials[i], BubbleMarker::None, false}, ball);
  // Row 3: the row changers, then the markers, each shown on a ball as the board shows it.
  for (int i = 0; i < 6; ++i)
    add("bubble/bubble_" + std::to_string(BC_ROW_0 + i) + ".png", {x(float(i)), 75}, {BC_ROW_0 + i, BubbleMarker::None, false}, ball);
  add("ui/jiejiu2.png", {x(6.5f), 75}, {-1, BubbleMarker::Pet, false}, 0.8f);
  add("bubble/bubble_1.png", {x(7.5f), 75}, {-1, BubbleMarker::ColorChanger, false}, ball, "bubble/bubble_change.png");
  add("bubble/bubble_2.png", {x(8.5f), 75}, {-1, BubbleMarker::Pirate, false}, ball, "bubble/bubble_haidao.png");
  add("bubble/bubble_4.png", {x(9.5f), 75}, {-1, BubbleMarker::AddShots, false}, ball, "bubble/bubble_add.png");
  if (hx::Ref<hx::Label> caption = GameCommonUtils::createGameLabel("markers", 18, true)) {
    caption->setPosition(x(8), 30);
    addChild(caption, 1);
  }
  return true;
}

void EditorPalette::add(const std::string& picture, hx::Vec2 at, PaletteItem item, float scale, const char* overlay) {
  hx::Ref<hx::Button> b = hx::Button::create(picture);
  if (!b) return;
  if (overlay) {
    if (hx::Ref<hx::Sprite> o = hx::Sprite::create(overlay)) {
      o->setPosition(b->getContentSize().width / 2, b->getContentSize().height / 2);
      b->addChild(o);
    }
  }
  b->setScale(scale);
  b->setPosition(at);
  b->setPressedZoom(1.1f);
  // Tags for scripts: a kind's number, a marker's hundreds (100 pet .. 400 add-shots), 999 the eraser.
  b->setTag(item.erase ? 999 : item.kind >= 0 ? item.kind : int(item.marker) * 100);
  // The item is copied into the listener, but brush_ is read at the moment of the tap, so the
  // result builds on the brush shown then.
  b->addClickEventListener([this, item](hx::Node*) {
    MySoundManager::playSoundEffect("sound/click_btn.ogg");
    if (handlers_.onBrush) handlers_.onBrush(pickBrush(brush_, item));
  });
  addChild(b, 1);
  items_.push_back({item, b.get()});
}

void EditorPalette::show(const Brush& brush, bool mirror) {
  brush_ = brush;
  if (hx::Label* l = mirrorLabel_.get()) l->setString(mirror ? "Mirror on" : "Mirror off");
  if (hx::Button* b = mirror_.get()) b->setOpacity(mirror ? 255 : 170);
  hx::Node* kindGlow = kindGlow_.get();
  hx::Node* markerGlow = markerGlow_.get();
  // Hidden first because the brush may carry no marker; the loop shows it again only at the
  // matching item.
  if (markerGlow) markerGlow->setVisible(false);
  for (auto& [item, ref] : items_) {
    hx::Button* b = ref.get();
    if (!b) continue;
    const bool kindItem = !item.erase && item.kind >= 0;
    // Markers are disabled while the brush holds a special kind, but stay usable while erasing
    // with a plain kind kept, which is how a marker tap can end erasing.
    const bool usable = kindItem || item.erase || isPlainColour(brush.kind);
    b->setOpacity(usable ? 255 : 90);
    b->setEnabled(usable);
    // While erasing, brush.kind still names the kept kind, so the eraser has to be tested first or
    // the glow would stay on that kind.
    if (kindGlow && (brush.erase ? item.erase : kindItem && item.kind == brush.kind)) kindGlow->setPosition(b->getPosition());
    if (markerGlow && !kindItem && !item.erase && !brush.erase && brush.marker != BubbleMarker::None &&
        item.marker == brush.marker) {
      markerGlow->setPosition(b->getPosition());
      markerGlow->setVisible(true);
    }
  }
}

}  // namespace hexpop::editor
