/*
 * Builds the scene tree and carries each node through its life on it. Parents hold a counted
 * reference to their children, and attaching to a running parent or detaching from it sends
 * onEnter or onExit down the subtree, which resumes or pauses the node's timers, actions and
 * listeners in the Director's services. Child order is sorted lazily after a change, and drawing
 * walks that order while passing world transform and opacity down. Transforms are computed from
 * the current properties on each call, so setters have no cache to invalidate.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/renderer.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace hx {
namespace {
// One counter shared by all nodes; a higher number means added or reordered later, which breaks
// ties between siblings of equal z.
unsigned g_arrival = 0;

Director* director() { return Director::getInstance(); }
}  // namespace

// All four corners are needed because a turn can make any of them the extreme one. A 10 by 20 rect
// at the origin, turned 90 degrees clockwise, becomes x 0, y -10, width 20, height 10.
Rect applyToRect(const Affine& t, const Rect& r) {
  Vec2 p[4] = {t.apply({r.getMinX(), r.getMinY()}), t.apply({r.getMaxX(), r.getMinY()}),
               t.apply({r.getMinX(), r.getMaxY()}), t.apply({r.getMaxX(), r.getMaxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (auto& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Ref<Node> Node::create() { return Ref<Node>(new Node()); }

Node::Node() = default;

// Children may outlive this node if someone else holds a reference, so their parent pointer is
// cleared before the release. They get neither onExit nor cleanup from here.
Node::~Node() {
  if (weakAnchor_) *weakAnchor_ = nullptr;
  for (Node* c : children_) {
    c->parent_ = nullptr;
    c->release();
  }
  children_.clear();
  // A node that dies without cleanup (removed with cleanup = false) must not leave dangling entries.
  auto* d = director();
  d->getActionManager()->removeAllActionsFromTarget(this);
  d->getScheduler()->unscheduleAllForTarget(this);
  d->getEventDispatcher()->removeEventListenersForTarget(this);
}

// --- tree -----------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int z) {
  if (!child) return;
  insertChild(child, z);
}

void Node::addChild(Node* child, int z, int tag) {
  if (!child) return;
  child->tag_ = tag;
  insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
  if (!child) return;
  child->name_ = name;
  insertChild(child, z);
}

// The parent takes its own reference, which detachChild gives back. A child that already has a
// parent is refused, so it must be removed there first. onEnter comes last, so that it finds the
// child fully linked and in the list.
void Node::insertChild(Node* child, int z) {
  assert(child->parent_ == nullptr && "node already has a parent");
  if (child->parent_) return;
  child->retain();
  child->parent_ = this;
  child->zOrder_ = z;
  child->orderOfArrival_ = ++g_arrival;
  children_.push_back(child);
  reorderDirty_ = true;
  if (running_) child->onEnter();
}

// onExit and cleanup run while the child is still linked, so they can reach its parent. With
// cleanup false the child keeps its actions, timers and listeners, paused by onExit, and can be
// added again later.
void Node::detachChild(size_t index, bool cleanup) {
  Node* child = children_[index];
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  child->parent_ = nullptr;
  children_.erase(children_.begin() + long(index));
  // Must come before the release below: that may drop the last reference while a callback of this
  // very child is still on the call stack.
  director()->releaseAtFrameEnd(child);
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  // A null pointer or a node that is not a direct child is not found, and nothing happens.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only and returns the first match in the list's present order, which may
// not be sorted yet.
Node* Node::getChildByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
  sortAllChildren();
  return children_;
}

// Sorting waits until someone needs the order, so adding many children costs one sort. Children
// with z 0, -1, 0 and arrivals 5, 6, 7 end up as 6, 5, 7.
void Node::sortAllChildren() const {
  if (!reorderDirty_) return;
  auto& v = const_cast<std::vector<Node*>&>(children_);
  std::stable_sort(v.begin(), v.end(), [](const Node* a, const Node* b) {
    if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  reorderDirty_ = false;
}

// Null when the topmost ancestor is not a Scene, as in a subtree that is not attached to one.
Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) return;
  child->zOrder_ = z;
  // A fresh arrival number puts the child after its equals, even when z is unchanged.
  child->orderOfArrival_ = ++g_arrival;
  reorderDirty_ = true;
}

// Without a parent the value is just stored; addChild without a z uses it later.
void Node::setLocalZOrder(int z) {
  if (parent_) parent_->reorderChild(this, z);
  else zOrder_ = z;
}

// --- properties -----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) { position_ = p; }
void Node::setAnchorPoint(const Vec2& a) { anchor_ = a; }
void Node::setContentSize(const Size& s) {
  if (s == size_) return;
  size_ = s;
  onContentSizeChanged();
}
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float d) { rotation_ = d; }
void Node::setRotationY(float d) { rotationY_ = d; }
void Node::setIgnoreAnchorPointForPosition(bool i) { ignoreAnchor_ = i; }

// The walk stops at the first node that does not cascade; that node's own opacity still counts,
// its ancestors' do not. 128 under a parent of 128 gives 64.
uint8_t Node::getDisplayedOpacity() const {
  float o = opacity_ / 255.0f;
  for (const Node* p = parent_, *c = this; p && c->cascadeOpacity_; c = p, p = p->parent_) o *= p->opacity_ / 255.0f;
  return uint8_t(std::lround(o * 255.0f));
}

Color3B Node::getDisplayedColor() const {
  if (!cascadeColor_ || !parent_) return color_;
  Color3B p = parent_->getDisplayedColor();
  // Integer division rounds down at each level: 200 under 128 gives 100.
  return {uint8_t(color_.r * p.r / 255), uint8_t(color_.g * p.g / 255), uint8_t(color_.b * p.b / 255)};
}

// --- transforms -----------------------------------------------------------------------------------

Affine Node::getNodeToParentTransform() const {
  // Most nodes are not turned; skip the trigonometry for them (it runs for every node every frame).
  float c = 1, s = 0;
  if (rotation_ != 0) {
    float rad = degToRad(rotation_);
    c = std::cos(rad);
    s = std::sin(rad);
  }
  float sx = scaleX_;
  // A turn about the vertical axis is shown flat, as a narrower width: 60 degrees halves it, and
  // past 90 the node is mirrored.
  if (rotationY_ != 0) sx *= std::cos(degToRad(rotationY_));
  float sy = scaleY_;
  Vec2 ap = getAnchorPointInPoints();
  Vec2 pos = position_;
  // Position now names the unscaled, unturned bottom-left corner, while scaling and rotation still
  // pivot on the anchor. With position 10, anchor offset 50 and scale 1, tx below is 60 - 50 = 10;
  // at scale 2 it is -40.
  if (ignoreAnchor_) pos += ap;
  // Clockwise rotation about the anchor, after scaling about it.
  Affine t;
  t.a = c * sx;
  t.b = -s * sx;
  t.c = s * sy;
  t.d = c * sy;
  // Chosen so that the anchor point lands exactly on pos, whatever the scale and rotation.
  t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
  t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
  return t;
}

Affine Node::getNodeToWorldTransform() const {
  Affine t = getNodeToParentTransform();
  // Each ancestor multiplies from the left, so the node's own transform applies first. The whole
  // chain is recomputed per call.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

Affine Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
Vec2 Node::convertToNodeSpace(const Vec2& w) const { return getWorldToNodeTransform().apply(w); }
Vec2 Node::convertToWorldSpace(const Vec2& l) const { return getNodeToWorldTransform().apply(l); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& w) const { return convertToNodeSpace(w) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(const Vec2& l) const { return convertToWorldSpace(l + getAnchorPointInPoints()); }

// In the parent's space, from this node's own size; children sticking out are not counted.
Rect Node::getBoundingBox() const {
  return applyToRect(getNodeToParentTransform(), Rect(0, 0, size_.width, size_.height));
}

// --- lifecycle ------------------------------------------------------------------------------------

void Node::onEnter() {
  // Set before the children are visited, so that a child added by one of their onEnter calls
  // enters through insertChild.
  running_ = true;
  resume();
  sortAllChildren();
  // Copy: an onEnter may add or remove siblings.
  auto kids = children_;
  for (Node* c : kids) {
    c->retain();
    // Skips a child that a sibling removed meanwhile, and one that has already entered.
    if (c->parent_ == this && !c->running_) c->onEnter();
    c->release();
  }
}

void Node::onExit() {
  pause();
  running_ = false;
  auto kids = children_;
  for (Node* c : kids) {
    c->retain();
    if (c->parent_ == this && c->running_) c->onExit();
    c->release();
  }
}

// Covers the whole subtree but leaves it linked. Callbacks are dropped for good, so a node used
// again must set them up anew.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  director()->getEventDispatcher()->removeEventListenersForTarget(this);
  for (Node* c : children_) c->cleanup();
}

// Affects this node alone; onExit reaches the children by its own recursion.
void Node::pause() {
  auto* d = director();
  d->getScheduler()->pauseTarget(this);
  d->getActionManager()->pauseTarget(this);
  d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  auto* d = director();
  d->getScheduler()->resumeTarget(this);
  d->getActionManager()->resumeTarget(this);
  d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions --------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // A node paused on stage holds new actions too, as it does new timers (the scheduler keeps the
  // pause even when the node has no actions yet).
  bool paused = !running_ || director()->getScheduler()->isTargetPaused(this);
  // An action given to a node off stage waits paused until onEnter resumes it.
  director()->getActionManager()->addAction(action, this, paused);
  return action;
}
void Node::stopAllActions() { director()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { director()->getActionManager()->removeAction(a); }
void Node::stopActionByTag(int tag) { director()->getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { director()->getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return director()->getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
  return director()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling -----------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }
void Node::scheduleUpdateWithPriority(int priority) {
  // The callback holds a plain pointer to this node, so it relies on the destructor removing the
  // node's schedules.
  director()->getScheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}
void Node::unscheduleUpdate() { director()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> cb, float interval, const std::string& key) {
  director()->getScheduler()->schedule(std::move(cb), this, interval, Scheduler::kRepeatForever, 0, !running_, key);
}
void Node::schedule(std::function<void(float)> cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  director()->getScheduler()->schedule(std::move(cb), this, interval, repeat, delay, !running_, key);
}
void Node::scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
  // Repeat 0 means no run after the first.
  director()->getScheduler()->schedule(std::move(cb), this, 0, 0, delay, !running_, key);
}
// The poll must return true whenever it changed something visible: false reports the run as quiet,
// in a loop that skips drawing frames where nothing ran.
void Node::schedulePoll(std::function<bool(float)> poll, float interval, const std::string& key) {
  schedule(
      [poll = std::move(poll)](float dt) {
        if (!poll(dt)) director()->getScheduler()->noteQuietRun();
      },
      interval, key);
}
void Node::unschedule(const std::string& key) { director()->getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
  return director()->getScheduler()->isScheduled(key, const_cast<Node*>(this));
}
void Node::unscheduleAllCallbacks() { director()->getScheduler()->unscheduleAllForTarget(this); }

// Made on first request and shared by later callers. It does not keep the node alive; the
// destructor sets the pointer inside to null, which holders must check for.
std::shared_ptr<Node*> Node::weakAnchor() {
  if (!weakAnchor_) weakAnchor_ = std::make_shared<Node*>(this);
  return weakAnchor_;
}

// --- drawing --------------------------------------------------------------------------------------

void Node::visit(Renderer& r, const Affine& parentWorld, float parentOpacity) {
  // Hides the whole subtree, since children are drawn only from here.
  if (!visible_) return;
  Affine world = parentWorld * getNodeToParentTransform();
  float opacity = (opacity_ / 255.0f) * (cascadeOpacity_ ? parentOpacity : 1.0f);
  sortAllChildren();
  // One index runs through both loops and relies on the sort above: with z -1, 0 and 2, the first
  // child is drawn behind this node, the other two over it.
  size_t i = 0;
  for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(r, world, opacity);
  draw(r, world, opacity);
  for (; i < children_.size(); ++i) children_[i]->visit(r, world, opacity);
}

}  // namespace hx
