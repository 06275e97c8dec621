#pragma once
// The host activity as the game sees it: one method per static method of the host, with the host's
// own names. The phone's JNI library, the desktop's simulated host and the tests' recording host
// implement it; the game reaches it only through GameHelper and the profile.
#include <string>

namespace hexpop {

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void startLevel(const std::string& level) = 0;
  virtual void finishLevel(const std::string& level, int shotsLeft, const std::string& usedTools,
                           const std::string& progress) = 0;
  virtual void failLevel(const std::string& level, int quit, int shotsLeft, const std::string& usedTools,
                         bool fired, const std::string& progress) = 0;
  virtual bool isRewardVedioLoaded() = 0;
  virtual bool isInterstitialAdLoaded() = 0;
  virtual void showShiPinGuangGao(int code) = 0;
  virtual void showChaPingGuangGao(int where) = 0;
  virtual void showBannerGuangGao(int unlockedLevel) = 0;
  virtual void logEvent(const std::string& name, const std::string& detail) = 0;
  virtual void showRateDialog(int n) = 0;
  virtual bool getIsRated() = 0;
  virtual void setLifeCount(int lives) = 0;
  virtual void changeScene(int code) = 0;
};

// A host that is not there: every call does nothing and answers the default (false).
class AbsentHost : public HostBridge {
 public:
  void startLevel(const std::string&) override {}
  void finishLevel(const std::string&, int, const std::string&, const std::string&) override {}
  void failLevel(const std::string&, int, int, const std::string&, bool, const std::string&) override {}
  bool isRewardVedioLoaded() override { return false; }
  bool isInterstitialAdLoaded() override { return false; }
  void showShiPinGuangGao(int) override {}
  void showChaPingGuangGao(int) override {}
  void showBannerGuangGao(int) override {}
  void logEvent(const std::string&, const std::string&) override {}
  void showRateDialog(int) override {}
  bool getIsRated() override { return false; }
  void setLifeCount(int) override {}
  void changeScene(int) override {}
};

// The host in use; never null (an AbsentHost until one is set). Not owned.
HostBridge& hostBridge();
void setHostBridge(HostBridge* host);

}  // namespace hexpop
