/*
 * Stands in for the real host by turning each call into a HostCall with text arguments, appended
 * to one list in call order. Calls that return nothing only record; the questions go through
 * answer, which also looks up the preset reply. A test sets replies first, runs the game code,
 * then compares calls() or callsTo() with what it expects.
 */
#include "host/recording_host.h"

namespace hexpop {
namespace {
std::string b(bool v) { return v ? "true" : "false"; }
std::string i(int v) { return std::to_string(v); }
}  // namespace

// Returns copies in call order, so the result stays valid after clear() or further calls; an
// unknown method gives an empty list.
std::vector<HostCall> RecordingHost::callsTo(const std::string& method) const {
  std::vector<HostCall> out;
  for (const auto& c : calls_)
    if (c.method == method) out.push_back(c);
  return out;
}

// Uses find rather than operator[], so asking does not add an entry to the table. After
// setAnswer("getIsRated", true), getIsRated() returns true and records {"getIsRated", {}}; without
// it the call is recorded the same way and returns false.
bool RecordingHost::answer(const std::string& method) {
  auto it = answers_.find(method);
  bool v = it != answers_.end() && it->second;
  record(method, {});
  return v;
}

void RecordingHost::startLevel(const std::string& level) { record("startLevel", {level}); }
void RecordingHost::finishLevel(const std::string& level, int shotsLeft, const std::string& usedTools,
                                const std::string& progress) {
  record("finishLevel", {level, i(shotsLeft), usedTools, progress});
}
void RecordingHost::failLevel(const std::string& level, int quit, int shotsLeft, const std::string& usedTools,
                              bool fired, const std::string& progress) {
  // Arguments keep the parameter order, which comparisons rely on: failLevel("7", 1, 3, "", true,
  // "40") records {"7", "1", "3", "", "true", "40"}.
  record("failLevel", {level, i(quit), i(shotsLeft), usedTools, b(fired), progress});
}
bool RecordingHost::isRewardVedioLoaded() { return answer("isRewardVedioLoaded"); }
bool RecordingHost::isInterstitialAdLoaded() { return answer("isInterstitialAdLoaded"); }
void RecordingHost::showShiPinGuangGao(int code) { record("showShiPinGuangGao", {i(code)}); }
void RecordingHost::showChaPingGuangGao(int where) { record("showChaPingGuangGao", {i(where)}); }
void RecordingHost::showBannerGuangGao(int level) { record("showBannerGuangGao", {i(level)}); }
void RecordingHost::logEvent(const std::string& name, const std::string& detail) { record("logEvent", {name, detail}); }
void RecordingHost::showRateDialog(int n) { record("showRateDialog", {i(n)}); }
bool RecordingHost::getIsRated() { return answer("getIsRated"); }
void RecordingHost::setLifeCount(int lives) { record("setLifeCount", {i(lives)}); }
void RecordingHost::changeScene(int code) { record("changeScene", {i(code)}); }

}  // namespace hexpop
