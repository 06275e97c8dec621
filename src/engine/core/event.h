#pragma once
// Touches and named custom events, and the listeners that receive them.
#include <functional>
#include <string>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace hx {

class Node;

// One finger. Locations are design units, origin bottom-left.
class Touch {
 public:
  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }
  void setTouchInfo(int id, Vec2 location, bool first);

 private:
  int id_ = 0;
  Vec2 location_, previous_, start_;
};

class Event {
 public:
  enum class Type { Touch, Custom };
  explicit Event(Type t) : type_(t) {}
  virtual ~Event() = default;
  Type getType() const { return type_; }
  // The node of the listener now handling the event (null for listeners not bound to a node).
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* n) { currentTarget_ = n; }
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

 private:
  Type type_;
  Node* currentTarget_ = nullptr;
  bool stopped_ = false;
};

class EventCustom : public Event {
 public:
  EventCustom(std::string name, void* data) : Event(Type::Custom), name_(std::move(name)), data_(data) {}
  const std::string& getEventName() const { return name_; }
  void* getUserData() const { return data_; }

 private:
  std::string name_;
  void* data_;
};

class EventListener : public RefCounted {
 public:
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  // The node the listener is bound to (it lives and dies with it), or null.
  Node* getAssociatedNode() const { return node_; }
  bool isRegistered() const { return registered_; }
  int getFixedPriority() const { return fixedPriority_; }

 protected:
  friend class EventDispatcher;
  bool enabled_ = true;
  bool registered_ = false;
  bool paused_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  unsigned order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static Ref<EventListenerTouchOneByOne> create();
  // Return true to claim the touch: moves, end and cancel then go to this listener only.
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;
  // A swallowing listener that claims a touch hides it from every listener below.
  void setSwallowTouches(bool s) { swallow_ = s; }
  bool isSwallowTouches() const { return swallow_; }
  // Heard before the listeners of the node's subtree instead of after its front children: a scroll
  // view watches a drag over the buttons it holds and takes the touch over once it moves
  // (EventDispatcher::takeOverTouch). Only for listeners bound to a node.
  void setAheadOfChildren(bool a) { aheadOfChildren_ = a; }
  bool isAheadOfChildren() const { return aheadOfChildren_; }

 private:
  bool swallow_ = false;
  bool aheadOfChildren_ = false;
};

class EventListenerCustom : public EventListener {
 public:
  static Ref<EventListenerCustom> create(const std::string& name, std::function<void(EventCustom*)> cb);
  const std::string& getEventName() const { return name_; }
  std::function<void(EventCustom*)> callback;

 private:
  std::string name_;
};

}  // namespace hx
