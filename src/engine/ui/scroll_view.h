#pragma once
// A vertical scroll view: a window of `view size` (the node's content size) onto an inner container
// that may be taller. Children added to the scroll view go into the container. A drag moves the
// container (clamped to its edges, or a little past them with bounce on), a fling keeps it going
// and slows it down frame by frame, and the content is clipped to the window.
//
// Touches: a touch that starts inside the window reaches the buttons in the container as usual; once
// the finger has moved kTapSlop design units, the scroll view takes the touch over (the buttons hear
// it cancelled) and scrolls. The scroll view itself swallows nothing, so what lies behind it still
// hears touches nobody in front claimed.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/node.h"

namespace hx {

class ScrollView : public Node {
 public:
  enum class Direction { VERTICAL };
  // CONTAINER_MOVED keeps the number 9 that callers compare event types with.
  enum class EventType {
    SCROLL_TO_TOP = 0,     // a drag, fling or scroll reached the top of the content
    SCROLL_TO_BOTTOM = 1,  // ... or its bottom
    SCROLLING = 2,         // the container moved under a drag, a fling or a timed scroll
    CONTAINER_MOVED = 9,   // the container moved, for whatever reason (also jumps and positioning)
    SCROLLING_BEGAN = 10,  // a drag took the touch over
    SCROLLING_ENDED = 11,  // the finger let go of a drag
  };
  using EventCallback = std::function<void(ScrollView* sender, EventType type)>;

  // Distance a finger must travel before a touch becomes a drag, in design units.
  static constexpr float kTapSlop = 10.0f;

  static Ref<ScrollView> create();
  ScrollView();
  ~ScrollView() override;
  bool init();
  const char* kindName() const override { return "ScrollView"; }

  // --- geometry -------------------------------------------------------------------------------------
  // The node's content size is the view (window) size.
  // The container is at least as large as the view. Its position is kept (clamped to the new range).
  void setInnerContainerSize(const Size& size);
  Size getInnerContainerSize() const;
  Node* getInnerContainer() const { return container_; }
  // The container's bottom-left corner in the view: y runs from viewHeight - innerHeight (the top
  // of the content shown) to 0 (its bottom shown). Clamped; fires CONTAINER_MOVED when it changes.
  void setInnerContainerPosition(const Vec2& position);
  Vec2 getInnerContainerPosition() const;

  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  // With bounce, a drag may pull the content past an edge (at half speed) and it springs back.
  void setBounceEnabled(bool b) { bounce_ = b; }
  bool isBounceEnabled() const { return bounce_; }
  void setInertiaScrollEnabled(bool e) { inertia_ = e; }
  bool isInertiaScrollEnabled() const { return inertia_; }
  // No scroll bar is drawn; kept so screens can say they want none.
  void setScrollBarEnabled(bool e) { scrollBar_ = e; }
  bool isScrollBarEnabled() const { return scrollBar_; }
  void setClippingEnabled(bool c) { clipping_ = c; }
  bool isClippingEnabled() const { return clipping_; }
  void setTouchEnabled(bool e) { touchEnabled_ = e; }
  bool isTouchEnabled() const { return touchEnabled_; }

  // --- scrolling ------------------------------------------------------------------------------------
  // Percent 0 shows the top of the content, 100 its bottom.
  void jumpToTop() { jumpToPercentVertical(0); }
  void jumpToBottom() { jumpToPercentVertical(100); }
  void jumpToPercentVertical(float percent);
  // Moves there over `seconds` of frame time; attenuated slows down towards the end.
  void scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
  void scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }
  void scrollToPercentVertical(float percent, float seconds, bool attenuated);
  float getScrolledPercentVertical() const;
  // Stops a fling or a timed scroll where it is.
  void stopAutoScroll();
  bool isDragging() const { return dragging_; }
  bool isAutoScrolling() const { return autoScrolling_ || velocity_ != 0; }

  // One callback; setting another replaces it.
  void addEventListener(EventCallback cb) { callback_ = std::move(cb); }

  // Whether a point (design units) lies inside the view window.
  bool isWorldPointInView(Vec2 world) const;
  // Whether some scroll view above `node` clips the point away (so what is drawn there is hidden).
  static bool isClippedAway(const Node* node, Vec2 world);

  // --- children go into the container -----------------------------------------------------------
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren(bool cleanup = true) override;
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  template <class T>
  T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
  const std::vector<Node*>& getChildren() const;
  size_t getChildrenCount() const;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity) override;

 protected:
  void onContentSizeChanged() override;

 private:
  enum class Cause { Set, Scroll };
  float minY() const;  // the top of the content shown
  float minX() const;
  Vec2 clamped(Vec2 p) const;
  bool outOfBounds() const;
  void moveContainerTo(Vec2 p, Cause cause);
  void startAutoScroll(Vec2 target, float seconds, bool attenuated);
  void emit(EventType type);
  void registerListener();

  bool onTouchBegan(Touch* t);
  void onTouchMoved(Touch* t);
  void onTouchEnded(Touch* t, bool cancelled);

  Node* container_ = nullptr;  // owned as a child
  Size innerWanted_;
  Ref<EventListenerTouchOneByOne> listener_;
  EventCallback callback_;
  Direction direction_ = Direction::VERTICAL;
  bool bounce_ = false, inertia_ = true, scrollBar_ = true, clipping_ = true, touchEnabled_ = true;

  // The finger.
  int touchId_ = -1;
  bool dragging_ = false;
  Vec2 startLocal_, startContainer_;
  float lastSampleY_ = 0;
  std::vector<float> samples_;  // container speed over the last frames of a drag, units/s

  // Fling and timed scrolls.
  float velocity_ = 0;
  bool autoScrolling_ = false;
  Vec2 autoFrom_, autoTo_;
  double autoElapsed_ = 0, autoDuration_ = 0;
  bool autoAttenuated_ = false;
};

}  // namespace hx
