#pragma once
// The persistent key-value store of the player's profile: 32-bit ints, 64-bit ints (times) and
// booleans by name, in an SQLite file.
//
// Durability: the file runs in WAL mode with synchronous=FULL, and every set or delete is one
// committed transaction before the call returns, so a value that was set survives the process being
// killed (or the power failing) right after. A read sees either the old or the new value, never a
// half-written one.
//
// Several values that must change together (a price and what it bought) go in one Transaction:
// while one is alive every set and delete joins it, reads see the values already set in it, and the
// whole batch is committed when the outermost one ends, so a kill leaves either all of them or none.
// The outermost one takes the file's write lock when it begins, so a value read inside it cannot be
// changed by another copy of the game before the batch is written (no lost purchases).
// Transactions nest; the inner ones simply join the outer one.
//
// Where: <directory>/profile.db. The process-wide store uses the directory given to setDirectory,
// or by default $XDG_DATA_HOME/hexpop/ (or $HOME/.local/share/hexpop/ when XDG_DATA_HOME is unset
// or relative), created when missing.
//
// Bad files never stop the game and never silently lose progress:
// - A file that is not a valid store (not SQLite, another schema, a failed integrity check, or
//   corruption found later) is renamed aside as profile.db.damaged-YYYYMMDD-HHMMSS (local time),
//   with its -wal / -shm companions, and a fresh store is started with every row of it that still
//   reads (a row whose key is not text or whose value is not an integer is dropped, with a log
//   line). recovery() then says what was kept, so the game can tell the player.
// - A file of ours written by a newer version (user_version above ours) is only read: the run
//   plays from memory with its values and the file is left exactly as it is (NewerVersion).
// - When no file can be used at all (folder not writable, file read-only), the store logs an error
//   and keeps values in memory for this run; the file on disk is left untouched (Unwritable).
// - When a write fails later (disk full, file made read-only), the values stored so far are carried
//   over into memory together with the write, an error is logged and the run goes on from memory.
// - When another connection (another copy of the game) holds the write lock, a write waits for it
//   with growing pauses; on giving up the change is kept in memory, reads see it, and it is written
//   with the next change or batch that gets the lock (Busy until then).
//   problem() and failure() say what is wrong, so the game can tell the player.
// - A stored value of the wrong SQLite type, or outside the 32-bit range when read as a 32-bit int,
//   reads as the caller's default, with one warning per key.
//
// While the game runs, recent changes sit in profile.db-wal beside the file; checkpoint() (the game
// calls it when it goes to the background) and close() write them into profile.db itself.
//
// The file schema: table kv(key TEXT PRIMARY KEY, value INTEGER) WITHOUT ROWID, booleans stored as
// 0 / 1; 32-bit and 64-bit ints share the column, so a value stored as either reads as a 64-bit
// one. PRAGMA application_id 0x48585031 ("HXP1") and user_version 1.
//
// Engine thread only in practice; calls are serialised by a lock all the same.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hx {

class KeyValueStore {
 public:
  static constexpr const char* kFileName = "profile.db";

  // The process-wide store; never null, the same object for the whole process. It opens its file
  // on first use.
  static KeyValueStore* getInstance();
  // Where the process-wide store keeps its file; call before first use. Called later, it closes the
  // open file and the next access opens the one in dir. "" goes back to the default.
  static void setDirectory(const std::string& dir);
  // The directory the process-wide store uses (the default when none was set).
  static std::string getDirectory();
  // $XDG_DATA_HOME/hexpop/ or $HOME/.local/share/hexpop/ (ending in '/'); "" when neither is known.
  static std::string defaultDirectory();
  // Closes the process-wide store and forgets its directory, as at process start (for tests).
  static void resetInstance();

  // A store on <directory>/profile.db, opened on first use; tests use their own temporary folder.
  explicit KeyValueStore(std::string directory);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A missing key reads as defaultValue.
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  void setIntegerForKey(const std::string& key, int value);
  // The same for values that need 64 bits (times past 2038); a 32-bit value reads as it is.
  long long getInteger64ForKey(const std::string& key, long long defaultValue = 0);
  void setInteger64ForKey(const std::string& key, long long value);
  // Any non-zero integer reads as true.
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  void setBoolForKey(const std::string& key, bool value);
  void deleteValueForKey(const std::string& key);
  // Every stored key whose value reads as a 32-bit int, ordered by key (dumps and tools; the game
  // reads by key). Booleans show as 0 / 1.
  std::map<std::string, int> entries();
  // Nothing to do: every write is already on disk when it returns.
  void flush() {}
  // Writes the log (profile.db-wal) into profile.db, so that the file alone holds every change.
  // Does nothing while a batch is open or the values are kept in memory.
  void checkpoint();

  // The scoped batch described above; commits when it goes out of scope (or at commit()).
  class Transaction {
   public:
    explicit Transaction(KeyValueStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Ends this guard's part early; the batch is written when the outermost guard has ended.
    void commit();

   private:
    KeyValueStore* store_;
  };
  void beginTransaction();
  void commitTransaction();
  bool inTransaction() const;

  // Closes the file (writing a batch still open); the next call opens it again.
  void close();
  // The file in use, or "" while the store has fallen back to memory or is not open yet.
  std::string getFilePath() const;
  // False while the values are kept in memory only (see above).
  bool isPersistent() const;
  // Why values are kept in memory only although a file was wanted, or why changes wait; "" while
  // all is well.
  std::string failure() const;
  // Where the file lives on storage that must be told to keep it (a browser's): called after every
  // write that reached the file (a set or delete outside a batch, a batch's commit), with the
  // store's lock held, so it must not call the store. Empty by default.
  static void setWriteObserver(std::function<void()> observer);
  // That storage refused to keep the file (full, or not allowed): from now on problem() is
  // Unwritable and failure() says why, for the player's notice; the file goes on being written for
  // this run.
  void reportStorageFailure(const std::string& why);

  enum class Problem {
    None,
    Unwritable,    // no file can be written: memory for this run
    NewerVersion,  // the file is a newer version's: read, never written
    Busy,          // another connection holds the lock: changes wait in memory
  };
  Problem problem() const;

  // A damaged file that was moved aside, and how many of its rows went into the fresh store.
  struct Recovery {
    std::string aside;
    int kept = 0;
    int dropped = 0;
  };
  // The last recovery since this store was opened, if any.
  std::optional<Recovery> recovery() const;

  // How long a write waits for a lock another connection holds before it keeps the change for
  // later: the first time, and while changes already wait (they must not stall every frame).
  void setLockWait(int firstMs, int laterMs);

 private:
  enum class OpenResult { Ok, Damaged, Newer, Failed };
  using Write = std::pair<std::string, std::optional<long long>>;
  struct Connection;

  bool ensureOpenLocked();
  OpenResult openFile(const std::string& path, std::string& why);
  // Starts the memory store; why is kept as failure().
  bool openMemory(const std::string& why, Problem problem = Problem::Unwritable);
  // Copies the values of a file that cannot be written (read-only) into the memory store.
  void loadReadOnlyLocked(const std::string& path);
  void insertRowsLocked(sqlite3* from);
  // The name the file now has, or "" when it could not be moved.
  std::string moveAside(const std::string& path, const std::string& why);
  // Copies every row that still reads from a damaged file into the store now open.
  void salvageLocked(const std::string& damaged);
  static int onBusy(void* self, int count);
  // The lock stayed taken: the writes of the batch wait in pending_ for the next chance.
  void keepForLaterLocked();
  void markBusyLocked();
  void clearBusyLocked();
  // A change not yet in the connection (it waits for the lock); false when the key has none.
  bool waitingWriteLocked(const std::string& key, std::optional<long long>& out) const;
  void closeLocked();
  // Writes a batch still open, then closes.
  void finishLocked();
  // Looks at the result of a statement; on corruption moves the file aside and returns true when the
  // caller should retry on the fresh store.
  bool recoverFrom(int rc, const std::string& what);
  // The stored integer, or false when absent or unusable (then out stays untouched); without wide,
  // one outside the 32-bit range is unusable.
  bool readLocked(const std::string& key, long long& out, bool wide = false);
  // Sets (or with no value deletes) one key, inside the open transaction when there is one.
  void writeLocked(const std::string& key, std::optional<long long> value);
  bool stepWriteLocked(const std::string& key, std::optional<long long> value, int& rc);
  bool execLocked(const char* sql, int& rc);
  // After a failed write or commit: rolls back, then moves a damaged file aside or falls back to
  // memory; true when the caller should try again on the new connection.
  bool recoverWriteLocked(int rc, const std::string& what);
  // A write failed for a reason other than damage: carries the committed values into memory.
  void fallBackToMemoryLocked(const std::string& why);
  // Takes the write lock on the current connection and replays the waiting changes and what the
  // batch has set so far.
  bool resumeTransactionLocked(int& rc);
  void commitLocked();

  std::string directory_;
  mutable std::mutex mutex_;
  std::unique_ptr<Connection> conn_;
  std::string path_;
  bool persistent_ = false;
  std::string failure_;
  std::set<std::string> reportedKeys_;
  int txnDepth_ = 0;
  bool txnOpen_ = false;  // BEGIN has run on conn_
  std::vector<Write> txnWrites_;
  std::vector<Write> pending_;  // committed by the game, waiting for the lock
  Problem problem_ = Problem::None;
  std::optional<Recovery> recovery_;
  std::string salvageFrom_;  // a damaged file moved aside, read once the next store is open
  int lockWaitFirstMs_ = 5000;
  int lockWaitLaterMs_ = 250;
  long long busySinceMs_ = 0;
};

}  // namespace hx
