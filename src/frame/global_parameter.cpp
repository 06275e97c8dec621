/*
 * Keeps the player's saved values in the key-value store and the level catalogue in memory.
 * Getters read the store on each call and setters write straight to it, so the class holds no
 * second copy of a saved value that could fall out of step. Limits are applied partly on writing
 * (gold, lives) and partly on reading (negative counts and times). Gold changes are also announced
 * as an event and life changes to the host, after the write. The catalogue has an order:
 * fillTollgatePos must have filled it before the other level calls find an entry, and boards are
 * then read from their level files on demand.
 */
#include "frame/global_parameter.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/armature/armature_display.h"
#include "engine/armature/armature_factory.h"
#include "engine/core/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "frame/game_events.h"
#include "frame/level_files.h"
#include "frame/localized_strings.h"
#include "host/host_bridge.h"

namespace hexpop {
namespace {

GlobalParameter* g_profile = nullptr;

hx::KeyValueStore& store() { return *hx::KeyValueStore::getInstance(); }
int readInt(const std::string& key) { return store().getIntegerForKey(key); }
// Scores, stars and tool stocks go through here, so a negative stored value counts as 0 and the
// setters' comparisons start from there.
int readNonNegative(const std::string& key) {
  int v = readInt(key);
  return v < 0 ? 0 : v;
}
void writeInt(const std::string& key, int v) { store().setIntegerForKey(key, v); }
// Times take 64 bits, so they go on past 2038. A time stored in 32 bits before reads as it is; a
// negative one (a 32-bit time that wrapped, or a damaged value) reads as 0, "never".
std::int64_t readTime(const std::string& key) {
  const long long v = store().getInteger64ForKey(key);
  return v < 0 ? 0 : std::int64_t(v);
}
void writeTime(const std::string& key, std::int64_t t) { store().setInteger64ForKey(key, t); }

// One row per tool kind. stockKey names the saved count, so changing it would lose what players
// already own; the last two fields are looked up in LocalizedStrings.
struct ToolInfo {
  const char* stockKey;
  const char* image;
  const char* nameKey;
  const char* descriptionKey;
};
// The row index is the tool kind used throughout the class, so the rows must keep this order.
constexpr ToolInfo kTools[kToolKinds] = {
    {"miaoZhuanXianNum", "bubble/bubble_10.png", "miaozhunxian", "miaozhunxianDec"},
    {"bomNum", "bubble/bubble_11.png", "bom", "bomDec"},
    {"moreColorNum", "bubble/bubble_12.png", "moreColor", "moreColorDec"},
    {"rocketNum", "bubble/bubble_13.png", "rocket", "rocketDec"},
};
bool validTool(int kind) { return kind >= 0 && kind < kToolKinds; }

// levelKey(7, "bestStar") gives "level_7_bestStar".
std::string levelKey(int level, const char* what) { return "level_" + std::to_string(level) + "_" + what; }

}  // namespace

GlobalParameter* GlobalParameter::getInstance() {
  if (!g_profile) {
    g_profile = new GlobalParameter();
    // The daily spin check runs here once per instance; a process still open after midnight
    // refills only when initSpinUserData is called again.
    g_profile->initSpinUserData();
  }
  return g_profile;
}

// The batch is opened on the shared store, so the ordinary setters take part in it without being
// handed the transaction.
GlobalParameter::Transaction::Transaction() : batch_(store()) {}

GlobalParameter::GlobalParameter() : factory_(std::make_unique<hx::ArmatureFactory>()) {}

// Defined here because the header only forward-declares ArmatureFactory, and unique_ptr needs the
// complete type to delete it.
GlobalParameter::~GlobalParameter() = default;

// Saved values stay in the store; pointers obtained from getInstance before this call are no
// longer valid.
void GlobalParameter::resetForTests() {
  delete g_profile;
  g_profile = nullptr;
}

// --- gold and lives -----------------------------------------------------------------------------

int GlobalParameter::getTotalGoldNum() const { return readInt("goldNum"); }

void GlobalParameter::addTotalGoldNum(int delta) {
  // Summed in 64 bits so the limits are checked before anything can wrap: 2147483600 + 100 is
  // stored as 2147483647. Spending 50 with 30 left stores 0 and reports nothing, so a caller must
  // check the price first.
  long long total = (long long)getTotalGoldNum() + delta;
  if (total < 0) total = 0;
  if (total > INT32_MAX) total = INT32_MAX;
  writeInt("goldNum", int(total));
  // Sent after the write, so a listener that reads the total gets the new one.
  events::send(events::goldNumChanged);
}

int GlobalParameter::getLifeNum() const { return readInt("lifeNum"); }

void GlobalParameter::addLifeNum(int delta) {
  long long lives = (long long)getLifeNum() + delta;
  // With 4 lives, adding 3 stores 5. The range is enforced only here; getLifeNum returns the
  // stored number as it is.
  if (lives < 0) lives = 0;
  if (lives > kMaxLives) lives = kMaxLives;
  writeInt("lifeNum", int(lives));
  hostBridge().setLifeCount(int(lives));
}

// --- levels -------------------------------------------------------------------------------------

int GlobalParameter::getUnLockLevel() const {
  int v = readInt("unlockLevel");
  // A missing, zero or negative value reads as 1, so the first level is open in a new profile.
  return v < 2 ? 1 : v;
}

void GlobalParameter::setUnlockLevel(int level) {
  // The unlocked level only moves up. Replaying an old level neither lowers it nor raises the flag
  // below, and a level past kMaxLevel is ignored rather than clamped.
  if (level > kMaxLevel || level <= getUnLockLevel()) return;
  writeInt("unlockLevel", level);
  openNewLevel_ = true;
}

int GlobalParameter::getBestScore(int level) const { return readNonNegative(levelKey(level, "bestScore")); }

void GlobalParameter::setBestScore(int level, int score) {
  // Only a better score is written; an equal one leaves the store untouched.
  if (score > getBestScore(level)) writeInt(levelKey(level, "bestScore"), score);
}

int GlobalParameter::getTollgateStar(int level) const { return readNonNegative(levelKey(level, "bestStar")); }

void GlobalParameter::setTollgateStar(int level, int stars) {
  if (stars > getTollgateStar(level)) writeInt(levelKey(level, "bestStar"), stars);
}

// --- tools --------------------------------------------------------------------------------------

int GlobalParameter::getToolNum(int kind) const { return validTool(kind) ? readNonNegative(kTools[kind].stockKey) : 0; }

// Stores count unchecked, unlike addToolNum; a negative count reads back as 0 through getToolNum.
void GlobalParameter::setToolNum(int kind, int count) {
  if (validTool(kind)) writeInt(kTools[kind].stockKey, count);
}

int GlobalParameter::addToolNum(int kind, int count) {
  if (!validTool(kind) || count <= 0) return 0;
  const int stock = getToolNum(kind);
  // stock is never negative, so the subtraction cannot overflow. With room for 3 more and a count
  // of 5, 3 are added and returned.
  const int added = std::min(count, std::numeric_limits<int>::max() - stock);
  if (added > 0) writeInt(kTools[kind].stockKey, stock + added);
  return added;
}

std::string GlobalParameter::getToolImgPath(int kind) const { return validTool(kind) ? kTools[kind].image : ""; }

std::string GlobalParameter::getToolName(int kind) const {
  return validTool(kind) ? LocalizedStrings::getStringByKey(kTools[kind].nameKey) : "";
}

std::string GlobalParameter::getToolDec(int kind) const {
  return validTool(kind) ? LocalizedStrings::getStringByKey(kTools[kind].descriptionKey) : "";
}

// --- tutorial, countdown and wheel --------------------------------------------------------------

int GlobalParameter::getLeaderStep() const { return readInt("leaderStep"); }
void GlobalParameter::setLeaderStep(int step) { writeInt("leaderStep", step); }
bool GlobalParameter::getRewardBoxLeader() const { return store().getBoolForKey("rewardLeaderBox"); }
void GlobalParameter::setRewardBoxLeader(bool v) { store().setBoolForKey("rewardLeaderBox", v); }
int GlobalParameter::getRatePromptLevel() const { return readInt("ratePromptLevel"); }
void GlobalParameter::setRatePromptLevel(int level) { writeInt("ratePromptLevel", level); }
std::int64_t GlobalParameter::getDaojishi() const { return readTime("daojishiTime"); }
void GlobalParameter::setDaojishi(std::int64_t t) { writeTime("daojishiTime", t); }
void GlobalParameter::addDaojishi(int seconds) {
  // A damaged stored time can sit at the top of the range: stay there instead of overflowing.
  const std::int64_t t = getDaojishi();  // never negative
  const std::int64_t top = std::numeric_limits<std::int64_t>::max();
  // top - seconds is evaluated only for positive seconds, so it cannot overflow either. The sum
  // starts from the stored time, not from now: an unset time plus 60 gives 60. A negative result,
  // such as 10 - 30, is stored but reads back as 0.
  writeTime("daojishiTime", seconds > 0 && t > top - seconds ? top : t + seconds);
}
int GlobalParameter::getSpinCount() const { return readInt("spinCount"); }
void GlobalParameter::setSpinCount(int n) { writeInt("spinCount", n); }
int GlobalParameter::getSpinTotal() const { return readInt("spinTotal"); }
void GlobalParameter::setSpinTotal(int n) { writeInt("spinTotal", n); }
std::int64_t GlobalParameter::getDoSpinTime() const { return readTime("spinGameTime"); }
void GlobalParameter::setDoSpinInTime(std::int64_t t) { writeTime("spinGameTime", t); }

void GlobalParameter::initSpinUserData() {
  const std::int64_t now = getTime();
  ZDYTime last = time2ZDYTime(readTime("spinTime"));
  ZDYTime today = time2ZDYTime(now);
  // An unset time falls on a day in 1970, so a new profile gets its spins too. Unused spins are
  // replaced by the ten, not added to them.
  if (last.year == today.year && last.month == today.month && last.day == today.day) return;
  Transaction reset;  // the count and the day it was given are one change
  writeInt("spinCount", 10);
  writeTime("spinTime", now);
}

// --- time ---------------------------------------------------------------------------------------

std::int64_t GlobalParameter::getTime() { return std::int64_t(hx::platform::time()); }

// Minutes are not split into hours: 42 gives "00:42", 65 gives "01:05" and 3725 gives "62:05".
std::string GlobalParameter::getTimeStr(int secs) {
  if (secs < 0) secs = 0;
  int m = secs / 60, s = secs % 60;
  std::string sec = (s <= 9 ? ":0" : ":") + std::to_string(s);
  if (secs < 60) return "00" + sec;
  if (secs < 600) return "0" + std::to_string(m) + sec;
  return std::to_string(m) + sec;
}

ZDYTime GlobalParameter::time2ZDYTime(std::int64_t t) {
  std::tm tm = hx::platform::localTime(time_t(t));
  // A (damaged) time whose year does not fit an int reads like one the calendar cannot place.
  if (tm.tm_year > std::numeric_limits<int>::max() - 1900) tm = std::tm{};
  // std::tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// --- skeletal animation -------------------------------------------------------------------------

void GlobalParameter::loadDragonArmatureData(const std::string& file, const std::string& name) {
  factory_->loadDragonBonesData(file, name, 1.0f);
}

void GlobalParameter::loadDragonTexture(const std::string& file, const std::string& name) {
  factory_->loadTextureAtlasData(file, name, 1.0f);
}

hx::Ref<hx::ArmatureDisplay> GlobalParameter::buildDragonArmatureDisplay(const std::string& armature,
                                                                         const std::string& dragonBonesName,
                                                                         const std::string& skin) {
  return factory_->buildArmatureDisplay(armature, dragonBonesName, skin);
}

// --- level catalogue ----------------------------------------------------------------------------

void GlobalParameter::fillTollgatePos() {
  // Filled once per instance; after a failed read the list is still empty, so the next call tries
  // again.
  if (!tollgates_.empty()) return;
  const std::string file = "config/allTollgatePosition.json";
  std::string text, error;
  if (!hx::FileUtils::getInstance()->readFile(file, text, &error)) {
    hx::logWarn("levels", error);
    return;
  }
  tollgates_ = readTollgatePositions(text, file);
}

void GlobalParameter::fillTollgateConfig(int level) {
  // The limit is the size of the loaded catalogue, not kMaxLevel, so before fillTollgatePos every
  // level is refused.
  if (level < 1 || size_t(level) > tollgates_.size()) {
    hx::logWarn("levels", "fillTollgateConfig: level " + std::to_string(level) + " is not in the catalogue");
    return;
  }
  const std::string file = "config/level" + std::to_string(level) + ".json";
  std::string text, error;
  if (!hx::FileUtils::getInstance()->readFile(file, text, &error)) {
    hx::logWarn("levels", error);
    return;
  }
  readPlayableLevelFile(text, file, tollgates_[size_t(level - 1)]);
}

STollgateConfig GlobalParameter::getTollgateConfigByLevel(int level, bool loadBoard) {
  if (level < 1 || size_t(level) > tollgates_.size()) {
    hx::logWarn("levels", "getTollgateConfigByLevel: level " + std::to_string(level) + " is not in the catalogue");
    return {};
  }
  STollgateConfig& entry = tollgates_[size_t(level - 1)];
  // An empty targetBubble means the board has not been read yet. Once filled it stays in the
  // catalogue, and later calls skip the file; if the file cannot be read, the next request tries
  // again.
  if (loadBoard && entry.targetBubble.empty()) fillTollgateConfig(level);
  return entry;
}

// A non-empty board put here is what later lookups return, without reading the level file. Putting
// back an empty one makes the next lookup with loadBoard read the file again.
void GlobalParameter::replaceTollgateBoard(int level, const STollgateConfig& config) {
  if (level < 1 || size_t(level) > tollgates_.size()) return;
  STollgateConfig& entry = tollgates_[size_t(level - 1)];
  entry.iCount = config.iCount;
  entry.fireBubble = config.fireBubble;
  entry.targetBubble = config.targetBubble;
}

void GlobalParameter::initAllBubbleList() {
  if (!bubbleParticles_.empty()) return;
  // Files are loaded in number order, so an index in the list equals the number in the file name,
  // 0 to 8.
  for (int i = 0; i <= 8; ++i)
    bubbleParticles_.push_back(
        hx::FileUtils::getInstance()->getValueMapFromFile("bubble/baozha_" + std::to_string(i) + ".plist"));
}

}  // namespace hexpop
