#pragma once
// Delivers touches to one-by-one listeners in front-to-back draw order and named custom events to
// their listeners, synchronously. Listeners may add or remove listeners (or their nodes) while an
// event is being delivered.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace hx {

class Node;

class EventDispatcher {
 public:
  // Bound to a node: ordered by the node's place in the drawing (front first), active while the node
  // is running, removed with the node.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // Not bound to a node: ordered by priority (lower first; negative before every node listener,
  // zero and positive after), then by age.
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  EventListenerCustom* addCustomEventListener(const std::string& name,
                                              std::function<void(EventCustom*)> callback);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeCustomEventListeners(const std::string& name);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
  void dispatchEvent(Event* event);

  // Input from the backend, in design units (origin bottom-left).
  void handleTouchBegan(int id, Vec2 location);
  void handleTouchMoved(int id, Vec2 location);
  void handleTouchEnded(int id, Vec2 location);
  void handleTouchCancelled(int id, Vec2 location);
  // The listener becomes the only one following touch `id`: every other listener that claimed it
  // hears onTouchCancelled now and nothing more of it. Nothing when the touch is not down.
  void takeOverTouch(int id, EventListenerTouchOneByOne* listener);

  size_t listenerCount() const;
  // Whether a touch listener bound to the node is registered and enabled (the node may still be
  // off the stage or hidden).
  bool hasTouchListener(const Node* node) const;

 private:
  struct Impl;
  Impl& impl();
  const Impl& impl() const;
  Impl* impl_ = nullptr;
  bool enabled_ = true;

 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
};

}  // namespace hx
