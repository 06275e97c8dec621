/*
 * Stores integers by key in an SQLite file that is opened on first use, and goes on in an
 * in-memory database when the file cannot be used. Public calls take the one mutex and then work
 * through the Locked helpers, which expect it to be held. Reads and writes first go through
 * ensureOpenLocked, and a failed statement goes to a recovery step that may replace conn_ before
 * the loop tries again. A batch is also kept as a list in txnWrites_, so it can be replayed when
 * the connection under it changes.
 */
#include "engine/io/kv_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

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

// The table and both header numbers are committed together. A process killed halfway leaves a file
// without tables, which openFile sees as new and fills again.
const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER) WITHOUT ROWID;"
    "PRAGMA application_id=1213747249;"
    "PRAGMA user_version=1;"
    "COMMIT;";
// Only the id is checked here. The user_version in the string must be kept equal to kSchemaVersion
// by hand, or a file just created would be judged Damaged at its next opening.
static_assert(kApplicationId == 1213747249, "kCreateSchema spells the application id in decimal");

// The low byte is the primary result code, so extended codes count too: SQLITE_CORRUPT_VTAB is
// 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// An empty name stays empty rather than becoming "/", because an empty directory_ means that the
// default is wanted.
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
  // A query without rows gives "" and SQLITE_OK, as does a null value. The text belongs to the
  // statement, so it is copied into out before the finalize.
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    out = t ? reinterpret_cast<const char*>(t) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    out.clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

// Keys are bound without a copy, so the binding must be cleared before the caller's string goes
// away. The reset also ends the statement's hold on the database.
void resetStatement(sqlite3_stmt* st) {
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
}

}  // namespace

// One database handle with its three prepared statements. Finalizing a null statement does
// nothing, so a connection that failed halfway through opening can be destroyed like a complete
// one.
struct KeyValueStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;

  ~Connection() {
    sqlite3_finalize(get);
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (db) sqlite3_close_v2(db);
  }

  // Needs the kv table to exist, so it runs after the schema is created. On an existing file it
  // also serves as the check that the table has the expected columns.
  int prepare() {
    int rc = sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &get, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?1", -1, &del, nullptr);
    return rc;
  }

  // SQLite leaves the handle null only when it cannot allocate it, hence the fixed text.
  std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

// --- The process-wide store ----------------------------------------------------------------------

KeyValueStore* KeyValueStore::getInstance() {
  static KeyValueStore instance{std::string()};
  return &instance;
}

void KeyValueStore::setDirectory(const std::string& dir) {
  KeyValueStore* s = getInstance();
  std::lock_guard<std::mutex> lock(s->mutex_);
  // The old file is closed under the same lock that changes the directory, so no call can see the
  // new directory with the old connection.
  s->closeLocked();
  s->directory_ = asDirectory(dir);
}

std::string KeyValueStore::getDirectory() {
  KeyValueStore* s = getInstance();
  std::lock_guard<std::mutex> lock(s->mutex_);
  return s->directory_.empty() ? defaultDirectory() : s->directory_;
}

void KeyValueStore::resetInstance() { setDirectory(std::string()); }

// HOME counts only when absolute; otherwise the password database is asked. With XDG_DATA_HOME=/d
// the result is /d/hexpop/, and with only HOME=/h it is /h/.local/share/hexpop/.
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

// Unlike close(), this does not commit: a batch still open is rolled back when its connection
// closes.
KeyValueStore::~KeyValueStore() {
  std::lock_guard<std::mutex> lock(mutex_);
  closeLocked();
}

void KeyValueStore::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (txnDepth_ > 0) {
    // The depth drops to zero first, so guards that are still alive find nothing left to end when
    // they call commitTransaction later. The commit has to come before closeLocked, which drops
    // the connection.
    txnDepth_ = 0;
    commitLocked();
  }
  closeLocked();
}

// Clears what describes the current connection, but leaves txnDepth_ and txnWrites_ alone so that
// a batch can outlive it.
void KeyValueStore::closeLocked() {
  conn_.reset();
  path_.clear();
  persistent_ = false;
  failure_.clear();
  reportedKeys_.clear();
  txnOpen_ = false;  // a batch still open is replayed on the next connection
}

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

bool KeyValueStore::ensureOpenLocked() {
  // A memory store counts as open too, so after a fallback the file is not tried again until the
  // store is closed or given another directory.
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
  // A damaged file is moved aside once at most. If the second opening fails as well, whatever the
  // reason, the code below falls back to memory.
  if (r == OpenResult::Damaged) {
    if (!moveAside(path, why)) return openMemory(path + ": " + why);
    r = openFile(path, why);
  }
  if (r != OpenResult::Ok) {
    logError(kTag, path + ": " + why + "; keeping values in memory for this run");
    if (!openMemory(path + ": " + why)) return false;
    // A file that is only read-only still holds the player's progress: play on with it.
    if (r == OpenResult::Failed) loadReadOnlyLocked(path);
    return true;
  }
  path_ = path;
  persistent_ = true;
  return true;
}

// The connection stays local until every check has passed, so each early return closes the file
// again. That matters for Damaged, where the caller goes on to rename it. On any result but Ok,
// why holds the reason.
KeyValueStore::OpenResult KeyValueStore::openFile(const std::string& path, std::string& why) {
  auto c = std::make_unique<Connection>();
  auto verdict = [&](int rc, const std::string& what) {
    why = what + ": " + c->error();
    return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  };
  int rc = sqlite3_open_v2(path.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return verdict(rc, "cannot be opened");
  // SQLite quietly opens a write-protected file for reading even when writing was asked for, so
  // success above does not prove that values can be saved.
  if (sqlite3_db_readonly(c->db, "main") == 1) {
    why = "the file is read-only";
    return OpenResult::Failed;
  }
  // Waits up to two seconds for another process to release its lock instead of failing at once. It
  // is set before the first query so that the checks below benefit as well.
  sqlite3_busy_timeout(c->db, 2000);

  // The first read also replays a WAL left by a killed process.
  std::string text;
  rc = queryText(c->db, "PRAGMA integrity_check", text);
  if (rc != SQLITE_OK) return verdict(rc, "not a valid store");
  if (text != "ok") {
    why = "failed the integrity check (" + text + ")";
    return OpenResult::Damaged;
  }

  // No tables at all means a new or empty file, which may be given the schema. Anything else must
  // first prove by its header numbers that it is a profile store.
  rc = queryText(c->db, "SELECT count(*) FROM sqlite_master", text);
  if (rc != SQLITE_OK) return verdict(rc, "cannot read the schema");
  if (text == "0") {
    rc = sqlite3_exec(c->db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return verdict(rc, "cannot create the schema");
  } else {
    std::string appId, version;
    if ((rc = queryText(c->db, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = queryText(c->db, "PRAGMA user_version", version)) != SQLITE_OK)
      return verdict(rc, "cannot read the schema");
    // The version must match exactly. Raising kSchemaVersion without converting old files here
    // would get every existing profile moved aside.
    if (appId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion)) {
      why = "not a profile store (application_id " + appId + ", user_version " + version + ")";
      return OpenResult::Damaged;
    }
  }

  rc = c->prepare();
  if (rc != SQLITE_OK) {
    why = "wrong schema (" + c->error() + ")";
    // A plain SQLITE_ERROR from preparing means the SQL does not fit the tables, such as a missing
    // column, so it counts as damage. Other codes, such as a busy file, leave the file where it
    // is.
    return isDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::Damaged : OpenResult::Failed;
  }

  // Only now that the file is known to be ours may it be changed: a file moved aside stays as it was.
  rc = queryText(c->db, "PRAGMA journal_mode=WAL", text);
  if (rc != SQLITE_OK) return verdict(rc, "cannot switch to WAL");
  if (text != "wal") logWarn(kTag, path + ": the file system refused WAL (journal mode " + text + ")");
  // This setting belongs to the connection and is not saved in the file, so each opening has to
  // make it.
  rc = sqlite3_exec(c->db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return verdict(rc, "cannot set synchronous mode");
  conn_ = std::move(c);
  return OpenResult::Ok;
}

// Uses the same schema and statements as the file, so reading and writing need no separate path.
// failure_ is set first and therefore holds the reason even when the memory database cannot start.
bool KeyValueStore::openMemory(const std::string& why) {
  failure_ = why;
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

// The connection to path must be closed before this is called. On failure the file keeps its name
// and the caller turns to memory.
bool KeyValueStore::moveAside(const std::string& path, const std::string& why) {
  std::string base = path + ".damaged-" + fileStamp();
  std::string aside = base;
  std::error_code ec;
  // Two damaged files within one second would get the same stamp, so the second name ends in -2,
  // the next in -3, and an earlier copy is not overwritten.
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    logError(kTag, path + ": " + why + "; cannot move it aside (" + ec.message() +
                       "), keeping values in memory for this run");
    return false;
  }
  // A WAL left beside a new file would be replayed into it; it belongs to the damaged one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string from = path + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    // A companion that cannot be renamed is deleted, since leaving it beside the new file would be
    // worse than losing it.
    if (ec) fs::remove(from, ec);
  }
  logError(kTag, path + ": " + why + "; moved aside to " + aside + ", starting a new store");
  return true;
}

// Handles corruption only while a real file is in use; other errors are logged and the caller
// gives up. After a successful move conn_ is empty, so the caller's next ensureOpenLocked creates
// the fresh file.
bool KeyValueStore::recoverFrom(int rc, const std::string& what) {
  std::string message = conn_ ? conn_->error() : std::string(sqlite3_errstr(rc));
  if (isDamage(rc) && persistent_) {
    // The path is copied because closeLocked clears path_.
    std::string path = path_;
    closeLocked();
    if (!moveAside(path, what + " found corruption (" + message + ")"))
      openMemory(path + ": " + what + " found corruption (" + message + ")");
    return true;
  }
  logError(kTag, (path_.empty() ? std::string("memory store") : path_) + ": " + what + " failed (" + message + ")");
  return false;
}

// --- Reading and writing -------------------------------------------------------------------------

bool KeyValueStore::readLocked(const std::string& key, long long& out, bool wide) {
  // The second round is for a read that found corruption: it runs on the replacement store, where
  // the key is normally absent and the default is returned.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!ensureOpenLocked()) return false;
    sqlite3_stmt* st = conn_->get;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      // Type and value are taken before the reset, which ends access to the row. The type comes
      // first because reading a value may convert it.
      int type = sqlite3_column_type(st, 0);
      long long v = sqlite3_column_int64(st, 0);
      resetStatement(st);
      std::string problem;
      if (type != SQLITE_INTEGER)
        problem = std::string("holds ") + typeName(type) + ", not an integer";
      else if (!wide && (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()))
        problem = "holds " + std::to_string(v) + ", outside the 32-bit range";
      if (problem.empty()) {
        out = v;
        return true;
      }
      // The insert succeeds only the first time, which limits the warning to one per key until the
      // key is written again or the store is closed.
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
    // Recovery may have replaced or dropped the connection, so st can be dangling here and the
    // statement is fetched again from conn_.
    if (conn_) resetStatement(conn_->get);
    if (!retry) return false;
  }
  return false;
}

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
    // Values that getIntegerForKey would refuse are left out silently, for example a 64-bit time
    // of 5000000000.
    if (!key || sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
      continue;
    out[reinterpret_cast<const char*>(key)] = static_cast<int>(v);
  }
  sqlite3_finalize(st);
  return out;
}

bool KeyValueStore::execLocked(const char* sql, int& rc) {
  rc = sqlite3_exec(conn_->db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK;
}

// An empty value selects the delete statement. Deleting a key that does not exist still ends in
// SQLITE_DONE and so counts as success.
bool KeyValueStore::stepWriteLocked(const std::string& key, std::optional<long long> value, int& rc) {
  sqlite3_stmt* st = value ? conn_->put : conn_->del;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value) sqlite3_bind_int64(st, 2, *value);
  rc = sqlite3_step(st);
  resetStatement(st);
  return rc == SQLITE_DONE;
}

bool KeyValueStore::resumeTransactionLocked(int& rc) {
  // IMMEDIATE takes the write lock now, so a conflict with another process shows up here rather
  // than in the middle of the batch.
  if (!execLocked("BEGIN IMMEDIATE", rc)) return false;
  txnOpen_ = true;
  // Replayed in the order they were made, so when a key was set twice the later value wins.
  for (const auto& [key, value] : txnWrites_)
    if (!stepWriteLocked(key, value, rc)) return false;
  return true;
}

bool KeyValueStore::recoverWriteLocked(int rc, const std::string& what) {
  // The message is read before the rollback, which would overwrite it.
  std::string message = conn_ ? conn_->error() : std::string(sqlite3_errstr(rc));
  // SQLite may already have rolled back by itself, as it can on a full disk; autocommit being on
  // again shows that. Rolling back leaves just the committed values for the copy into memory, and
  // the batch is replayed from txnWrites_.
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

// Copies into conn_, which must already be the new store. Values are bound as they are, so 64-bit
// numbers keep their full size and a value of the wrong type is still reported when read.
void KeyValueStore::insertRowsLocked(sqlite3* from) {
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* put = nullptr;
  if (sqlite3_prepare_v2(from, "SELECT key, value FROM kv", -1, &read, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(conn_->db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put, nullptr) ==
          SQLITE_OK) {
    while (sqlite3_step(read) == SQLITE_ROW) {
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
  // The old connection is held until its rows have been copied and closes on return.
  std::unique_ptr<Connection> old = std::move(conn_);
  path_.clear();
  persistent_ = false;
  logError(kTag, path + ": " + why + "; keeping values in memory for this run");
  if (openMemory(path + ": " + why) && old) insertRowsLocked(old->db);
}

// Expects the memory store to be open already. The id is checked first so that values are not
// taken from some other program's database; when any step fails, the memory store just stays
// empty.
void KeyValueStore::loadReadOnlyLocked(const std::string& path) {
  sqlite3* db = nullptr;
  std::string appId;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      queryText(db, "PRAGMA application_id", appId) == SQLITE_OK && appId == std::to_string(kApplicationId)) {
    insertRowsLocked(db);
  }
  sqlite3_close_v2(db);
}

void KeyValueStore::writeLocked(const std::string& key, std::optional<long long> value) {
  const std::string what = std::string(value ? "writing '" : "deleting '") + key + "'";
  // Three rounds cover the longest chain: the file is found corrupt and moved aside, the fresh
  // file then fails with a full disk, and the last round writes to memory.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!ensureOpenLocked()) return;
    int rc = SQLITE_OK;
    // Outside a batch the statement commits by itself. Inside one, the first write, or the first
    // after a lost connection, has to start the transaction and replay the list.
    if ((txnDepth_ == 0 || txnOpen_ || resumeTransactionLocked(rc)) && stepWriteLocked(key, value, rc)) {
      // Recorded only after it succeeded; otherwise a retry would replay this write and then make
      // it again.
      if (txnDepth_ > 0) txnWrites_.emplace_back(key, value);
      reportedKeys_.erase(key);
      return;
    }
    if (!recoverWriteLocked(rc, what)) return;
  }
}

void KeyValueStore::commitLocked() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    int rc = SQLITE_OK;
    if (!txnOpen_) {
      // A batch that wrote nothing never ran BEGIN, so there is nothing to commit and the file is
      // not even opened.
      if (txnWrites_.empty() || !ensureOpenLocked()) break;
      if (!resumeTransactionLocked(rc)) {
        if (!recoverWriteLocked(rc, "writing a batch")) break;
        continue;
      }
    }
    if (execLocked("COMMIT", rc)) break;
    // Recovery clears txnOpen_, so the next round replays the whole batch on the new connection
    // and commits it there.
    if (!recoverWriteLocked(rc, "committing a batch")) break;
  }
  txnOpen_ = false;
  txnWrites_.clear();
}

void KeyValueStore::beginTransaction() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only counts. BEGIN waits for the first write, so a batch that just reads takes no write lock.
  ++txnDepth_;
}

void KeyValueStore::commitTransaction() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A surplus call is ignored, which also covers guards that outlive a close().
  if (txnDepth_ == 0) return;
  if (--txnDepth_ == 0) commitLocked();
}

bool KeyValueStore::inTransaction() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return txnDepth_ > 0;
}

// The guard keeps a plain pointer, so the store must outlive it.
KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(&store) { store_->beginTransaction(); }

KeyValueStore::Transaction::~Transaction() { commit(); }

void KeyValueStore::Transaction::commit() {
  if (!store_) return;
  store_->commitTransaction();
  // Clearing the pointer makes a second commit(), or the destructor after an early one, do
  // nothing, so the depth drops once per guard.
  store_ = nullptr;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  long long v;
  // v is set only when readLocked returns true. A stored 3000000000 does not fit in an int, so it
  // gives defaultValue and not a truncated number.
  return readLocked(key, v) ? static_cast<int>(v) : defaultValue;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  writeLocked(key, value);
}

long long KeyValueStore::getInteger64ForKey(const std::string& key, long long defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  long long v;
  // The wide flag lifts the 32-bit check, so the only values refused here are those that are not
  // integers.
  return readLocked(key, v, true) ? v : defaultValue;
}

void KeyValueStore::setInteger64ForKey(const std::string& key, long long value) {
  std::lock_guard<std::mutex> lock(mutex_);
  writeLocked(key, value);
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  long long v;
  return readLocked(key, v) ? v != 0 : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
  std::lock_guard<std::mutex> lock(mutex_);
  writeLocked(key, value ? 1 : 0);
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Within a batch the deletion is recorded like a write, so a replay removes the key again.
  writeLocked(key, std::nullopt);
}

}  // namespace hx
