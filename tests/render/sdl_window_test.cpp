// The window side of the SDL backend on SDL's dummy video driver (a window with no screen): the
// mouse as touch 0 in design units, Escape, closing, minimising, and the paced frame loop.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"

namespace hx::test {
namespace {

// Drives the SDL window backend with made-up mouse, key and window events and checks what comes
// out the other side. The fixture opens a 360 x 640 window on the dummy driver, hooks it to the
// shared Director with a 720 x 1280 design size, and registers a touch listener that writes each
// callback into one text log. Tests queue events first, then let pumpEvents handle them in order,
// and compare the log, the counters or the Director's state.
class CountingApp : public Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { ++background; }
  void applicationWillEnterForeground() override { ++foreground; }
  int background = 0, foreground = 0;
};

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* was = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, which may invalidate the pointer getenv returned. Empty stands for
    // "was not set", so TearDown then removes the variable.
    savedDriver_ = was ? was : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    backend_ = SdlBackend::createWindow("window test", 360, 640, &error);
    // A skip here leaves out the test body, but TearDown still runs, with a null backend_.
    if (!backend_) GTEST_SKIP() << "no dummy video driver: " << error;
    Director* d = Director::getInstance();
    d->reset();
    d->setView(backend_->makeView());
    d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    d->setBackend(backend_.get());
    listener_ = EventListenerTouchOneByOne::create();
    // The inner lambda keeps the bare pointer, so pass string literals only.
    auto note = [this](const char* what) {
      return [this, what](Touch* t, Event*) { log_ << what << "(" << t->getLocation().x << "," << t->getLocation().y << ") "; };
    };
    // Wrapped because this callback must return a bool, which the lambdas from note do not.
    listener_->onTouchBegan = [this, note](Touch* t, Event* e) {
      note("down")(t, e);
      return true;
    };
    listener_->onTouchMoved = note("move");
    listener_->onTouchEnded = note("up");
    listener_->onTouchCancelled = note("cancel");
    d->getEventDispatcher()->addEventListenerWithFixedPriority(listener_, 1);
  }
  void TearDown() override {
    Director* d = Director::getInstance();
    d->reset();
    d->setBackend(nullptr);
    d->setView(nullptr);
    // Destroyed only after the Director has dropped its raw pointer to it.
    backend_.reset();
    if (savedDriver_.empty()) unsetenv("SDL_VIDEODRIVER");
    else setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
  }

  // SDL copies the event into its queue, so the address of the by-value parameter is enough.
  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that matches the type is filled; button is ignored
    // for motion.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    return e;
  }
  static SDL_Event key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
  }
  static SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  std::string savedDriver_;
  std::unique_ptr<SdlBackend> backend_;
  Ref<EventListenerTouchOneByOne> listener_;
  std::ostringstream log_;
};

TEST_F(SdlWindowTest, TheLeftButtonIsTouchZeroInDesignUnits) {
  // Half a pixel per design unit; design y runs up from the bottom of the 640-pixel window.
  push(mouse(SDL_MOUSEMOTION, 5, 5));  // no button held: nothing
  push(mouse(SDL_MOUSEBUTTONDOWN, 90, 160));
  push(mouse(SDL_MOUSEBUTTONDOWN, 90, 160, SDL_BUTTON_RIGHT));  // other buttons: nothing
  push(mouse(SDL_MOUSEMOTION, 100, 170));
  push(mouse(SDL_MOUSEBUTTONUP, 110, 640));
  push(mouse(SDL_MOUSEBUTTONUP, 110, 640));  // a second release without a press: nothing
  EXPECT_TRUE(backend_->pumpEvents());
  // Pixels double and y flips: (90, 160) gives x 90 * 2 = 180 and y (640 - 160) * 2 = 960; the
  // release at y 640 is the bottom edge, design y 0.
  EXPECT_EQ(log_.str(), "down(180,960) move(200,940) up(220,0) ");
}

TEST_F(SdlWindowTest, EscapeGoesToItsHandlerAndClosingEnds) {
  int asked = 0;
  backend_->setEscapeHandler([&] { ++asked; });
  push(key(SDLK_ESCAPE));
  EXPECT_TRUE(backend_->pumpEvents());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(Director::getInstance()->isEndRequested());
  // Without a handler Escape ends the program.
  backend_->setEscapeHandler(nullptr);
  push(key(SDLK_ESCAPE));
  backend_->pumpEvents();
  EXPECT_TRUE(Director::getInstance()->isEndRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  // False is the signal to stop, where the handled Escape above still returned true.
  EXPECT_FALSE(backend_->pumpEvents());
}

TEST_F(SdlWindowTest, MinimisingIsTheBackgroundAndCancelsAHeldTouch) {
  CountingApp app;
  push(mouse(SDL_MOUSEBUTTONDOWN, 90, 160));
  // Each window event is sent twice, yet must count as one change of state.
  push(window(SDL_WINDOWEVENT_MINIMIZED));
  push(window(SDL_WINDOWEVENT_MINIMIZED));
  push(window(SDL_WINDOWEVENT_RESTORED));
  push(window(SDL_WINDOWEVENT_RESTORED));
  backend_->pumpEvents();
  EXPECT_EQ(app.background, 1);
  EXPECT_EQ(app.foreground, 1);
  // rfind from position 0 is a starts-with test, so the cancel's coordinates are left open.
  EXPECT_EQ(log_.str().rfind("down(180,960) cancel(", 0), 0u) << log_.str();
}

TEST_F(SdlWindowTest, TheLoopRunsFramesUntilTheDirectorEnds) {
  Ref<Scene> scene = Scene::create();
  int frames = 0;
  scene->schedule([&](float) {
    if (++frames == 6) Director::getInstance()->end();
  }, 0, "count");
  Director::getInstance()->runWithScene(scene);
  backend_->runLoop();
  EXPECT_EQ(frames, 6);
  // Each frame steps by the real time since the last: one step a frame when the loop keeps time, more
  // when a frame comes late (a loaded machine), none when one comes early (a coarse clock, as under
  // an emulator); early frames are the exception, so twice the steps is a generous bound.
  EXPECT_GE(Director::getInstance()->getTotalFrames(), 1u);
  EXPECT_LE(Director::getInstance()->getTotalFrames(), 12u);
}

}  // namespace
// F11 fills the screen and F11 again brings the window back, its frame and view with it, even with
// no window manager to send the size changes (the dummy driver has none).
TEST_F(SdlWindowTest, F11FillsTheScreenAndF11AgainRestoresTheWindowAndItsView) {
  SDL_DisplayMode screen{};
  if (SDL_GetDesktopDisplayMode(0, &screen) != 0 || (screen.w == 360 && screen.h == 640))
    GTEST_SKIP() << "no screen of another size";
  Director* d = Director::getInstance();
  struct Step {
    int w, h;
  } steps[] = {{screen.w, screen.h}, {360, 640}, {screen.w, screen.h}, {360, 640}};
  for (const Step& s : steps) {
    push(key(SDLK_F11));
    backend_->pumpEvents();
    backend_->pumpEvents();  // whatever size events the change sent
    int w = 0, h = 0;
    SDL_GetWindowSize(backend_->window(), &w, &h);
    EXPECT_EQ(w, s.w);
    EXPECT_EQ(h, s.h);
    EXPECT_EQ(backend_->frameWidth(), s.w);
    EXPECT_EQ(backend_->frameHeight(), s.h);
    EXPECT_FLOAT_EQ(d->getVisibleSize().width, 720.0f) << "the view rule: the design width fills the frame";
  }
}

}  // namespace hx::test
