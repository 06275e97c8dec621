/*
 * Routes touches and named custom events to registered listeners. A touch begin is offered front
 * to back, and the listeners that claim it are remembered under the finger's id; moves, end and
 * cancel then go to those claimers alone. Custom events go to the listeners filed under their
 * name, sorted by priority. The order of node-bound touch listeners is worked out from the scene
 * graph at each begin, so it follows changes of z order and visibility. Listener flags, lists and
 * counters describe the same registration and must change together.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/io/log.h"

// Every delivery walks a retained snapshot of the listeners it starts with, and asks each one whether
// it is still registered, enabled and unpaused just before calling it. The live lists can therefore
// change at once (listeners added, removed, nodes destroyed) while callbacks run: a removed listener
// hears nothing more, an added one waits for the next event.

namespace hx {

namespace {
using TouchListenerRef = Ref<EventListenerTouchOneByOne>;
using CustomListenerRef = Ref<EventListenerCustom>;

// Lower numbers come first, and equal priorities keep registration order: priority 0 with order 7
// goes before priority 0 with order 9, but after priority -1 with order 12.
bool byPriorityThenAge(int pa, unsigned oa, int pb, unsigned ob) {
  if (pa != pb) return pa < pb;
  return oa < ob;
}
}  // namespace

// The dispatcher's lists and counters. A node-bound custom listener is filed in both byNode and
// custom, a node-bound touch listener in byNode alone, and a fixed-priority listener in either
// fixedTouch or custom.
struct EventDispatcher::Impl {
  struct TouchState {
    Touch touch;
    std::vector<TouchListenerRef> claimers;  // in the order they claimed (front first)
  };

  // Scene-graph listeners of each node, in the order they were added.
  std::unordered_map<Node*, std::vector<Ref<EventListener>>> byNode;
  // Fixed-priority touch listeners, by priority then age.
  std::vector<TouchListenerRef> fixedTouch;
  // Custom listeners of each name, by priority then age; node-bound ones count as priority 0.
  std::unordered_map<std::string, std::vector<CustomListenerRef>> custom;
  // Nodes paused while running (Node::pause); nodes that are not running are paused anyway.
  std::unordered_set<const Node*> pausedNodes;
  // Shared pointers let a delivery in progress keep its touch state when a callback ends the touch
  // or starts another with the same id.
  std::map<int, std::shared_ptr<TouchState>> touches;
  unsigned nextOrder = 0;
  // Counts a registered listener once, even when it is filed in two lists.
  size_t count = 0;
  // When this is zero, a touch begin skips the walk through the scene graph.
  size_t nodeTouchListeners = 0;

  static int customRank(const EventListener* l) { return l->node_ ? 0 : l->fixedPriority_; }

  // The listener's node, priority and order must be set before this call, because they decide its
  // position.
  void insertCustom(EventListenerCustom* l) {
    auto& v = custom[l->getEventName()];
    // The binary search relies on the list being sorted already. With ranks -1, 0 and 1 present, a
    // new listener of rank 0 lands just before the 1.
    auto pos = std::upper_bound(v.begin(), v.end(), l, [](const EventListenerCustom* x, const CustomListenerRef& y) {
      return byPriorityThenAge(customRank(x), x->order_, customRank(y.get()), y->order_);
    });
    v.insert(pos, CustomListenerRef(l));
  }

  void insertFixedTouch(EventListenerTouchOneByOne* l) {
    auto pos = std::upper_bound(fixedTouch.begin(), fixedTouch.end(), l,
                                [](const EventListenerTouchOneByOne* x, const TouchListenerRef& y) {
                                  return byPriorityThenAge(x->fixedPriority_, x->order_, y->fixedPriority_, y->order_);
                                });
    fixedTouch.insert(pos, TouchListenerRef(l));
  }

  // Unlinks one registered listener from every list. The caller keeps it alive.
  void unlink(EventListener* l) {
    if (auto* c = dynamic_cast<EventListenerCustom*>(l)) {
      auto it = custom.find(c->getEventName());
      if (it != custom.end()) {
        auto& v = it->second;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const CustomListenerRef& r) { return r.get() == c; }), v.end());
        // Empty entries are dropped so that names no longer listened to do not pile up in the map.
        if (v.empty()) custom.erase(it);
      }
    }
    // The node tells which list holds a touch listener, so node_ must still be set here; it is
    // cleared at the end.
    if (l->node_) {
      auto it = byNode.find(l->node_);
      if (it != byNode.end()) {
        auto& v = it->second;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const Ref<EventListener>& r) { return r.get() == l; }), v.end());
        if (v.empty()) byNode.erase(it);
      }
      if (dynamic_cast<EventListenerTouchOneByOne*>(l)) --nodeTouchListeners;
    } else if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l)) {
      fixedTouch.erase(std::remove_if(fixedTouch.begin(), fixedTouch.end(),
                                      [&](const TouchListenerRef& r) { return r.get() == t; }),
                       fixedTouch.end());
    }
    if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l)) {
      for (auto& [id, st] : touches) {
        auto& v = st->claimers;
        // A removed listener gives up its claim on the fingers still held, so a later move or end
        // does not look for it.
        v.erase(std::remove_if(v.begin(), v.end(), [&](const TouchListenerRef& r) { return r.get() == t; }), v.end());
      }
    }
    // Makes live() refuse the listener in snapshots that are still being walked, and allows it to
    // be registered again.
    l->registered_ = false;
    l->node_ = nullptr;
    --count;
  }

  // Front to back: the reverse of Node::visit's order, so children with z >= 0 (last drawn first),
  // then the node, then children with z < 0. Hidden or stopped subtrees take no touches.
  void collectFrontToBack(Node* n, std::vector<TouchListenerRef>& out) const {
    if (!n->isVisible() || !n->isRunning()) return;
    const std::vector<Ref<EventListener>>* own = nullptr;
    if (auto it = byNode.find(n); it != byNode.end()) own = &it->second;
    // Called twice per node, before the children for listeners set ahead of them and later for the
    // rest. Within each group the listeners keep the order in which they were added.
    auto emit = [&](bool ahead) {
      if (!own) return;
      for (auto& l : *own)
        if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l.get()); t && t->isAheadOfChildren() == ahead)
          out.emplace_back(t);
    };
    emit(true);
    const auto& kids = n->getChildren();
    // The split needs children sorted by z order. With z values -1, 0, 0, 2 it is 1, so children
    // 3, 2 and 1 are visited first, then the node's own listeners, then child 0.
    size_t split = 0;
    while (split < kids.size() && kids[split]->getLocalZOrder() < 0) ++split;
    for (size_t i = kids.size(); i > split; --i) collectFrontToBack(kids[i - 1], out);
    emit(false);
    for (size_t i = split; i > 0; --i) collectFrontToBack(kids[i - 1], out);
  }

  std::vector<TouchListenerRef> touchListenersInOrder() const {
    std::vector<TouchListenerRef> out;
    out.reserve(fixedTouch.size() + nodeTouchListeners);
    // Negative priorities are heard before the scene graph, zero and above after it: with
    // priorities -5, 0 and 3, the -5 listener comes first, then the node-bound ones, then 0 and 3.
    auto firstAfter = std::find_if(fixedTouch.begin(), fixedTouch.end(),
                                   [](const TouchListenerRef& l) { return l->fixedPriority_ >= 0; });
    out.insert(out.end(), fixedTouch.begin(), firstAfter);
    if (nodeTouchListeners > 0) {
      Director* d = Director::getInstance();
      // The notification node is drawn over the scene, so it is in front.
      if (Node* top = d->getNotificationNode()) collectFrontToBack(top, out);
      if (Node* scene = d->getRunningScene()) collectFrontToBack(scene, out);
    }
    out.insert(out.end(), firstAfter, fixedTouch.end());
    return out;
  }

  // The enabled flag is the owner's switch, while the paused flag follows the node. Resuming a
  // node therefore leaves a disabled listener silent.
  static bool live(const EventListener* l) { return l->registered_ && l->enabled_ && !l->paused_; }

  static bool claims(const TouchState& st, const EventListenerTouchOneByOne* l) {
    return std::any_of(st.claimers.begin(), st.claimers.end(), [&](const TouchListenerRef& r) { return r.get() == l; });
  }

  // Ended or cancelled: the touch is forgotten first, then its claimers hear the last phase.
  void finishTouch(int id, Vec2 location, bool ended) {
    auto it = touches.find(id);
    if (it == touches.end()) return;
    std::shared_ptr<TouchState> st = it->second;
    // With the entry gone, a callback may begin a new touch with the same id without it being
    // erased here, and a repeated end for this id finds nothing.
    touches.erase(it);
    st->touch.setTouchInfo(id, location, false);
    std::vector<TouchListenerRef> claimers = st->claimers;
    Event ev(Event::Type::Touch);
    for (auto& l : claimers) {
      if (!live(l.get()) || !claims(*st, l.get())) continue;
      auto& cb = ended ? l->onTouchEnded : l->onTouchCancelled;
      if (!cb) continue;
      ev.setCurrentTarget(l->node_);
      cb(&st->touch, &ev);
      // Stopping the event keeps the remaining claimers from hearing that the touch is over.
      if (ev.isStopped()) break;
    }
  }
};

EventDispatcher::EventDispatcher() : impl_(new Impl()) {}
EventDispatcher::~EventDispatcher() { delete impl_; }
EventDispatcher::Impl& EventDispatcher::impl() { return *impl_; }
const EventDispatcher::Impl& EventDispatcher::impl() const { return *impl_; }

// --- registration ---------------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!listener || !node) {
    logWarn("events", "addEventListenerWithSceneGraphPriority: null listener or node, ignored");
    return;
  }
  // A listener stores one node, one priority and one order, so it can hold only one registration
  // at a time. It has to be removed before it is added elsewhere.
  if (listener->registered_) {
    logWarn("events", "addEventListenerWithSceneGraphPriority: listener already registered, ignored");
    return;
  }
  auto& m = impl();
  listener->registered_ = true;
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  // The number is new for each registration, so a listener removed and added again goes behind its
  // equals.
  listener->order_ = ++m.nextOrder;
  // A listener added to a node that is not running starts paused and hears nothing until
  // resumeEventListenersForTarget reaches that node.
  listener->paused_ = !node->isRunning() || m.pausedNodes.count(node) > 0;
  m.byNode[node].emplace_back(listener);
  if (auto* c = dynamic_cast<EventListenerCustom*>(listener)) m.insertCustom(c);
  if (dynamic_cast<EventListenerTouchOneByOne*>(listener)) ++m.nodeTouchListeners;
  ++m.count;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  if (!listener) {
    logWarn("events", "addEventListenerWithFixedPriority: null listener, ignored");
    return;
  }
  if (listener->registered_) {
    logWarn("events", "addEventListenerWithFixedPriority: listener already registered, ignored");
    return;
  }
  auto& m = impl();
  listener->registered_ = true;
  listener->node_ = nullptr;
  listener->fixedPriority_ = priority;
  listener->order_ = ++m.nextOrder;
  // There is no node to follow, and the flag may still be set from an earlier registration on a
  // paused node.
  listener->paused_ = false;
  if (auto* c = dynamic_cast<EventListenerCustom*>(listener)) m.insertCustom(c);
  else if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(listener)) m.insertFixedTouch(t);
  else {
    // Undoes the registration mark so the listener is not taken for a filed one. The order number
    // stays used, which leaves a harmless gap.
    listener->registered_ = false;
    logWarn("events", "addEventListenerWithFixedPriority: unknown listener kind, ignored");
    return;
  }
  ++m.count;
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> callback) {
  Ref<EventListenerCustom> l = EventListenerCustom::create(name, std::move(callback));
  // Priority 1 places these after node-bound listeners, which rank as 0.
  addEventListenerWithFixedPriority(l, 1);
  return l.get();  // kept alive by the dispatcher
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener || !listener->registered_) return;
  // The lists may hold the last references, and unlink still writes to the listener after erasing
  // it from them.
  Ref<EventListener> keep(listener);
  impl().unlink(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  auto& m = impl();
  // The set is keyed by address, so a stale entry would make listeners of a later node at the same
  // address start paused.
  m.pausedNodes.erase(node);
  if (auto it = m.byNode.find(node); it != m.byNode.end()) {
    auto list = it->second;  // unlink edits the map entry
    for (auto& l : list)
      if (l->registered_) m.unlink(l.get());
  }
  if (recursive)
    for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
  auto& m = impl();
  auto it = m.custom.find(name);
  if (it == m.custom.end()) return;
  // A copy is needed because unlink edits this list and erases the map entry with its last
  // listener.
  auto list = it->second;
  for (auto& l : list)
    if (l->registered_) m.unlink(l.get());
}

void EventDispatcher::removeAllEventListeners() {
  auto& m = impl();
  std::vector<Ref<EventListener>> all;
  for (auto& [n, v] : m.byNode) all.insert(all.end(), v.begin(), v.end());
  all.insert(all.end(), m.fixedTouch.begin(), m.fixedTouch.end());
  // Node-bound custom listeners were already gathered from byNode, so only the others are added
  // here.
  for (auto& [name, v] : m.custom)
    for (auto& l : v)
      if (!l->node_) all.emplace_back(l.get());
  // The flags are cleared so that running deliveries skip these listeners. The local list keeps
  // them alive until the maps and counters below are consistent again.
  for (auto& l : all) {
    l->registered_ = false;
    l->node_ = nullptr;
  }
  m.byNode.clear();
  m.fixedTouch.clear();
  m.custom.clear();
  m.pausedNodes.clear();
  // Held touches are forgotten without a cancel callback, and later moves or ends for their ids
  // are ignored.
  m.touches.clear();
  m.count = 0;
  m.nodeTouchListeners = 0;
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  auto& m = impl();
  // Remembered for the node as well as set on its listeners, so that one added during the pause
  // starts paused too.
  m.pausedNodes.insert(node);
  if (auto it = m.byNode.find(node); it != m.byNode.end())
    for (auto& l : it->second) l->paused_ = true;
  if (recursive)
    for (Node* c : node->getChildren()) pauseEventListenersForTarget(c, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  auto& m = impl();
  // A recursive resume also clears pauses that were set on descendants separately.
  m.pausedNodes.erase(node);
  if (auto it = m.byNode.find(node); it != m.byNode.end())
    for (auto& l : it->second) l->paused_ = false;
  if (recursive)
    for (Node* c : node->getChildren()) resumeEventListenersForTarget(c, true);
}

size_t EventDispatcher::listenerCount() const { return impl().count; }

bool EventDispatcher::hasTouchListener(const Node* node) const {
  // The cast only matches the map's key type; the node is not changed. Paused listeners count as
  // well, since only the enabled flag is checked.
  auto it = impl().byNode.find(const_cast<Node*>(node));
  if (it == impl().byNode.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [](const Ref<EventListener>& l) {
    return dynamic_cast<const EventListenerTouchOneByOne*>(l.get()) && l->isEnabled();
  });
}

// --- custom events --------------------------------------------------------------------------------

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
  // Delivery finishes before this returns, so the event can live on the stack. Listeners must not
  // keep the pointer.
  EventCustom ev(name, userData);
  dispatchEvent(&ev);
}

void EventDispatcher::dispatchEvent(Event* event) {
  if (!event || !enabled_) return;
  if (event->getType() != Event::Type::Custom) {
    logWarn("events", "dispatchEvent: touch events come in through handleTouchBegan/Moved/Ended/Cancelled");
    return;
  }
  auto* ev = static_cast<EventCustom*>(event);
  auto& m = impl();
  auto it = m.custom.find(ev->getEventName());
  if (it == m.custom.end()) return;
  std::vector<CustomListenerRef> snapshot = it->second;
  for (auto& l : snapshot) {
    if (!Impl::live(l.get()) || !l->callback) continue;
    ev->setCurrentTarget(l->node_);
    l->callback(ev);
    if (ev->isStopped()) break;
  }
  // The event belongs to the caller and may outlive the node, so no target is left in it.
  ev->setCurrentTarget(nullptr);
}

// --- touches --------------------------------------------------------------------------------------

void EventDispatcher::handleTouchBegan(int id, Vec2 location) {
  if (!enabled_) return;
  auto& m = impl();
  // A begin for a finger already down means its end was lost: close the old touch first.
  if (m.touches.count(id)) handleTouchCancelled(id, m.touches[id]->touch.getLocation());

  auto st = std::make_shared<Impl::TouchState>();
  st->touch.setTouchInfo(id, location, true);
  // Stored before any callback runs, so a listener can already call takeOverTouch for this id from
  // onTouchBegan.
  m.touches[id] = st;

  std::vector<TouchListenerRef> order = m.touchListenersInOrder();
  Event ev(Event::Type::Touch);
  for (auto& l : order) {
    if (!Impl::live(l.get()) || !l->onTouchBegan) continue;
    ev.setCurrentTarget(l->node_);
    bool claimed = l->onTouchBegan(&st->touch, &ev);
    if (claimed) {
      // A listener that went away in its own callback follows nothing, but its swallow still holds.
      if (l->registered_) st->claimers.push_back(l);
      // If A claims without swallowing and B then claims and swallows, C behind them is never
      // asked, and both A and B follow the touch.
      if (l->isSwallowTouches()) break;
    }
    if (ev.isStopped()) break;
  }
  // Looked up again because callbacks may have ended this touch or begun another with the same id.
  // Only this touch's own entry is dropped, and only when nobody claimed it.
  auto it = m.touches.find(id);
  if (it != m.touches.end() && it->second == st && st->claimers.empty()) m.touches.erase(it);
}

void EventDispatcher::handleTouchMoved(int id, Vec2 location) {
  if (!enabled_) return;
  auto& m = impl();
  auto it = m.touches.find(id);
  // Touches that nobody claimed have no entry, so their moves stop here.
  if (it == m.touches.end()) return;
  std::shared_ptr<Impl::TouchState> st = it->second;
  st->touch.setTouchInfo(id, location, false);
  std::vector<TouchListenerRef> claimers = st->claimers;
  Event ev(Event::Type::Touch);
  for (auto& l : claimers) {
    // A takeover during this loop drops the others' claims.
    if (!Impl::live(l.get()) || !Impl::claims(*st, l.get()) || !l->onTouchMoved) continue;
    ev.setCurrentTarget(l->node_);
    l->onTouchMoved(&st->touch, &ev);
    if (ev.isStopped()) break;
  }
}

void EventDispatcher::handleTouchEnded(int id, Vec2 location) {
  if (!enabled_) return;
  impl().finishTouch(id, location, true);
}

void EventDispatcher::handleTouchCancelled(int id, Vec2 location) {
  if (!enabled_) return;
  impl().finishTouch(id, location, false);
}

// Makes the listener the only claimer, whether or not it had claimed the touch before. If a scroll
// view and a button both hold a finger and the scroll view takes over, the button hears a cancel
// and later moves reach the scroll view alone.
void EventDispatcher::takeOverTouch(int id, EventListenerTouchOneByOne* listener) {
  if (!listener || !listener->registered_) return;
  auto& m = impl();
  auto it = m.touches.find(id);
  if (it == m.touches.end()) return;
  std::shared_ptr<Impl::TouchState> st = it->second;
  std::vector<TouchListenerRef> others;
  for (auto& l : st->claimers)
    if (l.get() != listener) others.push_back(l);
  // Claims change before the cancels go out, so a move loop already running skips the listeners
  // that lost the touch.
  st->claimers.assign(1, TouchListenerRef(listener));
  Event ev(Event::Type::Touch);
  // Stopping the event has no effect here: the other claimers that are live still hear their
  // cancel.
  for (auto& l : others) {
    if (!Impl::live(l.get()) || !l->onTouchCancelled) continue;
    ev.setCurrentTarget(l->node_);
    l->onTouchCancelled(&st->touch, &ev);
  }
}

}  // namespace hx
