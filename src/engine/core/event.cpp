/*
 * Tracks where a touch started, was and is, and creates reference-counted listeners.
 */
#include "engine/core/event.h"

namespace hx {

void Touch::setTouchInfo(int id, Vec2 location, bool first) {
  id_ = id;
  if (first) {
    start_ = previous_ = location;
  } else {
    // Must run before location_ is overwritten: moving from (10, 10) to (14, 10) then gives a
    // delta of (4, 0).
    previous_ = location_;
  }
  location_ = location;
}

Ref<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
  return Ref<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

Ref<EventListenerCustom> EventListenerCustom::create(const std::string& name,
                                                     std::function<void(EventCustom*)> cb) {
  Ref<EventListenerCustom> l(new EventListenerCustom());
  l->name_ = name;
  l->callback = std::move(cb);
  return l;
}

}  // namespace hx
