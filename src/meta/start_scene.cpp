/*
 * Puts up the title screen and leads from it to the map or the settings strip. init builds the
 * picture and buttons and ends in showImage, which either reports the screen to the host and asks
 * for the banner at once, or covers the title with a splash and leaves both calls to the timed
 * removeImage. Both buttons report to menuCallback, which tells them apart by tag. The settings
 * button hides while its strip is open and returns on the pauseLayerRemoved event.
 */
#include "meta/start_scene.h"

#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/audio.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/game_events.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"
#include "widgets/game_layer_pause.h"
#include "widgets/scene_routes.h"

namespace hexpop {

namespace {

// The effects of play, loaded while the splash covers the title so the first level never waits.
const char* const kPreloadedEffects[] = {
    "sound/click_btn.ogg", "sound/ready_go.ogg", "sound/xiaochu.ogg",     "sound/ciwei.ogg", "sound/tan.ogg",
    "sound/diaoluo.ogg",   "sound/posui.ogg",    "sound/shiyongdaoju.wav", "sound/bomb.ogg",  "sound/bingshuang.ogg",
    "sound/shandian.ogg",  "sound/huoqiu.ogg",   "sound/shibai.wav",       "sound/victory.ogg", "sound/flystar.ogg",
    "sound/cool.ogg",      "sound/good.ogg",     "sound/verygood.ogg",     "sound/perfect.ogg"};

}  // namespace

hx::Ref<hx::Scene> StartScene::createScene() {
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  if (hx::Ref<StartScene> layer = hx::createNode<StartScene>()) {
    scene->addChild(layer);
    scene->setBackdrop(layer->backdrop_);
  }
  return scene;
}

bool StartScene::init() {
  MySoundManager::playBGMusic("sound/main_music.mp3", true);
  hx::Ref<hx::Sprite> bg = hx::Sprite::create("ui/bgS.png");
  if (!bg) {
    hx::logError("title", "ui/bgS.png is missing: no title screen");
    return false;
  }
  backdrop_ = bg->getTexture();  // widened into a wide window's side bars
  const hx::Rect visible = VisibleRect::getVisibleRect();
  bg->setPosition(visible.size.width * 0.5f, visible.size.height * 0.5f);
  bg->setContentSize(visible.size);
  addChild(bg, 0);
  if (hx::Ref<hx::Sprite> logo = hx::Sprite::create("ui/logo.png")) {
    const hx::Vec2 c = VisibleRect::center();
    // With the centre at y = 640 the logo stands at 640 + 320 - 100 = 860.
    logo->setPosition(c.x, c.y + c.y * 0.5f - 100);
    addChild(logo, 0);
  }
  auto handler = [this](hx::Node* s, hx::Button::TouchEventType t) { menuCallback(s, t); };
  if (hx::Ref<hx::Button> start = hx::Button::create("ui/startGame.png")) {
    start->setPosition(VisibleRect::bottom() + hx::Vec2(0, 450));
    start->setTag(kStart);
    start->addTouchEventListener(handler);
    // One pulse takes a second: half to grow to 1.2, half to shrink back to 1.0.
    start->runAction(hx::RepeatForever::create(
        hx::Sequence::create({hx::ScaleTo::create(0.5f, 1.2f), hx::ScaleTo::create(0.5f, 1.0f)})));
    addChild(start, 0);
  }
  if (hx::Ref<hx::Button> set = hx::Button::create("ui/jiemian_shezhi2.png")) {
    set->setPosition(VisibleRect::rightTop() + hx::Vec2(-60, -60));
    set->setTag(kSettings);
    set->addTouchEventListener(handler);
    addChild(set, 0);
    // A plain pointer, as the scene owns the button. It stays null when the picture is missing, so
    // its users test it first.
    setBtn = set.get();
  }
  // The other half of the hiding in menuCallback: without this event the settings button would
  // stay hidden after the strip closes.
  events::listen(this, events::pauseLayerRemoved, [this] {
    if (setBtn) setBtn->setVisible(true);
  });
  showImage();
  return true;
}

void StartScene::menuCallback(hx::Node* sender, hx::Button::TouchEventType type) {
  // The button reports the other phases of a touch here too; acting on ENDED alone gives one click
  // sound and one action a tap.
  if (type != hx::Button::TouchEventType::ENDED) return;
  MySoundManager::playSoundEffect("sound/click_btn.ogg", false);
  switch (sender->getTag()) {
    case kSettings:
      if (setBtn) {
        // The strip of the title: not in a level, its buttons going down from the settings button.
        if (hx::Ref<GameLayerPause> strip = GameLayerPause::create(setBtn->getPosition(), false, true, {&SceneFlow::quit, nullptr})) {
          // Hidden only once the strip exists. If it could not be made, no strip would be there to
          // be removed and bring the button back.
          setBtn->setVisible(false);
          addChild(strip, 0);
        }
      }
      break;
    case kStart: SceneFlow::toMap(0); break;
    default: break;
  }
}

void StartScene::showImage() {
  GlobalParameter* profile = GlobalParameter::getInstance();
  GameHelper* host = GameHelper::getInstance();
  // The flag is cleared below when the splash goes up, so a later title screen takes this short
  // way.
  if (!profile->getFirstInter()) {
    host->changeScene(10);
    host->showBannerGuangGao();
    return;
  }
  host->changeScene(9);
  hx::Ref<hx::Layer> splash = hx::Layer::create();
  splash->setName("splashLayer");
  addChild(splash, 10);
  splashLayer = splash.get();
  const hx::Vec2 c = VisibleRect::center();
  // An unseen button with an empty handler lies over the title, so taps during the splash do not
  // reach the start and settings buttons.
  if (hx::Ref<hx::Button> swallow = GameCommonUtils::getFullScreenButton([](hx::Node*, hx::Button::TouchEventType) {})) {
    swallow->setPosition(c);
    swallow->setOpacity(0);
    splash->addChild(swallow);
  }
  if (hx::Ref<hx::Scale9Sprite> back = hx::Scale9Sprite::create("ui/bqbg.png")) {
    back->setPosition(c);
    back->setContentSize(VisibleRect::getVisibleRect().size);
    splash->addChild(back);
  }
  if (hx::Ref<hx::Scale9Sprite> page = hx::Scale9Sprite::create("ui/beginPage.png")) {
    page->setPosition(c + hx::Vec2(0, 200));
    splash->addChild(page);
  }
  if (hx::Ref<hx::Scale9Sprite> name = hx::Scale9Sprite::create("ui/velmora.png")) {
    name->setPosition(c + hx::Vec2(0, -200));
    splash->addChild(name);
  }
  profile->setFirstInter(false);
  // Runs once after two seconds and makes the host calls that the short way above makes at once.
  scheduleOnce([this](float dt) { removeImage(dt); }, kSplashSeconds, "removeImage");
  for (const char* effect : kPreloadedEffects) hx::audio().preloadEffect(effect);
}

void StartScene::removeImage(float /*dt*/) {
  if (splashLayer) splashLayer->removeFromParent();
  // Removal may free the splash, so the plain pointer must not be kept.
  splashLayer = nullptr;
  GameHelper::getInstance()->showBannerGuangGao();
  GameHelper::getInstance()->changeScene(10);
}

}  // namespace hexpop
