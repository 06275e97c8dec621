#pragma once
// The verdict's popup: a progress bar while the bot plays (cancel stops it), then per player the
// win rate, the shots needed (median and hardest won game), spare shots and three-star share, the
// suggested shots for a target win rate the designer sets with − and + (a tap applies them) and the
// warnings.
#include <functional>

#include "editor/verdict.h"
#include "frame/popup.h"

namespace hx {
class Label;
}

namespace hexpop::editor {

class VerdictPanel : public Popup {
 public:
  const char* kindName() const override { return "VerdictPanel"; }
  // runner outlives the panel (the editor owns both); onUseShots applies a suggestion.
  bool init(VerdictRunner* runner, std::function<void(int shots)> onUseShots);
  void update(float dt) override;
  // The verdict shown (empty while the bot plays).
  const std::optional<Verdict>& shown() const { return shown_; }
  float progress() const { return progress_; }
  double target() const { return target_; }
  std::optional<int> suggestedShots() const { return suggested_; }

 private:
  void showResult(const Verdict& v);
  void showSuggestion();

  VerdictRunner* runner_ = nullptr;
  std::function<void(int)> onUseShots_;
  std::optional<Verdict> shown_;
  float progress_ = 0;
  float barWidth_ = 0;
  double target_ = 0;                 // the win rate the suggestion aims at, changed with − and +
  float suggestionY_ = 0;
  std::optional<int> suggested_;
  hx::WeakRef<hx::Node> bar_, barFill_, table_, suggestion_;
  hx::WeakRef<hx::Label> status_;
  hx::WeakRef<hx::Button> cancel_, close_, use_;
};

}  // namespace hexpop::editor
