#pragma once
// --record FILE: what the player did, written as a scenario that replays the same game
// (hexpop --scenario FILE --out DIR). It starts with the virtual clock, the profile as it was and
// the seed, then every touch (the mouse's, a finger's or the keys') and every scenario command
// that changes the game (level, host, seed, dump), each after the frames that passed since the
// one before. The game must run on the virtual clock at one frame a step while it records, which
// the program arranges.
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/core/event_dispatcher.h"

namespace hexpop {

class GameRecorder {
 public:
  // False, with the reason in error, when the file cannot be written, or exists and replace is
  // false (a recording is not overwritten by accident).
  bool open(const std::string& path, bool replace, std::string& error);
  ~GameRecorder();
  // At start, before the first scene: the clock, every profile value, the seed and the first level
  // (0: none).
  void begin(time_t clock, unsigned seed, int firstLevel);
  void touch(hx::EventDispatcher::TouchPhase phase, hx::Vec2 at);
  // A scenario line as it should replay ("host reward 16", "level 2", "dump end").
  void command(const std::string& line);
  // The player's answer in one of the host's dialogs, given while the last line was handled: the
  // replay sets it before that line ("host answer yes").
  void answer(bool yes);
  // The frames up to now and a last dump named "end"; closes the file.
  void finish();
  bool isOpen() const { return file_ != nullptr; }
  // A write failed (a full disk): the recording stops there and is not whole.
  bool failed() const { return failed_; }

 private:
  void catchUp();  // "wait" for the frames since the last line
  // Lines go out one behind, so an answer can still go before the line that asked.
  void write(const std::string& line);
  void emit(const std::string& line);

  std::FILE* file_ = nullptr;
  std::string path_;
  unsigned long long lastFrame_ = 0;
  std::string pending_;
  bool hasPending_ = false;
  bool failed_ = false;
};

}  // namespace hexpop
