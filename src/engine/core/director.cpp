#include "engine/core/director.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/null/null_backend.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/view_rule.h"

namespace hx {
namespace {
// Built on first use, so setFactory also works during another file's static initialization.
View::Factory& viewFactory() {
  static View::Factory f;
  return f;
}
NullBackend& defaultBackend() {
  static NullBackend* b = new NullBackend();
  return *b;
}
}  // namespace

void View::setFactory(Factory f) { viewFactory() = std::move(f); }

std::unique_ptr<View> View::createWithRect(const std::string& title, int w, int h, float zoom) {
  if (viewFactory()) return viewFactory()(title, w, h, zoom);
  return std::make_unique<PlainView>(title, Size(float(w), float(h)));
}

Director* Director::getInstance() {
  // Never destroyed: nodes released during static destruction still find their services.
  static Director* d = new Director();
  return d;
}

Director::Director() = default;

void Director::setView(std::unique_ptr<View> view) {
  view_ = std::move(view);
  // The layout depends on the frame size, so a new view needs it worked out again for the same
  // design size.
  setDesignResolutionSize(designSize_.width, designSize_.height, ResolutionPolicy::FixedWidth);
}

Size Director::getFrameSize() const { return view_ ? view_->getFrameSize() : designSize_; }

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
  const Size before = winSize_;
  applyDesignResolution(w, h, policy);
  changed_ = true;
  if (visibleHook_ && (before.width != winSize_.width || before.height != winSize_.height)) visibleHook_(before, winSize_);
}

void Director::applyDesignResolution(float w, float h, ResolutionPolicy policy) {
  designSize_ = {w, h};
  Size frame = getFrameSize();
  barWidth_ = 0;
  if (policy == ResolutionPolicy::ExactFit || frame.width <= 0 || frame.height <= 0) {
    winSize_ = designSize_;
    scale_ = frame.width > 0 ? frame.width / w : 1.0f;
    return;
  }
  ViewLayout v = fitView(frame, designSize_);
  scale_ = v.scale;
  winSize_ = v.visible;
  barWidth_ = v.barWidth;
}

Vec2 Director::convertFrameToDesign(Vec2 px) const {
  Size frame = getFrameSize();
  // The y axis flips: with a frame 640 high, scale 0.5 and no bars, pixel (90, 40) becomes design
  // point (180, 1200).
  return {(px.x - barWidth_) / scale_, (frame.height - px.y) / scale_};
}

Vec2 Director::convertDesignToFrame(Vec2 d) const {
  Size frame = getFrameSize();
  return {barWidth_ + d.x * scale_, frame.height - d.y * scale_};
}

void Director::setBackend(Backend* b) { backend_ = b; }
Backend* Director::getBackend() const { return backend_ ? backend_ : &defaultBackend(); }

void Director::runWithScene(Scene* scene) {
  if (running_) {
    replaceScene(scene);
    return;
  }
  next_ = scene;
  setNextScene();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  next_ = scene;
  changed_ = true;
}

void Director::setNextScene() {
  if (!next_) return;
  Ref<Scene> old = running_;
  running_ = next_;
  next_.reset();
  changed_ = true;
  if (old) {
    old->onExit();
    old->cleanup();
    graveyard_.push_back(Ref<Node>(old.get()));
  }
  running_->onEnter();
}

void Director::setNotificationNode(Node* node) {
  if (notification_) {
    notification_->onExit();
    notification_->cleanup();
    graveyard_.push_back(notification_);
  }
  notification_ = node;
  if (notification_) notification_->onEnter();
  changed_ = true;
}

void Director::releaseAtFrameEnd(Node* node) { graveyard_.push_back(Ref<Node>(node)); }

void Director::mainLoop() {
  if (!animating_) return;
  drawScene(float(interval_));
}

void Director::mainLoopFor(double elapsed) {
  if (!animating_) return;
  // A sleep the last frame allowed counts in full; beyond it, a stall is cut as before.
  const double slept = std::max(0.0, elapsed);
  owed_ += std::min(slept, kMaxCatchUp + idle_);
  sinceDrawn_ += slept;
  // A hair under an interval counts as one (a 60 Hz display's frames are not exactly 1/60 s apart);
  // the hair is owed back on the next frame, so the game keeps real time over many frames.
  const double slack = interval_ * 0.05;
  int steps = 0;
  while (owed_ + slack >= interval_) {
    owed_ -= interval_;
    ++steps;
  }
  // One drawing for however many steps (with none due, the frame as it stands).
  // A step that asked the program to end is the last.
  for (int i = 0; i < steps && !endRequested_; ++i) stepScene(float(interval_));
  const bool changed = changed_;
  if (changed || sinceDrawn_ >= kMaxIdle) {
    render();
    sinceDrawn_ = 0;
  } else {
    ++frames_;
    releaseRemoved();
  }
  idle_ = changed ? 0 : nothingDueFor();
}

double Director::nothingDueFor() const {
  if (next_ || endRequested_) return 0;
  double due = kMaxIdle;
  if (!paused_) {
    if (actions_.hasRunning()) return 0;
    due = std::min(due, scheduler_.nextDue());
  }
  due = std::min(due, kMaxIdle - sinceDrawn_) - owed_;
  // Less than a frame is no sleep: the loop's own pace comes first.
  return due >= interval_ ? due : 0;
}

void Director::stepScene(float dt) {
  if (next_) setNextScene();
  if (!paused_) {
    const unsigned long long ran = actions_.stepCount() + scheduler_.runCount();
    // Actions keep pace with the schedules when the scheduler's time scale slows or speeds the game.
    actions_.update(dt * scheduler_.getTimeScale());
    scheduler_.update(dt);
    totalTime_ += dt;
    if (actions_.stepCount() + scheduler_.runCount() != ran) changed_ = true;
  }
}

void Director::drawScene(float dt) {
  stepScene(dt);
  render();
}

void Director::render() {
  Renderer& r = getBackend()->renderer();
  r.beginFrame(clear_);
  if (running_) running_->visit(r, Affine::identity(), 1.0f);
  if (notification_) notification_->visit(r, Affine::identity(), 1.0f);
  r.endFrame();
  ++frames_;
  ++drawn_;
  changed_ = false;
  releaseRemoved();
}

void Director::releaseRemoved() {
  // Nodes removed during the frame die now; their destructors may remove more.
  while (!graveyard_.empty()) {
    std::vector<Ref<Node>> dying;
    dying.swap(graveyard_);
  }
}

void Director::reset() {
  if (running_) {
    running_->onExit();
    running_->cleanup();
  }
  if (notification_) {
    notification_->onExit();
    notification_->cleanup();
  }
  running_.reset();
  next_.reset();
  notification_.reset();
  releaseRemoved();
  actions_.removeAllActions();
  scheduler_.unscheduleAll();
  events_.removeAllEventListeners();
  for (auto& h : resetHooks_) h();
  animating_ = true;
  paused_ = false;
  endRequested_ = false;
  frames_ = 0;
  drawn_ = 0;
  totalTime_ = 0;
  owed_ = 0;
  changed_ = true;
  idle_ = 0;
  sinceDrawn_ = 0;
  scheduler_.setTimeScale(1.0f);
}

Texture* Director::getBackdrop() const { return running_ ? running_->getBackdrop() : nullptr; }

}  // namespace hx
