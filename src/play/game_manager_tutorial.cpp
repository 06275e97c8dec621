// The guides that play opens: the start-of-level rows when the opening ends, the guide of the
// granted boosters when they are handed out, the booster guides, the two tips of level 1, and the
// reward notice of a won tutorial level.
#include "play/cannon.h"
#include "board/level_play.h"
#include "frame/global_parameter.h"
#include "frame/visible_rect.h"
#include "play/game_manager.h"
#include "play/game_reward_layer.h"
#include "widgets/change_hand.h"
#include "widgets/game_leader_layer.h"
#include "widgets/tutorial_table.h"

namespace hexpop {

namespace {
constexpr int kGuideZ = 100;
constexpr int kHandZ = 20;

TutorialStart levelStart(const GameManager& gm) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  TutorialStart s;
  s.step = profile->getLeaderStep();
  s.level = gm.state().tollgateConfig.level;
  for (int k = 0; k < int(s.stock.size()); ++k) s.stock[k] = profile->getToolNum(k);
  s.bestScore = profile->getBestScore(s.level);
  s.rewardBoxDone = profile->getRewardBoxLeader();
  return s;
}
}  // namespace

GameLeaderLayer* GameManager::openGuide(const GuideSpec& spec) {
  // Nothing is left to teach once the level is won or lost.
  if (gameState == kStateWon || gameState == kStateLost) return nullptr;
  hx::Ref<GameLeaderLayer> guide = GameLeaderLayer::create(spec);
  if (!guide) return nullptr;
  // A drag held as the guide opens ends under it: its aim line and its aim go with the guide's arrival.
  clearAllAimPts();
  if (gameState == kStateWaiting) {
    flyDir = {0, 0};
    if (cannon) {
      cannon->rotateCannon({0, 0});
      cannon->changeBtnView(true);
    }
  }
  addChild(guide, kGuideZ);
  // An older guide still shown stays; only the newest is remembered.
  leaderLayer = guide.get();
  return guide.get();
}

void GameManager::onLeaderClose() {
  // Another guide closing must not make play forget the one still shown.
  auto* shown = dynamic_cast<GameLeaderLayer*>(leaderLayer.get());
  if (!shown || shown->isClosed() || !shown->getParent()) leaderLayer.reset();
}

void GameManager::runStartTutorial() {
  if (auto spec = TutorialTable::startGuide(levelStart(*this))) openGuide(*spec);
  gameState = kStateWaiting;
}

void GameManager::runRewardToolTutorial() {
  // Both point at the free booster button: without a granted booster there is nothing to show.
  if (!rewardToolBtn || !rewardToolBtn->isVisible()) return;
  const TutorialStart start = levelStart(*this);
  if (auto spec = TutorialTable::rewardToolGuide(start)) {
    openGuide(*spec);
    return;
  }
  if (auto at = TutorialTable::rewardToolHand(start)) {
    if (hand) return;
    if (hx::Ref<ChangeHand> h = ChangeHand::createHand()) {
      h->setPosition(*at);
      addChild(h, kHandZ);
      hand = h.get();
    }
  }
}

void GameManager::openRescueLeader(int radius) { openGuide(TutorialTable::rescueGuide(radius)); }

void GameManager::checkChangeBubbleLeader() {
  if (tollgateConfig.level != 1 || GlobalParameter::getInstance()->getBestScore(1) >= 1) return;
  const int fired = board::startingShots(tollgateConfig.level, tollgateConfig.fireBubble) + addedBubbleNum - bubbleNum;
  if (fired != 1) return;
  openGuide(TutorialTable::changeBubbleGuide());
}

void GameManager::runToolTutorial(int kind) {
  const int step = GlobalParameter::getInstance()->getLeaderStep();
  std::optional<GuideSpec> spec = TutorialTable::toolGuide(kind, step, tollgateConfig.level, score);
  if (!spec) return;
  openGuide(*spec);
  // The wall-bounce guide shows the line that it teaches: aimed at the wall under its hole.
  if (kind == 0) viewAllAimPts(VisibleRect::right() + hx::Vec2(-30, -80));
}

bool GameManager::openRewardNotice(int toolKind, int count) {
  // The notice is this layer's child: it cannot outlive it.
  GameRewardLayer::Handlers h;
  h.accepted = [this](int kind) {
    updateToolNum(kind);
    addSuccessLayer(true);
  };
  hx::Ref<GameRewardLayer> notice = GameRewardLayer::create(toolKind, count, std::move(h));
  if (!notice) return false;  // the win is recorded at once instead
  addChild(notice, 100);
  rewardLayer = notice.get();
  return true;
}

}  // namespace hexpop
