#pragma once
// The scene-graph node: transform, tree, lifecycle, and the node's share of actions, schedules and
// listeners. A parent owns its children; removing a node stops everything it started.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace hx {

class Action;
class Renderer;
class Scene;

class Node : public RefCounted {
 public:
  static constexpr int kInvalidTag = -1;

  static Ref<Node> create();
  Node();
  ~Node() override;

  // --- tree -------------------------------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  // Detaches the child; with cleanup its actions, schedules and listeners (and its subtree's) stop.
  // The child is kept alive until the end of the frame, so a callback may remove its own node.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  Node* getParent() const { return parent_; }
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  template <class T>
  T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
  // Children in draw order (z then insertion).
  const std::vector<Node*>& getChildren() const;
  size_t getChildrenCount() const { return children_.size(); }
  Scene* getScene() const;
  void reorderChild(Node* child, int localZOrder);

  // --- properties ---------------------------------------------------------------------------------
  virtual void setPosition(const Vec2& p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  virtual void setAnchorPoint(const Vec2& a);
  const Vec2& getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
  virtual void setContentSize(const Size& s);
  const Size& getContentSize() const { return size_; }
  void setScale(float s) { setScaleX(s); setScaleY(s); }
  void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
  virtual void setScaleX(float s);
  virtual void setScaleY(float s);
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise on screen.
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  // Turn about the vertical axis, in degrees; 180 mirrors the node left to right.
  void setRotationY(float degrees);
  float getRotationY() const { return rotationY_; }
  // Layers and scenes: the position is the bottom-left corner whatever the anchor.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  // Opacity after the parents' (children follow their parent's fades unless switched off).
  uint8_t getDisplayedOpacity() const;
  void setCascadeOpacityEnabled(bool e) { cascadeOpacity_ = e; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setColor(const Color3B& c) { color_ = c; }
  const Color3B& getColor() const { return color_; }
  Color3B getDisplayedColor() const;
  void setCascadeColorEnabled(bool e) { cascadeColor_ = e; }

  void setLocalZOrder(int z);
  int getLocalZOrder() const { return zOrder_; }
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }
  void setName(const std::string& n) { name_ = n; }
  const std::string& getName() const { return name_; }
  void setUserData(void* d) { userData_ = d; }
  void* getUserData() const { return userData_; }
  // Short name of the node's kind for scene dumps ("Node", "Sprite", "Label" ...).
  virtual const char* kindName() const { return "Node"; }

  // --- transforms ---------------------------------------------------------------------------------
  Affine getNodeToParentTransform() const;
  Affine getNodeToWorldTransform() const;
  Affine getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& world) const;
  Vec2 convertToWorldSpace(const Vec2& local) const;
  // As above, with the local origin at the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& world) const;
  Vec2 convertToWorldSpaceAR(const Vec2& local) const;
  // The content rectangle in the parent's space.
  Rect getBoundingBox() const;

  // --- lifecycle ----------------------------------------------------------------------------------
  virtual void onEnter();
  virtual void onExit();
  // Stops actions, schedules and listeners of this node and its subtree.
  virtual void cleanup();
  bool isRunning() const { return running_; }
  virtual void update(float dt) {}

  // --- actions ------------------------------------------------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- scheduling ---------------------------------------------------------------------------------
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  // Every `interval` seconds (0 = every frame), forever.
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  // Every `interval` seconds, `repeat` more times after the first, first run after `delay`.
  void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  // Once, after `delay` seconds.
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  // Every `interval` seconds, a check that only now and then changes what is drawn: it returns
  // whether it did, so that its quiet runs leave a still screen still (nothing is redrawn).
  void schedulePoll(std::function<bool(float)> poll, float interval, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  // Pauses and resumes this node's actions, schedules and listeners (not its children's).
  virtual void pause();
  virtual void resume();

  // --- drawing ------------------------------------------------------------------------------------
  // Draws children below z 0, the node itself, then the rest, under the parent's world transform.
  virtual void visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity);
  virtual void draw(Renderer& renderer, const Affine& world, float opacity) {}
  void sortAllChildren() const;

  // Shared with every WeakRef to this node; holds null once the node is destroyed.
  std::shared_ptr<Node*> weakAnchor();

 protected:
  // Called on the node's own change of size; subclasses re-layout.
  virtual void onContentSizeChanged() {}
  void insertChild(Node* child, int z);
  void detachChild(size_t index, bool cleanup);

  Node* parent_ = nullptr;
  std::vector<Node*> children_;  // owned (retained)
  mutable bool reorderDirty_ = false;

  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, rotationY_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  bool running_ = false;
  bool cascadeOpacity_ = true;
  bool cascadeColor_ = false;
  uint8_t opacity_ = 255;
  Color3B color_;
  int zOrder_ = 0;
  unsigned orderOfArrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;
  void* userData_ = nullptr;
  std::shared_ptr<Node*> weakAnchor_;
};

// Builds a node of kind T and runs its init(args...); null when init fails.
template <class T, class... Args>
Ref<T> createNode(Args&&... args) {
  Ref<T> n(new T());
  if (!n->init(std::forward<Args>(args)...)) return nullptr;
  return n;
}

}  // namespace hx
