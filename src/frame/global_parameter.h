#pragma once
// The player's profile (persistent values under fixed keys), a few in-memory flags and the level
// catalogue. The only reader and writer of the profile store besides the sound
// switches.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/io/kv_store.h"
#include "engine/io/value.h"
#include "frame/tollgate_config.h"

namespace hx {
class ArmatureDisplay;
class ArmatureFactory;
}  // namespace hx

namespace hexpop {

constexpr int kMaxLevel = 400;
constexpr int kMaxLives = 5;
constexpr int kToolKinds = 4;  // 0 long aiming line, 1 bomb, 2 colour bubble, 3 rocket

// A local calendar time.
struct ZDYTime {
  int year, month, day, hour, minute, second;
};

class GlobalParameter {
 public:
  static GlobalParameter* getInstance();

  // Profile changes that belong together (a price and what it buys, a level's whole result) are
  // made while one Transaction is alive, so that a killed process leaves all of them or none.
  // Reads inside it see the new values; it is written when the outermost one ends. Nests freely.
  class Transaction {
   public:
    Transaction();
    void commit() { batch_.commit(); }

   private:
    hx::KeyValueStore::Transaction batch_;
  };

  // --- in-memory flags (not stored) --------------------------------------------------------------
  // The title's first showing in this process run (it brings the splash).
  virtual bool getFirstInter() const { return firstInter_; }
  virtual void setFirstInter(bool v) { firstInter_ = v; }
  virtual bool getOpenNewLevel() const { return openNewLevel_; }
  // Raised when the unlocked level moves up; the map lowers it when it shows the new level.
  virtual void setOpenNewLevel(bool v) { openNewLevel_ = v; }

  // --- gold and lives ----------------------------------------------------------------------------
  int getTotalGoldNum() const;
  // Never below 0; "goldNumChanged" goes out every time, also for 0.
  void addTotalGoldNum(int delta);
  int getLifeNum() const;
  // Kept in 0..5; the host hears the new count every time.
  void addLifeNum(int delta);

  // --- levels ------------------------------------------------------------------------------------
  int getUnLockLevel() const;
  void setUnlockLevel(int level);
  int getBestScore(int level) const;
  void setBestScore(int level, int score);
  int getTollgateStar(int level) const;
  void setTollgateStar(int level, int stars);

  // --- tools -------------------------------------------------------------------------------------
  int getToolNum(int kind) const;
  void setToolNum(int kind, int count);
  // Adds to the stock, stopping at the largest count the store holds instead of wrapping round to
  // a negative one; returns how many were added (0 when the stock is full or count is not positive).
  int addToolNum(int kind, int count);
  std::string getToolImgPath(int kind) const;
  std::string getToolName(int kind) const;
  std::string getToolDec(int kind) const;
  std::vector<int> getRewardTools() const { return rewardTools_; }
  void setRewardTools(const std::vector<int>& tools) { rewardTools_ = tools; }

  // --- tutorial, countdown and wheel -------------------------------------------------------------
  int getLeaderStep() const;
  void setLeaderStep(int step);
  bool getRewardBoxLeader() const;
  void setRewardBoxLeader(bool v);
  // The unlocked level at whose milestone the map last asked for a rating (0: never).
  int getRatePromptLevel() const;
  void setRatePromptLevel(int level);
  // Times are seconds since 1970, stored in 64 bits so that they go on past 2038; a value stored
  // in 32 bits before reads as it is, a negative one as 0 ("never").
  std::int64_t getDaojishi() const;
  void setDaojishi(std::int64_t t);
  void addDaojishi(int seconds);
  int getSpinCount() const;
  void setSpinCount(int n);
  int getSpinTotal() const;
  void setSpinTotal(int n);
  std::int64_t getDoSpinTime() const;
  void setDoSpinInTime(std::int64_t t);
  // Ten spins again on a new local calendar day.
  void initSpinUserData();

  // --- time --------------------------------------------------------------------------------------
  static std::int64_t getTime();
  static std::string getTimeStr(int secs);
  static ZDYTime time2ZDYTime(std::int64_t t);

  // --- skeletal animation ----------------------------------------------------------------------
  // Loads a skeleton file (e.g. "play/bear2_ske.json") under name, scale 1.
  void loadDragonArmatureData(const std::string& file, const std::string& name);
  // Loads the matching texture-atlas file under the same name, scale 1.
  void loadDragonTexture(const std::string& file, const std::string& name);
  // A display of that armature from the data loaded under dragonBonesName; null when missing.
  hx::Ref<hx::ArmatureDisplay> buildDragonArmatureDisplay(const std::string& armature,
                                                          const std::string& dragonBonesName,
                                                          const std::string& skin);
  hx::ArmatureFactory& armatureFactory() { return *factory_; }

  // --- level catalogue ---------------------------------------------------------------------------
  void fillTollgatePos();
  void fillTollgateConfig(int level);
  // A copy of level's entry; with loadBoard its level file is read first while its board is empty.
  // A level outside the catalogue gives an empty entry (and a log line).
  STollgateConfig getTollgateConfigByLevel(int level, bool loadBoard);
  size_t getTollgateCount() const { return tollgates_.size(); }
  // Puts config's shots, goal and board in level's entry (the level editor's Play, and putting the
  // entry back afterwards); the map's fields stay.
  void replaceTollgateBoard(int level, const STollgateConfig& config);
  void initAllBubbleList();
  const std::vector<hx::ValueMap>& getAllBubbleList() const { return bubbleParticles_; }

  // Back to a fresh process (tests only): in-memory values, the catalogue and the particle list.
  static void resetForTests();

 protected:
  GlobalParameter();
  virtual ~GlobalParameter();

 private:
  std::unique_ptr<hx::ArmatureFactory> factory_;  // advances every display each frame ("dragonBonesClock")
  bool firstInter_ = true;
  bool openNewLevel_ = false;
  std::vector<STollgateConfig> tollgates_;
  std::vector<int> rewardTools_;
  std::vector<hx::ValueMap> bubbleParticles_;
};

}  // namespace hexpop
