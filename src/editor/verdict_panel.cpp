/*
 * Shows a bot run from its progress bar to the finished verdict. init builds the popup around a
 * runner it does not start; update polls that runner until it is idle and holds a result, and
 * showResult lays the result out. After that, taps on − and + change target_ and call
 * showSuggestion, which works out the shots again from the games kept in shown_, with no new bot
 * run. The runner has to be started before init, or an idle runner's previous verdict appears at
 * once.
 */
#include "editor/verdict_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/clipping_node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "frame/game_common_utils.h"
#include "frame/visible_rect.h"

namespace hexpop::editor {
namespace {

constexpr float kWidth = 680, kHeight = 700;
constexpr int kCancelTag = 1, kCloseTag = 2, kUseTag = 3, kLessTag = 4, kMoreTag = 5;

std::string pct(double share) { return std::to_string(int(std::lround(share * 100))) + "%"; }

std::string oneDecimal(double v) {
  char s[16];
  std::snprintf(s, sizeof s, "%.1f", v);
  return s;
}

// The parent owns the label once it is added, so the returned pointer is good only while the label
// stays in the tree. Null when no label could be made.
hx::Label* addText(hx::Node* parent, const std::string& text, float size, hx::Vec2 at, hx::Vec2 anchor, bool title = false) {
  hx::Ref<hx::Label> l = GameCommonUtils::createGameLabel(text, size, title);
  if (!l) return nullptr;
  l->setAnchorPoint(anchor);
  l->setPosition(at);
  parent->addChild(l);
  return l.get();
}

}  // namespace

bool VerdictPanel::init(VerdictRunner* runner, std::function<void(int)> onUseShots) {
  runner_ = runner;
  onUseShots_ = std::move(onUseShots);
  setName("editorVerdict");
  addBlocker();
  hx::Node* panel = addFramePanel("ui/jiemian_tongyong.png", {kWidth, kHeight});
  if (!panel) return false;
  panel->setPosition(VisibleRect::center() + hx::Vec2(0, 60));
  addText(panel, "Verdict", 52, {kWidth / 2, kHeight - 48}, {0.5f, 0.5f}, true);

  // The bar: a blue track with a green fill that grows inside a clip.
  hx::Ref<hx::Node> bar = hx::Node::create();
  bar->setPosition(kWidth / 2, kHeight / 2 + 20);
  panel->addChild(bar);
  bar_ = bar.get();
  barWidth_ = 520;
  if (hx::Ref<hx::Scale9Sprite> track = hx::Scale9Sprite::create("ui/jiemian_shezhi7.png")) {
    track->setContentSize({barWidth_ + 20, 64});
    bar->addChild(track);
  }
  // The fill keeps its full width of 520 and the clip uncovers it from the left: the region starts
  // at −260 with width 0, and a progress of 0.25 makes it 130 wide.
  hx::Ref<hx::ClippingRectangleNode> clip = hx::ClippingRectangleNode::create(hx::Rect(-barWidth_ / 2, -30, 0, 60));
  bar->addChild(clip);
  barFill_ = clip.get();
  if (hx::Ref<hx::Scale9Sprite> fill = hx::Scale9Sprite::create("ui/next.png")) {
    fill->setContentSize({barWidth_, 44});
    clip->addChild(fill);
  }
  status_ = addText(panel, "The bot is playing...", 32, {kWidth / 2, kHeight / 2 + 90}, {0.5f, 0.5f});

  hx::Ref<hx::Node> table = hx::Node::create();
  panel->addChild(table);
  table_ = table.get();

  // Tap::Stays keeps the popup open after a cancel, so that the next update can fetch the
  // cancelled verdict and show it.
  cancel_ = addButton("ui/spin.png", {kWidth / 2, 80}, kCancelTag, Tap::Stays, Click::Before,
                      [this](hx::Button*) { runner_->cancel(); });
  if (hx::Button* b = cancel_.get()) {
    b->setScale(0.55f);
    b->setName("editorVerdictCancel");
    addText(b, "Cancel", 56, {b->getContentSize().width / 2, b->getContentSize().height / 2 + 4}, {0.5f, 0.5f}, true);
  }
  close_ = addButton("ui/closeBtn.png", {kWidth - 30, kHeight - 24}, kCloseTag, Tap::Ends, Click::Before,
                     [this](hx::Button*) {
                       runner_->cancel();
                       close();
                     });
  if (hx::Button* b = close_.get()) b->setName("editorVerdictClose");
  scheduleUpdate();
  // Shows the current progress, or a result that is already there, without waiting for the first
  // frame.
  update(0);
  return true;
}

// Does nothing once shown_ is set, so a verdict is laid out once. An idle runner without a result
// leaves the bar up and is asked again next frame.
void VerdictPanel::update(float) {
  if (shown_) return;
  progress_ = runner_->progress();
  if (auto* clip = dynamic_cast<hx::ClippingRectangleNode*>(barFill_.get()))
    clip->setClippingRegion(hx::Rect(-barWidth_ / 2, -30, barWidth_ * progress_, 60));
  if (runner_->running()) return;
  if (std::optional<Verdict> v = runner_->result()) showResult(*v);
}

void VerdictPanel::showResult(const Verdict& v) {
  // A copy, because showSuggestion needs the games, bonus and shots on each later tap; setting it
  // first also stops update even if a node below is gone.
  shown_ = v;
  if (hx::Node* bar = bar_.get()) bar->setVisible(false);
  if (hx::Button* b = cancel_.get()) b->setVisible(false);
  hx::Node* table = table_.get();
  hx::Node* panel = getPanel();
  if (!table || !panel) return;
  float y = kHeight - 130;
  if (hx::Label* s = status_.get()) {
    s->setString(v.cancelled ? "Cancelled" : !v.error.empty() ? v.error : std::to_string(v.seeds) + " games per player, " +
                                                                        std::to_string(v.shots) + " shots (" +
                                                                        std::to_string(v.shotsInPlay) + " in play)");
    s->setPosition(kWidth / 2, y);
    s->setMaxLineWidth(kWidth - 60);
  }
  y -= 62;
  if (v.players.empty()) return;  // the bot could not be run: the status says why
  const float cols[6] = {40, 200, 300, 420, 520, 610};
  const char* heads[6] = {"Player", "Won", "Needs", "Hardest", "Spare", "3 stars"};
  for (int i = 0; i < 6; ++i) addText(table, heads[i], 26, {cols[i], y}, {i == 0 ? 0.0f : 0.5f, 0.5f});
  y -= 46;
  for (const PlayerVerdict& p : v.players) {
    // A win rate needs a game and the other columns need a won one: 20 games with none won read 0%
    // and four dashes.
    const bool has = p.available && p.games > 0;
    addText(table, p.player, 30, {cols[0], y}, {0.0f, 0.5f});
    if (!p.available) {
      addText(table, "not in this bot", 26, {cols[3], y}, {0.5f, 0.5f});
    } else {
      const std::string cells[5] = {has ? pct(p.winRate) : "-", p.won ? std::to_string(p.medianNeed) : "-",
                                    p.won ? std::to_string(p.hardestNeed) : "-", p.won ? oneDecimal(p.spareShots) : "-",
                                    p.won ? pct(p.threeStarShare) : "-"};
      for (int i = 0; i < 5; ++i) addText(table, cells[i], 30, {cols[i + 1], y}, {0.5f, 0.5f});
    }
    y -= 44;
  }
  y -= 16;
  // The target win rate, five points a step: the suggestion follows from the games with plenty of shots.
  if (!v.cancelled && v.error.empty()) {
    const float ty = y;
    auto stepButton = [&](float x, const std::string& text, const std::string& name, int step) {
      hx::Button* b = addButton("ui/kuangti_guanka.png", {x, ty}, step < 0 ? kLessTag : kMoreTag, Tap::Stays, Click::Before, [this, step](hx::Button*) {
        // The clamp stops the target at 5% and 100%: from 0.70 a + gives 0.75, and from 1.00 it
        // stays.
        target_ = std::clamp(target_ + 0.05 * step, 0.05, 1.0);
        showSuggestion();
      });
      if (!b) return;
      b->setScale(0.55f);
      b->setName(name);
      addText(b, text, 70, {b->getContentSize().width / 2, b->getContentSize().height / 2 + 6}, {0.5f, 0.5f}, true);
    };
    stepButton(50, "-", "editorTargetLess", -1);
    stepButton(kWidth - 50, "+", "editorTargetMore", +1);
    suggestionY_ = ty;
    target_ = v.target;
    showSuggestion();
    y -= 54;
  }
  for (const std::string& w : v.warnings) {
    if (hx::Label* l = addText(table, w, 26, {kWidth / 2, y}, {0.5f, 1.0f})) {
      l->setTextColor(hx::Color4B(200, 40, 30, 255));
      // The width is set before the height is read, because wrapping makes the label taller. The
      // label hangs from its top edge, so a 60 high warning moves the next one down by 68.
      l->setMaxLineWidth(kWidth - 70);
      l->setHorizontalAlignment(hx::TextHAlignment::CENTER);
      y -= l->getContentSize().height + 8;
    }
  }
}

// Replaces the text and the button of the previous target rather than editing them, so neither can
// show a stale count.
void VerdictPanel::showSuggestion() {
  if (!shown_) return;
  const Verdict& v = *shown_;
  if (hx::Node* old = suggestion_.get()) old->removeFromParent();
  if (hx::Button* old = use_.get()) old->removeFromParent();
  hx::Node* panel = getPanel();
  if (!panel) return;
  hx::Ref<hx::Node> holder = hx::Node::create();
  holder->setName("editorSuggestion");
  panel->addChild(holder);
  suggestion_ = holder.get();
  suggested_ = suggestShots(v.plentyGames, v.bonus, target_);
  const std::string lead = "For " + pct(target_) + " won by " + v.targetPlayer + ": ";
  addText(holder.get(), lead + (suggested_ ? std::to_string(*suggested_) + (*suggested_ == 1 ? " shot" : " shots") : "out of reach"),
          30, {kWidth / 2, suggestionY_}, {0.5f, 0.5f});
  // No button when the target is out of reach or the file already has that many shots. Otherwise
  // it takes the place of the cancel button, hidden by now.
  if (!suggested_ || *suggested_ == v.shots) return;
  // The count is captured by value, so a tap applies the number written on the button; the
  // callback runs before close, while the panel still holds it.
  const int shots = *suggested_;
  use_ = addButton("ui/next.png", {kWidth / 2, 80}, kUseTag, Tap::Ends, Click::Before, [this, shots](hx::Button*) {
    if (onUseShots_) onUseShots_(shots);
    close();
  });
  if (hx::Button* b = use_.get()) {
    b->setScale(0.6f);
    b->setName("editorVerdictUse");
    addText(b, "Use " + std::to_string(shots), 52, {b->getContentSize().width / 2, b->getContentSize().height / 2 + 4},
            {0.5f, 0.5f}, true);
  }
}

}  // namespace hexpop::editor
