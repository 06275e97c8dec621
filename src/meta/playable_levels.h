#pragma once
// Whether a level can be played: its level file is there, its board can end (whyUnplayable) and
// the level gives shots. Each level is checked
// once per process and the answer kept, so building the map never reads hundreds of files again;
// a level that cannot be played shows a locked node and never costs a life.
#include <map>

namespace hexpop {

class PlayableLevels {
 public:
  static PlayableLevels& instance();

  // Reads "config/level<N>.json" the first time N is asked about (one log line when it cannot be
  // played), answers from memory after that.
  bool isPlayable(int level);
  // How many level files were read so far (each at most once).
  int filesRead() const { return filesRead_; }

  // Forgets every answer (tests, or a changed asset folder).
  void reset();

 private:
  std::map<int, bool> known_;
  int filesRead_ = 0;
};

}  // namespace hexpop
