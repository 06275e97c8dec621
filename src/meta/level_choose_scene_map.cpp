#include "meta/level_choose_scene.h"

#include <algorithm>

#include "engine/core/actions_instant.h"
#include "engine/core/actions_interval.h"
#include "engine/gfx/label_atlas.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "frame/asset_tables.h"
#include "frame/game_common_utils.h"
#include "frame/global_parameter.h"
#include "frame/popup.h"
#include "frame/visible_rect.h"
#include "meta/map_layout.h"
#include "meta/playable_levels.h"
#include "widgets/game_leader_layer.h"
#include "widgets/tutorial_table.h"

// The scrolling map: backdrop, tiles, nodes, path, cloud band, marker and the drifting clouds.

namespace hexpop {

namespace {

constexpr const char* kTag = "map";
constexpr float kCullMargin = 60;  // pictures this close to the screen stay drawn

// The tutorial's first guide: a hole of radius 60 around level 1's node, given in world coordinates
// because the node itself lives in the scrolling content. A tap in the hole goes on to the node.
hx::Ref<hx::Node> mapGuide(hx::Vec2 holeWorld) { return GameLeaderLayer::create(TutorialTable::mapGuide(holeWorld)); }

}  // namespace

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

  hx::Ref<hx::Sprite> arrow = hx::Sprite::create("ui/smallLogo.png");
  if (!arrow) arrow = hx::Sprite::create();
  arrow->setName("arrowSprite");
  mapScroll->addChild(arrow);
  arrowSprite = arrow.get();
  openNewestLevel(unlocked);
  scheduleUpdate();
}

hx::Node* LevelChooseScene::openMapGuide() {
  if (GlobalParameter::getInstance()->getLeaderStep() != 0 || curTollgate != 0 || nodes_.empty()) return nullptr;
  hx::Button* first = nodes_.front();
  leaderHole_ = first->getParent()->convertToWorldSpace(first->getPosition());
  return popups_.open(kLeaderSlot, mapGuide(leaderHole_), 100);
}

hx::Node* LevelChooseScene::openArrivalEntry(int level) {
  // The player opened one meanwhile (while an earlier step was up): that was the arrival's.
  if (level <= 0 || entryOpened_) return nullptr;
  curTollgate = level;
  // The marker on its way to a new level: the popup opens when it gets there.
  if (bArrowMoving) {
    entryWhenMarkerArrives_ = true;
    return nullptr;
  }
  viewTollgateLayer();
  return popups_.find(kEntrySlot);
}

void LevelChooseScene::addNodes(int unlocked, float visibleHeight) {
  GlobalParameter* profile = GlobalParameter::getInstance();
  const int count = std::min(MapLayout::nodeCount(unlocked), int(profile->getTollgateCount()));
  if (count < MapLayout::nodeCount(unlocked))
    hx::logWarn(kTag, "the position file lists " + std::to_string(count) + " levels; the map shows those");
  for (int i = 1; i <= count; ++i) {
    const STollgateConfig entry = profile->getTollgateConfigByLevel(i, false);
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
    // The game font, not the fixed-cell digits: "11" must not read as "1 1".
    if (hx::Ref<hx::Label> number = GameCommonUtils::createGameLabel(std::to_string(i), 34, true)) {
      number->setTextColor(hx::Color4B(255, 250, 225, 255));
      number->enableOutline(hx::Color4B(60, 30, 8, 255), 3);
      number->setAnchorPoint({0.5f, 0.5f});
      number->setPosition(w * 0.5f, h * 0.5f);
      number->setName("nodeNumber");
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
         if (entryWhenMarkerArrives_ && curTollgate > 0 && !tollgateLayer()) viewTollgateLayer();
         entryWhenMarkerArrives_ = false;
       })}));
}

// Goes down 25 and back up, so each round ends where it began and the marker does not drift.
// MoveBy works from the current position, so this has to start once the marker has reached its
// node.
void LevelChooseScene::startBobbing() {
  arrowSprite->runAction(hx::RepeatForever::create(
      hx::Sequence::create({hx::MoveBy::create(2.0f, {0, -25}), hx::MoveBy::create(2.0f, {0, 25})})));
}

// A popup over the map is the player's business of the moment, and the map behind its dimmer is
// scenery: as a game stills its scenery behind a dialog, the drifting clouds and the marker's bob
// wait until the popup closes. Nothing of the map then changes under the popup, so its frames draw
// nothing. The marker's move to a new level is not scenery: it goes on and its bob is held after.
bool LevelChooseScene::holdSceneryUnderPopups() {
  bool changed = false;
  const bool hold = popupOver();
  if (hold != cloudsHeld_) {
    cloudsHeld_ = hold;
    changed = true;
    for (hx::WeakRef<hx::Node>& cloud : drift_)
      if (hx::Node* c = cloud.get()) hold ? c->pause() : c->resume();
  }
  const bool holdMarker = hold && !bArrowMoving;
  if (arrowSprite && holdMarker != markerHeld_) {
    markerHeld_ = holdMarker;
    changed = true;
    holdMarker ? arrowSprite->pause() : arrowSprite->resume();
  }
  return changed;
}

bool LevelChooseScene::popupOver() const {
  auto anyPopup = [](const hx::Node* parent) {
    if (!parent) return false;
    for (const hx::Node* c : parent->getChildren())
      if (c->isVisible() && dynamic_cast<const Popup*>(c)) return true;
    return false;
  };
  // Popups of the map are its children; the wheel after a win sits beside it on the scene.
  return anyPopup(this) || anyPopup(getParent());
}

// Draws the path a few segments per frame, which spreads the cost of creating the dots. pathIndex
// remembers the next segment: ten nodes give segments 0 to 8, and k = 9 ends the updates.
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
  // The background sits inside the container, so this counters part of its movement: with the
  // container at -1000 it is raised by 1000 * kParallax and shifts on screen by the rest.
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
      // The container also holds the background, the dots, the cloud band and the marker. Hiding a
      // group node by its own box would hide its children too, and that box says nothing about
      // where they are.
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
    // Shown as soon as an end of the tile column is inside the screen: with a height of 1280, low
    // = -200 and high = 3000 hide it, while low = 40 brings it back.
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
  drift_[0] = a.get();
  drift_[1] = b.get();
  const float right = VisibleRect::right().x;
  a->runAction(hx::MoveBy::create(8.0f, {-1500 - right, 0}));
  hx::WeakRef<hx::Node> first(a.get());
  b->runAction(hx::Sequence::create({hx::MoveBy::create(10.0f, {-1000 - right, 0}), hx::CallFuncN::create([this, first](hx::Node* self) {
                                       if (hx::Node* n = first.get()) n->removeFromParent();
                                       self->removeFromParent();
                                       addFuYun();
                                     })}));
}

}  // namespace hexpop
