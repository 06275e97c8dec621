/*
 * Decides whether a level can be played by reading its file and checking its board and its shots,
 * then keeps the answer in known_ for later calls.
 */
#include "meta/playable_levels.h"

#include <string>

#include "board/level_play.h"
#include "engine/io/file_utils.h"
#include "engine/io/log.h"
#include "frame/level_files.h"

namespace hexpop {

PlayableLevels& PlayableLevels::instance() {
  static PlayableLevels levels;
  return levels;
}

bool PlayableLevels::isPlayable(int level) {
  // Failures are kept too, so a missing file is not tried again until reset.
  if (auto it = known_.find(level); it != known_.end()) return it->second;
  const std::string file = "config/level" + std::to_string(level) + ".json";
  std::string text, error;
  bool playable = false;
  // Counted before the read, so a file that cannot be read counts as well.
  ++filesRead_;
  if (!hx::FileUtils::getInstance()->readFile(file, text, &error)) {
    hx::logWarn("map", "level " + std::to_string(level) + " is shown locked: " + error);
  } else {
    STollgateConfig entry;
    entry.level = level;
    // The shots the level gives decide, as in the level itself: later levels add their bonus.
    const bool boardEnds = readPlayableLevelFile(text, file, entry);
    // entry.fireBubble is used only once the file has been accepted.
    playable = boardEnds && board::startingShots(level, entry.fireBubble) > 0;
    if (!playable)
      hx::logWarn("map", "level " + std::to_string(level) + " is shown locked: " + file +
                             (boardEnds ? " gives no shots" : " cannot be played"));
  }
  known_[level] = playable;
  return playable;
}

void PlayableLevels::reset() {
  known_.clear();
  filesRead_ = 0;
}

}  // namespace hexpop
