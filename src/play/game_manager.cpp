// Setting a level up: its configuration, the board fill, the heads-up display and the tool bar, the
// listeners, the continue handler, the "ready"/"go" opening and the cannon's entry.
#include "play/game_manager.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "board/bubble.h"
#include "board/colour_rules.h"
#include "board/level_play.h"
#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "frame/game_common_utils.h"
#include "frame/game_events.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "frame/popup.h"
#include "frame/visible_rect.h"
#include "play/cannon.h"
#include "play/game_scene.h"

namespace hexpop {

// Set afresh by each level's init, and not reset when the play layer goes.
bool bBonusShots = false;
GameManager* GameManager::_instance = nullptr;

namespace {

constexpr const char* kTag = "play";
const hx::Color4B kHudText(246, 255, 0, 255);
const hx::Color4B kBlack(0, 0, 0, 255);

// A HUD label: the house label in yellow with a black outline.
hx::Ref<hx::Label> hudLabel(const std::string& text, float size) {
  hx::Ref<hx::Label> label = GameCommonUtils::createGameLabel(text, size, false);
  if (!label) return nullptr;
  label->setTextColor(kHudText);
  label->enableOutline(kBlack, 2);
  return label;
}

// A sprite added to parent at z and position; null (and nothing added) when the picture is missing.
hx::Sprite* addSprite(hx::Node* parent, const std::string& picture, int z, hx::Vec2 at) {
  hx::Ref<hx::Sprite> s = hx::Sprite::create(picture);
  if (!s) return nullptr;
  s->setPosition(at);
  // The parent owns the sprite from here on; the pointer returned is a borrowed one, good only
  // while the sprite stays attached.
  parent->addChild(s, z);
  return s.get();
}

}  // namespace

hx::Ref<GameManager> GameManager::create(int level) { return hx::createNode<GameManager>(level); }

GameManager::GameManager() = default;

// Undoes what reaches beyond this layer: the time scale sits on the director's scheduler and would
// carry over into the next scene, and the static instance pointer must not be left pointing at a
// freed layer.
GameManager::~GameManager() {
  // A hurried win never outlives its level.
  if (bGoalReached) hx::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
  if (hx::Node* h = hand.get()) h->removeFromParent();
  for (auto& [row, cells] : bubbleMap)
    for (auto& [column, ball] : cells)
      if (ball) ball->removeFromParent();
  bubbleMap.clear();
  // A new level may already have made its own play layer before this one is freed.
  if (_instance == this) _instance = nullptr;
}

// The order matters. The configuration and the shot count come before the board and the HUD, which
// read them; boardTop comes before fillBoard, which places every ball by it; and the static gold
// pointers are set after initHud has made their nodes. A level with nothing to play leaves early,
// and init still returns true.
bool GameManager::init(int level) {
  _instance = this;
  CannonHost::enter(this);
  BubbleHost::enter(this);
  GlobalParameter* profile = GlobalParameter::getInstance();
  GameHelper::getInstance()->changeScene(12);

  // Background decoration, animated by playStarEffect.
  liuxing = addSprite(this, "ui/liuxing.png", 0, {100, 500});
  if (liuxing) {
    liuxing->setAnchorPoint({0.5f, 1.0f});
    liuxing->setRotation(-135);
    liuxing->setVisible(false);
  }
  starEff1 = addSprite(this, "ui/starEff.png", 0, {});
  starEff2 = addSprite(this, "ui/starEff.png", 0, {});
  hx::platform::srand(unsigned(hx::platform::time()));
  schedule([this](float dt) { playStarEffect(dt); }, 5.0f, "playStarEffect");

  hx::Ref<hx::Sprite> line = hx::Sprite::create("ui/topLine.png");
  if (!line) {
    // Without the ceiling there is no board to play on; an empty node keeps the geometry.
    hx::logError(kTag, "GameManager: ui/topLine.png is missing; the board hangs from an empty line");
    line = hx::Sprite::create();
    line->setContentSize({720, 22});
  }
  bubbleBackground = line.get();
  addChild(line);
  const hx::Vec2 top = VisibleRect::top();
  bubbleBackground->setPosition(top.x, top.y - bubbleBackground->getContentSize().height / 2 - 120);

  bLong = board::startsWithLongLine(level);
  tollgateConfig = profile->getTollgateConfigByLevel(level, true);
  tollgateConfig.level = level;  // also for a level the catalogue does not know (an empty entry)
  bBonusShots = board::bonusShotsLevel(level);
  // The configured number is only an input here; startingShots has the last word, and its result
  // is what the check below tests.
  bubbleNum = board::startingShots(level, tollgateConfig.fireBubble);
  if (tollgateConfig.targetBubble.empty() || bubbleNum <= 0) {
    // Nothing to play: the level ends as a failed one at once, so the player gets the way out of a
    // failed level rather than a screen that waits for ever. No board, HUD or opening.
    hx::logError(kTag, "GameManager: config/level" + std::to_string(level) + ".json " +
                           (tollgateConfig.targetBubble.empty() ? "has no balls (missing, unreadable or unplayable)"
                                                                : "gives no shots") +
                           "; the level ends as failed");
    gameState = kStateLost;
    // Put off to the next tick because the layer has no parent yet while init runs, so getParent()
    // could not find the scene that shows the fail screen.
    scheduleOnce(
        [this](float) {
          if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->viewFailLayer();
        },
        0, "viewFailLayer");
    // Still a success: the timer just set lives on this layer and needs it in the scene. Touch and
    // event listeners are not registered, so no continue can be granted to this level.
    return true;
  }

  boardTop = int(bubbleBackground->getContentSize().height - 5 - 17);
  fillBoard();
  resetBubbleBackgroundPos();

  initHud();
  initToolBar();

  toolUseNum = {};
  addedBubbleNum = 0;
  bFired = false;
  lastBubbleNum = bubbleNum;
  // Taken again for each level, since the nodes belong to this layer. Either pointer is null when
  // its picture or label could not be made.
  GameScene::topGoldIcon = goldIcon;
  GameScene::topGoldText = goldLabel;
  GameScene::goldIconScale = 1.0f;

  initEventListeners();
  return true;
}

// Turns the configuration into balls in one pass. Each cell's value carries both a kind and a
// marker, split by colourCodeKind and colourCodeMarker. A ball is recorded three ways that must
// agree: as a child of the line, by its own row and column, and under the same row and column in
// bubbleMap. A skipped cell gets no entry at all from here.
void GameManager::fillBoard() {
  for (const auto& [row, cells] : tollgateConfig.targetBubble) {
    for (const auto& [column, v] : cells) {
      if (!board::isValidCell(row, column)) {
        hx::logWarn(kTag, "level " + std::to_string(tollgateConfig.level) + ": cell (" + std::to_string(row) +
                              ", " + std::to_string(column) + ") is outside the board; skipped");
        continue;
      }
      const int c = colourCodeKind(v);
      hx::Ref<Bubble> ball = Bubble::createBubble(c);
      if (!ball) continue;  // a kind without a picture leaves its cell empty
      const hx::Vec2 at = board::cellPosition(row, column, boardTop);
      ball->setPosition(at);
      bubbleBackground->addChild(ball);
      ball->setRowIndex(row);
      ball->setColumnIndex(column);
      // The middle of the ball in the ball's own space, for marker pictures that are its children
      // and so move and vanish with it.
      const hx::Vec2 centre(ball->getContentSize().width / 2, ball->getContentSize().height / 2);
      switch (colourCodeMarker(v)) {
        case BubbleMarker::None:
          break;
        case BubbleMarker::Pet:
          ball->setBChongwu(true);
          // Unlike the other markers the cage is a child of the line, placed at the cell and not
          // at the ball's centre. At z 10 it draws over the balls, which are added at 0, and it
          // does not go when its ball is removed.
          if (hx::Sprite* cage = addSprite(bubbleBackground, "ui/jiejiu2.png", 10, at)) chongWuSprites.emplace_back(cage);
          break;
        case BubbleMarker::ColorChanger:
          ball->setBChange(true);
          addSprite(ball, "bubble/bubble_change.png", 0, centre);
          changeBubbles.emplace_back(ball.get());
          break;
        case BubbleMarker::Pirate:
          ball->setBHaiDao(true);
          addSprite(ball, "bubble/bubble_haidao.png", 0, centre);
          break;
        case BubbleMarker::AddShots:
          ball->setBAdd(true);
          addSprite(ball, "bubble/bubble_add.png", 0, centre);
          break;
      }
      // Reached only for balls really placed, so a kind that has no picture never enters colorList
      // from here.
      board::addColour(colorList, c);
      bubbleMap[row][column] = ball.get();
    }
  }
}

// Every HUD piece is optional: a missing picture or label leaves its member null, and the code
// that updates it later has to test for that, as the listeners here do.
void GameManager::initHud() {
  const hx::Vec2 top = VisibleRect::top(), leftTop = VisibleRect::leftTop();
  GlobalParameter* profile = GlobalParameter::getInstance();

  if (hx::Ref<hx::Sprite> bar = hx::Sprite::create("ui/top.png")) {
    bar->setScale(1.5f);
    // The offset uses the unscaled height while the bar is drawn 1.5 times as large. A picture 100
    // high is centred 50 below the top and drawn 150 high, so its upper 25 lie beyond the screen
    // edge.
    bar->setPosition(top.x, top.y - bar->getContentSize().height / 2);
    addChild(bar, 2);
  }
  // The goal frame and the gold frame hold their labels at the same spot.
  auto frameLabel = [&](hx::Vec2 at, const std::string& text) -> hx::Label* {
    hx::Sprite* frame = addSprite(this, "ui/infoFrame.png", 2, at);
    if (!frame) return nullptr;
    frame->setScale(1.2f);
    hx::Ref<hx::Label> label = hudLabel(text, 32);
    if (!label) return nullptr;
    // The size is the unscaled one because children are placed in the frame's own space. The
    // frame's 1.2 then applies to the label too: size 32 shows as 38.4, and the 30 to the right as
    // 36.
    const hx::Size fs = frame->getContentSize();
    label->setPosition(fs.width / 2 + 30, fs.height / 2 + 2);
    frame->addChild(label);
    return label.get();
  };
  goalLabel = frameLabel({top.x - 80, top.y - 90}, "0/" + std::to_string(tollgateConfig.iCount));
  if (goalLabel) goalLabel->setTag(0);
  saveIcon = addSprite(this, "ui/jiejiu1.png", 2, {top.x - 135, top.y - 90});
  if (saveIcon) saveIcon->setContentSize({60, 66});

  goldLabel = frameLabel({top.x + 140, top.y - 90}, std::to_string(profile->getTotalGoldNum()));
  goldIcon = addSprite(this, "ui/jiemian_jinbi.png", 2, {top.x + 85, top.y - 90});

  if (hx::Ref<hx::Label> s = hudLabel("0", 32)) {
    s->setPosition(leftTop.x + 80, leftTop.y - 90);
    addChild(s, 2);
    scoreLabel = s.get();
  }
  // Which level this is, on the bar above the score.
  if (hx::Ref<hx::Label> l = hudLabel(LocalizedStrings::format(LocalizedStrings::getStringByKey("guanKa"),
                                                                tollgateConfig.level), 24)) {
    l->setPosition(leftTop.x + 80, leftTop.y - 48);
    l->setName("levelNumber");
    addChild(l, 2);
  }

  if (hx::Ref<hx::Button> b = hx::Button::create("ui/jiemian_shezhi2.png")) {
    const hx::Vec2 rightTop = VisibleRect::rightTop();
    b->setPosition({rightTop.x - 50, rightTop.y - 50});
    b->addTouchEventListener([this](hx::Node* sender, hx::Button::TouchEventType phase) { menuSetCallback(sender, phase); });
    addChild(b, 2);
    b->setName("settingsBtn");
    setBtn = b.get();
  }
  events::listen(this, events::pauseLayerRemoved, [this] {
    // Once the goal is reached the button waits for the level-won bookkeeping.
    if (setBtn && !bGoalReached) setBtn->setVisible(true);
  });
}

void GameManager::initToolBar() {
  const hx::Vec2 bottom = VisibleRect::bottom();
  hx::Ref<hx::Sprite> bar = hx::Sprite::create("ui/bottom.png");
  if (!bar) return;
  // Sinks the bar's lower 20 units below the screen: one 150 high is centred at 75 - 20 = 55 above
  // the bottom edge.
  bar->setPosition(bottom.x, bottom.y + bar->getContentSize().height / 2 - 20);
  addChild(bar, 1);
  const hx::Size bs = bar->getContentSize();
  GlobalParameter* profile = GlobalParameter::getInstance();
  for (int k = 0; k < kToolKinds; ++k) {
    // Slots stand 113 apart, starting 280 left of the bar's middle: -280, -167, -54 and so on. The
    // place follows from k, so a slot that cannot be made leaves a gap and does not shift the
    // others.
    hx::Sprite* slot = addSprite(bar, "ui/toolBGMain1.png", 0, {bs.width / 2 - 280 + 113.0f * float(k), bs.height / 2 + 15});
    if (!slot) continue;
    const hx::Vec2 centre(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
    addSprite(slot, "ui/toolBGMain.png", 0, centre);
    hx::Ref<hx::Button> button = hx::Button::create(profile->getToolImgPath(k));
    if (!button) continue;
    button->setPosition(centre);
    // All the tool buttons share one callback; the tag is the tool's kind and tells them apart.
    button->setTag(k);
    button->addTouchEventListener([this](hx::Node* sender, hx::Button::TouchEventType phase) { toolBtnCallback(sender, phase); });
    slot->addChild(button);
    const float w = button->getContentSize().width;
    if (hx::Ref<hx::Label> stock = hudLabel(std::to_string(profile->getToolNum(k)), 30)) {
      stock->setPosition(w, 0);
      stock->setName("toolNum" + std::to_string(k));
      button->addChild(stock);
      toolNumLabels[k] = stock;
    }
    if (hx::Ref<hx::Sprite> mark = hx::Sprite::create("ui/jia.png")) {
      mark->setPosition(w - 5, 2);
      mark->setName("shop");
      // The mark stands for an empty stock: it shows at 0 and is hidden from 1 up. It is made
      // either way, so that a later stock change only has to switch it.
      mark->setVisible(profile->getToolNum(k) < 1);
      button->addChild(mark);
      toolShopMarks[k] = mark;
    }
  }
}

void GameManager::initEventListeners() {
  hx::Ref<hx::EventListenerTouchOneByOne> touch = hx::EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [this](hx::Touch* t, hx::Event* e) { return onTouchBegan(t, e); };
  touch->onTouchMoved = [this](hx::Touch* t, hx::Event* e) { onTouchMoved(t, e); };
  touch->onTouchEnded = [this](hx::Touch* t, hx::Event* e) { onTouchEnded(t, e); };
  touch->onTouchCancelled = [this](hx::Touch* t, hx::Event* e) { onTouchCancelled(t, e); };
  hx::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

  events::listen(this, events::goldNumChanged, [this] {
    if (goldLabel) goldLabel->setString(std::to_string(GlobalParameter::getInstance()->getTotalGoldNum()));
  });
  events::listen(this, events::gameContinue, [this](int code) { onGameContinue(code); });
  events::listen(this, events::leaderClose, [this] { onLeaderClose(); });
  // The event does not say which tool changed, so every kind is refreshed.
  events::listen(this, events::toolNumChanged, [this] {
    for (int k = 0; k < kToolKinds; ++k) updateToolNum(k);
  });
}

// The single entry for extra shots, whoever grants them. The code is looked up first, then checked
// against the present state, and only then does anything change, so an unknown or ill-timed code
// leaves the level as it was apart from a log line.
void GameManager::onGameContinue(int code) {
  std::optional<board::ContinueGrant> grant = board::continueGrant(code);
  if (!grant) {
    hx::logWarn(kTag, "gameContinue with unknown code " + std::to_string(code) + "; ignored");
    return;
  }
  if (!acceptsContinue(code)) {
    hx::logWarn(kTag, "gameContinue " + std::to_string(code) + " refused in state " + std::to_string(gameState) +
                          " (no shots are granted now)");
    return;
  }
  // acceptsContinue lets code 4 through in the lost state only while the offer is open, so there
  // is an offer to remove and play to resume. During play the grant keeps its own values.
  if (code == 4 && gameState == kStateLost) {
    // The cannon's video ended after the last shot: it takes the place of the offer's own video.
    grant->resumesPlay = true;
    grant->removesOffer = true;
  }
  const int level = tollgateConfig.level;
  if (grant->purchaseType) {
    char detail[64];
    std::snprintf(detail, sizeof detail, "type,%d,level,%d", grant->purchaseType, level);
    GameHelper::getInstance()->logEvent("Purchase", detail);
  }
  // A level at 0 shots granted 10 goes on with bubbleNum and lastBubbleNum both 10. continueNum
  // goes up with every grant, whatever its size, and counts in the star reckoning, so extra shots
  // can alter the stars the meter shows.
  bubbleNum += grant->shots;
  continueNum += 1;
  lastBubbleNum = bubbleNum;
  // The state goes back to waiting before the cannon is refilled below, since the cannon's buttons
  // act only while a ball is in flight or a shot is awaited.
  if (grant->resumesPlay) {
    gameState = kStateWaiting;
    addBubble = false;
  }
  // The cannon gets the new total as well as the added part: the first for its counter, the second
  // for the flying "+added". Before the opening has made the cannon there is nothing to refill,
  // and the total reaches it through addCannonAndPlay.
  if (cannon) cannon->addBubbleContinue(bubbleNum, true, grant->shots);
  addedBubbleNum += grant->shots;
  if (grant->removesOffer) {
    if (auto* scene = dynamic_cast<GameScene*>(getParent())) {
      if (Popup* offer = scene->popups().find<Popup>(GameScene::kContinueSlot)) offer->close();
    }
  }
  if (grant->offersBomb) addOrShowRewardTool(1);
  GameHelper::getInstance()->changeScene(12);
}

// Decides from the state and the open windows whether a grant still has a level to go to. A reward
// that arrives after the player gave up finds the fail screen open and is refused, whatever its
// code.
bool GameManager::acceptsContinue(int code) const {
  auto* scene = dynamic_cast<GameScene*>(getParent());
  if (scene && scene->popups().isOpen(GameScene::kFailSlot)) return false;
  // Without a GameScene as parent no offer can be open, so codes 1 and 2 are refused, while 3 and
  // 4 can still pass during play.
  const bool offerOpen = scene && scene->popups().isOpen(GameScene::kContinueSlot);
  const bool inPlay = gameState == kStateFlying || gameState == kStateWaiting;
  switch (code) {
    case 1:
    case 2:
      return offerOpen && gameState == kStateLost;
    case 3:
      return inPlay;
    case 4:
      return inPlay || (offerOpen && gameState == kStateLost);
    default:
      return false;
  }
}

void GameManager::addStarMeter() {
  // Beside the cannon's counter: the stars a win would earn now, and the shots to spare before one goes.
  hx::Ref<hx::Node> meter = hx::Node::create();
  meter->setName("starMeter");
  meter->setPosition(VisibleRect::bottom() + hx::Vec2(265, 255));  // over the cookie, clear of the waiting ball
  addChild(meter, 1);
  for (int k = 0; k < 3; ++k)
    if (hx::Ref<hx::Sprite> star = hx::Sprite::create("ui/star0.png")) {
      // Brings a star of any width to 28: one 56 wide is scaled by 0.5. The floor of 1 prevents a
      // division by zero for a picture without width.
      star->setScale(28.0f / std::max(1.0f, star->getContentSize().width));
      star->setPosition(float(k - 1) * 30.0f, 0);
      // Tags run from 1 to 3 so that a star's tag can be compared with the number earned: with 2
      // stars, tags 1 and 2 are lit and 3 is dark.
      star->setTag(k + 1);
      meter->addChild(star);
    }
  if (hx::Ref<hx::Label> spare = hudLabel("", 22)) {
    spare->setPosition(0, -30);
    spare->setName("starMeterSpare");
    meter->addChild(spare);
  }
  // A plain pointer will do for the poll, which is scheduled on this layer, the meter's parent.
  hx::Node* node = meter.get();
  // What the meter shows last (stars, shots to spare, shown): the poll touches it only on a change.
  struct Shown {
    int stars = -1, spare = -1;
    bool visible = false;
  };
  // Shared because the closure is copied when it is scheduled: the direct call below and the poll
  // must remember the same last values. The starting -1, -1 and false make the first call differ
  // and so draw.
  auto shown = std::make_shared<Shown>();
  auto show = [this, node, shown](float) {
    const Shown now{board::starsForWin(bubbleNum, continueNum), board::shotsToSpareForStars(bubbleNum, continueNum),
                    !bGoalReached};
    if (now.stars == shown->stars && now.spare == shown->spare && now.visible == shown->visible) return false;
    *shown = now;
    for (int k = 1; k <= 3; ++k)
      if (auto* star = node->getChildByTag<hx::Sprite>(k)) star->setTexture(k <= now.stars ? "ui/star1.png" : "ui/star0.png");
    if (auto* spare = dynamic_cast<hx::Label*>(node->getChildByName("starMeterSpare")))
      spare->setString(now.spare > 0 ? LocalizedStrings::format(LocalizedStrings::getStringByKey("starSpare"), now.spare)
                                     : "");
    node->setVisible(now.visible);
    return true;
  };
  // Draws the meter at once; the poll would leave it blank for its first 0.1 s.
  show(0);
  schedulePoll(show, 0.1f, "starMeter");
}

void GameManager::addReadyGo() {
  MySoundManager::playSoundEffect("sound/ready_go.ogg");
  // The goal, for a moment, as the level opens.
  const int pets = tollgateConfig.iCount;
  // One pet has a sentence of its own without a number; every other count is put into the plural
  // text.
  const std::string goal = pets == 1 ? LocalizedStrings::getStringByKey("freePet")
                                     : LocalizedStrings::format(LocalizedStrings::getStringByKey("freePets"), pets);
  if (hx::Ref<hx::Label> banner = GameCommonUtils::createGameLabel(goal, 56, true)) {
    banner->setPosition(VisibleRect::center() + hx::Vec2(0, 120));
    banner->setName("goalBanner");
    addChild(banner, 5);
    // The banner is gone after 1.4 + 0.3 = 1.7 s and takes itself off the layer.
    banner->runAction(hx::Sequence::create({hx::DelayTime::create(1.4f).get(), hx::FadeOut::create(0.3f).get(),
                                            hx::RemoveSelf::create().get()}));
  }
  const hx::Rect visible = VisibleRect::getVisibleRect();
  const hx::Vec2 top = VisibleRect::top(), left = VisibleRect::left();

  hx::Sprite* ready = addSprite(this, "ui/ready.png", 0, {top.x, top.y + 150});
  if (ready) {
    // From 150 above the top edge down to the middle: on a screen 1280 high, 640 + 150 = 790. The
    // way back is the same length.
    const float drop = float(int(visible.size.height / 2 + 150));
    ready->runAction(hx::Sequence::create({hx::MoveBy::create(0.2f, {0, -drop}), hx::DelayTime::create(0.3f),
                                           hx::MoveBy::create(0.3f, {0, drop})}));
  }
  // "go" carries the opening's timing: the cannon, the aiming dots and the start of play hang on it,
  // so it runs on an empty node when its picture is missing.
  hx::Ref<hx::Node> go = hx::Sprite::create("ui/go.png");
  if (!go) go = hx::Node::create();
  go->setPosition(left.x - 200, left.y);
  addChild(go);
  // The same distance serves both moves of "go". On a screen 720 wide it is 360 + 200 = 560, which
  // carries it from 200 left of the screen to the middle, then on to 200 beyond the right edge.
  const float d = float(int(visible.size.width / 2 + 200));
  // Weak because "ready" may be missing or already gone when the last step comes to remove it.
  hx::WeakRef<hx::Node> readyRef(ready);
  hx::Node* goNode = go.get();
  // Timed from the start of the opening: "go" reaches the middle at 0.9 s, the cannon comes at
  // 1.0, the aiming dots at 1.1, and the tutorial starts at 1.4. The dots need the cannon, so
  // their step must stay behind it, and it does nothing when the cannon could not be made.
  go->runAction(hx::Sequence::create({
      hx::DelayTime::create(0.7f), hx::MoveBy::create(0.2f, {d, 0}), hx::DelayTime::create(0.1f),
      hx::CallFunc::create([this] { addCannonAndPlay(); }), hx::DelayTime::create(0.1f),
      hx::CallFunc::create([this] {
        if (cannon) cannon->initMiaozhunxian();
      }),
      hx::MoveBy::create(0.3f, {d, 0}),
      hx::CallFunc::create([this, readyRef, goNode] {
        if (hx::Node* r = readyRef.get()) r->removeFromParent();
        goNode->removeFromParent();
        runStartTutorial();
      }),
  }));
}

// Without a cannon everything here is left out, the star meter and the reward tools included, and
// the member stays null, which is why its users test it first.
void GameManager::addCannonAndPlay() {
  hx::Ref<Cannon> made = Cannon::create();
  if (!made) {
    hx::logError(kTag, "addCannonAndPlay: the cannon could not be made");
    return;
  }
  cannon = made.get();
  const hx::Vec2 bottom = VisibleRect::bottom();
  cannon->setPosition(bottom.x, bottom.y + 185);
  addChild(made, 0);
  // A level that starts with 10 shots or fewer gets its button for more shots right here, since
  // the counter's setter also brings the buttons in.
  cannon->setbubbleNum(bubbleNum);
  addStarMeter();
  scheduleOnce(
      [this](float) {
        // Runs 0.8 s after the cannon's entry, about 1.8 s into the opening and so after the start
        // tutorial's call. Kind 0 only switches on the long aiming line, the flag init also sets
        // for some levels; the other kinds go through addOrShowRewardTool.
        for (int kind : GlobalParameter::getInstance()->getRewardTools()) {
          if (kind == 0) bLong = true;
          else addOrShowRewardTool(kind);
        }
        runRewardToolTutorial();
      },
      0.8f, "rewardTools");
  GameScene::stage = getParent();
}

}  // namespace hexpop
