// Placeholder bodies so the engine links; replaced by the real dispatcher.
#include "engine/core/event_dispatcher.h"

namespace hx {
struct EventDispatcher::Impl {};
EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener*, Node*) {}
void EventDispatcher::addEventListenerWithFixedPriority(EventListener*, int) {}
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string&, std::function<void(EventCustom*)>) { return nullptr; }
void EventDispatcher::removeEventListener(EventListener*) {}
void EventDispatcher::removeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::removeCustomEventListeners(const std::string&) {}
void EventDispatcher::removeAllEventListeners() {}
void EventDispatcher::pauseEventListenersForTarget(Node*, bool) {}
void EventDispatcher::resumeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::dispatchCustomEvent(const std::string&, void*) {}
void EventDispatcher::dispatchEvent(Event*) {}
void EventDispatcher::handleTouchBegan(int, Vec2) {}
void EventDispatcher::handleTouchMoved(int, Vec2) {}
void EventDispatcher::handleTouchEnded(int, Vec2) {}
void EventDispatcher::handleTouchCancelled(int, Vec2) {}
size_t EventDispatcher::listenerCount() const { return 0; }
}  // namespace hx
