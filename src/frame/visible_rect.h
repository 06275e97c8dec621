#pragma once
// Anchors of the part of design space the screen shows. Every screen lays itself out from these,
// so the rectangle is read from the director at every query and never goes stale after a resize.
#include "engine/core/geometry.h"

namespace hexpop {

class VisibleRect {
 public:
  // Reads the visible rectangle from the director into s_visibleRect.
  static void lazyInit();
  static hx::Rect getVisibleRect();

  static hx::Vec2 left();
  static hx::Vec2 right();
  static hx::Vec2 top();
  static hx::Vec2 bottom();
  static hx::Vec2 center();
  static hx::Vec2 leftTop();
  static hx::Vec2 rightTop();
  static hx::Vec2 leftBottom();
  static hx::Vec2 rightBottom();

 private:
  static hx::Rect s_visibleRect;
};

}  // namespace hexpop
