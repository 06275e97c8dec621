// What a phone sends, pushed through SDL's event queue into the window backend (SDL's dummy video
// driver): fingers, the system's cancel, background and foreground, low memory, the back key and a
// new surface size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/audio.h"
#include "engine/ui/button.h"

namespace hx::test {
namespace {

class PhoneApp : public Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {
    ++background;
    Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    ++foreground;
    Director::getInstance()->startAnimation();
  }
  int background = 0, foreground = 0;
};

class PhoneInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* was = std::getenv("SDL_VIDEODRIVER");
    savedDriver_ = was ? was : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    backend_ = SdlBackend::createWindow("phone test", 360, 640, &error);
    if (!backend_) GTEST_SKIP() << "no dummy video driver: " << error;
    Director* d = Director::getInstance();
    d->reset();
    d->setView(backend_->makeView());
    d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    d->setBackend(backend_.get());
    d->startAnimation();
    setAudioEngine(&audio_);
    listener_ = EventListenerTouchOneByOne::create();
    auto note = [this](const char* what) {
      return [this, what](Touch* t, Event*) {
        log_ << what << "(" << t->getLocation().x << "," << t->getLocation().y << ") ";
      };
    };
    listener_->onTouchBegan = [note](Touch* t, Event* e) {
      note("down")(t, e);
      return true;
    };
    listener_->onTouchMoved = note("move");
    listener_->onTouchEnded = note("up");
    listener_->onTouchCancelled = note("cancel");
    d->getEventDispatcher()->addEventListenerWithFixedPriority(listener_, 1);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own news of its making
  }
  void TearDown() override {
    Director* d = Director::getInstance();
    d->reset();
    d->startAnimation();
    d->setBackend(nullptr);
    d->setView(nullptr);
    setAudioEngine(nullptr);
    backend_.reset();
    if (savedDriver_.empty()) unsetenv("SDL_VIDEODRIVER");
    else setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
  }

  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  // A finger at (x, y), 0..1 across the window.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  }
  static SDL_Event key(SDL_Keycode k) {
    SDL_Event e = plain(SDL_KEYDOWN);
    e.key.keysym.sym = k;
    return e;
  }
  static SDL_Event window(Uint8 what) {
    SDL_Event e = plain(SDL_WINDOWEVENT);
    e.window.event = what;
    return e;
  }

  std::string savedDriver_;
  std::unique_ptr<SdlBackend> backend_;
  RecordingAudio audio_;
  Ref<EventListenerTouchOneByOne> listener_;
  std::ostringstream log_;
};

TEST_F(PhoneInputTest, TheFirstFingerDownOwnsTheTouchUntilItLifts) {
  // 360 x 640 pixels show 720 x 1280 design units, y up from the bottom.
  push(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
  push(finger(SDL_FINGERDOWN, 8, 0.75f, 0.25f));    // a second finger: ignored
  push(finger(SDL_FINGERMOTION, 8, 0.8f, 0.25f));
  push(finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f));
  push(finger(SDL_FINGERUP, 8, 0.8f, 0.25f));       // lifting the other one ends nothing
  push(finger(SDL_FINGERUP, 7, 0.5f, 1.0f));
  push(finger(SDL_FINGERDOWN, 9, 0.0f, 0.0f));      // free again: the next finger owns it
  push(finger(SDL_FINGERUP, 9, 0.0f, 0.0f));
  // What SDL makes up from fingers as mouse events, and from the mouse as fingers, is not a touch.
  SDL_Event fake = plain(SDL_MOUSEBUTTONDOWN);
  fake.button.which = SDL_TOUCH_MOUSEID;
  fake.button.button = SDL_BUTTON_LEFT;
  push(fake);
  push(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(backend_->pumpEvents());
  EXPECT_EQ(log_.str(), "down(180,640) move(360,320) up(360,0) down(0,1280) up(0,1280) ");
}

TEST_F(PhoneInputTest, ATouchTheSystemTakesEndsAsACancelAndLeavesNoButtonPressed) {
  Ref<Scene> scene = Scene::create();
  Ref<Button> button = Button::create();
  button->setContentSize(Size(200, 200));
  button->setAnchorPoint(Vec2(0.5f, 0.5f));
  button->setPosition(360, 640);
  std::string phases;
  button->addTouchEventListener([&](Node*, Button::TouchEventType t) {
    phases += t == Button::TouchEventType::BEGAN ? "began " : t == Button::TouchEventType::ENDED ? "ended "
              : t == Button::TouchEventType::CANCELED ? "canceled " : "moved ";
  });
  scene->addChild(button);
  Director::getInstance()->runWithScene(scene);
  Director::getInstance()->drawScene(0);
  for (Uint32 takenBy : {Uint32(SDL_APP_WILLENTERBACKGROUND), Uint32(SDL_WINDOWEVENT)}) {
    phases.clear();
    push(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    backend_->pumpEvents();
    // The system's lifecycle news is acted on as SDL sends it, the window's when polled.
    push(takenBy == SDL_WINDOWEVENT ? window(SDL_WINDOWEVENT_FOCUS_LOST) : plain(takenBy));
    push(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));  // what SDL sends for the lost finger afterwards
    backend_->pumpEvents();
    EXPECT_EQ(phases, "began canceled ") << (takenBy == SDL_WINDOWEVENT ? "focus lost" : "background");
    EXPECT_FALSE(button->isHighlighted());
    push(plain(SDL_APP_DIDENTERFOREGROUND));
    backend_->pumpEvents();
  }
}

TEST_F(PhoneInputTest, TheBackgroundPausesTheLoopAndAllSoundAndTheForegroundResumesThem) {
  PhoneApp app;
  audio_.playBackgroundMusic("music/map.ogg", true);
  push(plain(SDL_APP_WILLENTERBACKGROUND));
  // At once, as SDL sends it: a phone may stop the game's thread before the next poll.
  EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
  push(window(SDL_WINDOWEVENT_MINIMIZED));  // a phone also hides its window: still one step
  backend_->pumpEvents();
  EXPECT_EQ(app.background, 1);
  EXPECT_TRUE(backend_->isInBackground());
  EXPECT_FALSE(Director::getInstance()->isAnimating());
  EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
  push(plain(SDL_APP_DIDENTERFOREGROUND));
  push(window(SDL_WINDOWEVENT_RESTORED));
  backend_->pumpEvents();
  EXPECT_EQ(app.foreground, 1);
  EXPECT_FALSE(backend_->isInBackground());
  EXPECT_TRUE(Director::getInstance()->isAnimating());
  EXPECT_TRUE(audio_.isBackgroundMusicPlaying());

  // Music the game had paused itself stays paused after the round trip.
  audio_.pauseBackgroundMusic();
  push(plain(SDL_APP_WILLENTERBACKGROUND));
  push(plain(SDL_APP_DIDENTERFOREGROUND));
  backend_->pumpEvents();
  EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
  EXPECT_EQ(app.background, 2);
}

TEST_F(PhoneInputTest, LowMemoryLetsGoOfPicturesNothingShows) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string shown = dir + "/hexpop-lowmem-shown.png", unused = dir + "/hexpop-lowmem-unused.png";
  for (const std::string& path : {shown, unused}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xffffffffu);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
  }
  TextureCache* cache = TextureCache::getInstance();
  Ref<Texture> held(cache->addImage(shown));
  ASSERT_TRUE(held);
  ASSERT_TRUE(cache->addImage(unused));
  push(plain(SDL_APP_LOWMEMORY));
  backend_->pumpEvents();
  EXPECT_EQ(cache->getTextureForKey(unused), nullptr);
  EXPECT_EQ(cache->getTextureForKey(shown), held.get()) << "a picture in use stays";
  std::filesystem::remove(shown);
  std::filesystem::remove(unused);
}

TEST_F(PhoneInputTest, TheBackKeyAsksForTheExitDialogLikeEscape) {
  int asked = 0;
  backend_->setEscapeHandler([&] { ++asked; });
  push(key(SDLK_AC_BACK));
  SDL_Event held = key(SDLK_AC_BACK);
  held.key.repeat = 1;  // a held key asks once
  push(held);
  push(key(SDLK_ESCAPE));
  backend_->pumpEvents();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(Director::getInstance()->isEndRequested());
}

TEST_F(PhoneInputTest, F11TogglesFullScreen) {
  auto full = [this] { return (SDL_GetWindowFlags(backend_->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
  ASSERT_FALSE(full());
  push(key(SDLK_F11));
  backend_->pumpEvents();
  EXPECT_TRUE(full());
  push(key(SDLK_F11));
  backend_->pumpEvents();
  EXPECT_FALSE(full());
}

struct ResizeCase {
  int w, h;
  float visibleW, visibleH, scale, bar;
};

TEST_F(PhoneInputTest, ANewSurfaceSizeReLaysTheViewByTheOneRule) {
  const ResizeCase cases[] = {
      {1080, 2340, 720, 1560, 1.5f, 0},        // a tall phone: the extra height shows
      {720, 1280, 720, 1280, 1.0f, 0},         // exactly 9:16
      {1000, 1000, 720, 1280, 1000.0f / 1280, (1000 - 562.5f) / 2},  // wider: bars at the sides
      {2340, 1080, 720, 1280, 1080.0f / 1280, (2340 - 607.5f) / 2},  // the phone turned
  };
  Director* d = Director::getInstance();
  for (const ResizeCase& c : cases) {
    SDL_SetWindowSize(backend_->window(), c.w, c.h);  // SDL queues the size change
    backend_->pumpEvents();
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_EQ(backend_->frameWidth(), c.w);
    EXPECT_EQ(d->getVisibleSize().width, c.visibleW);
    EXPECT_EQ(d->getVisibleSize().height, c.visibleH);
    EXPECT_FLOAT_EQ(d->getScale(), c.scale);
    EXPECT_FLOAT_EQ(d->getBarWidth(), c.bar);
    // A finger at the visible area's left edge is at design x 0.
    log_.str("");
    push(finger(SDL_FINGERDOWN, 1, (c.bar + 0.5f) / float(c.w), 1.0f));
    push(finger(SDL_FINGERUP, 1, (c.bar + 0.5f) / float(c.w), 1.0f));
    backend_->pumpEvents();
    EXPECT_EQ(log_.str().rfind("down(0", 0), 0u) << log_.str();
  }
  // The bars are black and the design area is drawn between them.
  Ref<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create({255, 255, 255, 255}, 720, 1280));
  scene->addChild(LayerColor::create({255, 0, 0, 255}, 2000, 100));  // reaches into the bars
  d->runWithScene(scene);
  d->drawScene(0);
  const int bar = int(d->getBarWidth());
  Color4B inBar = backend_->readPixel(bar / 2, 1080 - 10), inside = backend_->readPixel(2340 / 2, 540);
  EXPECT_EQ(inBar.r + inBar.g + inBar.b, 0);
  EXPECT_EQ(inside.r + inside.g + inside.b, 255 * 3);

  // The software window's frame took the new size: frames drawn in changed regions only (the
  // bars counted in every box) still equal whole ones.
  if (!backend_->isPartialRedraw()) return;
  backend_->setRedrawCheck(true);
  Ref<LayerColor> mover = LayerColor::create({0, 0, 255, 255}, 100, 100);
  scene->addChild(mover);
  for (float x : {-60.0f, 300.0f, 680.0f}) {  // out into the left bar, the middle, the right bar
    mover->setPosition(x, 600);
    d->drawScene(0);
    SCOPED_TRACE(x);
    EXPECT_GT(backend_->lastRedrawnFraction(), 0.0);
    EXPECT_LT(backend_->lastRedrawnFraction(), 0.2);
  }
  EXPECT_EQ(backend_->redrawMismatches(), 0u);
  inBar = backend_->readPixel(bar / 2, 1080 - 10);
  EXPECT_EQ(inBar.r + inBar.g + inBar.b, 0);

  // With a backdrop the bars show it widened and dimmed: a white picture reads grey, not black
  // nor white; the design area is the scene's own, and changed regions still equal whole frames.
  const std::vector<uint8_t> white(16 * 16 * 4, 255);
  scene->setBackdrop(Texture::createWithPixels(16, 16, white.data(), "backdrop"));
  backend_->setUnderlays(false);
  for (float x : {-60.0f, 300.0f}) {
    mover->setPosition(x, 600);
    d->drawScene(0);
    SCOPED_TRACE(x);
    inBar = backend_->readPixel(bar / 2, 10);
    EXPECT_GT(inBar.r, 60);
    EXPECT_LT(inBar.r, 200);
    EXPECT_EQ(inBar.r, inBar.b);
    inside = backend_->readPixel(2340 / 2, 100);
    EXPECT_EQ(inside.r + inside.g + inside.b, 255 * 3);
  }
  EXPECT_EQ(backend_->redrawMismatches(), 0u);
}

}  // namespace
}  // namespace hx::test
