/*
 * Turns the director's visible origin and size into anchor points: each query refills the one
 * shared rectangle through lazyInit, then pairs its minimum, middle or maximum x with the same
 * choice of y, where y grows upwards and top therefore takes the maximum.
 */
#include "frame/visible_rect.h"

#include "engine/core/director.h"

namespace hexpop {

hx::Rect VisibleRect::s_visibleRect;

void VisibleRect::lazyInit() {
  auto* director = hx::Director::getInstance();
  // For example, origin (0, 100) and size (720, 1080) span y from 100 to 1180, so center() gives
  // (360, 640) and leftBottom() gives (0, 100).
  s_visibleRect = hx::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

hx::Rect VisibleRect::getVisibleRect() {
  lazyInit();
  return s_visibleRect;
}

hx::Vec2 VisibleRect::left() {
  lazyInit();
  return {s_visibleRect.getMinX(), s_visibleRect.getMidY()};
}

hx::Vec2 VisibleRect::right() {
  lazyInit();
  return {s_visibleRect.getMaxX(), s_visibleRect.getMidY()};
}

hx::Vec2 VisibleRect::top() {
  lazyInit();
  return {s_visibleRect.getMidX(), s_visibleRect.getMaxY()};
}

hx::Vec2 VisibleRect::bottom() {
  lazyInit();
  return {s_visibleRect.getMidX(), s_visibleRect.getMinY()};
}

hx::Vec2 VisibleRect::center() {
  lazyInit();
  return {s_visibleRect.getMidX(), s_visibleRect.getMidY()};
}

hx::Vec2 VisibleRect::leftTop() {
  lazyInit();
  return {s_visibleRect.getMinX(), s_visibleRect.getMaxY()};
}

hx::Vec2 VisibleRect::rightTop() {
  lazyInit();
  return {s_visibleRect.getMaxX(), s_visibleRect.getMaxY()};
}

hx::Vec2 VisibleRect::leftBottom() {
  lazyInit();
  return {s_visibleRect.getMinX(), s_visibleRect.getMinY()};
}

hx::Vec2 VisibleRect::rightBottom() {
  lazyInit();
  return {s_visibleRect.getMaxX(), s_visibleRect.getMinY()};
}

}  // namespace hexpop
