#pragma once
// The level editor: the level on the board as the game lays it out, a palette of every ball kind
// and marker, tools (eraser, mirror, undo and redo, shots, rows, scrolling), Save, Play and the
// bot's verdict. It takes everything it needs as a value and reports Play through its handlers;
// the flow decides what playing means and brings the editor back afterwards.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/editor_palette.h"
#include "editor/edit_level.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"

namespace hx {
class Label;
class Button;
class Sprite;
class Touch;
}  // namespace hx

namespace hexpop::editor {

class VerdictRunner;
class VerdictPanel;

// Where the editor saves and what the verdict runs.
struct EditorPaths {
  std::string outDir;                      // Save writes outDir/config/levelN.json
  std::vector<std::string> protectedDirs;  // never written (the built-in asset root)
  std::string botPath, resDir;             // hexpop-bot and the asset root it plays from
};

// Everything the editor shows, as a value: the flow keeps it while the level is played.
struct EditorState {
  EditLevel level;
  EditHistory history;
  Brush brush;
  bool mirror = false;
  int scrollRow = -1;  // rows scrolled out of view at the top; -1: as the game scrolls at the start
  std::string notice;  // shown on opening (a damaged file, a missing one)
  EditorPaths paths;
};

struct EditorHandlers {
  std::function<void(const EditorState&)> onPlay;  // play the level as it stands
};

class EditorScene : public hx::Scene {
 public:
  static hx::Ref<EditorScene> create(EditorState state, EditorHandlers handlers);
  EditorScene();
  ~EditorScene() override;
  bool init(EditorState state, EditorHandlers handlers);
  const char* kindName() const override { return "EditorScene"; }

  const EditorState& state() const { return state_; }
  // Ctrl+Z / Ctrl+Y and the buttons.
  void undo();
  void redo();
  // The mouse's right button: a stroke of the eraser, whatever the brush (point in design units).
  void eraseStroke(int phase, hx::Vec2 at);  // 0 down, 1 moved, 2 up
  // The last save's result ("" before one): the path written, or why not.
  const std::string& lastSave() const { return lastSave_; }
  bool lastSaveOk() const { return lastSaveOk_; }
  VerdictRunner& runner() { return *runner_; }
  VerdictPanel* verdictPanel() const;

  void update(float dt) override;

 private:
  void layout();
  void buildBackground();
  void buildTopBar();
  void buildBoard();
  void buildPalette();
  void buildActions();
  void redrawBoard();
  void refresh();  // labels and enabled states after any change

  // Painting: a stroke is one undo step.
  bool touchBegan(hx::Touch* touch);
  void touchMoved(hx::Touch* touch);
  void touchEnded();
  void paintAt(hx::Vec2 world);
  void paintCell(Cell cell);

  void edit(const std::function<void(EditLevel&)>& change);
  void setShots(int shots);
  void setRows(int rows);
  void scrollBy(int rows);
  void save();
  void play();
  void openVerdict();
  void showNotice(const std::string& text, bool error);

  int visibleRows() const;
  hx::Button* textButton(hx::Node* parent, const std::string& picture, const std::string& text, hx::Vec2 at,
                         float width, const std::string& name, std::function<void()> action);

  EditorState state_;
  EditorHandlers handlers_;
  std::unique_ptr<VerdictRunner> runner_;
  hx::Size laidOut_;
  float boardBottom_ = 0, boardTopY_ = 0;  // the board's area on screen (design units)
  hx::WeakRef<hx::Node> root_, boardRoot_, cells_, verdict_;
  hx::WeakRef<hx::Label> shotsLabel_, rowsLabel_, goalLabel_, noticeLabel_;
  hx::WeakRef<hx::Node> noticeBox_;
  hx::WeakRef<EditorPalette> palette_;
  hx::WeakRef<hx::Button> undoBtn_, redoBtn_, playBtn_, upBtn_, downBtn_;
  bool stroking_ = false;
  bool erasing_ = false;  // a right-button stroke
  EditLevel strokeStart_;
  std::string lastSave_;
  bool lastSaveOk_ = false;
};

}  // namespace hexpop::editor
