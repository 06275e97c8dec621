/*
 * Keeps integers under text keys in an SQLite file that is opened by the first read or write.
 * Public methods take mutex_ and hand over to the Locked helpers, which expect it held. Reads and
 * writes pass through ensureOpenLocked, which yields the file, a fresh file filled from a damaged
 * one, or a memory store when the file cannot be used. Changes that cannot get the file's lock
 * wait in pending_, those of a running batch are also listed in txnWrites_, and both lists are
 * replayed in that order on whichever connection comes next.
 */
#include "engine/io/kv_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/io/log.h"

namespace hx {
namespace fs = std::filesystem;

namespace {

const char* kTag = "store";
constexpr int kApplicationId = 0x48585031;  // "HXP1"
constexpr int kSchemaVersion = 1;

// One transaction, so a process killed halfway leaves an empty database and not a table without
// its ids. The INTEGER column type does not stop SQLite from storing text or null in value, which
// is why reads check the type of what they get.
const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER) WITHOUT ROWID;"
    "PRAGMA application_id=1213747249;"
    "PRAGMA user_version=1;"
    "COMMIT;";
static_assert(kApplicationId == 1213747249, "kCreateSchema spells the application id in decimal");

// The low byte of an extended SQLite code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

bool isBusy(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// The steady clock, so that setting the system time cannot stretch or cut a wait for the lock.
long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool fitsInt(long long v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

// "/a" becomes "/a/" and "/a/" stays. An empty string stays empty, because an empty directory_
// means the default folder and must not turn into the root.
std::string asDirectory(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// The wall-clock time for file names: a damaged file is named by when it really happened, not by
// the virtual clock a scenario may run on.
std::string fileStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  // Eight digits, a hyphen and six digits: 15 characters and the terminator, well inside the
  // buffer.
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

const char* typeName(int type) {
  switch (type) {
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    case SQLITE_NULL: return "null";
    default: return "an integer";
  }
}

// Runs a query whose first row's first column is wanted as text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  // A failed prepare leaves st null, so there is nothing to finalize here.
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    // A null column reads as "", the same as a query without rows; only an error code tells the
    // caller that the query failed.
    out = t ? reinterpret_cast<const char*>(t) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    out.clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

// A function-local static, ready at the first call whatever the order of static initialisation.
// All stores of the process share it.
std::function<void()>& writeObserver() {
  static std::function<void()> observer;
  return observer;
}

// Callers hold mutex_, which is not recursive, so the observer must not call back into the store
// that wrote.
void wrote() {
  if (writeObserver()) writeObserver()();
}

// The key is bound with SQLITE_STATIC and points into the caller's string, so the binding must go
// before that string does. The reset also ends the statement's read or write, which would
// otherwise keep its lock on the file.
void resetStatement(sqlite3_stmt* st) {
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
}

}  // namespace

// Owns one database handle and its three prepared statements. Dropping the object closes them,
// which is how openFile cleans up on its early returns.
struct KeyValueStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;

  // Statements go before the handle: sqlite3_close_v2 keeps a database alive while statements on
  // it remain. Finalizing a null statement does nothing, so a half-prepared connection can be
  // destroyed too.
  ~Connection() {
    sqlite3_finalize(get);
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (db) sqlite3_close_v2(db);
  }

  // Doubles as a check of the schema, since preparing fails when kv or one of its columns is
  // missing. Statements prepared before a failure are freed by the destructor.
  int prepare() {
    int rc = sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &get, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?1", -1, &del, nullptr);
    return rc;
  }

  // The text belongs to the latest SQLite call on this handle, so it must be read before a
  // ROLLBACK or another call replaces it. The handle is null when the open could not even allocate
  // it.
  std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

// --- The process-wide store ----------------------------------------------------------------------

KeyValueStore* KeyValueStore::getInstance() {
  static KeyValueStore instance{std::string()};
  return &instance;
}

// Finishes with the old file before the folder changes, so an open batch and waiting changes go
// where they were made. The new folder is not touched until the next read or write.
void KeyValueStore::setDirectory(const std::string& dir) {
  KeyValueStore* s = getInstance();
  std::lock_guard<std::mutex> lock(s->mutex_);
  s->finishLocked();
  s->directory_ = asDirectory(dir);
}

std::string KeyValueStore::getDirectory() {
  KeyValueStore* s = getInstance();
  std::lock_guard<std::mutex> lock(s->mutex_);
  return s->directory_.empty() ? defaultDirectory() : s->directory_;
}

void KeyValueStore::resetInstance() { setDirectory(std::string()); }

// Tries XDG_DATA_HOME, then HOME, then the user's passwd entry, and takes absolute paths only.
// HOME=/home/u gives /home/u/.local/share/hexpop/. An empty result makes ensureOpenLocked use a
// memory store.
std::string KeyValueStore::defaultDirectory() {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return asDirectory(xdg) + "hexpop/";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
    home = pw->pw_dir;
  }
  if (home.empty()) return std::string();
  return asDirectory(home) + ".local/share/hexpop/";
}

// --- Opening -------------------------------------------------------------------------------------

KeyValueStore::KeyValueStore(std::string directory) : directory_(asDirectory(std::move(directory))) {}

KeyValueStore::~KeyValueStore() {
  std::lock_guard<std::mutex> lock(mutex_);
  finishLocked();
}

void KeyValueStore::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  finishLocked();
}

void KeyValueStore::finishLocked() {
  // A batch still open belongs to this file: it is written here, not carried to the next one.
  if (txnDepth_ > 0 || !pending_.empty()) {
    // Ends nested batches as well. Their later commitTransaction calls find a depth of 0 and do
    // nothing.
    txnDepth_ = 0;
    commitLocked();
  }
  // Anything left here failed to get the lock once more. It is dropped, since keeping it would
  // write it into whatever file is opened next.
  if (!pending_.empty()) {
    logError(kTag, path_ + ": " + std::to_string(pending_.size()) +
                       " changes could not be written, another copy of the game still holds the profile");
    pending_.clear();
  }
  closeLocked();
  recovery_.reset();
}

// Leaves the batch depth, the lists of changes, salvageFrom_ and recovery_ alone, so recoverFrom
// can swap the file in the middle of a batch without losing the batch.
void KeyValueStore::closeLocked() {
  conn_.reset();
  path_.clear();
  persistent_ = false;
  failure_.clear();
  problem_ = Problem::None;
  reportedKeys_.clear();
  txnOpen_ = false;  // a batch still open, and the changes waiting, are replayed on the next connection
}

// Empty while nothing is open and while values are kept in memory.
std::string KeyValueStore::getFilePath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

bool KeyValueStore::isPersistent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return persistent_;
}

std::string KeyValueStore::failure() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

// Called after a write or batch reaches a file; writes to a memory store do not trigger it.
void KeyValueStore::setWriteObserver(std::function<void()> observer) { writeObserver() = std::move(observer); }

// Keeps the first reason and logs once. The connection stays as it is: this records the failure
// and does not switch to memory.
void KeyValueStore::reportStorageFailure(const std::string& why) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (problem_ == Problem::Unwritable) return;
  problem_ = Problem::Unwritable;
  failure_ = path_ + ": " + why;
  logError(kTag, failure_ + "; progress will not outlast this run");
}

KeyValueStore::Problem KeyValueStore::problem() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return problem_;
}

std::optional<KeyValueStore::Recovery> KeyValueStore::recovery() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return recovery_;
}

// The first limit applies while the profile is not known to be busy, the later one once problem_
// is Busy, as onBusy chooses between them.
void KeyValueStore::setLockWait(int firstMs, int laterMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  lockWaitFirstMs_ = firstMs;
  lockWaitLaterMs_ = laterMs;
}

// Returns false only when not even a memory store could be started; otherwise conn_ is set. A
// memory store counts as success, so callers that care must look at persistent_.
bool KeyValueStore::ensureOpenLocked() {
  if (conn_) return true;
  std::string dir = directory_.empty() ? defaultDirectory() : directory_;
  if (dir.empty()) {
    logError(kTag, "no folder for the profile (HOME is not set); keeping values in memory for this run");
    return openMemory("no folder for the profile (HOME is not set)");
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    logError(kTag, dir + ": cannot create the profile folder (" + ec.message() +
                       "); keeping values in memory for this run");
    return openMemory(dir + ": cannot create the profile folder (" + ec.message() + ")");
  }
  std::string path = dir + kFileName;
  std::string why;
  OpenResult r = openFile(path, why);
  if (r == OpenResult::Damaged) {
    // Once the damaged file has a new name, the second openFile finds the path free and creates a
    // fresh store. A second Damaged result is not moved again but ends in memory below.
    salvageFrom_ = moveAside(path, why);
    if (salvageFrom_.empty()) return openMemory(path + ": " + why);
    r = openFile(path, why);
  }
  if (r == OpenResult::Newer) {
    // Replacing it would destroy the progress the newer version keeps; it waits for an update.
    logError(kTag, path + ": " + why + "; playing from its values in memory, the file is left as it is");
    if (!openMemory(path + ": " + why, Problem::NewerVersion)) return false;
    loadReadOnlyLocked(path);
    return true;
  }
  if (r != OpenResult::Ok) {
    logError(kTag, path + ": " + why + "; keeping values in memory for this run");
    if (!openMemory(path + ": " + why)) return false;
    // A file that is only read-only still holds the player's progress: play on with it.
    if (r == OpenResult::Failed) loadReadOnlyLocked(path);
  } else {
    path_ = path;
    persistent_ = true;
  }
  // Set just above or earlier by recoverFrom, which leaves the reopening to this method. The old
  // rows go in before the caller replays its batch, so newer changes win over salvaged ones.
  if (!salvageFrom_.empty()) {
    salvageLocked(salvageFrom_);
    salvageFrom_.clear();
  }
  return true;
}

// Builds the connection in a local and hands it to conn_ only when every check has passed. Damaged
// lets the caller move the file aside, Newer and Failed leave it in place.
KeyValueStore::OpenResult KeyValueStore::openFile(const std::string& path, std::string& why) {
  auto c = std::make_unique<Connection>();
  // A busy code is not damage, so a file that another process holds comes out as Failed and is not
  // moved aside.
  auto verdict = [&](int rc, const std::string& what) {
    why = isBusy(rc) ? "another copy of the game holds the profile (" + c->error() + ")" : what + ": " + c->error();
    return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  };
  // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection; mutex_ does that work,
  // so conn_ must not be used without it.
  int rc = sqlite3_open_v2(path.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return verdict(rc, "cannot be opened");
  // SQLite may open a file read-only although writing was asked for, and reports no error, so this
  // has to be asked separately.
  if (sqlite3_db_readonly(c->db, "main") == 1) {
    why = "the file is read-only";
    return OpenResult::Failed;
  }
  // Another copy of the game may hold the lock for a moment: wait for it with growing pauses.
  sqlite3_busy_handler(c->db, &KeyValueStore::onBusy, this);

  // The first read also replays a WAL left by a killed process.
  std::string text;
  rc = queryText(c->db, "PRAGMA integrity_check", text);
  if (rc != SQLITE_OK) return verdict(rc, "not a valid store");
  // A sound file gives the single row "ok". Otherwise the rows describe faults, and the first one
  // goes into the message.
  if (text != "ok") {
    why = "failed the integrity check (" + text + ")";
    return OpenResult::Damaged;
  }

  rc = queryText(c->db, "SELECT count(*) FROM sqlite_master", text);
  if (rc != SQLITE_OK) return verdict(rc, "cannot read the schema");
  // No schema at all means the file was just created or is an empty database, so it gets the
  // table. Anything else must already carry the right id and version.
  if (text == "0") {
    rc = sqlite3_exec(c->db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return verdict(rc, "cannot create the schema");
  } else {
    std::string appId, version;
    if ((rc = queryText(c->db, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = queryText(c->db, "PRAGMA user_version", version)) != SQLITE_OK)
      return verdict(rc, "cannot read the schema");
    // Tested before the mismatch below, which would call a newer file damaged. With the right id,
    // user_version 2 is Newer and 0 is Damaged; with a foreign id, both are Damaged.
    if (appId == std::to_string(kApplicationId) && std::atoll(version.c_str()) > kSchemaVersion) {
      why = "written by a newer version of the game (user_version " + version + ")";
      return OpenResult::Newer;
    }
    if (appId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion)) {
      why = "not a profile store (application_id " + appId + ", user_version " + version + ")";
      return OpenResult::Damaged;
    }
  }

  rc = c->prepare();
  if (rc != SQLITE_OK) {
    why = "wrong schema (" + c->error() + ")";
    // SQLITE_ERROR is what a missing table or column gives, so a file with the right ids but the
    // wrong table counts as damaged.
    return isDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::Damaged : OpenResult::Failed;
  }

  // Only now that the file is known to be ours may it be changed: a file moved aside stays as it was.
  rc = queryText(c->db, "PRAGMA journal_mode=WAL", text);
  if (rc != SQLITE_OK) return verdict(rc, "cannot switch to WAL");
  if (text != "wal") logWarn(kTag, path + ": the file system refused WAL (journal mode " + text + ")");
  // With WAL, FULL syncs the log at each commit, so a finished commit outlasts a power cut; NORMAL
  // could lose the latest ones.
  rc = sqlite3_exec(c->db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return verdict(rc, "cannot set synchronous mode");
  conn_ = std::move(c);
  return OpenResult::Ok;
}

// Sets the reason and the problem first, so they are known even when the memory store fails too.
// The database starts empty; filling it is left to the caller.
bool KeyValueStore::openMemory(const std::string& why, Problem problem) {
  failure_ = why;
  problem_ = problem;
  auto c = std::make_unique<Connection>();
  if (sqlite3_open_v2(":memory:", &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK ||
      sqlite3_exec(c->db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK || c->prepare() != SQLITE_OK) {
    logError(kTag, "cannot start even a memory store (" + c->error() + "); values are not kept");
    return false;
  }
  conn_ = std::move(c);
  path_.clear();
  persistent_ = false;
  return true;
}

// Returns the new name, or "" when the rename failed and the file is still in place; callers then
// fall back to memory.
std::string KeyValueStore::moveAside(const std::string& path, const std::string& why) {
  std::string base = path + ".damaged-" + fileStamp();
  std::string aside = base;
  std::error_code ec;
  // Two damaged files within the same second would share a name, so the second gets "-2", the
  // third "-3".
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    logError(kTag, path + ": " + why + "; cannot move it aside (" + ec.message() +
                       "), keeping values in memory for this run");
    return std::string();
  }
  // A WAL left beside a new file would be replayed into it; it belongs to the damaged one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string from = path + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    // If the log cannot be renamed it is deleted, because losing it is better than having it
    // beside the new file.
    if (ec) fs::remove(from, ec);
  }
  logError(kTag, path + ": " + why + "; moved aside to " + aside + ", starting a new store from what still reads");
  return aside;
}

// Copies the rows that still read from the damaged file into the open store, in one transaction,
// and records the counts in recovery_. conn_ must be open; the damaged file is opened read-only.
void KeyValueStore::salvageLocked(const std::string& damaged) {
  Recovery r;
  r.aside = damaged;
  const std::string where = path_.empty() ? std::string("memory store") : path_;
  // With its own log when it has one (read-only still makes a -shm beside it); else as the main
  // file stands, leaving nothing new beside it.
  sqlite3* from = nullptr;
  std::error_code ec;
  const bool hasLog = fs::exists(damaged + "-wal", ec);
  // immutable=1 makes SQLite ignore the log and take no locks. With a log, the second round is a
  // fallback that gives up what only the log holds.
  for (const char* flags : {hasLog ? "" : "?immutable=1", "?immutable=1"}) {
    std::string uri = "file:" + damaged + flags;
    sqlite3_stmt* probe = nullptr;
    // Opening hardly reads the file, so the probe shows whether the schema and both columns can be
    // read before this handle is chosen.
    if (sqlite3_open_v2(uri.c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(from, "SELECT key, value FROM kv", -1, &probe, nullptr) == SQLITE_OK) {
      sqlite3_finalize(probe);
      break;
    }
    sqlite3_finalize(probe);
    sqlite3_close_v2(from);
    from = nullptr;
  }
  if (from) {
    int rc = SQLITE_OK;
    execLocked("BEGIN IMMEDIATE", rc);
    std::set<std::string> seen;
    // A broken page ends a scan: read from the front until it, then from the back until it.
    for (const char* sql : {"SELECT key, value FROM kv ORDER BY key", "SELECT key, value FROM kv ORDER BY key DESC"}) {
      sqlite3_stmt* read = nullptr;
      if (sqlite3_prepare_v2(from, sql, -1, &read, nullptr) != SQLITE_OK) continue;
      while (sqlite3_step(read) == SQLITE_ROW) {
        const bool textKey = sqlite3_column_type(read, 0) == SQLITE_TEXT;
        const unsigned char* k = sqlite3_column_text(read, 0);
        std::string key = k ? reinterpret_cast<const char*>(k) : "";
        // In a sound file the first scan takes every key and the second stops at its first row.
        // With keys a to f and a broken page holding c and d, the first scan brings a and b, the
        // second f and e.
        if (textKey && !seen.insert(key).second) break;  // the two scans have met
        const int type = sqlite3_column_type(read, 1);
        if (!textKey || type != SQLITE_INTEGER) {
          ++r.dropped;
          logWarn(kTag, damaged + ": dropped key '" + key + "': " +
                            (textKey ? std::string("holds ") + typeName(type) + ", not an integer" : "the key is not text"));
          continue;
        }
        if (stepWriteLocked(key, sqlite3_column_int64(read, 1), rc)) ++r.kept;
      }
      sqlite3_finalize(read);
    }
    sqlite3_close_v2(from);
    if (!execLocked("COMMIT", rc)) {
      logError(kTag, where + ": cannot write the recovered values (" + conn_->error() + ")");
      // Autocommit is off while a transaction is still open; a failed COMMIT can leave it so, and
      // the next BEGIN would then fail.
      if (!sqlite3_get_autocommit(conn_->db)) execLocked("ROLLBACK", rc);
      r.kept = 0;
    }
  }
  logError(kTag, where + ": recovered " + std::to_string(r.kept) + " values from " + damaged + " (" +
                     std::to_string(r.dropped) + " dropped)");
  recovery_ = r;
}

// SQLite calls this while a lock is held elsewhere: 1 means try again, 0 gives up with
// SQLITE_BUSY. count starts at 0 for each new wait, which is when the clock is restarted. The
// thread sleeps here with mutex_ held, so other users of the store wait too.
int KeyValueStore::onBusy(void* self, int count) {
  auto* s = static_cast<KeyValueStore*>(self);
  const long long now = nowMs();
  if (count == 0) s->busySinceMs_ = now;
  const long long budget = s->problem_ == Problem::Busy ? s->lockWaitLaterMs_ : s->lockWaitFirstMs_;
  const long long waited = now - s->busySinceMs_;
  if (waited >= budget) return 0;
  // 1, 2, 4 ... ms, then every 100 ms: a short hold costs little, a long one little CPU.
  const long long pause = std::min<long long>({1LL << std::min(count, 7), 100, budget - waited});
  // The pause never passes the end of the budget: at count 3 it would be 8 ms, but with 245 of 250
  // ms used it is 5. The shift stops at 7, since 128 already exceeds the cap of 100. usleep counts
  // microseconds.
  usleep(useconds_t(pause * 1000));
  return 1;
}

// Logs only when the state changes to Busy, so a long hold does not repeat the message for each
// change.
void KeyValueStore::markBusyLocked() {
  if (problem_ != Problem::Busy)
    logError(kTag, path_ + ": another copy of the game holds the profile; the change is kept and written with the next one");
  problem_ = Problem::Busy;
  failure_ = path_ + ": another copy of the game holds the profile";
}

// Called after a successful commit, which has written the waiting changes. Other problems stay,
// since getting the lock does not cure them.
void KeyValueStore::clearBusyLocked() {
  if (problem_ != Problem::Busy) return;
  problem_ = Problem::None;
  failure_.clear();
  logInfo(kTag, path_ + ": the profile is free again; the changes that waited are written");
}

// Undoes a partly replayed transaction. Nothing is lost, because the changes are still in pending_
// and txnWrites_, so a caller must list its own change there as well.
void KeyValueStore::keepForLaterLocked() {
  if (conn_ && !sqlite3_get_autocommit(conn_->db)) sqlite3_exec(conn_->db, "ROLLBACK", nullptr, nullptr, nullptr);
  txnOpen_ = false;
  markBusyLocked();
}

// Finds the newest waiting change for a key: the batch before pending_, each from its end. With 5
// in pending_ and 7 in the batch, the answer is 7. True with an empty out means a deletion is
// waiting, which is not the same as finding nothing.
bool KeyValueStore::waitingWriteLocked(const std::string& key, std::optional<long long>& out) const {
  if (txnOpen_) return false;  // they are in the connection's open transaction
  for (const auto* list : {&txnWrites_, &pending_})
    for (auto it = list->rbegin(); it != list->rend(); ++it)
      if (it->first == key) {
        out = it->second;
        return true;
      }
  return false;
}

// True asks the caller to try again. Damage in a file closes it and moves it aside, leaving the
// salvage to the next ensureOpenLocked; other errors are logged and end the attempt.
bool KeyValueStore::recoverFrom(int rc, const std::string& what) {
  std::string message = conn_ ? conn_->error() : std::string(sqlite3_errstr(rc));
  if (isDamage(rc) && persistent_) {
    // Copied because closeLocked clears path_; the message above was taken for the same reason,
    // before the connection goes.
    std::string path = path_;
    closeLocked();
    salvageFrom_ = moveAside(path, what + " found corruption (" + message + ")");
    if (salvageFrom_.empty()) openMemory(path + ": " + what + " found corruption (" + message + ")");
    return true;
  }
  logError(kTag, (path_.empty() ? std::string("memory store") : path_) + ": " + what + " failed (" + message + ")");
  return false;
}

// --- Reading and writing -------------------------------------------------------------------------

bool KeyValueStore::readLocked(const std::string& key, long long& out, bool wide) {
  if (std::optional<long long> waiting; waitingWriteLocked(key, waiting)) {
    // A waiting deletion reads as a missing key, although the file still holds the old value.
    if (!waiting || (!wide && !fitsInt(*waiting))) return false;
    out = *waiting;
    return true;
  }
  // The second round is for a store that recoverFrom has just replaced.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!ensureOpenLocked()) return false;
    sqlite3_stmt* st = conn_->get;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      // The type is taken before the value, since reading text as an integer converts it, and both
      // before the reset, which ends the row.
      int type = sqlite3_column_type(st, 0);
      long long v = sqlite3_column_int64(st, 0);
      resetStatement(st);
      std::string problem;
      if (type != SQLITE_INTEGER)
        problem = std::string("holds ") + typeName(type) + ", not an integer";
      else if (!wide && !fitsInt(v))
        problem = "holds " + std::to_string(v) + ", outside the 32-bit range";
      if (problem.empty()) {
        out = v;
        return true;
      }
      // One warning per key until the key is written again or the store is closed, so a value read
      // over and over does not fill the log.
      if (reportedKeys_.insert(key).second)
        logWarn(kTag, (path_.empty() ? std::string("memory store") : path_) + ": key '" + key + "' " + problem +
                          "; reading the default");
      return false;
    }
    if (rc == SQLITE_DONE) {
      resetStatement(st);
      return false;
    }
    bool retry = recoverFrom(rc, "reading '" + key + "'");
    // conn_ may be null by now, or a different connection from the one that failed.
    if (conn_) resetStatement(conn_->get);
    if (!retry) return false;
  }
  return false;
}

// Lists what getIntegerForKey could return: values that are not integers or do not fit an int are
// left out.
std::map<std::string, int> KeyValueStore::entries() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<std::string, int> out;
  if (!ensureOpenLocked()) return out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(conn_->db, "SELECT key, value FROM kv ORDER BY key", -1, &st, nullptr) != SQLITE_OK) {
    logWarn(kTag, (path_.empty() ? std::string("memory store") : path_) + ": cannot list the keys (" + conn_->error() + ")");
    return out;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(st, 0);
    long long v = sqlite3_column_int64(st, 1);
    if (!key || sqlite3_column_type(st, 1) != SQLITE_INTEGER || !fitsInt(v)) continue;
    out[reinterpret_cast<const char*>(key)] = static_cast<int>(v);
  }
  sqlite3_finalize(st);
  // Lays waiting changes over the rows, the oldest list first, so the latest change to a key wins.
  // With an open transaction the query above has already seen them.
  if (!txnOpen_)
    for (const auto* list : {&pending_, &txnWrites_})
      for (const auto& [key, value] : *list) {
        // A change to a value too large for an int removes the key from the list, as a deletion
        // does, because the old row no longer counts.
        if (value && fitsInt(*value)) out[key] = static_cast<int>(*value);
        else out.erase(key);
      }
  return out;
}

bool KeyValueStore::execLocked(const char* sql, int& rc) {
  rc = sqlite3_exec(conn_->db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK;
}

// An empty value means delete. Deleting a key that is not there also ends in SQLITE_DONE and
// counts as success.
bool KeyValueStore::stepWriteLocked(const std::string& key, std::optional<long long> value, int& rc) {
  sqlite3_stmt* st = value ? conn_->put : conn_->del;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value) sqlite3_bind_int64(st, 2, *value);
  rc = sqlite3_step(st);
  resetStatement(st);
  return rc == SQLITE_DONE;
}

// BEGIN IMMEDIATE asks for the write lock at once, so a busy file shows up here and not halfway
// through the batch. After a false return a transaction may still be open; callers go on to
// keepForLaterLocked or recoverWriteLocked, which roll it back.
bool KeyValueStore::resumeTransactionLocked(int& rc) {
  if (!execLocked("BEGIN IMMEDIATE", rc)) return false;
  txnOpen_ = true;
  for (const auto* list : {&pending_, &txnWrites_})
    for (const auto& [key, value] : *list)
      if (!stepWriteLocked(key, value, rc)) return false;
  return true;
}

// Chooses what follows a failed write that was not a busy lock: a damaged file is replaced,
// another file error moves the values to memory, and a failing memory store gives up. True means a
// retry makes sense.
bool KeyValueStore::recoverWriteLocked(int rc, const std::string& what) {
  std::string message = conn_ ? conn_->error() : std::string(sqlite3_errstr(rc));
  // Rolled back first, so a copy into memory takes committed rows only; the batch itself is
  // replayed from its lists.
  if (conn_ && !sqlite3_get_autocommit(conn_->db)) sqlite3_exec(conn_->db, "ROLLBACK", nullptr, nullptr, nullptr);
  txnOpen_ = false;
  if (!persistent_) {
    logError(kTag, "memory store: " + what + " failed (" + message + ")");
    return false;
  }
  if (isDamage(rc)) return recoverFrom(rc, what);
  fallBackToMemoryLocked(what + " failed (" + message + ")");
  return conn_ != nullptr;
}

void KeyValueStore::insertRowsLocked(sqlite3* from) {
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* put = nullptr;
  if (sqlite3_prepare_v2(from, "SELECT key, value FROM kv", -1, &read, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(conn_->db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put, nullptr) ==
          SQLITE_OK) {
    while (sqlite3_step(read) == SQLITE_ROW) {
      // Binding the column value keeps its stored type, so text stays text and is reported by
      // readLocked when that key is read.
      sqlite3_bind_value(put, 1, sqlite3_column_value(read, 0));
      sqlite3_bind_value(put, 2, sqlite3_column_value(read, 1));
      sqlite3_step(put);
      resetStatement(put);
    }
  }
  sqlite3_finalize(read);
  sqlite3_finalize(put);
}

void KeyValueStore::fallBackToMemoryLocked(const std::string& why) {
  const std::string path = path_;
  // Keeps the old connection alive, since openMemory replaces conn_ and the old rows are still to
  // be copied. It closes when this method returns.
  std::unique_ptr<Connection> old = std::move(conn_);
  path_.clear();
  persistent_ = false;
  logError(kTag, path + ": " + why + "; keeping values in memory for this run");
  if (openMemory(path + ": " + why) && old) insertRowsLocked(old->db);
}

// Runs after openMemory, so the rows land in the memory store. The application id is checked but
// not the version, which lets a newer file be read as long as its kv table has both columns.
void KeyValueStore::loadReadOnlyLocked(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  // Read-only and WAL: SQLite may need to create the -shm file beside it, which a read-only folder
  // refuses; the file is then read as it stands, with no other writer to expect.
  std::string problem;
  for (const char* flags : {"", "?immutable=1"}) {
    sqlite3* db = nullptr;
    std::string uri = "file:" + path + flags;
    std::string appId;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) rc = queryText(db, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK && appId == std::to_string(kApplicationId)) {
      insertRowsLocked(db);
      sqlite3_close_v2(db);
      logInfo(kTag, path + ": read the values from the file; changes are kept in memory");
      return;
    }
    // The handle can be null if the open could not allocate it; the text then comes from the code
    // alone.
    problem = rc != SQLITE_OK ? std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) : "not a profile store";
    sqlite3_close_v2(db);
  }
  logWarn(kTag, path + ": cannot read the values either (" + problem + "); starting from an empty profile");
}

// Three cases: inside a batch the change joins the transaction, alone it commits by itself, and
// with older changes waiting it queues behind them. A failure other than a busy lock may replace
// the store, and the loop then repeats the write there.
void KeyValueStore::writeLocked(const std::string& key, std::optional<long long> value) {
  const std::string what = std::string(value ? "writing '" : "deleting '") + key + "'";
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!ensureOpenLocked()) return;
    int rc = SQLITE_OK;
    // A new value deserves a new warning if it turns out to be unreadable.
    reportedKeys_.erase(key);
    if (txnDepth_ > 0) {
      if (!txnOpen_ && problem_ == Problem::Busy) {
        txnWrites_.emplace_back(key, value);  // the batch waits for the lock as a whole
        return;
      }
      // Within a batch the transaction may be missing because the connection was replaced; it is
      // then begun again and the earlier writes replayed before this one.
      if ((txnOpen_ || resumeTransactionLocked(rc)) && stepWriteLocked(key, value, rc)) {
        // Listed even though it succeeded: if the connection is lost before the commit, this list
        // is what the batch is rebuilt from.
        txnWrites_.emplace_back(key, value);
        return;
      }
      if (isBusy(rc)) {
        txnWrites_.emplace_back(key, value);
        keepForLaterLocked();
        return;
      }
    } else if (pending_.empty()) {
      if (stepWriteLocked(key, value, rc)) {
        if (persistent_) wrote();
        return;
      }
      if (isBusy(rc)) {
        pending_.emplace_back(key, value);
        markBusyLocked();
        return;
      }
    } else {
      // Changes wait for the lock: this one goes with them, in order, as one batch.
      pending_.emplace_back(key, value);
      commitLocked();
      return;
    }
    // The failed change is on no list yet, so the next round writes it once and not twice.
    if (!recoverWriteLocked(rc, what)) return;
  }
}

// Commits the open transaction, or first rebuilds one from the two lists when the batch had to
// wait or the connection was replaced. Without either there is nothing to do.
void KeyValueStore::commitLocked() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    int rc = SQLITE_OK;
    if (!txnOpen_) {
      if ((txnWrites_.empty() && pending_.empty()) || !ensureOpenLocked()) break;
      if (!resumeTransactionLocked(rc)) {
        if (isBusy(rc)) {
          keepForLaterLocked();
          break;
        }
        if (!recoverWriteLocked(rc, "writing a batch")) break;
        continue;
      }
    }
    if (execLocked("COMMIT", rc)) {
      // The replay put these changes into the same transaction, so they are stored now and must
      // not be written again.
      pending_.clear();
      clearBusyLocked();
      if (persistent_) wrote();
      break;
    }
    // The lock can also be refused at the commit itself; the batch then goes back to waiting as a
    // whole.
    if (isBusy(rc)) {
      keepForLaterLocked();
      break;
    }
    if (!recoverWriteLocked(rc, "committing a batch")) break;
  }
  // Writes that could not get the lock wait for the next change, in order.
  if (!txnOpen_ && problem_ == Problem::Busy) pending_.insert(pending_.end(), txnWrites_.begin(), txnWrites_.end());
  // By now the batch is stored, moved to pending_ or given up, so the next one must start with an
  // empty list.
  txnOpen_ = false;
  txnWrites_.clear();
}

void KeyValueStore::beginTransaction() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Inner batches only count. For begin, begin, commit, commit the depth runs 1, 2, 1, 0, and the
  // last step writes. The depth stays raised when the start below fails, so the matching
  // commitTransaction still balances it.
  if (txnDepth_++ > 0) return;
  // The write lock now, before the batch reads what it will change.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!ensureOpenLocked()) return;
    int rc = SQLITE_OK;
    if (resumeTransactionLocked(rc)) return;
    if (isBusy(rc)) {
      keepForLaterLocked();
      return;
    }
    if (!recoverWriteLocked(rc, "starting a batch")) return;
  }
}

// Copies the log into the main file and cuts it to zero length. Skipped during a batch, whose own
// open transaction would stand in the way.
void KeyValueStore::checkpoint() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (txnDepth_ > 0 || !conn_ || !persistent_) return;
  // Waiting changes go first, so that they reach the main file with the rest.
  if (!pending_.empty()) commitLocked();
  int logFrames = 0, copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(conn_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
  if (rc != SQLITE_OK)
    logWarn(kTag, path_ + ": cannot write the log into the file (" + conn_->error() + "); it stays beside it");
}

void KeyValueStore::commitTransaction() {
  std::lock_guard<std::mutex> lock(mutex_);
  // An extra commit is ignored, for example when setDirectory or close has already ended the
  // batch.
  if (txnDepth_ == 0) return;
  if (--txnDepth_ == 0) commitLocked();
}

bool KeyValueStore::inTransaction() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return txnDepth_ > 0;
}

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(&store) { store_->beginTransaction(); }

// Leaving the scope commits, also when an exception causes it; there is no way to roll back. The
// store must outlive this object.
KeyValueStore::Transaction::~Transaction() { commit(); }

void KeyValueStore::Transaction::commit() {
  if (!store_) return;
  store_->commitTransaction();
  // Makes a second commit do nothing, so an early commit followed by the destructor lowers the
  // depth once.
  store_ = nullptr;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  long long v;
  // The cast loses nothing, because a read that is not wide refuses values outside int. A stored
  // 3000000000 gives the default here and its real value from getInteger64ForKey.
  return readLocked(key, v) ? static_cast<int>(v) : defaultValue;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  writeLocked(key, value);
}

long long KeyValueStore::getInteger64ForKey(const std::string& key, long long defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  long long v;
  return readLocked(key, v, true) ? v : defaultValue;
}

void KeyValueStore::setInteger64ForKey(const std::string& key, long long value) {
  std::lock_guard<std::mutex> lock(mutex_);
  writeLocked(key, value);
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  long long v;
  // Any stored number but 0 is true; a missing or unusable value gives the default and not false.
  return readLocked(key, v) ? v != 0 : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
  std::lock_guard<std::mutex> lock(mutex_);
  writeLocked(key, value ? 1 : 0);
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Deletions take the same path as writes, so they join batches and wait for the lock in order
  // with them.
  writeLocked(key, std::nullopt);
}

}  // namespace hx
