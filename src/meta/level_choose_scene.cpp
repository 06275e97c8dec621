#include "meta/level_choose_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/gfx/label.h"
#include "engine/gfx/label_atlas.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "flow/scene_flow.h"
#include "frame/asset_tables.h"
#include "frame/effect_targets.h"
#include "frame/game_common_utils.h"
#include "frame/game_events.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"
#include "host/game_helper.h"
#include "meta/level_entry_popup.h"
#include "meta/lives.h"
#include "meta/lives_popup.h"
#include "meta/map_layout.h"
#include "meta/playable_levels.h"
#include "shop/add_gold_win.h"
#include "shop/game_shop_layer.h"

namespace hexpop {

namespace {

constexpr const char* kTag = "map";
constexpr const char* kClick = "sound/click_btn.ogg";
constexpr const char* kLifeTick = "updateAddLifeTime";
constexpr float kCullMargin = 60;  // pictures this close to the screen stay drawn
const hx::Color4B kHudText(246, 255, 0, 255);
constexpr float kFrameScale = 1.5f;                 // the lives and gold frames
constexpr float kLabelScale = 1 / kFrameScale;      // their labels at the screen's size
constexpr float kGoldScale = 1.2f / kFrameScale;
const hx::Color4B kHudOutline(0, 0, 0, 255);

// The lucky wheel comes with its own change; this stands where the map calls LuckySpin::create(from)
// and, until the wheel exists, opens nothing (the tap only clicks).
hx::Ref<hx::Node> openLuckySpin(int /*from*/) { return nullptr; }
// The tutorial's first guide: a hole of radius 60 around level 1's node, given in world coordinates
// because the node itself lives in the scrolling content.
hx::Ref<hx::Node> openMapGuide(hx::Vec2 /*holeWorld*/) { return nullptr; }  // GameLeaderLayer::create(60, hole, "", {0, 0})

hx::Ref<hx::Label> hudLabel(const std::string& text, float size) {
  hx::Ref<hx::Label> l = GameCommonUtils::creatGameLable(text, size, false);
  if (l) {
    l->setTextColor(kHudText);
    l->enableOutline(kHudOutline, 2);
  }
  return l;
}

// Keeps a frame's label between its icon and its "+": a wider text (a large gold total) shrinks
// rather than running under the button. scale is the label's own scale when there is room.
void fitBetween(hx::Label* label, float scale, const hx::Node* left, const hx::Node* right) {
  if (!label) return;
  float room = 1e9f;
  const float centre = label->getPositionX();
  if (left) room = std::min(room, 2 * (centre - left->getBoundingBox().getMaxX()));
  if (right) room = std::min(room, 2 * (right->getBoundingBox().getMinX() - centre));
  const float width = label->getContentSize().width;
  label->setScale(width * scale > room && width > 0 ? std::max(room, 0.0f) / width : scale);
}

std::string livesText(int lives) { return std::to_string(lives) + "/" + std::to_string(Lives::kMax); }

std::string spinText() { return "(" + std::to_string(GlobalParameter::getInstance()->getSpinCount()) + "/10)"; }

}  // namespace

hx::Ref<hx::Scene> LevelChooseScene::createScene() {
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  if (hx::Ref<LevelChooseScene> layer = hx::createNode<LevelChooseScene>()) scene->addChild(layer);
  return scene;
}

LevelChooseScene::LevelChooseScene() : popups_(this) {}
LevelChooseScene::~LevelChooseScene() = default;

bool LevelChooseScene::init() {
  GlobalParameter* profile = GlobalParameter::getInstance();
  GameHelper::getInstance()->changeScene(11);
  curTollgate = profile->getCurTollgate();
  buildLivesFrame();
  buildGoldFrame();
  initLevelView();
  addFuYun();
  buildButtons();

  EffectTargets::topGoldIcon = goldIcon;
  EffectTargets::topGoldText = goldLabel;
  EffectTargets::goldIconScale = goldIcon ? goldIcon->getScaleX() : 1.0f;
  EffectTargets::stage = this;

  events::listen(this, events::goldNumChanged, [this] {
    showGold(GlobalParameter::getInstance()->getTotalGoldNum());
  });
  // Heard for as long as the map is shown: a video watched after its popup was closed still pays.
  events::listen(this, events::lifeReFill, [this] { reFillLifeEffect(); });

  const int unlocked = profile->getUnLockLevel();
  if (MapLayout::asksForRating(unlocked)) GameHelper::getInstance()->showRateDialog(unlocked);
  return true;
}

hx::Button* LevelChooseScene::hudButton(const std::string& image, int tag, hx::Node* parent, int z) {
  hx::Ref<hx::Button> b = hx::Button::create(image);
  if (!b) return nullptr;
  b->setTag(tag);
  b->addTouchEventListener([this](hx::Node* s, hx::Button::TouchEventType t) { menuCallback(s, t); });
  parent->addChild(b, z);
  return b.get();
}

void LevelChooseScene::buildLivesFrame() {
  Lives lives(GlobalParameter::getInstance());
  lifeTime = lives.settle(GlobalParameter::getTime());

  hx::Ref<hx::Sprite> frame = hx::Sprite::create("ui/infoFrame.png");
  if (!frame) {
    hx::logWarn(kTag, "ui/infoFrame.png is missing: the map shows no lives");
    return;
  }
  const float s = kFrameScale;
  frame->setScale(s);
  frame->setPosition(VisibleRect::leftTop() + hx::Vec2(150, -110));
  frame->setName("livesFrame");
  addChild(frame, 1);
  const hx::Size fs = frame->getContentSize();
  if (hx::Ref<hx::Sprite> icon = hx::Sprite::create("ui/jiemian_tili.png")) {
    icon->setContentSize({45, 42});
    icon->setPosition(55, fs.height * 0.5f + 5);
    frame->addChild(icon);
    lifeIcon = icon.get();
  }
  if (hx::Ref<hx::Label> l = hudLabel(livesText(lives.count()), 35)) {
    l->setPosition(fs.width * 0.5f + 20, fs.height * 0.5f + 3);
    l->setScale(kLabelScale);
    l->setName("lifeLabel");
    frame->addChild(l);
    lifeLabel = l.get();
  }
  if ((livesPlus_ = hudButton("ui/addBtn.png", kLivesPlus, frame.get(), 0))) {
    livesPlus_->setPosition(fs.width, fs.height * 0.5f);
    livesPlus_->setScale(1 / s);
    livesPlus_->setAnchorPoint({1, 0.5f});
  }
  fitBetween(lifeLabel, kLabelScale, lifeIcon, livesPlus_);
  if (hx::Ref<hx::Label> t = hudLabel("900", 20)) {
    t->setPosition(hx::Vec2(55, fs.height * 0.5f + 5) + hx::Vec2(0, -20));
    t->setName("lifeTimeLabel");
    frame->addChild(t);
    lifeTimeLabel = t.get();
  }
  showCountdown(lifeTime);
  if (lifeTime > 0) schedule([this](float dt) { updateAddLifeTime(dt); }, 1.0f, kLifeTick);
}

void LevelChooseScene::buildGoldFrame() {
  hx::Ref<hx::Sprite> frame = hx::Sprite::create("ui/infoFrame.png");
  if (!frame) return;
  const float s = kFrameScale;
  frame->setScale(s);
  frame->setPosition(VisibleRect::top() + hx::Vec2(75, -110));
  frame->setName("goldFrame");
  addChild(frame, 1);
  const hx::Size fs = frame->getContentSize();
  if (hx::Ref<hx::Sprite> icon = hx::Sprite::create("ui/jiemian_jinbi.png")) {
    icon->setPosition(55, fs.height * 0.5f + 2);
    icon->setScale(1.2f / s);
    frame->addChild(icon);
    goldIcon = icon.get();
  }
  if (hx::Ref<hx::Label> l = hudLabel(GameCommonUtils::getNumToString(GlobalParameter::getInstance()->getTotalGoldNum()), 30)) {
    l->setPosition(fs.width * 0.5f + 15, fs.height * 0.5f + 3);
    l->setScale(kGoldScale);
    l->setName("goldLabel");
    frame->addChild(l);
    goldLabel = l.get();
  }
  if ((goldPlus_ = hudButton("ui/addBtn.png", kGoldPlus, frame.get(), 0))) {
    goldPlus_->setPosition(fs.width, fs.height * 0.5f);
    goldPlus_->setScale(1 / s);
    goldPlus_->setAnchorPoint({1, 0.5f});
  }
  fitBetween(goldLabel, kGoldScale, goldIcon, goldPlus_);
}

void LevelChooseScene::buildButtons() {
  if (hx::Button* shop = hudButton("ui/shop.png", kShop, this, 1)) shop->setPosition(VisibleRect::rightTop() + hx::Vec2(-80, -210));
  if ((rateBtn = hudButton("ui/rate.png", kRate, this, 1))) {
    rateBtn->setPosition(VisibleRect::rightTop() + hx::Vec2(-80, -350));
    const bool rated = GameHelper::getInstance()->getIsRated();
    rateBtn->setVisible(!rated);
    if (!rated)
      events::listen(this, events::userRated, [this] { rateBtn->setVisible(!GameHelper::getInstance()->getIsRated()); });
  }
  if ((spinBtn = hudButton("ui/SpinIcon.png", kSpin, this, 0))) {
    spinBtn->setName("spinBtn");
    spinBtn->setPosition(VisibleRect::leftTop() + hx::Vec2(80, -240));
    spinBtn->setVisible(GlobalParameter::getInstance()->getUnLockLevel() > 1);
    if (hx::Ref<hx::Label> l = GameCommonUtils::creatBaseGameLable(spinText(), 26)) {
      l->setTextColor(hx::Color4B(255, 255, 255, 255));
      l->enableOutline(hx::Color4B(57, 136, 156, 255), 3);
      l->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
      l->setAnchorPoint({0.5f, 0.5f});
      l->setPosition(spinBtn->getContentSize().width * 0.5f - 5, -5);
      l->setName("spinCountLabel");
      spinBtn->addChild(l);
      spinCountLabel = l.get();
    }
  }
  events::listen(this, events::updateSpin, [this] {
    if (spinCountLabel) spinCountLabel->setString(spinText());
  });
  if (hx::Ref<hx::Sprite> frame = hx::Sprite::create("ui/btnFrame.png")) {
    frame->setAnchorPoint({0.16f, 0});
    frame->setPosition(VisibleRect::leftBottom() + hx::Vec2(0, 120));
    addChild(frame, 1);
    if (hx::Button* back = hudButton("ui/jiemian_back.png", kBack, frame.get(), 0))
      back->setPosition(frame->getContentSize().width * 0.5f + 5, frame->getContentSize().height * 0.5f);
  }
}

// --- the scrolling map --------------------------------------------------------------------------

void LevelChooseScene::initLevelView() {
  GlobalParameter* profile = GlobalParameter::getInstance();
  const int unlocked = std::min(profile->getUnLockLevel(), MapLayout::kMaxLevel);
  const hx::Size visible = VisibleRect::getVisibleRect().size;
  const float vw = visible.width, vh = visible.height;

  if (hx::Ref<hx::Sprite> bg = hx::Sprite::create("map/bg.png")) {
    bg->setScale(std::max(vw / 960.0f, vh / 1280.0f));
    bg->setPosition(vw * 0.5f, vh * 0.5f);
    addChild(bg, 0);
    backdrop_ = bg.get();
  }
  hx::Ref<hx::ScrollView> scroll = hx::ScrollView::create();
  scroll->setContentSize(visible);
  scroll->setDirection(hx::ScrollView::Direction::VERTICAL);
  scroll->setPosition(VisibleRect::leftBottom());
  scroll->setBounceEnabled(false);
  scroll->setScrollBarEnabled(false);
  scroll->setName("mapScroll");
  scroll->addEventListener([this](hx::ScrollView* s, hx::ScrollView::EventType t) { mapMove(s, t); });
  addChild(scroll, 0);
  mapScroll = scroll.get();
  hx::Ref<hx::Sprite> bgNode = hx::Sprite::create(), dots = hx::Sprite::create();
  bgNode->setName("mapBgNode");
  dots->setName("dotNode");
  mapScroll->addChild(bgNode);
  mapScroll->addChild(dots);
  mapBgNode = bgNode.get();
  dotNode = dots.get();

  profile->fillTollgatePos();
  addNodes(unlocked, vh);

  const float lastY = tollgatePosList.empty() ? 0 : tollgatePosList.back().y;
  const float currentY = unlocked >= 1 && unlocked <= int(tollgatePosList.size()) ? tollgatePosList[size_t(unlocked - 1)].y : 0;
  const MapLayout::Backdrop backdrop = MapLayout::backdrop(unlocked, vw, vh, lastY);
  for (const MapLayout::Piece& t : backdrop.tiles)
    if (hx::Ref<hx::Sprite> tile = hx::Sprite::create(mapTileImages()[size_t(t.index)])) {
      tile->setPosition(t.pos);
      tile->setScale(1.3f);
      mapBgNode->addChild(tile);
      tiles_.push_back(tile.get());
    }
  for (const MapLayout::Piece& d : backdrop.decorations)
    if (hx::Ref<hx::Sprite> deco = hx::Sprite::create(mapDecorationImages()[size_t(d.index)])) {
      deco->setPosition(d.pos);
      mapBgNode->addChild(deco);
    }

  const MapLayout::Extent extent = MapLayout::extent(unlocked, vw, vh, currentY);
  mapScroll->setInnerContainerSize(extent.content);
  hx::Ref<hx::Node> band = hx::Node::create();
  band->setName("cloudBand");
  if (hx::Ref<hx::Sprite> probe = hx::Sprite::create("ui/yun.png")) {
    for (hx::Vec2 p : MapLayout::cloudBand(probe->getContentSize(), vw)) {
      hx::Ref<hx::Sprite> cloud = hx::Sprite::create("ui/yun.png");
      cloud->setPosition(p);
      band->addChild(cloud);
    }
  }
  band->setPosition(VisibleRect::bottom() + hx::Vec2(0, extent.band.y));
  mapScroll->addChild(band);
  cloudBand_ = band.get();
  mapScroll->setInnerContainerPosition({0, -extent.scroll});

  if (profile->getLeaderStep() == 0 && curTollgate == 0 && !nodes_.empty()) {
    hx::Button* first = nodes_.front();
    leaderHole_ = first->getParent()->convertToWorldSpace(first->getPosition());
    popups_.open(kLeaderSlot, openMapGuide(leaderHole_), 100);
  }

  hx::Ref<hx::Sprite> arrow = hx::Sprite::create("ui/smallLogo.png");
  if (!arrow) arrow = hx::Sprite::create();
  arrow->setName("arrowSprite");
  mapScroll->addChild(arrow);
  arrowSprite = arrow.get();
  openNewestLevel(unlocked);

  hx::Ref<hx::Node> front = hx::Node::create(), back = hx::Node::create();
  addChild(front, 100);
  addChild(back, 100);
  GameCommonUtils::addYunCeng(front, back, true);
  scheduleUpdate();
}

void LevelChooseScene::addNodes(int unlocked, float visibleHeight) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  const int count = std::min(MapLayout::nodeCount(unlocked), int(profile->getTollgateCount()));
  if (count < MapLayout::nodeCount(unlocked))
    hx::logWarn(kTag, "the position file lists " + std::to_string(count) + " levels; the map shows those");
  for (int i = 1; i <= count; ++i) {
    const STollgateConfig entry = profile->getTollgateConfigByIev(i, false);
    hx::Ref<hx::Button> node = hx::Button::create("ui/kuangti_guanka.png", "", "ui/kuangti_guanka0.png");
    if (!node) node = hx::Button::create();
    const float w = node->getContentSize().width, h = node->getContentSize().height;
    if (i < unlocked) {
      const std::vector<bool> stars = MapLayout::starPattern(profile->getTollgateStar(i));
      for (size_t k = 0; k < stars.size(); ++k)
        if (hx::Ref<hx::Sprite> star = hx::Sprite::create(stars[k] ? "ui/star1.png" : "ui/star0.png")) {
          star->setPosition(MapLayout::starPosition(int(k) + 1, w));
          node->addChild(star);
        }
    }
    // The newest level is opened last (after the marker's move); one that cannot be played never is.
    if (i >= unlocked || !PlayableLevels::instance().isPlayable(i)) node->setEnabled(false);
    node->setScale(MapLayout::kNodeScale);
    node->setTag(i);
    node->addTouchEventListener([this](hx::Node* s, hx::Button::TouchEventType t) { clickTollgateCallback(s, t); });
    const hx::Vec2 p = MapLayout::nodePosition(entry.pos, visibleHeight);
    node->setPosition(p);
    mapScroll->addChild(node);
    tollgatePosList.push_back(p);
    nodes_.push_back(node.get());
    if (hx::Ref<hx::LabelAtlas> number = GameCommonUtils::getNumTxetAtlax(std::to_string(i))) {
      number->setAnchorPoint({0.5f, 0.5f});
      number->setPosition(w * 0.5f, h * 0.5f);
      node->addChild(number);
    }
  }
}

void LevelChooseScene::openNewestLevel(int unlocked) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  hx::Button* node = nodeOfLevel(unlocked);
  if (!node) return;
  if (profile->getOpenNewLevel() && unlocked >= 2) {
    arrowTipsMove();
    profile->setOpenNewLevel(false);
    return;
  }
  profile->setOpenNewLevel(false);
  if (PlayableLevels::instance().isPlayable(unlocked)) node->setEnabled(true);
  arrowSprite->setPosition(tollgatePosList[size_t(unlocked - 1)] + hx::Vec2(0, MapLayout::kArrowRise));
  startBobbing();
  if (curTollgate > 0) viewTollgateLayer();
}

void LevelChooseScene::arrowTipsMove() {
  const int level = std::min(GlobalParameter::getInstance()->getUnLockLevel(), MapLayout::kMaxLevel);
  if (level < 2 || level > int(tollgatePosList.size())) return;
  arrowSprite->setPosition(tollgatePosList[size_t(level - 2)] + hx::Vec2(0, MapLayout::kArrowRise));
  bArrowMoving = true;
  // Every touch waits for the marker, scrolling too: the new level stays in view.
  mapScroll->setTouchEnabled(false);
  arrowSprite->runAction(hx::Sequence::create(
      {hx::DelayTime::create(kArrowWait),
       hx::MoveTo::create(kArrowMove, tollgatePosList[size_t(level - 1)] + hx::Vec2(0, MapLayout::kArrowRise)),
       hx::CallFunc::create([this, level] {
         if (PlayableLevels::instance().isPlayable(level)) nodeOfLevel(level)->setEnabled(true);
         startBobbing();
         bArrowMoving = false;
         mapScroll->setTouchEnabled(true);
         if (curTollgate > 0 && !tollgateLayer()) viewTollgateLayer();
       })}));
}

void LevelChooseScene::startBobbing() {
  arrowSprite->runAction(hx::RepeatForever::create(
      hx::Sequence::create({hx::MoveBy::create(2.0f, {0, -25}), hx::MoveBy::create(2.0f, {0, 25})})));
}

void LevelChooseScene::update(float /*dt*/) {
  for (int i = 0; i < MapLayout::kSegmentsPerFrame; ++i) {
    const int k = pathIndex++;
    if (k + 1 >= int(tollgatePosList.size())) {
      unscheduleUpdate();
      return;
    }
    for (hx::Vec2 p : MapLayout::pathDots(tollgatePosList[size_t(k)], tollgatePosList[size_t(k + 1)]))
      if (hx::Ref<hx::Sprite> dot = hx::Sprite::create("ui/dot.png")) {
        dot->setPosition(p);
        dotNode->addChild(dot);
      }
  }
  cullToView();
}

void LevelChooseScene::mapMove(hx::ScrollView* /*sender*/, hx::ScrollView::EventType type) {
  if (type != hx::ScrollView::EventType::CONTAINER_MOVED || !mapScroll || !mapBgNode) return;
  mapBgNode->setPositionY(-MapLayout::kParallax * mapScroll->getInnerContainerPosition().y);
  cullToView();
}

// A map of 400 levels holds thousands of pictures and the screen shows a few dozen: what lies
// wholly above or below the screen is hidden, so a frame draws only what can be seen.
void LevelChooseScene::cullToView() {
  if (!mapScroll) return;
  const float top = VisibleRect::getVisibleRect().size.height + kCullMargin, bottom = -kCullMargin;
  auto cull = [&](hx::Node* parent, bool buttonsOnly) {
    if (!parent) return;
    // The parents are moved, never scaled: their children's boxes need only this offset.
    const float base = parent->convertToWorldSpace({0, 0}).y;
    for (hx::Node* c : parent->getChildren()) {
      if (buttonsOnly && !dynamic_cast<hx::Button*>(c)) continue;
      const hx::Rect box = c->getBoundingBox();
      c->setVisible(base + box.getMaxY() >= bottom && base + box.getMinY() <= top);
    }
  };
  cull(mapScroll->getInnerContainer(), true);
  cull(mapBgNode, false);
  cull(dotNode, false);
  cull(cloudBand_, false);
  // The tiles are opaque and follow each other without a gap: while they fill the screen, the
  // backdrop behind them cannot be seen.
  if (backdrop_ && !tiles_.empty()) {
    const float base = mapBgNode->convertToWorldSpace({0, 0}).y;
    const float low = base + tiles_.front()->getBoundingBox().getMinY();
    const float high = base + tiles_.back()->getBoundingBox().getMaxY();
    backdrop_->setVisible(low > 0 || high < VisibleRect::getVisibleRect().size.height);
  }
}

void LevelChooseScene::addFuYun() {
  hx::Ref<hx::Sprite> a = hx::Sprite::create("ui/yun.png"), b = hx::Sprite::create("ui/yun.png");
  if (!a || !b) return;
  a->setPosition(VisibleRect::rightTop() + hx::Vec2(1000, -300));
  b->setPosition(VisibleRect::rightTop() + hx::Vec2(500, -500));
  addChild(a, 0);
  addChild(b, 0);
  const float right = VisibleRect::right().x;
  a->runAction(hx::MoveBy::create(8.0f, {-1500 - right, 0}));
  hx::WeakRef<hx::Node> first(a.get());
  b->runAction(hx::Sequence::create({hx::MoveBy::create(10.0f, {-1000 - right, 0}), hx::CallFuncN::create([this, first](hx::Node* self) {
                                       if (hx::Node* n = first.get()) n->removeFromParent();
                                       self->removeFromParent();
                                       addFuYun();
                                     })}));
}

bool LevelChooseScene::touchesIgnored() const { return bArrowMoving || tollgateLayer() != nullptr; }

void LevelChooseScene::menuCallback(hx::Node* sender, hx::Button::TouchEventType type) {
  if (touchesIgnored() || type != hx::Button::TouchEventType::ENDED) return;
  MySoundManager::playSoundEffect(kClick);
  GlobalParameter* profile = GlobalParameter::getInstance();
  switch (sender->getTag()) {
    case kLivesPlus: openLifeLayer(); break;
    case kGoldPlus: popups_.open(kAddGoldSlot, AddGoldWin::create(18), 20); break;
    case kBack:
      SceneFlow::toTitle();
      if (profile->getUnLockLevel() >= 11) GameHelper::getInstance()->showChaPingGuangGao(2);
      break;
    case kShop: popups_.open(kShopSlot, GameShopLayer::create(1), 20); break;
    case kRate: GameHelper::getInstance()->showRateDialog(0); break;
    case kSpin: popups_.open(kSpinSlot, openLuckySpin(0), 12); break;
    default: break;
  }
}

hx::Button* LevelChooseScene::nodeOfLevel(int level) const {
  return level >= 1 && level <= int(nodes_.size()) ? nodes_[size_t(level - 1)] : nullptr;
}

// --- the level entry popup ----------------------------------------------------------------------

LevelEntryPopup* LevelChooseScene::tollgateLayer() const { return popups_.find<LevelEntryPopup>(kEntrySlot); }
LivesPopup* LevelChooseScene::lifeLayer() const { return popups_.find<LivesPopup>(kLivesSlot); }

void LevelChooseScene::clickTollgateCallback(hx::Node* sender, hx::Button::TouchEventType type) {
  if (bArrowMoving || type != hx::Button::TouchEventType::ENDED || tollgateLayer()) return;
  MySoundManager::playSoundEffect(kClick);
  curTollgate = sender->getTag();
  viewTollgateLayer();
}

void LevelChooseScene::viewTollgateLayer() {
  GlobalParameter* profile = GlobalParameter::getInstance();
  const int level = curTollgate;
  // Only a level the player has reached and can play: no life is ever spent on anything else.
  if (level < 1 || level > profile->getUnLockLevel() || !PlayableLevels::instance().isPlayable(level)) {
    hx::logWarn(kTag, "no entry popup for level " + std::to_string(level) + " (unlocked " +
                          std::to_string(profile->getUnLockLevel()) + ")");
    return;
  }
  profile->setRewardTools({});
  GameHelper::getInstance()->changeScene(16);
  popups_.open(kEntrySlot,
               hx::createNode<LevelEntryPopup>(level, [this] { enterTollgateCallback(); }, [this] { closeTollgateCallback(); }),
               10);
}

void LevelChooseScene::enterTollgateCallback() {
  SceneFlow::afterCurtain(this, [this] { enterTollgate(); });
}

void LevelChooseScene::enterTollgate() {
  if (LevelEntryPopup* popup = tollgateLayer()) popup->close();
  removeHand();
  GlobalParameter* profile = GlobalParameter::getInstance();
  Lives lives(profile);
  if (lives.count() > 0) {
    const long now = GlobalParameter::getTime();
    // The life goes only once the level really starts.
    if (SceneFlow::toLevel(curTollgate).empty()) lives.spendForLevel(now);
    return;
  }
  popups_.open(kMessageSlot,
               GameCommonUtils::viewPubMessageBox(
                   "", LocalizedStrings::getStringByKey("noLife"),
                   [this](hx::Node* s, hx::Button::TouchEventType t) { closeMessageCallback(s, t); },
                   [this](hx::Node* s, hx::Button::TouchEventType t) { closeMessageCallback(s, t); }, true),
               0);
}

void LevelChooseScene::closeTollgateCallback() {
  if (LevelEntryPopup* popup = tollgateLayer()) popup->close();
  removeHand();
  GameHelper::getInstance()->changeScene(11);
}

void LevelChooseScene::closeMessageCallback(hx::Node* /*sender*/, hx::Button::TouchEventType type) {
  if (type != hx::Button::TouchEventType::ENDED) return;
  hx::Node* box = popups_.find(kMessageSlot);
  if (!box) return;
  MySoundManager::playSoundEffect(kClick);
  box->removeFromParent();
}

void LevelChooseScene::removeHand() {
  if (hx::Node* h = hand.get()) h->removeFromParent();
  hand = nullptr;
}

// --- lives --------------------------------------------------------------------------------------

void LevelChooseScene::showLivesCount(int lives) {
  if (lifeLabel) lifeLabel->setString(livesText(lives));
  fitBetween(lifeLabel, kLabelScale, lifeIcon, livesPlus_);
  if (LivesPopup* popup = lifeLayer()) popup->showLives(lives);
}

void LevelChooseScene::showGold(int gold) {
  if (goldLabel) goldLabel->setString(GameCommonUtils::getNumToString(gold));
  fitBetween(goldLabel, kGoldScale, goldIcon, goldPlus_);
}

void LevelChooseScene::showCountdown(int secondsLeft) {
  if (!lifeTimeLabel) return;
  lifeTimeLabel->setVisible(secondsLeft > 0);
  if (secondsLeft > 0) lifeTimeLabel->setString(GlobalParameter::getTimeStr(secondsLeft));
}

void LevelChooseScene::updateAddLifeTime(float /*dt*/) {
  Lives lives(GlobalParameter::getInstance());
  lifeTime = lives.settle(GlobalParameter::getTime());
  showLivesCount(lives.count());
  if (lifeTime <= 0) {
    unschedule(kLifeTick);
    if (lifeTimeLabel) lifeTimeLabel->setString("00:00");
  }
  showCountdown(lifeTime);
  if (LivesPopup* popup = lifeLayer(); popup && lifeTimeLabel) popup->showCountdown(lifeTimeLabel->getString());
}

void LevelChooseScene::openLifeLayer() {
  // The "+" stays above the popup: a second tap must not stack a second popup on the first.
  if (lifeLayer()) return;
  Lives lives(GlobalParameter::getInstance());
  if (lives.full()) return;
  LivesPopup::Handlers handlers;
  handlers.gold = [this] { addLifeByGold(); };
  handlers.full = [this] {
    if (LivesPopup* popup = lifeLayer()) popup->close();
  };
  popups_.open(kLivesSlot,
               hx::createNode<LivesPopup>(lives.count(), lifeTimeLabel ? lifeTimeLabel->getString() : std::string(),
                                          GameHelper::getInstance()->isEnableShowAD(), handlers),
               0);
}

void LevelChooseScene::addLifeByGold() {
  GlobalParameter* profile = GlobalParameter::getInstance();
  if (!Lives(profile).refillForGold()) {
    popups_.open(kAddGoldSlot, AddGoldWin::create(19), 20);
    return;
  }
  showGold(profile->getTotalGoldNum());
  reFillLifeEffect();
  GameHelper::getInstance()->logEvent("Purchase", "type,9,level," + std::to_string(profile->getUnLockLevel()));
}

void LevelChooseScene::reFillLifeEffect() {
  if (LivesPopup* popup = lifeLayer()) popup->close();
  Lives(GlobalParameter::getInstance()).refill();
  hx::Ref<hx::Sprite> heart = hx::Sprite::create("ui/jiemian_tili.png");
  auto finish = [this](hx::Node* self) {
    showLivesCount(Lives::kMax);
    unschedule(kLifeTick);
    lifeTime = 0;
    showCountdown(0);
    if (self) self->removeFromParent();
    if (lifeIcon)
      lifeIcon->runAction(hx::Sequence::create({hx::ScaleTo::create(0.5f, 1.5f), hx::ScaleTo::create(0.5f, 0.6666667f)}));
  };
  if (!heart) {
    finish(nullptr);
    return;
  }
  heart->setPosition(VisibleRect::center());
  heart->setName("refillHeart");
  addChild(heart, 10);
  const hx::Vec2 target = lifeIcon ? convertToNodeSpace(lifeIcon->getParent()->convertToWorldSpace(lifeIcon->getPosition()))
                                   : VisibleRect::leftTop();
  heart->runAction(hx::Sequence::create({hx::ScaleTo::create(0.5f, 1.5f), hx::DelayTime::create(0.4f),
                                         hx::MoveTo::create(0.5f, target), hx::CallFuncN::create(finish)}));
}

}  // namespace hexpop
