#pragma once
// What the simulated host shows above the game, in the game's popup style: a rewarded video (a
// countdown with a close button), an interstitial advert (a labelled panel with a close button) and
// a banner (a thin strip along the very bottom). They hang from one root node that is the director's notification node, so they are
// drawn above every scene, touched before it, and survive scene changes.
//
// Node names, for scenario dumps and tests: "hostOverlay" (root), "hostVideo", "hostVideoCountdown",
// "hostVideoClose", "hostInterstitial", "hostInterstitialClose", "hostBanner"; the popups' frames are
// "hostVideoPanel" and "hostInterstitialPanel", their texts "hostVideoText" and "hostInterstitialText".
#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/weak_ref.h"

namespace hexpop {

class HostOverlay {
 public:
  HostOverlay();
  // Takes the root off the screen when it is still the notification node.
  ~HostOverlay();
  HostOverlay(const HostOverlay&) = delete;
  HostOverlay& operator=(const HostOverlay&) = delete;

  // Counts seconds down, then removes itself and runs onWatched. The close button (or closeVideo)
  // removes it first and runs onClosed instead. False, and nothing shown, while a video is up.
  bool showVideo(const std::string& caption, float seconds, std::function<void()> onWatched,
                 std::function<void()> onClosed);
  bool isVideoShowing() const { return video_.get() != nullptr; }
  // As the close button.
  void closeVideo();

  // A panel that stays until its close button is pressed; onClosed runs then. A second one
  // replaces the first (whose onClosed does not run).
  void showInterstitial(const std::string& caption, std::function<void()> onClosed);
  bool isInterstitialShowing() const { return interstitial_.get() != nullptr; }
  void closeInterstitial();

  // A strip along the bottom that lets touches through to the game; a new text replaces it.
  void showBanner(const std::string& text);
  bool isBannerShowing() const { return banner_.get() != nullptr && banner_->isVisible(); }
  // Hides a shown banner or shows it again (nothing when none was asked for).
  void setBannerVisible(bool visible);

 private:
  // The root, made the notification node again if someone replaced it (a director reset).
  hx::Node* root();

  hx::Ref<hx::Node> root_;
  hx::WeakRef<hx::Node> video_, interstitial_, banner_;
  std::function<void()> videoClosed_, interstitialClosed_;
};

}  // namespace hexpop
