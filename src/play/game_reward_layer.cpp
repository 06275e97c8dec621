/*
 * Builds the notice that hands over a stock of one booster, and stores the gift when its button is
 * pressed. init puts the panel together and gives up with false when the kind is out of range or
 * the panel or button cannot be made. The button leads to menuCallback, which writes the profile,
 * then calls the accepted handler, then closes the notice.
 */
#include "play/game_reward_layer.h"

#include <utility>

#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"

namespace hexpop {

namespace {
constexpr const char* kTag = "reward";

// A line of text in a 500 x 30 box that shrinks it to fit.
void addFittedText(hx::Node* panel, const std::string& text, hx::Vec2 at) {
  hx::Ref<hx::Label> label = GameCommonUtils::createGameLabel(text, 28, false);
  if (!label) return;
  label->setDimensions(500, 30);
  label->setOverflow(hx::Label::Overflow::SHRINK);
  label->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
  label->setPosition(at);
  panel->addChild(label);
}
}  // namespace

hx::Ref<GameRewardLayer> GameRewardLayer::create(int kind, int count, Handlers handlers) {
  return hx::createNode<GameRewardLayer>(kind, count, std::move(handlers));
}

bool GameRewardLayer::init(int kind, int count, Handlers handlers) {
  handlers_ = std::move(handlers);
  setName("rewardLayer");
  if (kind < 0 || kind >= kToolKinds) {
    hx::logError(kTag, "GameRewardLayer: no tool kind " + std::to_string(kind));
    return false;
  }
  addBlocker();
  hx::Node* panel = addFramePanel("ui/jiemian_tongyong4.png", {580, 525});
  if (!panel) return false;
  const float W = 580, H = 525;
  GlobalParameter* profile = GlobalParameter::getInstance();

  // Title, box, booster picture and count may each be missing without stopping the notice; only
  // the panel and the button are required.
  if (hx::Ref<hx::Label> title = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey("getReward"), 53, true)) {
    title->setPosition(W / 2, H - 80);
    panel->addChild(title);
  }
  if (hx::Ref<hx::Sprite> box = hx::Sprite::create("ui/toolBGMain.png")) {
    box->setPosition(W / 2 - 10, H / 2 + 80);
    panel->addChild(box);
    const hx::Size bs = box->getContentSize();
    if (hx::Ref<hx::Sprite> tool = hx::Sprite::create(profile->getToolImgPath(kind))) {
      tool->setPosition(bs.width / 2, bs.height / 2);
      box->addChild(tool);
    }
    if (hx::Ref<hx::Label> n = GameCommonUtils::createGameLabel("+" + std::to_string(count), 34, false)) {
      n->setTextColor({246, 255, 0, 255});
      n->enableOutline({0, 0, 0, 255}, 2);
      // The count is a child of the box, so this places it in the box's own coordinates, at its
      // right edge.
      n->setPosition(bs.width, 20);
      box->addChild(n);
    }
  }
  // The text table is data: its "%s" is filled by our own formatter, never by printf.
  addFittedText(panel, LocalizedStrings::format(LocalizedStrings::getStringByKey("ToolDec"), profile->getToolDec(kind)),
                {W / 2, H / 2 - 5});
  addFittedText(panel, LocalizedStrings::getStringByKey("UseDec"), {W / 2, H / 2 - 50});
  if (!addButton("ui/anniu_shi.png", {W / 2, 140}, 0, Tap::Ends, Click::Before, [this](hx::Button*) { menuCallback(); })) {
    hx::logError(kTag, "GameRewardLayer: ui/anniu_shi.png is missing; the notice could not be closed");
    return false;
  }
  // Set after the last early return, so a failed init leaves both at 0.
  toolKind = kind;
  toolCount = count;
  return true;
}

void GameRewardLayer::menuCallback() {
  GlobalParameter* profile = GlobalParameter::getInstance();
  {
    // The gift and the step it belongs to are stored together or not at all.
    GlobalParameter::Transaction gift;
    // menuCallback adds the stored count to the stock, and takes the step from the profile at the
    // press, not from when the notice opened.
    profile->addToolNum(toolKind, toolCount);
    profile->setLeaderStep(profile->getLeaderStep() + 1);
  }
  // Called after the transaction's scope has ended, because play's handler reads the new stock
  // from the profile for its label. The test is needed: handlers default to empty, and calling an
  // empty std::function throws.
  if (handlers_.accepted) handlers_.accepted(toolKind);
  close();
}

}  // namespace hexpop
