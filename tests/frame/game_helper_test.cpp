#include "frame/game_helper.h"

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/io/log.h"
#include "frame/visible_rect.h"
#include "support/profile_fixture.h"

namespace hexpop {
namespace {

using HelperTest = testing::ProfileTest;

TEST(HostTexts, UsedToolsListOnlyWhatWasUsedInKindOrder) {
  struct Case {
    std::array<int, 4> uses;
    int extraShots;
    const char* text;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, ""},
      {{2, 0, 0, 0}, 5, "item1=2;moves=5"},
      {{0, 0, 0, 0}, 5, "moves=5"},
      {{0, 3, 0, 1}, 0, "item2=3;item4=1"},
      {{1, 1, 1, 1}, 10, "item1=1;item2=1;item3=1;item4=1;moves=10"},
      {{-1, 0, 2, 0}, -3, "item3=2"},  // nothing negative is ever written
  };
  for (const Case& c : cases) EXPECT_EQ(usedToolsText(c.uses, c.extraShots), c.text) << c.text;
  EXPECT_EQ(progressText(2, 5), "2/5");
  EXPECT_EQ(hostLevelText(1), "1001");
  EXPECT_EQ(hostLevelText(400), "1400");
}

TEST_F(HelperTest, BannerOnlyFromUnlockedLevelSix) {
  auto* helper = GameHelper::getInstance();
  helper->showBannerGuangGao();  // a new player: level 1
  profile().setUnlockLevel(5);
  helper->showBannerGuangGao();
  EXPECT_TRUE(host_.calls().empty());
  profile().setUnlockLevel(6);
  helper->showBannerGuangGao();
  EXPECT_EQ(host_.calls(), (std::vector<HostCall>{{"showBannerGuangGao", {"6"}}}));
}

// The video's 100 gold are stored when the host's reward arrives (a game left while the coins fly
// keeps them, in one piece); the five coins only show them arriving.
TEST_F(HelperTest, FreeGoldVideoStoresItsGoldAtOnceAndShowersFiveCoins) {
  hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(1080, 1920)));
  hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
  int goldWhenAnnounced = -1;
  hx::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "VideoGoldSuccess", [&](hx::EventCustom*) { goldWhenAnnounced = profile().getTotalGoldNum(); });

  native::getReward(18);

  // The announcement comes at once, while the coins are still on their way, the gold stored.
  EXPECT_EQ(goldWhenAnnounced, 100);
  {
    hx::LogCapture quiet;
    EXPECT_EQ(hx::KeyValueStore(store().getDirectory()).getIntegerForKey("goldNum"), 100) << "on disk";
  }
  // Five coins, each within a box around the screen's centre (100 wide, 50 high above it).
  const hx::Vec2 c = VisibleRect::center();
  int coins = 0;
  for (hx::Node* n : hx::Director::getInstance()->getRunningScene()->getChildren()) {
    auto* s = dynamic_cast<hx::Sprite*>(n);
    if (!s || !s->getTexture() || !s->getTexture()->getPath().ends_with("ui/jiemian_jinbi.png")) continue;
    ++coins;
    const hx::Vec2 p = s->getPosition();
    EXPECT_GE(p.x, c.x - 50) << "coin " << coins;
    EXPECT_LT(p.x, c.x + 50) << "coin " << coins;
    EXPECT_GE(p.y, c.y) << "coin " << coins;
    EXPECT_LT(p.y, c.y + 50) << "coin " << coins;
  }
  EXPECT_EQ(coins, 5);

  // The coins land between 1.6 s and 2 s and add nothing more.
  frames(130);
  EXPECT_EQ(profile().getTotalGoldNum(), 100);
}

}  // namespace
}  // namespace hexpop
