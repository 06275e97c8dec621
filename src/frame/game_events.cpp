/*
 * Sends named events through the director's dispatcher and ties typed handlers to a node. An int
 * travels as a pointer in the event's user data and is read back by the int overload of listen, so
 * both ends must use the same kind of event.
 */
#include "frame/game_events.h"

#include <string>

#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/io/log.h"

namespace hexpop::events {
namespace {

hx::EventDispatcher* dispatcher() { return hx::Director::getInstance()->getEventDispatcher(); }

hx::EventListenerCustom* bind(hx::Node* owner, const char* name, std::function<void(hx::EventCustom*)> cb) {
  hx::Ref<hx::EventListenerCustom> l = hx::EventListenerCustom::create(name, std::move(cb));
  dispatcher()->addEventListenerWithSceneGraphPriority(l, owner);
  // The local reference ends here; the pointer relies on the dispatcher holding the listener.
  return l.get();
}

}  // namespace

void send(Signal event) { dispatcher()->dispatchCustomEvent(event.name); }

// The pointer refers to this call's parameter, so handlers must run before the dispatch returns.
void send(IntEvent event, int value) { dispatcher()->dispatchCustomEvent(event.name, &value); }

hx::EventListenerCustom* listen(hx::Node* owner, Signal event, std::function<void()> handler) {
  return bind(owner, event.name, [h = std::move(handler)](hx::EventCustom*) { h(); });
}

hx::EventListenerCustom* listen(hx::Node* owner, IntEvent event, std::function<void(int)> handler) {
  const char* name = event.name;
  return bind(owner, name, [h = std::move(handler), name](hx::EventCustom* e) {
    const int* value = static_cast<const int*>(e->getUserData());
    if (!value) {
      hx::logWarn("events", std::string(name) + " arrived without its code; ignored");
      return;
    }
    h(*value);
  });
}

}  // namespace hexpop::events
