/*
 * Writes a game to a text file as scenario lines, always holding the newest one back in pending_.
 * write sends out the line held before and keeps the new one, while answer goes straight to emit
 * and so lands ahead of the held line. touch and command call catchUp first, which turns the
 * frames passed into a "wait" line. The order of calls is open, begin, the events, then finish.
 */
#include "app/game_recorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/director.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"

namespace hexpop {
namespace {

std::string coordinate(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", double(v));  // reads back as the same float
  return buf;
}

}  // namespace

bool GameRecorder::open(const std::string& path, bool replace, std::string& error) {
  // Mode "wx" makes the open itself fail with EEXIST when the file exists, so no separate check is
  // needed.
  file_ = std::fopen(path.c_str(), replace ? "w" : "wx");
  if (!file_) {
    error = errno == EEXIST ? "--record " + path + ": the file exists; add --force to replace it"
                            : "--record " + path + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  path_ = path;
  return true;
}

GameRecorder::~GameRecorder() {
  // Matters when finish was not called: the held line would be lost otherwise.
  if (hasPending_) emit(pending_);
  if (file_) std::fclose(file_);
}

void GameRecorder::write(const std::string& line) {
  if (hasPending_) emit(pending_);
  pending_ = line;
  hasPending_ = true;
}

// With "up 300 80" held, answer(true) puts "host answer yes" in the file first, and the touch
// follows on the next write.
void GameRecorder::answer(bool yes) { emit(std::string("host answer ") + (yes ? "yes" : "no")); }

void GameRecorder::emit(const std::string& line) {
  if (!file_) return;
  // Flushed line by line: a recording is most wanted when the game crashes.
  if (std::fputs((line + "\n").c_str(), file_) < 0 || std::fflush(file_) != 0) {
    hx::logError("record", path_ + ": writing failed; the recording stops here");
    std::fclose(file_);
    file_ = nullptr;
    failed_ = true;
  }
}

void GameRecorder::begin(time_t clock, unsigned seed, int firstLevel) {
  write("# A game recorded by hexpop --record. Replay it with:");
  write("#   hexpop --scenario THIS_FILE --out DIR      (add --offscreen to replay without a window)");
  write("clock " + std::to_string(static_cast<long long>(clock)));
  for (const auto& [key, value] : hx::KeyValueStore::getInstance()->entries())
    write("profile " + key + " " + std::to_string(value));
  write("seed " + std::to_string(seed));
  if (firstLevel > 0) write("level " + std::to_string(firstLevel));
  // Counting starts here, so the first "wait" covers only frames after the opening lines.
  lastFrame_ = hx::Director::getInstance()->getTotalFrames();
}

void GameRecorder::catchUp() {
  hx::Director* d = hx::Director::getInstance();
  const unsigned long long now = d->getTotalFrames();
  // Several events in one frame share a single "wait": the later ones find no new frames.
  if (now <= lastFrame_) return;
  char buf[48];
  // For example, 30 frames at an interval of 1/60 second give "wait 0.500000".
  std::snprintf(buf, sizeof buf, "wait %.6f", double(now - lastFrame_) * d->getAnimationInterval());
  write(buf);
  lastFrame_ = now;
}

void GameRecorder::touch(hx::EventDispatcher::TouchPhase phase, hx::Vec2 at) {
  using Phase = hx::EventDispatcher::TouchPhase;
  catchUp();
  const char* op = phase == Phase::Began ? "down" : phase == Phase::Moved ? "move" : phase == Phase::Ended ? "up" : "cancel";
  write(std::string(op) + " " + coordinate(at.x) + " " + coordinate(at.y));
}

void GameRecorder::command(const std::string& line) {
  catchUp();
  write(line);
}

void GameRecorder::finish() {
  if (!file_) return;
  catchUp();
  write("dump end");
  // write only holds "dump end" back, so it is sent out here; clearing hasPending_ keeps the
  // destructor from sending it again.
  emit(pending_);
  hasPending_ = false;
  // emit may have closed the file after a failed write, hence the second look at file_.
  if (file_ && std::fclose(file_) != 0) {
    hx::logError("record", path_ + ": closing failed; the recording is not whole");
    failed_ = true;
  }
  file_ = nullptr;
}

}  // namespace hexpop
