#pragma once
// The host class's contract, in one table: the static methods the game calls (name and JNI
// signature) and the native methods the class declares for the game's callbacks. JniHost calls by
// this table, JNI_OnLoad registers by it, and the README's table for whoever builds the phone app
// is generated from it (hostClassContract).
#include <cstddef>
#include <iterator>
#include <string>

namespace hexpop::jni {

struct HostMethod {
  const char* name;
  const char* signature;
  const char* purpose;
};

// Static methods of the host class, called by the game.
enum class HostCall : size_t {
  startLevel,
  finishLevel,
  failLevel,
  isRewardVedioLoaded,
  isInterstitialAdLoaded,
  showShiPinGuangGao,
  showChaPingGuangGao,
  showBannerGuangGao,
  logEvent,
  showRateDialog,
  getIsRated,
  setLifeCount,
  changeScene,
  showExitDialog,
  count
};

inline constexpr HostMethod kHostCalls[] = {
    {"startLevel", "(Ljava/lang/String;)V", "a level starts (level number + 1000, as text)"},
    {"finishLevel", "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V",
     "a level is won: level, shots left, used tools, progress"},
    {"failLevel", "(Ljava/lang/String;IILjava/lang/String;ZLjava/lang/String;)V",
     "a level is lost (quit 0) or left (quit 1): level, quit, shots left, used tools, fired, progress"},
    {"isRewardVedioLoaded", "()Z", "is a rewarded video ready?"},
    {"isInterstitialAdLoaded", "()Z", "is an interstitial advert ready?"},
    {"showShiPinGuangGao", "(I)V", "show a rewarded video; call getReward(code) once it is earned"},
    {"showChaPingGuangGao", "(I)V", "show an interstitial advert (0 after a level, 2 from the map)"},
    {"showBannerGuangGao", "(I)V", "show the banner (the unlocked level, 6 or more)"},
    {"logEvent", "(Ljava/lang/String;Ljava/lang/String;)V", "analytics: event name and detail"},
    {"showRateDialog", "(I)V", "show the rating dialog; call userRated() when rated"},
    {"getIsRated", "()Z", "has the player rated the game?"},
    {"setLifeCount", "(I)V", "the player's lives changed (0..5)"},
    {"changeScene", "(I)V", "the screen now shown (codes 9..16)"},
    {"showExitDialog", "()V", "the back key: ask whether to leave; call sureExitGame() on yes"},
};
static_assert(std::size(kHostCalls) == size_t(HostCall::count));

inline const HostMethod& hostCall(HostCall c) { return kHostCalls[size_t(c)]; }

// Native methods the host class declares (static native); the game registers them at load.
inline constexpr HostMethod kNativeCallbacks[] = {
    {"setPackageName", "(Ljava/lang/String;)V", "the application's package name"},
    {"getReward", "(I)V", "the player earned the video of this reward code"},
    {"initShiPinSuccess", "()V", "a rewarded video became available"},
    {"chapingComplete", "(I)V", "an interstitial closed"},
    {"userRated", "()V", "the player rated the game"},
    {"appResume", "()V", "the activity resumed"},
    {"sureExitGame", "()V", "the player confirmed leaving in the exit dialog"},
};

// The README's table of both lists (Markdown), for the class path given.
std::string hostClassContract(const std::string& classPath);

}  // namespace hexpop::jni
