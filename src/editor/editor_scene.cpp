/*
 * Shows a level as a board that can be painted, with fields, a palette and action buttons around
 * it, and keeps everything that must outlast a redraw in state_. layout() builds the node tree
 * from that state; redrawBoard() then renews the balls and refresh() the labels, buttons and
 * palette. Paint strokes change the level directly and are recorded once when they end, while the
 * shots and rows fields go through edit(), which records each change at once. Undo and redo
 * replace the level and draw it again. Saving, playing and the verdict all start from the current
 * level.
 */
#include "editor/editor_scene.h"

#include <algorithm>

#include "board/bubble.h"
#include "frame/bubble_color.h"
#include "board/grid.h"
#include "editor/editor_palette.h"
#include "editor/level_writer.h"
#include "editor/verdict.h"
#include "editor/verdict_panel.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/gfx/clipping_node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/scale9_sprite.h"
#include "engine/gfx/sprite.h"
#include "engine/io/log.h"
#include "engine/ui/button.h"
#include "frame/game_common_utils.h"
#include "frame/my_sound_manager.h"
#include "frame/visible_rect.h"

namespace hexpop::editor {
namespace {

constexpr const char* kTag = "editor";
constexpr float kPaletteHeight = 350;  // palette and buttons, from the bottom of the screen
constexpr float kGrass = 55;           // the grass on top of the palette's wood, which the board stays above
constexpr float kTopBar = 120;         // the board hangs this far below the top, as in play
// The verdict panel is a sibling of the root, which sits at order 0, so this places it above the
// whole editor whatever orders the root's children use.
constexpr int kVerdictZ = 50;

// A ball as the board shows it: its kind's picture with the marker's picture over it.
hx::Ref<hx::Node> ballNode(int code) {
  hx::Ref<Bubble> ball = Bubble::createBubble(colourCodeKind(code));
  if (!ball) return nullptr;
  const hx::Vec2 centre(ball->getContentSize().width / 2, ball->getContentSize().height / 2);
  const char* overlay = nullptr;
  switch (colourCodeMarker(code)) {
    case BubbleMarker::None: break;
    case BubbleMarker::Pet: overlay = "ui/jiejiu2.png"; break;
    case BubbleMarker::ColorChanger: overlay = "bubble/bubble_change.png"; break;
    case BubbleMarker::Pirate: overlay = "bubble/bubble_haidao.png"; break;
    case BubbleMarker::AddShots: overlay = "bubble/bubble_add.png"; break;
  }
  // A code without a marker leaves the overlay null, and a missing overlay picture still returns
  // the bare ball.
  if (overlay) {
    if (hx::Ref<hx::Sprite> s = hx::Sprite::create(overlay)) {
      s->setPosition(centre);
      // The cage is drawn at the board's scale in play; the ball's own scale would grow it.
      if (colourCodeMarker(code) == BubbleMarker::Pet) s->setScale(1.0f / ball->getScale());
      ball->addChild(s);
    }
  }
  return ball;
}

void click() { MySoundManager::playSoundEffect("sound/click_btn.ogg"); }

}  // namespace

hx::Ref<EditorScene> EditorScene::create(EditorState state, EditorHandlers handlers) {
  return hx::createNode<EditorScene>(std::move(state), std::move(handlers));
}

EditorScene::EditorScene() : runner_(std::make_unique<VerdictRunner>()) {}
// Defaulted here, where verdict.h is included, so that destroying the runner sees the complete
// VerdictRunner type.
EditorScene::~EditorScene() = default;

bool EditorScene::init(EditorState state, EditorHandlers handlers) {
  state_ = std::move(state);
  handlers_ = std::move(handlers);
  setName("editorScene");
  hx::Ref<hx::EventListenerTouchOneByOne> touch = hx::EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [this](hx::Touch* t, hx::Event*) { return touchBegan(t); };
  touch->onTouchMoved = [this](hx::Touch* t, hx::Event*) { touchMoved(t); };
  touch->onTouchEnded = [this](hx::Touch*, hx::Event*) { touchEnded(); };
  // A cancelled touch ends the stroke like a lifted finger; otherwise stroking_ would stay set,
  // refusing later strokes and holding back a new layout.
  touch->onTouchCancelled = [this](hx::Touch*, hx::Event*) { touchEnded(); };
  hx::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
  MySoundManager::playBGMusic("sound/game_scene_bg.mp3", true);
  layout();
  // Must follow layout(), because showNotice() needs the root and the board's bottom edge. The
  // text is cleared once shown so that the state passed on by play() does not carry it along.
  if (!state_.notice.empty()) {
    showNotice(state_.notice, true);
    state_.notice.clear();
  }
  scheduleUpdate();
  return true;
}

// Everything is built from the state, so a new window shape is a new layout.
void EditorScene::layout() {
  // Removing the old root takes the board, buttons, palette and notice with it. The verdict panel
  // hangs from the scene itself and so stays through a new layout.
  if (hx::Node* old = root_.get()) old->removeFromParent();
  hx::Ref<hx::Node> root = hx::Node::create();
  addChild(root, 0);
  root_ = root.get();
  laidOut_ = VisibleRect::getVisibleRect().size;
  buildBackground();
  buildBoard();
  buildTopBar();
  buildPalette();
  buildActions();
  redrawBoard();
  refresh();
}

void EditorScene::buildBackground() {
  hx::Node* root = root_.get();
  const hx::Rect visible = VisibleRect::getVisibleRect();
  // The larger ratio makes a 960 by 1280 area cover the window in both directions. A 720 by 1280
  // window gives max(0.75, 1) = 1, with the extra width running off the sides.
  const float s = std::max(visible.size.width / 960.0f, visible.size.height / 1280.0f);
  if (hx::Ref<hx::Sprite> bg = hx::Sprite::create("ui/IngameBG.png")) {
    bg->setScale(s);
    bg->setPosition(VisibleRect::center());
    root->addChild(bg, 0);
  }
  // The remainder cycles through three grounds by level number: level 7 uses bg1 and level 9 uses
  // bg0.
  if (hx::Ref<hx::Sprite> ground = hx::Sprite::create("ui/bg" + std::to_string(state_.level.number % 3) + ".png")) {
    ground->setScale(s);
    ground->setAnchorPoint({0.5f, 0.0f});
    ground->setPosition(VisibleRect::bottom());
    ground->setOpacity(150);
    root->addChild(ground, 0);
  }
}

void EditorScene::buildBoard() {
  hx::Node* root = root_.get();
  const hx::Vec2 top = VisibleRect::top();
  // These two edges have to be set before visibleRows() is used, as it measures the room between
  // them; painting is bounded by them too.
  boardTopY_ = top.y - kTopBar;
  boardBottom_ = kPaletteHeight + kGrass;
  // The game starts with the lowest row at the same height whatever the level; so does the editor.
  if (state_.scrollRow < 0) state_.scrollRow = board::scrollFor(state_.level.lowestRow(), 0).newScrollRow;
  // The scroll row may come from a taller level or another window shape. The inner max keeps the
  // upper bound from going negative when all rows fit: 10 rows with 12 visible allow only 0.
  state_.scrollRow = std::clamp(state_.scrollRow, 0, std::max(0, state_.level.rows - visibleRows()));
  hx::Ref<hx::ClippingRectangleNode> clip =
      hx::ClippingRectangleNode::create(hx::Rect(0, boardBottom_, VisibleRect::getVisibleRect().size.width, boardTopY_ - boardBottom_ + 40));
  clip->setName("editorBoard");
  clip->setContentSize({VisibleRect::getVisibleRect().size.width, boardTopY_ - boardBottom_});
  root->addChild(clip, 1);
  // The ceiling line where the game hangs it; the balls are its children at the game's cell positions.
  hx::Ref<hx::Sprite> line = hx::Sprite::create("ui/topLine.png");
  // Without the picture an empty sprite of fixed size takes its place, so the balls still have a
  // parent and the line's height can still be used to position it.
  if (!line) {
    line = hx::Sprite::create();
    line->setContentSize({720, 22});
  }
  line->setPosition(top.x, top.y - line->getContentSize().height / 2 - kTopBar);
  clip->addChild(line);
  boardRoot_ = line.get();
  // The balls get a node of their own so that redrawBoard() can remove them all and leave the
  // ceiling line in place.
  hx::Ref<hx::Node> cells = hx::Node::create();
  line->addChild(cells, -1);
  cells_ = cells.get();
}

void EditorScene::buildTopBar() {
  hx::Node* root = root_.get();
  const hx::Vec2 top = VisibleRect::top();
  if (hx::Ref<hx::Sprite> bar = hx::Sprite::create("ui/top.png")) {
    bar->setScale(1.5f);
    bar->setPosition(top.x, top.y - bar->getContentSize().height * 0.75f);
    root->addChild(bar, 2);
  }
  const float y = top.y - 48;
  if (hx::Ref<hx::Label> t = GameCommonUtils::createGameLabel("Level " + std::to_string(state_.level.number), 34, true)) {
    t->setPosition(86, y);
    root->addChild(t, 3);
  }
  // A field: a blue pill with its value and round − / + buttons either side.
  auto field = [&](float x, const std::string& name, const std::string& caption, std::function<void(int)> step) {
    if (hx::Ref<hx::Sprite> pill = hx::Sprite::create("ui/infoFrame.png")) {
      pill->setScale(0.8f);
      pill->setPosition(x, y);
      root->addChild(pill, 3);
    }
    hx::Ref<hx::Label> value = GameCommonUtils::createGameLabel("", 30, true);
    value->setPosition(x, y);
    value->setName(name);
    root->addChild(value, 4);
    if (hx::Ref<hx::Label> c = GameCommonUtils::createGameLabel(caption, 20, true)) {
      c->setPosition(x, y - 40);
      root->addChild(c, 4);
    }
    // Each listener holds its own copy of step, because it runs long after this function and its
    // locals are gone. The name gives pairs such as editorShotsLess and editorShotsMore.
    textButton(root, "ui/kuangti_guanka.png", "-", {x - 80, y}, 44, name + "Less", [step] { step(-1); });
    textButton(root, "ui/kuangti_guanka.png", "+", {x + 80, y}, 44, name + "More", [step] { step(+1); });
    return value.get();
  };
  // The steps pass on unclamped values, such as 100 shots from 99; setShots() and setRows() apply
  // the limits.
  shotsLabel_ = field(296, "editorShots", "shots", [this](int d) { setShots(state_.level.shots + d); });
  rowsLabel_ = field(514, "editorRows", "rows", [this](int d) { setRows(state_.level.rows + d); });
  // The goal is the pets on the board, shown like the game's goal counter.
  if (hx::Ref<hx::Sprite> pet = hx::Sprite::create("ui/jiejiu1.png")) {
    pet->setScale(0.7f);
    pet->setPosition(640, y + 4);
    root->addChild(pet, 3);
  }
  hx::Ref<hx::Label> goal = GameCommonUtils::createGameLabel("", 30, true);
  goal->setPosition(680, y - 2);
  goal->setName("editorGoal");
  root->addChild(goal, 4);
  goalLabel_ = goal.get();
}

void EditorScene::buildPalette() {
  hx::Node* root = root_.get();
  const float w = VisibleRect::getVisibleRect().size.width;
  if (hx::Ref<hx::Sprite> wood = hx::Sprite::create("ui/bottom.png")) {
    wood->setScaleX(w / wood->getContentSize().width);
    // Leaving 20 out of the picture's height makes the rest span kPaletteHeight, with the scaled
    // remainder rising above it. A picture 120 high would be scaled by 350 / 100 = 3.5 and reach
    // 420.
    wood->setScaleY(kPaletteHeight / (wood->getContentSize().height - 20));
    wood->setAnchorPoint({0.5f, 0.0f});
    wood->setPosition(w / 2, 0);
    root->addChild(wood, 2);
  }
  EditorPalette::Handlers handlers;
  // This closes the loop with the palette: the tap arrives here, the scene stores the brush, and
  // refresh() hands it back through show().
  handlers.onBrush = [this](const Brush& brush) {
    state_.brush = brush;
    refresh();
  };
  handlers.onMirror = [this] {
    state_.mirror = !state_.mirror;
    // The board is drawn again as well, since the mirror switch changes how strongly the empty
    // cells on the right half show.
    redrawBoard();
    refresh();
  };
  hx::Ref<EditorPalette> palette = hx::createNode<EditorPalette>(w, std::move(handlers));
  if (!palette) return;
  palette->setPosition(0, 90);
  root->addChild(palette, 3);
  palette_ = palette.get();
}

void EditorScene::buildActions() {
  hx::Node* root = root_.get();
  const float w = VisibleRect::getVisibleRect().size.width;
  const float y = 48;
  auto arrow = [&](float x, bool flip, const std::string& name, std::function<void()> action) {
    hx::Button* b = textButton(root, "ui/jiemian_back.png", "", {x, y}, 64, name, std::move(action));
    // A negative horizontal scale turns the back arrow round to serve as redo. It multiplies the
    // scale textButton() has already set, so the size is kept.
    if (b && flip) b->setScaleX(-b->getScaleX());
    return b;
  };
  // Positions are laid out for a width of 720 and spread with the window, while button sizes stay
  // fixed: at width 960, Play moves from 390 to 520.
  const float k = w / 720.0f;
  upBtn_ = textButton(root, "ui/kuangti_guanka.png", "^", {34 * k, y}, 50, "editorScrollUp", [this] { scrollBy(-1); });
  undoBtn_ = arrow(96 * k, false, "editorUndo", [this] { undo(); });
  redoBtn_ = arrow(160 * k, true, "editorRedo", [this] { redo(); });
  textButton(root, "ui/next.png", "Save", {262 * k, y}, 120, "editorSave", [this] { save(); });
  playBtn_ = textButton(root, "ui/next.png", "Play", {390 * k, y}, 120, "editorPlay", [this] { play(); });
  textButton(root, "ui/spin.png", "Verdict", {540 * k, y + 4}, 150, "editorVerdictBtn", [this] { openVerdict(); });
  downBtn_ = textButton(root, "ui/kuangti_guanka.png", "v", {686 * k, y}, 50, "editorScrollDown", [this] { scrollBy(+1); });
}

hx::Button* EditorScene::textButton(hx::Node* parent, const std::string& picture, const std::string& text, hx::Vec2 at,
                                    float width, const std::string& name, std::function<void()> action) {
  hx::Ref<hx::Button> b = hx::Button::create(picture);
  if (!b) return nullptr;
  // The label is a child and shrinks or grows with the button, so its size is divided by the
  // scale. A picture 240 wide shown at 120 has scale 0.5, and a font of 60 then appears as 30.
  const float scale = width / b->getContentSize().width;
  b->setScale(scale);
  b->setPosition(at);
  b->setName(name);
  b->setPressedZoom(1.08f);
  b->addClickEventListener([action = std::move(action)](hx::Node*) {
    click();
    action();
  });
  if (!text.empty()) {
    if (hx::Ref<hx::Label> l = GameCommonUtils::createGameLabel(text, 30 / scale, true)) {
      l->setPosition(b->getContentSize().width / 2, b->getContentSize().height / 2 + 3 / scale);
      b->addChild(l);
    }
  }
  parent->addChild(b, 5);
  return b.get();
}

// Rows whose balls show whole between the ceiling line (22 high) and the palette.
int EditorScene::visibleRows() const {
  // One row takes the 70 set aside, and each full row pitch in the remaining room adds another. In
  // a window 1280 high, boardTopY_ is 1160 and boardBottom_ 405, leaving 663 to divide by the
  // pitch. At least one row is reported however small the window is.
  return std::max(1, int((boardTopY_ - 22 - 70 - boardBottom_) / board::kRowPitch) + 1);
}

void EditorScene::redrawBoard() {
  hx::Node* cells = cells_.get();
  hx::Node* line = boardRoot_.get();
  if (!cells || !line) return;
  cells->removeAllChildren();
  const EditLevel& lv = state_.level;
  const hx::Vec2 top = VisibleRect::top();
  // Scrolling lifts the line itself and its children follow, so cell positions never include the
  // scroll. paintAt() converts touches into the line's space and needs no correction either.
  line->setPosition(top.x, top.y - line->getContentSize().height / 2 - kTopBar + float(state_.scrollRow * board::kRowPitch));
  // Only the rows in view: a file may put a ball thousands of rows down.
  const int first = std::max(0, state_.scrollRow - 1), last = std::min(lv.rows, state_.scrollRow + visibleRows() + 1);
  // With scrollRow 5, 12 visible rows and a level of 40, rows 4 to 17 are drawn: one spare row on
  // each side for balls partly in view.
  for (int row = first; row < last; ++row) {
    for (int column = 0; column < board::columnsInRow(row); ++column) {
      const hx::Vec2 at = board::cellPosition(row, column, 0);
      auto it = lv.cells.find({row, column});
      if (it == lv.cells.end()) {
        // An empty cell: a faint disc, so the grid shows where a ball may go.
        if (hx::Ref<hx::Sprite> slot = hx::Sprite::create("ui/guidemask.png")) {
          slot->setScale(58.0f / slot->getContentSize().width);
          // With the mirror on, the half that gets the copies is fainter. Ten columns dim 5 to 9;
          // nine columns dim 5 to 8, leaving the middle column 4 bright because it is its own
          // mirror.
          slot->setOpacity(state_.mirror && column >= (board::columnsInRow(row) + 1) / 2 ? 34 : 52);
          slot->setPosition(at);
          cells->addChild(slot);
        }
        continue;
      }
      // A code that yields no ball node leaves its cell blank on screen, but the entry stays in
      // the level and is still saved or played with it.
      if (hx::Ref<hx::Node> ball = ballNode(it->second)) {
        ball->setPosition(at);
        cells->addChild(ball);
      }
    }
  }
  // The bottom of the level: rows are added and removed here.
  if (hx::Ref<hx::Sprite> edge = hx::Sprite::create("ui/line.png")) {
    edge->setScaleX(720.0f / edge->getContentSize().width);
    edge->setPosition(360, float(-(lv.rows * board::kRowPitch) - 6));
    cells->addChild(edge);
  }
}

void EditorScene::refresh() {
  const EditLevel& lv = state_.level;
  if (hx::Label* l = shotsLabel_.get()) l->setString(std::to_string(lv.shots));
  if (hx::Label* l = rowsLabel_.get()) l->setString(std::to_string(lv.rows));
  if (hx::Label* l = goalLabel_.get()) l->setString(std::to_string(lv.petCount()));
  if (hx::Button* b = undoBtn_.get()) b->setEnabled(state_.history.canUndo());
  if (hx::Button* b = redoBtn_.get()) b->setEnabled(state_.history.canRedo());
  if (hx::Button* b = undoBtn_.get()) b->setOpacity(state_.history.canUndo() ? 255 : 110);
  if (hx::Button* b = redoBtn_.get()) b->setOpacity(state_.history.canRedo() ? 255 : 110);
  // An empty board has nothing to play.
  if (hx::Button* b = playBtn_.get()) {
    b->setEnabled(!lv.cells.empty());
    b->setOpacity(lv.cells.empty() ? 110 : 255);
  }
  // The last scroll position that still fills the view: 20 rows with 12 visible give 8, and the
  // down button goes dim there.
  const int maxScroll = std::max(0, lv.rows - visibleRows());
  // The comma joins both calls into one statement, so the null test guards the opacity as well as
  // the enabling.
  if (hx::Button* b = upBtn_.get()) b->setEnabled(state_.scrollRow > 0), b->setOpacity(state_.scrollRow > 0 ? 255 : 110);
  if (hx::Button* b = downBtn_.get()) b->setEnabled(state_.scrollRow < maxScroll), b->setOpacity(state_.scrollRow < maxScroll ? 255 : 110);
  if (EditorPalette* p = palette_.get()) p->show(state_.brush, state_.mirror);
}

// --- painting ---------------------------------------------------------------------------------

bool EditorScene::touchBegan(hx::Touch* touch) {
  const hx::Vec2 p = touch->getLocation();
  // Refuses a second finger during a stroke, touches outside the board and touches while the
  // verdict panel is open. A refused touch starts no stroke, so it cannot disturb the one in
  // progress.
  if (stroking_ || p.y < boardBottom_ || p.y > boardTopY_ + 20 || verdictPanel()) return false;
  stroking_ = true;
  // The level is copied once at the start, which makes the whole drag a single undo step however
  // many cells it crosses.
  strokeStart_ = state_.level;
  paintAt(p);
  return true;
}

void EditorScene::touchMoved(hx::Touch* touch) {
  // While an erase stroke is running, moves come through eraseStroke() instead, so touch moves are
  // ignored.
  if (stroking_ && !erasing_) paintAt(touch->getLocation());
}

void EditorScene::touchEnded() {
  if (!stroking_) return;
  stroking_ = false;
  // A stroke that changed nothing adds no step, because record() compares the two levels. The goal
  // and the undo buttons are brought up to date here, not during the drag.
  state_.history.record(strokeStart_, state_.level);
  refresh();
}

void EditorScene::paintAt(hx::Vec2 world) {
  hx::Node* line = boardRoot_.get();
  // Checked for every point, since a drag that began on the board may run down over the palette.
  if (!line || world.y < boardBottom_) return;
  const hx::Vec2 local = line->convertToNodeSpace(world);
  const RowCol cell = board::nearestCell(local.x, local.y, 0);
  if (cell.row < 0 || cell.row >= state_.level.rows) return;
  // Only near a cell's centre: a drag across the gap between two rows paints neither by accident.
  if (!board::withinRadius(local, board::cellPosition(cell.row, cell.column, 0), 36)) return;
  paintCell({cell.row, cell.column});
  // In a nine-column row the middle cell mirrors onto itself and is simply painted twice with the
  // same result.
  if (state_.mirror) paintCell(mirrorCell({cell.row, cell.column}));
  redrawBoard();
}

void EditorScene::eraseStroke(int phase, hx::Vec2 at) {
  // Phase 0 starts an erase stroke, 1 continues it and any other value ends it. It shares
  // stroking_ with touch painting so the two cannot overlap, and a later phase without an accepted
  // start finds erasing_ false and does nothing.
  if (phase == 0) {
    if (stroking_ || at.y < boardBottom_ || at.y > boardTopY_ + 20 || verdictPanel()) return;
    stroking_ = erasing_ = true;
    strokeStart_ = state_.level;
    paintAt(at);
  } else if (erasing_ && phase == 1) {
    paintAt(at);
  } else if (erasing_) {
    // Cleared before the stroke is closed, so the next touch paints with the brush again;
    // touchEnded() then records the erasing as one step.
    erasing_ = false;
    touchEnded();
  }
}

void EditorScene::paintCell(Cell cell) {
  if (!board::isValidCell(cell.first, cell.second)) return;
  // Erasing removes the entry instead of storing an empty code. The lowest row and the test for an
  // empty board rely on the map holding only balls.
  if (state_.brush.erase || erasing_) state_.level.cells.erase(cell);
  else state_.level.cells[cell] = colourCode(state_.brush.kind, state_.brush.marker);
}

// --- edits ------------------------------------------------------------------------------------

void EditorScene::edit(const std::function<void(EditLevel&)>& change) {
  // The change works in place on the level, and record() compares the result with this copy.
  // Pressing + at 99 shots clamps back to 99, so no step is added and the redo list survives.
  EditLevel before = state_.level;
  change(state_.level);
  state_.history.record(before, state_.level);
  redrawBoard();
  refresh();
}

void EditorScene::undo() {
  if (!state_.history.undo(state_.level)) return;
  redrawBoard();
  refresh();
}

void EditorScene::redo() {
  if (!state_.history.redo(state_.level)) return;
  redrawBoard();
  refresh();
}

void EditorScene::setShots(int shots) {
  edit([&](EditLevel& lv) { lv.shots = std::clamp(shots, kMinShots, kMaxShots); });
}

void EditorScene::setRows(int rows) {
  // Above 40 rows the count can only shrink: at 50, + asks for 51 and is held at 50, while - gives
  // 49, which then becomes the new upper limit.
  edit([&](EditLevel& lv) {
    // A file may hold balls deeper than the field's limit: they stay until rows are taken away.
    lv.rows = std::clamp(rows, kMinRows, std::max(kMaxRows, lv.rows));
    // A row taken away takes its balls with it (one undo brings both back).
    for (auto it = lv.cells.begin(); it != lv.cells.end();) it = it->first.first >= lv.rows ? lv.cells.erase(it) : std::next(it);
  });
  // Like the game's board, the view follows the lowest row.
  state_.scrollRow = std::clamp(state_.level.rows - visibleRows(), 0, std::max(0, state_.level.rows - visibleRows()));
  // edit() has already drawn the board, but with the old scroll row, so the board and the scroll
  // buttons are renewed for the new one.
  redrawBoard();
  refresh();
}

void EditorScene::scrollBy(int rows) {
  // Scrolling is a matter of view, kept outside EditLevel, so it adds no undo step.
  state_.scrollRow = std::clamp(state_.scrollRow + rows, 0, std::max(0, state_.level.rows - visibleRows()));
  redrawBoard();
  refresh();
}

void EditorScene::save() {
  const SaveResult r = saveLevel(state_.level, state_.paths.outDir, state_.paths.protectedDirs);
  lastSaveOk_ = r.ok;
  // Holds the written path after a success and the error text after a failure; lastSaveOk_ tells
  // which of the two it is.
  lastSave_ = r.ok ? r.path : r.error;
  if (r.ok) hx::logInfo(kTag, "saved " + r.path);
  else hx::logWarn(kTag, r.error);
  showNotice(r.ok ? "Saved " + r.path : r.error, !r.ok);
}

void EditorScene::play() {
  if (state_.level.cells.empty()) return;
  // The handler gets the whole state, including history, brush and scroll row, which is what
  // create() takes to build an editor scene.
  if (handlers_.onPlay) handlers_.onPlay(state_);
}

void EditorScene::openVerdict() {
  if (verdictPanel()) return;
  VerdictRunner::Settings s;
  s.botPath = state_.paths.botPath;
  s.resDir = state_.paths.resDir;
  runner_->start(state_.level, s);
  // The panel borrows the runner, which the scene owns and has already started. Shots chosen in
  // the panel go through setShots(), so they are clamped and can be undone.
  hx::Ref<VerdictPanel> panel = hx::createNode<VerdictPanel>(runner_.get(), [this](int shots) { setShots(shots); });
  if (!panel) return;
  addChild(panel, kVerdictZ);
  verdict_ = panel.get();
}

VerdictPanel* EditorScene::verdictPanel() const { return dynamic_cast<VerdictPanel*>(verdict_.get()); }

void EditorScene::showNotice(const std::string& text, bool error) {
  // Only one notice shows at a time; a new one takes the place of the old, whatever time that had
  // left.
  if (hx::Node* old = noticeBox_.get()) old->removeFromParent();
  hx::Node* root = root_.get();
  if (!root) return;
  hx::Ref<hx::Label> label = GameCommonUtils::createGameLabel(text, 24, false);
  if (!label) return;
  label->setMaxLineWidth(640);
  label->setHorizontalAlignment(hx::TextHAlignment::CENTER);
  if (error) label->setTextColor(hx::Color4B(190, 30, 20, 255));
  const hx::Size size = label->getContentSize();
  hx::Ref<hx::Scale9Sprite> box = hx::Scale9Sprite::create("ui/shopToolFrame.png");
  // Without the frame picture a plain node carries the label, so the message still appears. The
  // holder is sized from the wrapped text, with 20 to spare at each side and 12 above and below.
  hx::Ref<hx::Node> holder = box ? hx::Ref<hx::Node>(box) : hx::Node::create();
  holder->setContentSize({size.width + 40, size.height + 24});
  holder->setName("editorNotice");
  holder->setPosition(VisibleRect::center().x, boardBottom_ + size.height / 2 + 30);
  label->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(label);
  root->addChild(holder, 20);
  noticeBox_ = holder.get();
  noticeLabel_ = label.get();
  // The timer is set on the box it removes, not on the scene. Errors stay 8 seconds and other
  // notices 4.
  holder->scheduleOnce([this](float) {
    if (hx::Node* n = noticeBox_.get()) n->removeFromParent();
  }, error ? 8.0f : 4.0f, "editorNoticeGone");
}

// A resize in the middle of a stroke waits until the stroke ends, so the board is not rebuilt
// under the finger. layout() stores the new size, which stops it from running again on the next
// frame.
void EditorScene::update(float) {
  // A new window shape lays the screen out again from the state.
  if (VisibleRect::getVisibleRect().size != laidOut_ && !stroking_) layout();
}

}  // namespace hexpop::editor
