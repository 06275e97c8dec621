#pragma once
// A level of the test's own, played through the real in-game scene on the null backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/bubble.h"
#include "board/grid.h"
#include "engine/core/director.h"
#include "flow/scene_flow.h"
#include "frame/global_parameter.h"
#include "frame/visible_rect.h"
#include "play/cannon.h"
#include "play/game_manager.h"
#include "play/game_scene.h"
#include "support/profile_fixture.h"

namespace hexpop::testing {

// A cell of a test level: board row and column (0-based) and its colour code.
struct Cell {
  int row, column, code;
};

class PlayTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    hx::Director::getInstance()->setView(std::make_unique<hx::PlainView>("t", hx::Size(720, 1280)));
    hx::Director::getInstance()->setDesignResolutionSize(720, 1280, hx::ResolutionPolicy::FixedWidth);
    std::string positions = "{\"tollgatePos\": [";
    for (int i = 1; i <= 30; ++i) positions += (i > 1 ? "," : "") + std::string("{\"level\": ") + std::to_string(i) + "}";
    writeAsset("config/allTollgatePosition.json", positions + "]}");
  }
  void TearDown() override {
    hx::Director::getInstance()->setView(nullptr);
    ProfileTest::TearDown();
  }

  // Writes config/levelN.json with the cells (file rows and columns count from 1).
  void writeLevel(int level, const std::vector<Cell>& cells, int shots = 20, int pets = 1) {
    std::string json = "{\"iCount\": " + std::to_string(pets) + ", \"fireBubble\": " + std::to_string(shots) +
                       ", \"targetBubble\": [";
    for (size_t i = 0; i < cells.size(); ++i)
      json += (i ? "," : "") + std::string("{\"row\": ") + std::to_string(cells[i].row + 1) +
              ", \"cololumn\": " + std::to_string(cells[i].column + 1) + ", \"color\": " + std::to_string(cells[i].code) + "}";
    writeAsset("config/level" + std::to_string(level) + ".json", json + "]}");
  }

  // Level `level` laid out from rows of kinds ('.' empty, '0'..'9', 'a' = 10, 'b' = 11 ...), with `codes`
  // giving marked cells their full value (kind + 100 × marker); as many pets required as it has (at
  // least one). Played up to the first shot; the play layer is kept in gm_.
  GameManager* playRows(int level, const std::vector<std::string>& rows,
                        const std::map<std::pair<int, int>, int>& codes = {}, int shots = 20) {
    std::vector<Cell> cells;
    int pets = 0;
    for (int r = 0; r < int(rows.size()); ++r)
      for (int c = 0; c < int(rows[r].size()); ++c) {
        const char ch = rows[r][c];
        if (ch == '.') continue;
        int code = ch >= 'a' ? 10 + (ch - 'a') : ch - '0';
        if (auto it = codes.find({r, c}); it != codes.end()) code = it->second;
        pets += code / 100 == 1;
        cells.push_back({r, c, code});
      }
    GlobalParameter::resetForTests();  // the catalogue keeps a board once read
    writeLevel(level, cells, shots, std::max(pets, 1));
    gm_ = play(level);
    audio_.clearCalls();
    return gm_;
  }
  // A shot of kind arriving at the centre of (row, column), landed as the flight step lands it.
  Bubble* landAt(int kind, int row, int column) {
    hx::Ref<Bubble> shot = Bubble::createBubble(kind);
    shot->setPosition(board::cellPosition(row, column, gm_->state().boardTop));
    gm_->state().bubbleBackground->addChild(shot);
    gm_->setFlyingBall(shot.get());
    gm_->setGameState(GameManager::kStateFlying);
    gm_->landBubble();
    return shot.get();
  }
  // The kind of the ball in a cell of gm_'s board, or -1 when empty.
  int kindAt(int row, int column) {
    Bubble* b = gm_->getBubbleByIndex(row, column);
    return b ? int(b->getBubbleColor()) : -1;
  }

  // Opens the level's scene as the level entry popup would and lets the scene change happen; a level
  // the catalogue does not list (which the flow refuses) is built directly.
  GameManager* open(int level) {
    std::string why;
    hx::Ref<hx::Scene> scene = SceneFlow::makeLevelScene(level, why);
    hx::Director::getInstance()->replaceScene(scene ? scene : GameScene::createScene(level));
    frames(1);
    return GameManager::getInstance();
  }
  // Opens the level and runs the opening until play starts.
  GameManager* play(int level) {
    GameManager* gm = open(level);
    if (!gm) return nullptr;
    for (int i = 0; i < 300 && gm->getGameState() != GameManager::kStateWaiting; ++i) frames(1);
    EXPECT_EQ(gm->getGameState(), GameManager::kStateWaiting) << "the opening did not end";
    return gm;
  }
  GameScene* scene() {
    GameManager* gm = GameManager::getInstance();
    return gm ? dynamic_cast<GameScene*>(gm->getParent()) : nullptr;
  }
  // Frames until the ball in flight has landed (or a second has passed).
  void land(GameManager* gm) {
    for (int i = 0; i < 120 && gm->getGameState() == GameManager::kStateFlying && gm->state().flyDir != hx::Vec2(0, 0); ++i)
      frames(1);
  }
  bool played(const std::string& sound) const {
    for (const auto& c : audio_.calls())
      if (c.op == "playEffect" && c.path == sound) return true;
    return false;
  }
  hx::EventDispatcher* events() { return hx::Director::getInstance()->getEventDispatcher(); }
  // A touch on the screen, in design units.
  void down(hx::Vec2 p) { events()->handleTouchBegan(0, p); }
  void move(hx::Vec2 p) { events()->handleTouchMoved(0, p); }
  void up(hx::Vec2 p) { events()->handleTouchEnded(0, p); }

  GameManager* gm_ = nullptr;
};

}  // namespace hexpop::testing
