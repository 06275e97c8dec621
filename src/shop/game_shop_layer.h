#pragma once
// The tool shop: the four boosters for gold, one per purchase, and free gold for a rewarded video
// (the cooldown shared with the free-gold window). Any scene may open it:
//   if (auto shop = GameShopLayer::create(1)) addChild(shop, 20);
// from: 1 the map, 2 a level (the purchase report and the video's reward code tell them apart).
#include <array>

#include "engine/core/ref.h"
#include "engine/gfx/label_atlas.h"
#include "engine/gfx/sprite.h"
#include "frame/global_parameter.h"
#include "frame/popup.h"
#include "shop/gold_video_offer.h"

namespace hexpop {

class GameShopLayer : public Popup {
 public:
  // Gold for one tool, by tool kind.
  static constexpr std::array<int, kToolKinds> kPrices = {200, 100, 100, 200};
  static constexpr int kCloseTag = 2;
  static constexpr int kVideoTag = 3;

  // level: the level the purchases are for (0: none, the report then names the unlocked level).
  static hx::Ref<GameShopLayer> create(int from, int level = 0);
  const char* kindName() const override { return "GameShopLayer"; }
  bool init(int from, int level);

  // Close (tag 2) and the free-gold video (tag 3).
  void menuCallback(hx::Button* sender);
  // Buy button of tool kind = its tag.
  void BuyToolCallback(hx::Button* sender);
  void updateAddTime(float dt);

  // "type,K,level,L,gate,F": the tool, the level it is for (level, else the unlocked one) and
  // where the shop was opened.
  static std::string purchaseDetail(int kind, int from, int level);

  int getFrom() const { return from; }
  hx::Button* getVideoBtn() const { return videoBtn.get(); }
  hx::Button* getBuyButton(int kind) const;
  hx::LabelAtlas* getStockLabel(int kind) const;
  const GoldVideoOffer& offer() const { return offer_; }

 private:
  struct Row {
    hx::WeakRef<hx::Sprite> picture;
    hx::WeakRef<hx::LabelAtlas> stock;
    hx::WeakRef<hx::Label> name, price, description;
    hx::WeakRef<hx::Button> buy;
  };
  void addRow(hx::Node* panel, int kind);
  void onVideoGold();

  int from = 1;
  int level_ = 0;  // the level the purchases are for (0: none)
  hx::WeakRef<hx::Button> videoBtn;
  std::array<Row, kToolKinds> rows;
  GoldVideoOffer offer_;
};

}  // namespace hexpop
