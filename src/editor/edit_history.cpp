/*
 * Moves whole levels between two stacks, and a new change empties the redo one.
 */
#include "editor/edit_history.h"

namespace hexpop::editor {

void EditHistory::record(const EditLevel& before, const EditLevel& after) {
  if (before == after) return;
  undo_.push_back(before);
  // Past 200 steps the oldest goes, so the 201st edit loses the first state.
  if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
  redo_.clear();
}

bool EditHistory::undo(EditLevel& current) {
  if (undo_.empty()) return false;
  redo_.push_back(current);
  current = undo_.back();
  undo_.pop_back();
  return true;
}

bool EditHistory::redo(EditLevel& current) {
  if (redo_.empty()) return false;
  undo_.push_back(current);
  current = redo_.back();
  redo_.pop_back();
  return true;
}

}  // namespace hexpop::editor
