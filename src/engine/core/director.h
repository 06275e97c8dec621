#pragma once
// The one running game: the frame loop, the design resolution, the running scene and the engine's
// services (scheduler, actions, events, backend).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"

namespace hx {

class Backend;
class Node;
class Scene;
class Texture;

enum class ResolutionPolicy { FixedWidth, ExactFit };

// The drawing surface: its size in pixels. The desktop backend makes a window for it.
class View {
 public:
  virtual ~View() = default;
  virtual Size getFrameSize() const = 0;
  virtual const std::string& getTitle() const = 0;
  virtual float getZoom() const { return 1.0f; }
  // The platform's way of making a window when there is none yet; set by the desktop program.
  using Factory = std::function<std::unique_ptr<View>(const std::string& title, int width, int height, float zoom)>;
  static void setFactory(Factory f);
  static std::unique_ptr<View> createWithRect(const std::string& title, int width, int height, float zoom);
};

// A view with a size and nothing behind it (tests, offscreen runs).
class PlainView : public View {
 public:
  PlainView(std::string title, Size frame) : title_(std::move(title)), frame_(frame) {}
  Size getFrameSize() const override { return frame_; }
  const std::string& getTitle() const override { return title_; }

 private:
  std::string title_;
  Size frame_;
};

class Director {
 public:
  static Director* getInstance();

  // --- surface and resolution -------------------------------------------------------------------
  void setView(std::unique_ptr<View> view);
  View* getView() const { return view_.get(); }
  // The fixed-width policy (view_rule.h): scale = frame width ÷ design width and the design height
  // grows to ceil(frame height ÷ scale), so taller screens see more; a frame wider than the design's
  // shape shows the design height with bars at the sides instead.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // Called each time the visible size changes (a resize, a rotation, full screen), with the size
  // before and after, so that what is on screen can follow the new view at once.
  void setVisibleSizeHook(std::function<void(Size before, Size after)> hook) { visibleHook_ = std::move(hook); }
  Size getDesignResolutionSize() const { return designSize_; }
  Size getWinSize() const { return winSize_; }
  Size getVisibleSize() const { return winSize_; }
  Vec2 getVisibleOrigin() const { return {}; }
  Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
  // Pixels per design unit.
  float getScale() const { return scale_; }
  // Pixels of each side bar (a frame wider than the design's shape); design x 0 lies there.
  float getBarWidth() const { return barWidth_; }
  Size getFrameSize() const;
  // Window pixel (origin top-left) to design units (origin bottom-left), and back.
  Vec2 convertFrameToDesign(Vec2 pixel) const;
  Vec2 convertDesignToFrame(Vec2 design) const;

  // --- frame loop ---------------------------------------------------------------------------------
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }
  // Background and foreground: a stopped loop neither updates nor draws.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // A paused director draws but runs no schedules or actions.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // One frame of the loop (the platform calls it every interval): scene switch, schedules and
  // actions for one interval, drawing, then releasing what was removed during the frame.
  void mainLoop();
  // One frame of a loop paced by the display: `elapsed` seconds of real time have passed since the
  // last one. The game steps by whole intervals, as many as have come due (none on some frames of a
  // fast display, several on a slow one), so it runs at the same speed at every display rate; then
  // it draws once. A stall of more than kMaxCatchUp seconds is not caught up (a sleep the last
  // frame allowed through idleFor is: the game's clock keeps real time over it).
  //
  // A still frame is not drawn: when its steps ran no action and no schedule, the scene changed
  // and nothing outside asked for a frame (requestFrame), the picture on screen is the picture. A
  // still screen is drawn again at least every kMaxIdle seconds all the same.
  void mainLoopFor(double elapsed);
  static constexpr double kMaxCatchUp = 0.25;
  static constexpr double kMaxIdle = 1.0;
  // Something outside the frame's steps changed what is drawn (input, a window change, a host's
  // callback): the next frame draws.
  void requestFrame() { changed_ = true; }
  // Seconds the loop may sleep after the last frame of mainLoopFor before the game has anything to
  // do (at most kMaxIdle; 0 while anything moves or a frame is owed). Input should wake it sooner.
  double idleFor() const { return idle_; }
  // Frames drawn (getTotalFrames counts still frames too).
  unsigned long long getDrawnFrames() const { return drawn_; }
  // The frame itself, with an explicit step (the loop passes the interval).
  void drawScene(float dt);
  unsigned long long getTotalFrames() const { return frames_; }
  double getTotalTime() const { return totalTime_; }
  // Asks the platform to end the program.
  void end() { endRequested_ = true; }
  bool isEndRequested() const { return endRequested_; }

  // --- scenes -------------------------------------------------------------------------------------
  void runWithScene(Scene* scene);
  // The old scene leaves at the start of the next frame and is freed after that frame.
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return running_.get(); }
  // The running scene's backdrop (for the side bars of a wide window), or null.
  Texture* getBackdrop() const;
  // Drawn above the running scene and touched before it (the desktop host's overlays).
  void setNotificationNode(Node* node);
  Node* getNotificationNode() const { return notification_.get(); }

  // --- services -----------------------------------------------------------------------------------
  Scheduler* getScheduler() { return &scheduler_; }
  ActionManager* getActionManager() { return &actions_; }
  EventDispatcher* getEventDispatcher() { return &events_; }
  void setBackend(Backend* backend);  // not owned; a null backend is used when none is set
  Backend* getBackend() const;
  // Keeps a node alive until the end of the frame (removed nodes, so callbacks may remove themselves).
  void releaseAtFrameEnd(Node* node);
  void setClearColor(Color4B c) { clear_ = c; }

  // Drops the scenes, every schedule, action and listener, and the caches; for tests and restarts.
  void reset();
  // Hooks run by reset() so caches in other modules empty themselves.
  void addResetHook(std::function<void()> hook) { resetHooks_.push_back(std::move(hook)); }

 private:
  Director();
  void setNextScene();
  // Scene switch, then schedules and actions for dt (none while paused).
  void stepScene(float dt);
  // Draws the scenes, then releases what was removed during the frame.
  void render();
  // A frame that draws nothing: only what was removed during it is released.
  void releaseRemoved();
  // What the loop may sleep through once this frame is done (idleFor).
  double nothingDueFor() const;

  std::unique_ptr<View> view_;
  Size designSize_{720, 1280};
  void applyDesignResolution(float width, float height, ResolutionPolicy policy);
  std::function<void(Size, Size)> visibleHook_;
  Size winSize_{720, 1280};
  float scale_ = 1.0f;
  float barWidth_ = 0;
  double interval_ = 1.0 / 60.0;
  double owed_ = 0;  // real time not yet stepped (mainLoopFor)
  // A step or something outside changed what is drawn since the last drawing (a host's callback
  // may set it from its own thread).
  std::atomic<bool> changed_{true};
  double idle_ = 0;        // idleFor
  double sinceDrawn_ = 0;  // real time since mainLoopFor last drew
  unsigned long long drawn_ = 0;
  bool displayStats_ = false;
  bool animating_ = true;
  bool paused_ = false;
  bool endRequested_ = false;
  unsigned long long frames_ = 0;
  double totalTime_ = 0;
  Ref<Scene> running_;
  Ref<Scene> next_;
  Ref<Node> notification_;
  std::vector<Ref<Node>> graveyard_;
  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher events_;
  Backend* backend_ = nullptr;
  Color4B clear_{0, 0, 0, 255};
  std::vector<std::function<void()>> resetHooks_;
};

}  // namespace hx
