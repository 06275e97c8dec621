/*
 * Moves an inner container under a fixed window, driven by a finger, a timed scroll or a fling.
 * The touch handlers move the container during a drag, while update samples its speed; the release
 * turns those samples into velocity_, which later updates wear down. Position changes go through
 * moveContainerTo, which also reports them to the callback. In y the container rests between
 * minY(), the top of the content, and 0, its bottom; only bounce lets it go past. init must run
 * first, since nearly everything here uses container_.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/renderer.h"
#include "engine/core/director.h"

namespace hx {

namespace {
// A fling loses this share of its speed per second (exponential), and ends below kMinSpeed.
constexpr float kFriction = 3.0f;
// Past an edge (bounce on) a fling is braked much harder, then springs back.
constexpr float kEdgeFriction = 25.0f;
// Serves twice: a fling slower than this ends, and a release slower than this starts none.
constexpr float kMinSpeed = 20.0f;
constexpr float kMaxSpeed = 4000.0f;
constexpr float kBounceBackSeconds = 0.25f;
constexpr size_t kSpeedSamples = 3;

EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

Ref<ScrollView> ScrollView::create() { return createNode<ScrollView>(); }

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

bool ScrollView::init() {
  Ref<Node> c = Node::create();
  container_ = c.get();
  // The base class version is called on purpose: this class's own addChild forwards to container_
  // and would try to put the container into itself.
  Node::addChild(container_, 0);
  listener_ = EventListenerTouchOneByOne::create();
  // Buttons in the container swallow touches by default, so the view has to be asked before them
  // to be able to follow the finger.
  listener_->setAheadOfChildren(true);
  listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
  listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
  listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t, false); };
  listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t, true); };
  return true;
}

// --- geometry ---------------------------------------------------------------------------------------

void ScrollView::onContentSizeChanged() {
  // The size can be set before init has made the container.
  if (!container_) return;
  // Starts from the size asked for, not the enlarged one: with 200 wanted, a 300 high view gives a
  // 300 high container, and shrinking the view to 150 brings it back to 200.
  setInnerContainerSize(innerWanted_);
}

void ScrollView::setInnerContainerSize(const Size& size) {
  innerWanted_ = size;
  Size view = getContentSize();
  container_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
  moveContainerTo(clamped(container_->getPosition()), Cause::Set);
}

Size ScrollView::getInnerContainerSize() const { return container_->getContentSize(); }

// A 400 high view on a 1000 high container gives -600. setInnerContainerSize keeps the container
// at least as large as the view, so this is never above 0, as std::clamp in clamped requires.
float ScrollView::minY() const { return getContentSize().height - container_->getContentSize().height; }
float ScrollView::minX() const { return getContentSize().width - container_->getContentSize().width; }

Vec2 ScrollView::clamped(Vec2 p) const {
  return {std::clamp(p.x, minX(), 0.0f), std::clamp(p.y, minY(), 0.0f)};
}

bool ScrollView::outOfBounds() const { return clamped(container_->getPosition()) != container_->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& p) {
  stopAutoScroll();
  moveContainerTo(clamped(p), Cause::Set);
}

Vec2 ScrollView::getInnerContainerPosition() const { return container_->getPosition(); }

void ScrollView::moveContainerTo(Vec2 p, Cause cause) {
  Vec2 old = container_->getPosition();
  if (p == old) return;
  container_->setPosition(p);
  Ref<ScrollView> keep(this);  // a callback may remove us
  if (cause == Cause::Scroll) {
    emit(EventType::SCROLLING);
    float top = minY();
    // Edge events fire on arrival only: with top at -600, a move from -590 to -600 reports the
    // top, but moving on from -600 to -610 does not.
    if (old.y > top && p.y <= top) emit(EventType::SCROLL_TO_TOP);
    if (old.y < 0 && p.y >= 0) emit(EventType::SCROLL_TO_BOTTOM);
  }
  emit(EventType::CONTAINER_MOVED);
}

void ScrollView::emit(EventType type) {
  if (!callback_) return;
  EventCallback cb = callback_;  // it may replace itself
  cb(this, type);
}

bool ScrollView::isWorldPointInView(Vec2 world) const {
  Size s = getContentSize();
  return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world));
}

bool ScrollView::isClippedAway(const Node* node, Vec2 world) {
  // The walk starts at the parent, so a scroll view passed as node is not tested against its own
  // window; onTouchBegan checks that separately.
  for (const Node* p = node ? node->getParent() : nullptr; p; p = p->getParent())
    if (auto* sv = dynamic_cast<const ScrollView*>(p); sv && sv->clipping_ && !sv->isWorldPointInView(world))
      return true;
  return false;
}

// --- scrolling --------------------------------------------------------------------------------------

void ScrollView::jumpToPercentVertical(float percent) {
  stopAutoScroll();
  float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
  // With minY() at -600, 25 percent gives -600 * 0.75 = -450.
  moveContainerTo({container_->getPositionX(), minY() * (1.0f - p)}, Cause::Set);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
  float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
  Vec2 target{container_->getPositionX(), minY() * (1.0f - p)};
  // A zero duration must not reach update, which divides by it.
  if (seconds <= 0) {
    jumpToPercentVertical(percent);
    return;
  }
  // update serves a timed scroll before a fling, so leftover speed would come back to life once
  // the target is reached.
  velocity_ = 0;
  startAutoScroll(target, seconds, attenuated);
}

float ScrollView::getScrolledPercentVertical() const {
  float top = minY();
  // Content that fits the window has nothing to scroll and counts as 0 percent; this also avoids
  // dividing by zero.
  if (top >= 0) return 0;
  return std::clamp((1.0f - container_->getPositionY() / top) * 100.0f, 0.0f, 100.0f);
}

void ScrollView::stopAutoScroll() {
  autoScrolling_ = false;
  velocity_ = 0;
}

// Expects a positive duration and velocity_ already at 0; the callers see to both.
void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
  autoScrolling_ = true;
  autoFrom_ = container_->getPosition();
  autoTo_ = target;
  autoElapsed_ = 0;
  autoDuration_ = seconds;
  autoAttenuated_ = attenuated;
}

void ScrollView::update(float dt) {
  // The drag samples below divide by dt.
  if (dt <= 0) return;
  Ref<ScrollView> keep(this);
  if (dragging_) {
    // The speed the release will carry on with: the last few frames' movement.
    float y = container_->getPositionY();
    // Moving 12 units in 0.016 s gives 750 units per second. A finger that rests adds zeros, so
    // holding still before letting go kills the fling.
    samples_.push_back((y - lastSampleY_) / dt);
    if (samples_.size() > kSpeedSamples) samples_.erase(samples_.begin());
    lastSampleY_ = y;
    return;
  }
  if (autoScrolling_) {
    autoElapsed_ += dt;
    double f = std::min(1.0, autoElapsed_ / autoDuration_);
    // Cubic slow-down: halfway through the time, 1 - 0.5^3 = 0.875 of the way is done.
    if (autoAttenuated_) f = 1.0 - std::pow(1.0 - f, 3.0);
    Vec2 p = f >= 1.0 ? autoTo_ : autoFrom_ + (autoTo_ - autoFrom_) * float(f);
    // Cleared before the move, so a callback can start a new scroll without it being switched off
    // here.
    if (autoElapsed_ >= autoDuration_) autoScrolling_ = false;
    moveContainerTo(p, Cause::Scroll);
    return;
  }
  if (velocity_ != 0) {
    bool outside = outOfBounds();
    // The exponential makes the slowdown independent of the frame rate: inside the edges about 5
    // percent of the speed is left after one second, exp(-3).
    velocity_ *= std::exp(-(outside ? kEdgeFriction : kFriction) * dt);
    Vec2 pos = container_->getPosition();
    Vec2 next{pos.x, pos.y + velocity_ * dt};
    if (!bounce_ && clamped(next) != next) {
      next = clamped(next);
      velocity_ = 0;
    }
    if (std::fabs(velocity_) < kMinSpeed) velocity_ = 0;
    moveContainerTo(next, Cause::Scroll);
    // Checked only once the fling has died, so with bounce on it may overshoot and is then brought
    // back to the edge.
    if (velocity_ == 0 && bounce_ && outOfBounds())
      startAutoScroll(clamped(container_->getPosition()), kBounceBackSeconds, true);
  }
}

// --- touches ----------------------------------------------------------------------------------------

void ScrollView::registerListener() {
  if (!listener_->isRegistered()) events()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void ScrollView::onEnter() {
  Node::onEnter();
  // Here rather than at creation: a cleanup (removal) ends both, and a re-added view needs them again.
  registerListener();
  scheduleUpdate();
}

void ScrollView::onExit() {
  Node::onExit();
  // Off the stage a drag is over; its end will not come.
  touchId_ = -1;
  dragging_ = false;
  samples_.clear();
}

bool ScrollView::onTouchBegan(Touch* t) {
  // A new finger replaces one still down (one finger scrolls at a time).
  if (!touchEnabled_) return false;
  Vec2 world = t->getLocation();
  if (!isWorldPointInView(world) || isClippedAway(this, world)) return false;
  // A finger on a moving list stops it.
  stopAutoScroll();
  touchId_ = t->getId();
  dragging_ = false;
  // The finger and the container position are stored as a pair; onTouchMoved works from both
  // rather than adding up steps, so rounding does not build up.
  startLocal_ = convertToNodeSpace(world);
  startContainer_ = container_->getPosition();
  return true;
}

void ScrollView::onTouchMoved(Touch* t) {
  if (t->getId() != touchId_) return;
  Ref<ScrollView> keep(this);
  if (!dragging_) {
    // Distance in any direction counts: a move of (6, 8) has length 10 and starts the drag.
    if ((t->getLocation() - t->getStartLocation()).length() < kTapSlop) return;
    dragging_ = true;
    samples_.clear();
    // Sampling starts from the position at takeover, so the first sample does not measure from an
    // older drag.
    lastSampleY_ = container_->getPositionY();
    events()->takeOverTouch(touchId_, listener_);
    emit(EventType::SCROLLING_BEGAN);
  }
  // The content stays under the finger (from where it was grabbed).
  float y = startContainer_.y + (convertToNodeSpace(t->getLocation()).y - startLocal_.y);
  float top = minY();
  if (bounce_) {
    // Half of the excess is kept: 40 units past the bottom edge show as 20, and with top at -600 a
    // wanted -640 becomes -620.
    if (y > 0) y *= 0.5f;
    else if (y < top) y = top + (y - top) * 0.5f;
  } else {
    y = std::clamp(y, top, 0.0f);
  }
  moveContainerTo({container_->getPositionX(), y}, Cause::Scroll);
}

void ScrollView::onTouchEnded(Touch* t, bool cancelled) {
  if (t->getId() != touchId_) return;
  Ref<ScrollView> keep(this);
  touchId_ = -1;
  if (!dragging_) return;
  dragging_ = false;
  velocity_ = 0;
  // A cancelled drag never flings. Otherwise the samples are averaged, so speeds of 900, 600 and
  // 300 release at 600.
  if (!cancelled && inertia_ && !samples_.empty()) {
    float sum = 0;
    for (float s : samples_) sum += s;
    float v = std::clamp(sum / float(samples_.size()), -kMaxSpeed, kMaxSpeed);
    if (std::fabs(v) >= kMinSpeed) velocity_ = v;
  }
  samples_.clear();
  // With a fling under way, update handles the return instead.
  if (velocity_ == 0 && outOfBounds()) startAutoScroll(clamped(container_->getPosition()), kBounceBackSeconds, true);
  emit(EventType::SCROLLING_ENDED);
}

// --- children and drawing ---------------------------------------------------------------------------

void ScrollView::addChild(Node* child) { container_->addChild(child); }
void ScrollView::addChild(Node* child, int z) { container_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { container_->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { container_->addChild(child, z, name); }

void ScrollView::removeChild(Node* child, bool cleanup) {
  // Ignores null and nodes that are not direct children of the container, which also keeps the
  // container itself from being removed this way.
  if (child && child->getParent() == container_) container_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(bool cleanup) { container_->removeAllChildren(cleanup); }
void ScrollView::removeChildByTag(int tag, bool cleanup) { container_->removeChildByTag(tag, cleanup); }
void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
  container_->removeChildByName(name, cleanup);
}
Node* ScrollView::getChildByTag(int tag) const { return container_->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return container_->getChildByName(name); }
const std::vector<Node*>& ScrollView::getChildren() const { return container_->getChildren(); }
size_t ScrollView::getChildrenCount() const { return container_->getChildrenCount(); }

void ScrollView::visit(Renderer& r, const Affine& parentWorld, float parentOpacity) {
  if (!isVisible()) return;
  if (!clipping_) {
    Node::visit(r, parentWorld, parentOpacity);
    return;
  }
  Size s = getContentSize();
  // The scissor needs the window's rectangle with this node's transform included, while
  // Node::visit gets the plain parentWorld and applies that transform itself. The push must be
  // matched by the pop below, or later nodes would be clipped too.
  r.pushScissor(applyToRect(parentWorld * getNodeToParentTransform(), Rect(0, 0, s.width, s.height)));
  Node::visit(r, parentWorld, parentOpacity);
  r.popScissor();
}

}  // namespace hx
