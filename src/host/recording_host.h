#pragma once
// A host for tests and scenarios: answers from a table and records every call with its arguments.
#include <map>
#include <string>
#include <vector>

#include "host/host_bridge.h"

namespace hexpop {

struct HostCall {
  std::string method;
  std::vector<std::string> args;  // each argument as text: ints in decimal, bools as true/false
  bool operator==(const HostCall&) const = default;
};

class RecordingHost : public HostBridge {
 public:
  // Answers of the three questions the game asks; false until set.
  void setAnswer(const std::string& method, bool value) { answers_[method] = value; }
  const std::vector<HostCall>& calls() const { return calls_; }
  std::vector<HostCall> callsTo(const std::string& method) const;
  void clear() { calls_.clear(); }

  void startLevel(const std::string& level) override;
  void finishLevel(const std::string& level, int shotsLeft, const std::string& usedTools,
                   const std::string& progress) override;
  void failLevel(const std::string& level, int quit, int shotsLeft, const std::string& usedTools, bool fired,
                 const std::string& progress) override;
  bool isRewardVedioLoaded() override;
  bool isInterstitialAdLoaded() override;
  void showShiPinGuangGao(int code) override;
  void showChaPingGuangGao(int where) override;
  void showBannerGuangGao(int unlockedLevel) override;
  void logEvent(const std::string& name, const std::string& detail) override;
  void showRateDialog(int n) override;
  bool getIsRated() override;
  void setLifeCount(int lives) override;
  void changeScene(int code) override;

 private:
  bool answer(const std::string& method);
  void record(std::string method, std::vector<std::string> args) { calls_.push_back({std::move(method), std::move(args)}); }
  std::map<std::string, bool> answers_;
  std::vector<HostCall> calls_;
};

// Installs a recording host for the lifetime of a test and restores the previous host after.
class ScopedRecordingHost : public RecordingHost {
 public:
  ScopedRecordingHost() : previous_(&hostBridge()) { setHostBridge(this); }
  ~ScopedRecordingHost() override { setHostBridge(previous_); }

 private:
  HostBridge* previous_;
};

}  // namespace hexpop
