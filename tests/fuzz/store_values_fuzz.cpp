// Puts arbitrary values (integers of any width, reals, text, blobs, nulls) under the profile's keys,
// straight into the store file as another program or a damaged disk could, and reads every key back
// as each type the game reads it as: the store's own getters, its listing, and the profile's readers
// with the ranges they promise, then the profile's writers that start from a read value.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "frame/global_parameter.h"
#include "frame/my_sound_manager.h"

namespace {

using hexpop::GlobalParameter;

const std::vector<std::string> kKeys = {
    "goldNum", "lifeNum", "daojishiTime", "unlockLevel", "level_1_bestScore", "level_1_bestStar",
    "level_400_bestScore", "level_400_bestStar", "miaoZhuanXianNum", "bomNum", "moreColorNum", "rocketNum",
    "leaderStep", "rewardLeaderBox", "spinTime", "spinCount", "spinTotal", "spinGameTime",
    "myMusicFirstLoad", "myMusic", "mySoundEffect"};

struct Reader {
  const uint8_t* p;
  size_t n;
  bool more() const { return n > 0; }
  uint8_t byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  std::string bytes(size_t len) {
    if (len > n) len = n;
    std::string s(reinterpret_cast<const char*>(p), len);
    p += len;
    n -= len;
    return s;
  }
  template <class T>
  T raw() {
    T v{};
    std::string b = bytes(sizeof v);
    std::memcpy(&v, b.data(), b.size());
    return v;
  }
};

sqlite3* g_raw = nullptr;

std::string g_dir;

void setUp() {
  hx::setLogSink([](hx::LogLevel, const std::string&, const std::string&) {});
  // A memory-backed folder when there is one: the store syncs every commit.
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string tmpl = (base / "hexpop-store-fuzz-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) __builtin_trap();
  g_dir = tmpl;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
  });
  hx::KeyValueStore::setDirectory(tmpl);
  hx::platform::setVirtualTime(1'798'000'000);
  hx::Director::getInstance()->runWithScene(hx::Scene::create());
  auto* store = hx::KeyValueStore::getInstance();
  store->setIntegerForKey("goldNum", 0);  // creates the file
  if (!store->isPersistent()) __builtin_trap();
  if (sqlite3_open(store->getFilePath().c_str(), &g_raw) != SQLITE_OK) __builtin_trap();
  sqlite3_exec(g_raw, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
}

// What the store promises for a row: the integer when it is one (within 32 bits unless wide), else
// the default.
bool expectedInt(const std::string& key, long long& out, bool wide = false) {
  static sqlite3_stmt* st = [] {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(g_raw, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr);
    return s;
  }();
  sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
  bool ok = false;
  if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_INTEGER) {
    out = sqlite3_column_int64(st, 0);
    ok = wide || (out >= INT_MIN && out <= INT_MAX);
  }
  sqlite3_reset(st);
  return ok;
}

void storeInput(Reader& in) {
  sqlite3_exec(g_raw, "BEGIN; DELETE FROM kv;", nullptr, nullptr, nullptr);
  static sqlite3_stmt* put = [] {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(g_raw, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &s, nullptr);
    return s;
  }();
  while (in.more()) {
    const std::string& key = kKeys[in.byte() % kKeys.size()];
    sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    switch (in.byte() % 6) {
      case 0: sqlite3_bind_int64(put, 2, in.raw<int64_t>()); break;
      case 1: sqlite3_bind_int(put, 2, int(in.raw<int8_t>())); break;
      case 2: sqlite3_bind_double(put, 2, in.raw<double>()); break;
      case 3: {
        std::string t = in.bytes(in.byte() % 48);
        sqlite3_bind_text(put, 2, t.data(), int(t.size()), SQLITE_TRANSIENT);
        break;
      }
      case 4: {
        std::string b = in.bytes(in.byte() % 48);
        sqlite3_bind_blob(put, 2, b.data(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
      default: sqlite3_bind_null(put, 2); break;
    }
    sqlite3_step(put);
    sqlite3_reset(put);
    sqlite3_clear_bindings(put);
  }
  sqlite3_exec(g_raw, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  Reader in{data, size};
  storeInput(in);

  hx::KeyValueStore& store = *hx::KeyValueStore::getInstance();
  for (const std::string& key : kKeys) {
    long long want = 0;
    const bool usable = expectedInt(key, want);
    if (store.getIntegerForKey(key, -7) != (usable ? int(want) : -7)) __builtin_trap();
    if (store.getBoolForKey(key, true) != (usable ? want != 0 : true)) __builtin_trap();
    const bool wide = expectedInt(key, want, true);
    if (store.getInteger64ForKey(key, -7) != (wide ? want : -7)) __builtin_trap();
  }
  for (const auto& [key, value] : store.entries()) {
    long long want = 0;
    if (!expectedInt(key, want) || want != value) __builtin_trap();
  }

  GlobalParameter& p = *GlobalParameter::getInstance();
  if (p.getUnLockLevel() < 1) __builtin_trap();
  for (int level : {1, 400})
    if (p.getBestScore(level) < 0 || p.getTollgateStar(level) < 0) __builtin_trap();
  for (int kind = -1; kind <= hexpop::kToolKinds; ++kind)
    if (p.getToolNum(kind) < 0) __builtin_trap();
  (void)p.getRewardBoxLeader();
  (void)p.getLeaderStep();
  if (p.getDaojishi() < 0 || p.getDoSpinTime() < 0) __builtin_trap();  // a bad time reads as "never"
  (void)GlobalParameter::getTimeStr(int(p.getDaojishi() % 100000));
  (void)GlobalParameter::time2ZDYTime(p.getDaojishi());
  (void)GlobalParameter::time2ZDYTime(p.getDoSpinTime());
  (void)GlobalParameter::getTimeStr(p.getSpinCount());
  (void)hexpop::MySoundManager::getMusicIsOn();
  (void)hexpop::MySoundManager::getSoundEffectIsOn();

  // Writers that start from what they read, all in one batch as the screens do.
  {
    GlobalParameter::Transaction batch;
    p.addTotalGoldNum(in.raw<int8_t>() * 1000);
    if (p.getTotalGoldNum() < 0) __builtin_trap();
    p.addLifeNum(1);
    if (p.getLifeNum() < 0 || p.getLifeNum() > hexpop::kMaxLives) __builtin_trap();
    p.addDaojishi(900);
    p.setUnlockLevel(std::min(p.getUnLockLevel(), hexpop::kMaxLevel) + 1);  // as a won level does
    if (p.getUnLockLevel() > hexpop::kMaxLevel && p.getUnLockLevel() != int(store.getIntegerForKey("unlockLevel")))
      __builtin_trap();
    p.initSpinUserData();
  }
  return 0;
}
