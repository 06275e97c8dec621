/*
 * Runs a prize wheel with three reels whose outcome is fixed before they move. spinStart picks a
 * row of kPrizes and turns it into reel targets, update scrolls the strips until each reel meets
 * its target, pay books the prize, and refreshAfterSpin makes the wheel idle two seconds later.
 * state_ guards that order, so a tap or a video event cannot start a spin over a running one. A
 * full daily count spins at once; later spins wait for a video event. pendingSpin_ and open_ are
 * static, so that event can be served after the wheel was closed.
 */
#include "meta/lucky_spin.h"

#include <cstdio>
#include <ctime>

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/gfx/clipping_node.h"
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "frame/game_common_utils.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/visible_rect.h"
#include "meta/lucky_spin_help.h"
#include "widgets/coin_effects.h"

namespace hexpop {

namespace {

constexpr const char* kTag = "spin";
constexpr const char* kCountdown = "updateAddLifeTime";
constexpr int kCloseTag = 0, kSpinTag = 1, kHelpTag = 2, kSpinTextTag = 8, kVideoIconTag = 9;
constexpr int kSpinVideoCode = 26;
constexpr float kPanelW = 652, kPanelH = 736;

// y is the starting place inside the strip. The entries of kStrip lie 170 apart and update moves
// symbols by kSymbolPitch, so the two have to agree.
struct Symbol {
  const char* image;
  float scale, y;
};
// By tag: gold, the three tools, the star.
constexpr std::array<Symbol, LuckySpin::kSymbols> kStrip = {{{"ui/jiemian_jinbi.png", 1.4f, 170},
                                                             {"bubble/bubble_11.png", 1.5f, 0},
                                                             {"bubble/bubble_12.png", 1.5f, -170},
                                                             {"bubble/bubble_13.png", 1.3f, -340},
                                                             {"ui/bigStar1.png", 0.8f, -510}}};
// The burst's picture by reward kind.
constexpr std::array<const char*, 4> kPrizeImages = {"ui/jiemian_jinbi.png", "bubble/bubble_11.png",
                                                     "bubble/bubble_12.png", "bubble/bubble_13.png"};
// The last r of each row's range (r = rand() mod 101).
constexpr std::array<int, 10> kRowEnds = {30, 33, 53, 56, 71, 73, 93, 96, 99, 100};
// The new player's first three spins: 50 gold, 200 gold, 1000 gold.
constexpr std::array<int, 3> kScriptedRows = {0, 1, 9};

GlobalParameter& profile() { return *GlobalParameter::getInstance(); }

std::string twoDigits(long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// Each row holds the winning symbol, the number of reels showing it, the reward kind and the
// amount. The kind also indexes the four pictures of kPrizeImages, and 0 is gold, so the star rows
// carry 0 and not 4. kRowEnds and kScriptedRows refer to rows by position: reordering this table
// changes the odds and the scripted prizes.
const std::array<LuckySpin::Prize, 10> LuckySpin::kPrizes = {{{0, 2, 0, 50},
                                                             {0, 3, 0, 200},
                                                             {1, 2, 1, 1},
                                                             {1, 3, 1, 3},
                                                             {3, 2, 3, 1},
                                                             {3, 3, 3, 3},
                                                             {2, 2, 2, 1},
                                                             {2, 3, 2, 3},
                                                             {4, 2, 0, 300},
                                                             {4, 3, 0, 1000}}};

bool LuckySpin::pendingSpin_ = false;
hx::WeakRef<LuckySpin> LuckySpin::open_;

// Takes the first row whose end is not below r: 30 gives row 0, 31 gives row 1, and 100 gives row
// 9. Of the 101 possible draws, row 0 gets 31 and row 9 gets one. An r above 100 also falls to the
// last row.
int LuckySpin::prizeRow(int r) {
  for (size_t row = 0; row < kRowEnds.size(); ++row)
    if (r <= kRowEnds[row]) return int(row);
  return int(kRowEnds.size()) - 1;
}

const char* LuckySpin::symbolImage(int symbol) {
  return symbol >= 0 && symbol < kSymbols ? kStrip[size_t(symbol)].image : "";
}

const char* LuckySpin::prizeImage(int kind) {
  return kind >= 0 && kind < int(kPrizeImages.size()) ? kPrizeImages[size_t(kind)] : "";
}

namespace {
// Compares calendar days, not elapsed time: 23:59 and 00:01 two minutes later count as different
// dates.
bool sameLocalDate(long a, long b) {
  const ZDYTime x = GlobalParameter::time2ZDYTime(a), y = GlobalParameter::time2ZDYTime(b);
  return x.year == y.year && x.month == y.month && x.day == y.day;
}
}  // namespace

// There are two ways to be due. With a video ready and 1 to 9 spins left, levels 3, 13, 23 and so
// on qualify. With 10 left no video is needed, but the level must be at least 13: level 13 then
// qualifies on any day, level 14 only when lastSpinTime falls on another date than now.
bool LuckySpin::dueAfterWin(int level, int spinsLeft, bool adReady, long lastSpinTime, long now) {
  const bool third = (level - 1) % 10 == 2;  // 3, 13, 23, ...
  if (adReady && third && spinsLeft >= 1 && spinsLeft <= 9) return true;
  return level >= 13 && spinsLeft == 10 && (third || !sameLocalDate(lastSpinTime, now));
}

int LuckySpin::spinsLeftToday() {
  // Has to run before the count is read. init and the end of the countdown come through here; the
  // spin itself reads the count directly.
  profile().initSpinUserData();
  return profile().getSpinCount();
}

void LuckySpin::keepLateSpins(hx::Node* map) {
  if (!map) return;
  events::listen(map, events::spinVideo, [map] {
    // An open wheel takes the event itself.
    LuckySpin* open = open_.get();
    // Works whichever listener hears the event first: an open wheel that was first has already
    // cleared pendingSpin_, and a map that is first sees the open wheel and leaves the event to
    // it.
    if (!pendingSpin_ || (open && open->getParent() && !open->isClosed())) return;
    pendingSpin_ = false;
    hx::Ref<LuckySpin> wheel = create(0);
    if (!wheel) return;
    map->addChild(wheel, 12);
    wheel->spinStart();
  });
}

// The number is not used: init takes the count from the profile.
hx::Ref<LuckySpin> LuckySpin::create(int n) { return hx::createNode<LuckySpin>(n); }

bool LuckySpin::init(int) {
  setName("luckySpin");
  const int n = spinsLeftToday();
  addBlocker();
  hx::Node* panel = addFramePanel("ui/BGRect.png", {kPanelW, kPanelH});
  if (!panel) return false;
  panel->setPosition(VisibleRect::center() + hx::Vec2(0, 100));
  const float w = kPanelW, h = kPanelH;

  if (hx::Ref<hx::Label> title = GameCommonUtils::createGameLabel(LocalizedStrings::getStringByKey("spinTitle"), 60, true)) {
    title->setPosition(w * 0.5f, h - 50);
    panel->addChild(title);
  }
  for (int j = 0; j < 3; ++j) {
    hx::Ref<hx::Scale9Sprite> reel = hx::Scale9Sprite::create("ui/spinItemBG.png");
    if (!reel) {
      hx::logError(kTag, "LuckySpin: ui/spinItemBG.png is missing; no wheel");
      return false;
    }
    reel->setContentSize({160, 371});
    reel->setPosition(w * 0.5f + 170 * float(j - 1), h * 0.5f);
    panel->addChild(reel);
    addMaskAndItem(reel, j);
  }
  auto textLabel = [](const char* key, float boxW, float boxH) {
    hx::Ref<hx::Label> label = GameCommonUtils::createBaseGameLabel(LocalizedStrings::getStringByKey(key), 31);
    if (label) {
      label->setTextColor(hx::Color4B(255, 255, 255, 255));
      label->enableOutline(hx::Color4B(0, 0, 0, 255), 2);
      label->setDimensions(boxW, boxH);
      label->setOverflow(hx::Label::Overflow::SHRINK);
      label->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
    }
    return label;
  };
  if (hx::Ref<hx::Label> info = textLabel("spinInfo", 460, 80)) {
    info->setPosition(w * 0.5f, h - 155);
    panel->addChild(info);
  }
  if (hx::Ref<hx::Scale9Sprite> bar = hx::Scale9Sprite::create("ui/db.png")) {
    bar->setContentSize({520, 68});
    bar->setPosition(w * 0.5f, 130);
    panel->addChild(bar);
    if (hx::Ref<hx::Label> barText = textLabel("spinInfo2", 390, 35)) {
      barText->setPosition(520 * 0.5f - 60, 68 * 0.5f);
      bar->addChild(barText);
    }
    if (hx::Ref<hx::Label> percent = GameCommonUtils::createGameLabel(n == kSpinsPerDay ? "50%" : "200%", 42, false)) {
      percent->setTextColor(hx::Color4B(255, 255, 255, 255));
      percent->enableOutline(hx::Color4B(0, 0, 0, 255), 3);
      percent->setPosition(520 - 65, 68 * 0.5f + 2);
      percent->setName("spinPercent");
      bar->addChild(percent);
      percentLabel = percent.get();
    }
  }
  hx::Button* spin = addButton("ui/spin.png", {w * 0.5f, -120}, kSpinTag, Tap::Stays, Click::Before,
                               [this](hx::Button* b) { menuCallback(b); });
  hx::Button* close = addButton("ui/closeBtn.png", {w - 20, h - 25}, kCloseTag, Tap::Ends, Click::Before,
                                [this](hx::Button* b) { menuCallback(b); });
  // The "?" beside the luck bonus: what the bonus is and what the reels pay.
  if (hx::Button* help = addButton("ui/helpBtn.png", {w - 40, 130}, kHelpTag, Tap::Stays, Click::Before,
                                   [this](hx::Button*) { openHelp(); }))
    help->setName("spinHelpBtn");
  if (!spin || !close) return false;
  spinBtn = spin;
  closeBtn = close;
  spin->setName("wheelSpinBtn");
  close->setName("spinCloseBtn");
  const hx::Size bs = spin->getContentSize();
  if (hx::Ref<hx::Scale9Sprite> icon = hx::Scale9Sprite::create("ui/viodeIcon.png")) {
    // Beside the words, not squeezed under them.
    icon->setPosition(46, bs.height * 0.5f + 10);
    spin->addChild(icon, 1, kVideoIconTag);
  }
  if (hx::Ref<hx::Label> text = GameCommonUtils::createBaseGameLabel("", 42)) {
    text->setTextColor(hx::Color4B(255, 255, 255, 255));
    text->enableOutline(hx::Color4B(57, 136, 156, 255), 3);
    text->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
    text->setPosition(bs.width * 0.5f + 20, bs.height * 0.5f + 10);
    text->setName("spinText");
    spin->addChild(text, 2, kSpinTextTag);
  }
  showSpinText(n);
  showIdleButton(n);

  events::listen(this, events::spinVideo, [this] { onSpinVideo(); });
  events::listen(this, events::videoInitSuccess, [this] { onVideoReady(); });

  std::tm day = hx::platform::localTime(time_t(GlobalParameter::getTime()));
  day.tm_hour = 23;
  day.tm_min = 59;
  day.tm_sec = 59;
  // Lets mktime work out daylight saving for the end of the day, which can differ from the flag of
  // the current time.
  day.tm_isdst = -1;
  resetTime = long(std::mktime(&day));
  if (n < 1) {
    updateAddLifeTime(0);
    schedule([this](float dt) { updateAddLifeTime(dt); }, 1.0f, kCountdown);
  }
  // Stored when the wheel opens, whether or not it is then spun.
  profile().setDoSpinInTime(GlobalParameter::getTime());
  open_ = this;
  return true;
}

void LuckySpin::addMaskAndItem(hx::Node* frame, int reel) {
  const hx::Size fs = frame->getContentSize();
  // The window is a plain rectangle (140 x 356 at (7, 13) in the frame): a rectangle clip shows the
  // same pixels as a stencil of that shape and costs less each frame while the reels run.
  hx::Ref<hx::ClippingRectangleNode> clip =
      hx::ClippingRectangleNode::create(hx::Rect(0, 0, fs.width - 20, fs.height - 15));
  clip->setPosition(7, 13);
  frame->addChild(clip, 10);

  hx::Ref<hx::Node> strip = hx::Node::create();
  stripTop = int(fs.height - 20);
  strip->setPosition(fs.width * 0.5f - 10, float(stripTop + reelOffset[size_t(reel)]));
  strip->setName("spinStrip" + std::to_string(reel));
  // The tag is the symbol's place in kStrip; update and pay find symbols by it.
  for (int t = 0; t < kSymbols; ++t) {
    hx::Ref<hx::Sprite> symbol = hx::Sprite::create(kStrip[size_t(t)].image);
    if (!symbol) continue;
    symbol->setScale(kStrip[size_t(t)].scale);
    symbol->setPosition(0, kStrip[size_t(t)].y);
    strip->addChild(symbol, 0, t);
  }
  clip->addChild(strip);
  reelNodes[size_t(reel)] = strip.get();
}

hx::Label* LuckySpin::getSpinText() const {
  hx::Button* spin = spinBtn.get();
  return spin ? spin->getChildByTag<hx::Label>(kSpinTextTag) : nullptr;
}

hx::Node* LuckySpin::getVideoIcon() const {
  hx::Button* spin = spinBtn.get();
  return spin ? spin->getChildByTag(kVideoIconTag) : nullptr;
}

void LuckySpin::showSpinText(int n) {
  if (hx::Label* text = getSpinText()) text->setString(LocalizedStrings::format(LocalizedStrings::getStringByKey("spinBtn"), n));
}

// A full day's count needs no video, so the button is on even when none is ready. Below that it
// takes both a spin left and a video, and the icon marks those spins.
void LuckySpin::showIdleButton(int n) {
  const bool enabled = n == kSpinsPerDay || (n >= 1 && GameHelper::getInstance()->isEnableShowAD());
  if (hx::Button* spin = spinBtn.get()) spin->setEnabled(enabled);
  if (hx::Node* icon = getVideoIcon()) {
    icon->setColor(enabled ? hx::Color3B::WHITE : hx::Color3B::GRAY);
    icon->setVisible(n >= 1 && n < kSpinsPerDay);
  }
}

void LuckySpin::menuCallback(hx::Button* sender) {
  if (!sender) return;
  if (sender->getTag() == kCloseTag) {
    // A prize already paid whose refresh has not come yet: the map's counter still hears of it.
    const bool paid = state_ == State::Paying;
    close();
    if (paid) events::send(events::updateSpin);
    return;
  }
  // Waiting is accepted as well as idle, so a video that never answered can be asked for again
  // once onVideoReady has turned the button back on.
  if (sender->getTag() != kSpinTag || (state_ != State::Idle && state_ != State::WaitingForVideo)) return;
  sender->setEnabled(false);
  if (hx::Node* icon = getVideoIcon()) icon->setColor(hx::Color3B::GRAY);
  const int n = profile().getSpinCount();
  if (n == kSpinsPerDay) {
    spinStart();
  } else if (n >= 1) {
    state_ = State::WaitingForVideo;
    // Set before the request, so that an answer arriving at once already finds it.
    pendingSpin_ = true;
    GameHelper::getInstance()->showShiPinGuangGao(kSpinVideoCode);
  }
}

void LuckySpin::spinStart() {
  // One spin at a time: a second start would draw again and overwrite the prize of the first.
  if (state_ == State::Spinning || state_ == State::Paying) return;
  if (profile().getSpinCount() < 1) {
    hx::logWarn(kTag, "LuckySpin: a spin started with no spin left today; ignored");
    return;
  }
  state_ = State::Spinning;
  if (hx::Button* spin = spinBtn.get()) spin->setEnabled(false);
  if (hx::Button* close = closeBtn.get()) close->setEnabled(false);
  spinElapsed = 0;
  const int t = profile().getSpinTotal();
  // pay raises the total, and only after scripted spins: 0, 1 and 2 pick rows 0, 1 and 9, and from
  // 3 on the draw decides.
  scripted_ = t >= 0 && t < int(kScriptedRows.size());
  if (scripted_) {
    spinRow_ = kScriptedRows[size_t(t)];
  } else {
    hx::platform::srand(unsigned(GlobalParameter::getTime()));
    spinRow_ = prizeRow(hx::platform::rand() % 101);
  }
  const Prize& prize = kPrizes[size_t(spinRow_)];
  reelTarget.fill(prize.symbol);
  reelStopped.fill(false);
  // A two-reel prize must not show three of a kind. One random reel gets symbol - 9, a negative
  // code for any symbol but this one: symbol 2 becomes -7, and update adds the 9 back to know what
  // to avoid.
  if (prize.reels == 2) reelTarget[size_t(hx::platform::rand() % 3)] = prize.symbol - 9;
  scheduleUpdate();
}

// Moves the strips by a fixed kStep each frame and uses dt only for the stop times. kStep has to
// divide kSymbolPitch evenly, or offsets would jump over the whole-symbol marks where reels wrap
// and stop.
void LuckySpin::update(float dt) {
  spinElapsed += dt;
  // Reached on the frame after the last stop. Unscheduling first makes pay run once per spin.
  if (reelStopped[0] && reelStopped[1] && reelStopped[2]) {
    unscheduleUpdate();
    pay();
    return;
  }
  for (size_t j = 0; j < 3; ++j) {
    if (reelStopped[j]) continue;
    int& o = reelOffset[j];
    int& i = reelIndex[j];
    o -= kStep;
    hx::Node* strip = reelNodes[j].get();
    if (strip) strip->setPositionY(float(stripTop + o));
    if (o % kSymbolPitch != 0) continue;
    // A whole symbol has passed: the one that left the bottom goes on top, so the strip never ends.
    const int k = -o / kSymbolPitch;
    if (strip) {
      // Symbols leave from the bottom up: k = 1 takes tag 4, k = 5 takes tag 0, and k = 6 takes
      // tag 4 again. At k = 1 the symbol lands two pitches above the strip's origin, just above
      // tag 0.
      if (hx::Node* gone = strip->getChildByTag(kSymbols - 1 - (k - 1) % kSymbols))
        gone->setPositionY(float(kSymbolPitch - o));
    }
    // The strip moves down, so the next symbol comes from above and the index counts down: 4, 3,
    // 2, 1, 0, then 4 again.
    i = i == 0 ? kSymbols - 1 : i - 1;
    // Reels 0, 1 and 2 may stop after 1, 2 and 3 seconds, and then only on a symbol that suits the
    // target. With target 3 a reel runs on until i is 3; with -7 it takes the first symbol other
    // than 2.
    if (spinElapsed > float(j + 1)) {
      const int target = reelTarget[j];
      reelStopped[j] = target >= 0 ? target == i : i != target + 9;
    }
  }
}

// Books the prize before the burst is shown, so closing the wheel in the meantime loses nothing.
// The burst starts after 0.5 s and refreshAfterSpin follows 1.5 s later.
void LuckySpin::pay() {
  state_ = State::Paying;
  const Prize& prize = kPrizes[size_t(spinRow_)];
  for (size_t j = 0; j < 3; ++j) {
    // The odd reel of a two-reel prize has a negative target, which no index equals, so its symbol
    // does not pulse.
    if (reelIndex[j] != reelTarget[j]) continue;
    hx::Node* strip = reelNodes[j].get();
    hx::Node* symbol = strip ? strip->getChildByTag(reelIndex[j]) : nullptr;
    if (!symbol) continue;
    const float scale = kStrip[size_t(reelIndex[j])].scale;
    symbol->runAction(hx::Sequence::create({hx::ScaleTo::create(0.2f, scale + 0.2f).get(), hx::ScaleTo::create(0.2f, scale).get()}));
  }
  if (hx::Button* close = closeBtn.get()) close->setEnabled(!hasEnded());
  const int m = profile().getSpinCount() - 1;
  {
    // The spin used, the scripted-prize counter and the prize are one change of the profile.
    GlobalParameter::Transaction prizeGiven;
    profile().setSpinCount(m);
    if (scripted_) profile().setSpinTotal(profile().getSpinTotal() + 1);
    if (prize.kind == 0)
      profile().addTotalGoldNum(prize.amount);
    else
      profile().addToolNum(prize.kind, prize.amount);
  }
  showSpinText(m);
  const std::string image = kPrizeImages[size_t(prize.kind)];
  const int amount = prize.amount;
  const bool confetti = prize.reels == 3;
  runAction(hx::Sequence::create({hx::DelayTime::create(0.5f).get(),
                                  hx::CallFunc::create([image, amount, confetti] {
                                    CoinEffects::playRewardEffect(image, VisibleRect::center() + hx::Vec2(0, 100),
                                                                      amount, confetti);
                                  }).get(),
                                  hx::DelayTime::create(1.5f).get(),
                                  hx::CallFunc::create([this] { refreshAfterSpin(); }).get()}));
}

void LuckySpin::refreshAfterSpin() {
  const int m = profile().getSpinCount();
  if (hx::Label* percent = percentLabel.get()) {
    if (m == kSpinsPerDay - 1) {
      percent->setString("200%");
    } else {
      hx::platform::srand(unsigned(GlobalParameter::getTime()));
      // The remainder is 0 to 4, so the text runs from 50% to 250% in steps of 50; a 3 gives 200%.
      percent->setString(std::to_string((hx::platform::rand() % 5) * 50 + 50) + "%");
    }
  }
  state_ = State::Idle;
  const bool enabled = m >= 1 && GameHelper::getInstance()->isEnableShowAD();
  if (hx::Button* spin = spinBtn.get()) spin->setEnabled(enabled);
  if (hx::Node* icon = getVideoIcon()) {
    icon->setColor(enabled ? hx::Color3B::WHITE : hx::Color3B::GRAY);
    icon->setVisible(m >= 1 && m < kSpinsPerDay);
  }
  if (m == 0) schedule([this](float dt) { updateAddLifeTime(dt); }, 1.0f, kCountdown);
  events::send(events::updateSpin);
}

// resetTime is 23:59:59, so one second is added to count to midnight: at 22:58:57 d is 3662, s is
// 3663 and the text reads 01:01:03. A negative d means the day has turned: the timer stops, and
// the text and button follow the newly read count.
void LuckySpin::updateAddLifeTime(float) {
  const long d = resetTime - GlobalParameter::getTime();
  if (d < 0) {
    unschedule(kCountdown);
    const int n = spinsLeftToday();
    if (hx::Label* percent = percentLabel.get()) percent->setString("50%");
    showSpinText(n);
    showIdleButton(n);
    return;
  }
  const long s = d + 1;
  if (hx::Label* text = getSpinText()) text->setString(twoDigits(s / 3600) + ":" + twoDigits(s / 60 % 60) + ":" + twoDigits(s % 60));
}

void LuckySpin::onVideoReady() {
  // Only an idle wheel (or one whose video never answered) takes a new video: mid-spin the button
  // stays off, so a tap cannot start a second spin over the first.
  if (state_ != State::Idle && state_ != State::WaitingForVideo) return;
  const int n = profile().getSpinCount();
  if (hx::Button* spin = spinBtn.get()) {
    if (n > 0) spin->setEnabled(true);
  }
  if (hx::Node* icon = getVideoIcon()) icon->setColor(n < 1 ? hx::Color3B::GRAY : hx::Color3B::WHITE);
}

void LuckySpin::onSpinVideo() {
  // Cleared here so that keepLateSpins does not open a second wheel for the same video.
  pendingSpin_ = false;
  spinStart();
}

void LuckySpin::openHelp() {
  // Above the wheel; the wheel's own back key stays with the wheel once it closes.
  if (getChildByName("spinHelp")) return;
  // The lookup above goes by a name that is not set here, so the help has to name itself spinHelp.
  if (hx::Ref<LuckySpinHelp> help = LuckySpinHelp::create()) addChild(help, 30);
}

}  // namespace hexpop
