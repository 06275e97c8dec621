/*
 * Sets up the scene around a level and decides how that level ends. init lays the curtain, the
 * backgrounds and the play layer, then reports the start. From then on play calls back into the
 * scene to open popups, which go into named slots of popups_. Won, lost and left all pass through
 * endLevel, where the first claim shuts out the other two, so the result screens and their records
 * cannot contradict each other.
 */
#include "play/game_scene.h"

#include <algorithm>
#include <string>

#include "engine/core/director.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"
#include "play/buy_bubble_win.h"
#include "play/game_continue_layer.h"
#include "play/game_fail_layer.h"
#include "play/game_manager.h"
#include "play/game_success_layer.h"
#include "widgets/cloud_curtain.h"
#include "widgets/scene_routes.h"

namespace hexpop {

namespace {
constexpr const char* kTag = "play";
}

// The scene is returned even when the layer cannot be made; it then has neither layer nor
// backdrop.
hx::Ref<hx::Scene> GameScene::createScene(int level) {
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  if (hx::Ref<GameScene> layer = create(level)) {
    scene->addChild(layer);
    scene->setBackdrop(layer->backdrop_);
  }
  return scene;
}

hx::Ref<GameScene> GameScene::create(int level) { return hx::createNode<GameScene>(level); }

GameScene::GameScene() = default;
GameScene::~GameScene() = default;

bool GameScene::init(int level) {
  // The curtain that covered the change from the map opens over the level.
  hx::Ref<hx::Node> front = hx::Node::create(), back = hx::Node::create();
  addChild(front, 100);
  addChild(back, 100);
  CloudCurtain::addClouds(front, back, true);

  MySoundManager::playBGMusic("sound/game_scene_bg.mp3", true);

  const hx::Rect visible = VisibleRect::getVisibleRect();
  // The larger ratio wins, so a 960 x 1280 picture covers the visible area in both directions. For
  // 1080 x 1920 the ratios are 1.125 and 1.5, and s is 1.5.
  const float s = std::max(visible.size.width / 960.0f, visible.size.height / 1280.0f);
  if (hx::Ref<hx::Sprite> bg = hx::Sprite::create("ui/IngameBG.png")) {
    bg->setScale(s);
    bg->setPosition(VisibleRect::center());
    backdrop_ = bg->getTexture();  // widened into a wide window's side bars
    addChild(bg, 0);
  }
  level_ = level;
  // The second step keeps the number in 0..2 for negative levels too, as % keeps the sign in C++:
  // level -1 gives -1, then 2, so bg2; level 4 gives bg1.
  const std::string picture = "ui/bg" + std::to_string(((level % 3) + 3) % 3) + ".png";
  hx::Ref<hx::Sprite> ground = hx::Sprite::create(picture);
  if (!ground) {
    hx::logError(kTag, "GameScene: level " + std::to_string(level) + " has no background " + picture);
    return false;
  }
  ground->setScale(s);
  ground->setAnchorPoint({0.5f, 0.0f});
  ground->setPosition(VisibleRect::bottom());
  addChild(ground, 0);

  GlobalParameter::getInstance()->initAllBubbleList();

  // The play layer finds this scene as its parent whenever it opens a popup.
  hx::Ref<GameManager> play = GameManager::create(level);
  // Without a play layer the scene still stands, so the methods below test gameManager before they
  // use it.
  if (play) {
    gameManager = play.get();
    addChild(play, 0);
  }
  GameHelper::getInstance()->startLevel(level);
  return true;
}

// The first end claimed stays, and claiming that same end again also returns true. OnTouchOver
// relies on this: it claims Lost, and the delayed viewFailLayer claims Lost once more and goes on,
// while a Won or Left in between gets false.
bool GameScene::endLevel(LevelEnd how) {
  if (levelEnd_ == LevelEnd::None) levelEnd_ = how;
  return levelEnd_ == how;
}

void GameScene::viewSuccessLayer(const LevelResult& result, int oldStar) {
  if (!endLevel(LevelEnd::Won)) return;
  GlobalParameter::getInstance()->addLifeNum(1);
  GameSuccessLayer::Handlers h;
  // Gold goes through the play layer while there is one; otherwise it is added straight to the
  // total, so the payment is not lost.
  h.payGold = [this](hx::Vec2 from, int gold) {
    if (GameManager* gm = gameManager.get()) gm->getGold(from, gold);
    else GlobalParameter::getInstance()->addTotalGoldNum(gold);
  };
  if (auto* layer = popups_.open(kSuccessSlot, GameSuccessLayer::create(result, std::move(h)), 10))
    layer->showStarReward(oldStar, result.stars);
  // The win is recorded even if the success popup did not open. lastBubbleNum holds the shots left
  // when the goal was reached.
  if (GameManager* gm = gameManager.get()) {
    const PlayState& s = gm->state();
    GameHelper::getInstance()->finishLevel(s.tollgateConfig.level, s.lastBubbleNum, gm->getUsedTools(),
                                           gm->getLevelProgress());
  }
}

bool GameScene::levelAccepts(int code) const {
  GameManager* gm = gameManager.get();
  return gm && gm->acceptsContinue(code);
}

// Opening this popup claims no end, so the level can still go on; only giving up leads to
// viewFailLayer, which claims Lost.
void GameScene::viewContinueLayer() {
  if (levelEnd_ != LevelEnd::None) return;  // a leave under way: nothing opens or charges over its curtain
  GameContinueLayer::Handlers h;
  h.needGold = [this] { showAddGoldWin(21); };
  h.accepts = [this](int code) { return levelAccepts(code); };
  h.gaveUp = [this] { viewFailLayer(); };
  popups_.open(kContinueSlot, GameContinueLayer::create(std::move(h)), 0);
}

void GameScene::viewFailLayer() {
  if (!endLevel(LevelEnd::Lost)) return;
  MySoundManager::playSoundEffect("sound/shibai.wav");
  popups_.open(kFailSlot, GameFailLayer::create(level_), 10);
  if (GameManager* gm = gameManager.get()) {
    const PlayState& s = gm->state();
    // The 0 sets a lost level apart from one the player left, for which GameManager::leaveLevel
    // passes 1.
    GameHelper::getInstance()->failLevel(s.tollgateConfig.level, 0, s.lastBubbleNum, gm->getUsedTools(), s.bFired,
                                         gm->getLevelProgress());
  }
}

void GameScene::viewShopLayer(int from) { popups_.open(kShopSlot, SceneFlow::makeShop(from), 0); }

void GameScene::showAddGoldWin(int from) { popups_.open(kAddGoldSlot, SceneFlow::makeAddGold(from), 0); }

void GameScene::showBuyBubbleWin() {
  BuyBubbleWin::Handlers h;
  h.needGold = [this] { showAddGoldWin(20); };
  h.accepts = [this](int code) { return levelAccepts(code); };
  // GameManager::onGoalReached looks in this slot to close the popup when the level is won, so it
  // has to be opened here.
  popups_.open(kBuyBubbleSlot, BuyBubbleWin::create(0, std::move(h)), 0);
}

}  // namespace hexpop
