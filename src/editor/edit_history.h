#pragma once
// Undo and redo of whole edits: a stroke of painting, a shots change, a row added. Each entry is the
// level as it was before the edit; levels are a few hundred cells, so whole copies keep it simple.
#include <vector>

#include "editor/edit_level.h"

namespace hexpop::editor {

class EditHistory {
 public:
  static constexpr size_t kMaxSteps = 200;

  // Records `before` as the state to go back to, when the edit changed anything; the redo list goes.
  void record(const EditLevel& before, const EditLevel& after);
  // The level one step back (or forward), with `current` kept for the other way; false when none.
  bool undo(EditLevel& current);
  bool redo(EditLevel& current);
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  size_t undoDepth() const { return undo_.size(); }

 private:
  std::vector<EditLevel> undo_, redo_;
};

}  // namespace hexpop::editor
