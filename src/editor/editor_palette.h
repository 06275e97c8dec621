#pragma once
// The editor's palette: a button for every ball kind (the plain colours, the specials, the row
// changers), the markers a plain ball can carry, the eraser and the mirror switch. It shows the
// brush it is given and reports taps; the scene owns the brush.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/weak_ref.h"
#include "frame/tollgate_config.h"

namespace hx {
class Button;
class Label;
}  // namespace hx

namespace hexpop::editor {

// What the brush paints: a kind (BUBBLE_COLOR) with a marker, or nothing (the eraser).
struct Brush {
  int kind = 3;
  BubbleMarker marker = BubbleMarker::None;
  bool erase = false;
  bool operator==(const Brush&) const = default;
};

// A palette item: a kind (marker None), a marker (kind -1) or the eraser.
struct PaletteItem {
  int kind = -1;
  BubbleMarker marker = BubbleMarker::None;
  bool erase = false;
};

// The brush after a tap on item: a kind keeps the marker, a marker keeps the kind, the chosen
// marker again takes it off; markers go on plain colours only.
Brush pickBrush(const Brush& current, const PaletteItem& item);

class EditorPalette : public hx::Node {
 public:
  struct Handlers {
    std::function<void(const Brush&)> onBrush;
    std::function<void()> onMirror;
  };
  const char* kindName() const override { return "EditorPalette"; }
  bool init(float width, Handlers handlers);
  // Lights the brush's kind (or the eraser) and marker; dims what the brush cannot take.
  void show(const Brush& brush, bool mirror);

 private:
  void add(const std::string& picture, hx::Vec2 at, PaletteItem item, float scale, const char* overlay = nullptr);

  Handlers handlers_;
  Brush brush_;
  std::vector<std::pair<PaletteItem, hx::WeakRef<hx::Button>>> items_;
  hx::WeakRef<hx::Node> kindGlow_, markerGlow_;
  hx::WeakRef<hx::Button> mirror_;
  hx::WeakRef<hx::Label> mirrorLabel_;
};

}  // namespace hexpop::editor
