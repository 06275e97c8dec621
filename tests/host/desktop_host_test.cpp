/*
 * Drives a DesktopHost through GameHelper, the way the game calls it, and checks what comes back:
 * nodes in the overlay, events on the dispatcher, recorded callbacks and lines in the analytics
 * file. makeHost also installs the host as the bridge, so it has to run before a helper call can
 * reach that host. Host nodes are found by name under the director's notification node and tapped
 * through the event dispatcher, so counters of clicks and events show whether the host or the game
 * below heard a touch.
 */
#include "host/desktop/desktop_host.h"

#include <rapidjson/document.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/ui/button.h"
#include "frame/game_helper.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

class DesktopHostTest : public testing::ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    events_ = hx::Director::getInstance()->getEventDispatcher();
  }
  // A host with the given settings, installed as the game's host.
  DesktopHost& makeHost(DesktopHost::Settings s = {}) {
    if (s.dataDir.empty()) s.dataDir = (root_ / "data").string();
    // Ask never reaches a host made here; it becomes No, so no test waits for a person to answer.
    if (s.dialogs == DesktopHost::DialogAnswer::Ask) s.dialogs = DesktopHost::DialogAnswer::No;
    // The new host is built before the assignment destroys the previous one. References from an
    // earlier makeHost dangle from here on, and the bridge is stale until the next line sets it.
    host_desktop_ = std::make_unique<DesktopHost>(s);
    setHostBridge(host_desktop_.get());
    return *host_desktop_;
  }
  void TearDown() override {
    // The bridge goes back to the fixture's own host first, so it never points at the desktop host
    // once that is destroyed.
    setHostBridge(&host_);
    host_desktop_.reset();
    ProfileTest::TearDown();
  }
  // The first node of that name above the scene.
  hx::Node* overlayNode(const std::string& name) {
    hx::Node* root = hx::Director::getInstance()->getNotificationNode();
    return root ? find(root, name) : nullptr;
  }
  static hx::Node* find(hx::Node* n, const std::string& name) {
    if (n->getName() == name) return n;
    for (hx::Node* c : n->getChildren())
      if (hx::Node* f = find(c, name)) return f;
    return nullptr;
  }
  void tap(hx::Vec2 p) {
    events_->handleTouchBegan(0, p);
    events_->handleTouchEnded(0, p);
  }
  void tapNode(const std::string& name) {
    hx::Node* n = overlayNode(name);
    ASSERT_NE(n, nullptr) << name;
    tap(n->convertToWorldSpace(hx::Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2)));
  }
  // A button of the game at p that counts its clicks.
  int* gameButtonAt(hx::Vec2 p) {
    // The count is shared by the listener and clicks_, so the returned pointer stays valid for the
    // whole test even if the button is destroyed first.
    auto clicks = std::make_shared<int>(0);
    clicks_.push_back(clicks);
    hx::Ref<hx::Button> b = hx::Button::create();
    b->setContentSize({200, 100});
    b->setPosition(p);
    b->addClickEventListener([clicks](hx::Node*) { ++*clicks; });
    hx::Director::getInstance()->getRunningScene()->addChild(b.get());
    return clicks.get();
  }
  int* counter(const std::string& event) {
    auto n = std::make_shared<int>(0);
    counters_.push_back(n);
    events_->addCustomEventListener(event, [n](hx::EventCustom*) { ++*n; });
    return n.get();
  }
  std::string countdown() {
    // A missing node and a node that is no label both give "(none)".
    auto* l = dynamic_cast<hx::Label*>(overlayNode("hostVideoCountdown"));
    return l ? l->getString() : "(none)";
  }

  hx::EventDispatcher* events_ = nullptr;
  std::unique_ptr<DesktopHost> host_desktop_;
  std::vector<std::shared_ptr<int>> clicks_, counters_;
};

TEST_F(DesktopHostTest, AVideoPaysOnlyWhenWatchedToTheEnd) {
  DesktopHost& host = makeHost();
  int* refills = counter("lifeReFill");
  int* below = gameButtonAt({360, 640});
  auto& helper = *GameHelper::getInstance();

  ASSERT_TRUE(helper.isEnableShowAD());
  helper.showShiPinGuangGao(12);
  ASSERT_NE(overlayNode("hostVideo"), nullptr);
  EXPECT_EQ(countdown(), "5");
  tap({360, 640});  // the game below the video hears nothing
  EXPECT_EQ(*below, 0);
  // At 60 frames a second, 0.1 s of the five is left; the label rounds it up to 1.
  frames(294);  // 4.9 s
  EXPECT_EQ(countdown(), "1");
  EXPECT_EQ(*refills, 0);
  // 301 frames in all, one past the 300 that make five seconds.
  frames(7);
  EXPECT_EQ(*refills, 1);
  EXPECT_FALSE(host.overlay().isVideoShowing());
  tap({360, 640});
  EXPECT_EQ(*below, 1);

  // Closed after two seconds: no reward, however long the game runs on.
  helper.showShiPinGuangGao(12);
  frames(120);
  tapNode("hostVideoClose");
  EXPECT_EQ(overlayNode("hostVideo"), nullptr);
  // Another 400 frames, about 6.7 s, is more than a whole video, so a countdown still running
  // after the close would pay out here.
  frames(400);
  EXPECT_EQ(*refills, 1);
  // One entry for two videos: the closed one must not report getReward at all.
  ASSERT_EQ(host.callbacks().size(), 1u);
  EXPECT_EQ(host.callbacks()[0].method, "getReward");
  EXPECT_EQ(host.callbacks()[0].args, (hx::ValueVector{12}));
}

TEST_F(DesktopHostTest, WithoutAVideoReadyNothingPlaysUntilOneArrives) {
  DesktopHost::Settings s;
  s.videoReady = false;
  DesktopHost& host = makeHost(s);
  int* arrived = counter("VideoInitSuccess");
  auto& helper = *GameHelper::getInstance();
  EXPECT_FALSE(helper.isEnableShowAD());
  helper.showShiPinGuangGao(26);
  EXPECT_FALSE(host.overlay().isVideoShowing());
  host.setVideoReady(true);
  host.setVideoReady(true);  // already there: no second announcement
  EXPECT_EQ(*arrived, 1);
  EXPECT_TRUE(helper.isEnableShowAD());
  EXPECT_TRUE(host.playVideo(26));
  EXPECT_FALSE(host.playVideo(26));  // one at a time
}

TEST_F(DesktopHostTest, InterstitialClosesOnItsButtonAndTheBannerLetsTouchesThrough) {
  DesktopHost& host = makeHost();
  auto& helper = *GameHelper::getInstance();
  helper.showChaPingGuangGao(0);
  ASSERT_NE(overlayNode("hostInterstitial"), nullptr);
  tapNode("hostInterstitialClose");
  EXPECT_EQ(overlayNode("hostInterstitial"), nullptr);
  ASSERT_EQ(host.callbacks().size(), 1u);
  EXPECT_EQ(host.callbacks()[0].method, "chapingComplete");

  profile().setUnlockLevel(6);
  helper.showBannerGuangGao();
  hx::Node* banner = overlayNode("hostBanner");
  ASSERT_NE(banner, nullptr);
  // Its strip lies along the bottom edge, the whole width.
  hx::Node* strip = banner->getChildren().at(0);
  EXPECT_EQ(strip->convertToWorldSpace({0, 0}), hx::Vec2(0, 0));
  EXPECT_FLOAT_EQ(strip->getContentSize().width, 720);
  int* below = gameButtonAt({360, 50});
  tap({360, 50});
  EXPECT_EQ(*below, 1);

  // It stays off the map (its nodes scroll under every part of the screen) and the level's screens
  // (the tool bar lies under it), and returns on the title.
  const std::pair<int, bool> screens[] = {{10, true}, {11, false}, {12, false}, {15, false}, {13, false},
                                          {10, true}, {16, true}};
  // The same node is checked throughout, so a screen may hide the banner but must not remove it.
  // Code 10 comes again after the hidden ones to show that it returns.
  for (auto [code, shown] : screens) {
    helper.changeScene(code);
    EXPECT_EQ(banner->isVisible(), shown) << "screen " << code;
  }
}

TEST_F(DesktopHostTest, AnalyticsAreAppendedAsJsonLines) {
  DesktopHost::Settings s;
  s.dataDir = (root_ / "data" / "fresh").string();  // made on the first line
  {
    // This host outlives the block, since host_desktop_ owns it; the next makeHost destroys it.
    makeHost(s);
    auto& helper = *GameHelper::getInstance();
    helper.startLevel(1);
    helper.setLifeCount(4);  // not analytics
    helper.finishLevel(2, 3, "item1=2;moves=5", "3/3");
  }
  makeHost(s);  // a second run adds to the same file
  auto& helper = *GameHelper::getInstance();
  helper.failLevel(7, 1, 0, "", true, "1/4");
  // The quotes and the line break have to be escaped in the file: a raw line break would split
  // this entry in two and upset the line count below.
  helper.logEvent("Purchase", "say \"hi\"\n\xE2\x9C\x93");
  helper.changeScene(12);

  struct Line {
    const char* method;
    hx::ValueVector args;
  };
  const Line expected[] = {
      {"startLevel", {"1001"}},
      {"finishLevel", {"1002", 3, "item1=2;moves=5", "3/3"}},
      {"failLevel", {"1007", 1, 0, "", true, "1/4"}},
      {"logEvent", {"Purchase", "say \"hi\"\n\xE2\x9C\x93"}},
      {"changeScene", {12}},
  };
  std::ifstream in(root_ / "data" / "fresh" / DesktopHost::kAnalyticsFile);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    rapidjson::Document d;
    d.Parse(lines[i].c_str());
    ASSERT_FALSE(d.HasParseError()) << lines[i];
    EXPECT_EQ(d["time"].GetInt64(), 1'798'000'000);
    EXPECT_STREQ(d["method"].GetString(), expected[i].method);
    hx::ValueVector args;
    for (const auto& a : d["args"].GetArray()) {
      // The JSON type picks the value's type; whatever is neither bool nor int must be a string,
      // as GetString asserts on anything else.
      if (a.IsBool()) args.push_back(a.GetBool());
      else if (a.IsInt()) args.push_back(a.GetInt());
      else args.push_back(std::string(a.GetString(), a.GetStringLength()));
    }
    EXPECT_EQ(args, expected[i].args) << lines[i];
  }
  // The dump's list holds every call, the questions too.
  EXPECT_EQ(host_desktop_->callsValue().asValueVector().size(), 3u);
}

TEST_F(DesktopHostTest, DialogsAnsweredAutomaticallyRateAndLeaveOnlyOnYes) {
  int* rated = counter("userRated");
  int* leave = counter("exitSure");
  // No has to come first: the counters run on through both rounds, so they read 0 after No and 1
  // after Yes.
  for (auto answer : {DesktopHost::DialogAnswer::No, DesktopHost::DialogAnswer::Yes}) {
    const bool yes = answer == DesktopHost::DialogAnswer::Yes;
    DesktopHost::Settings s;
    s.dialogs = answer;
    DesktopHost& host = makeHost(s);
    GameHelper::getInstance()->showRateDialog(0);
    EXPECT_EQ(GameHelper::getInstance()->getIsRated(), yes);
    host.askExit();
    EXPECT_EQ(*rated, yes ? 1 : 0);
    EXPECT_EQ(*leave, yes ? 1 : 0);
    EXPECT_EQ(hx::Director::getInstance()->isEndRequested(), yes);
  }
}

}  // namespace
}  // namespace hexpop
