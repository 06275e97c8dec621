#include "engine/io/kv_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "engine/io/log.h"
#include "io_temp_dir.h"

namespace hx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Runs SQL on a file with a connection of its own, outside the store.
void rawSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in: " << sql;
  sqlite3_free(err);
  sqlite3_close(db);
}

// Gives the first column of the first row as text, or an empty string if opening, preparing or
// stepping yields no row. Read-only mode keeps a mistaken path from creating a new database.
std::string rawQuery(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

std::vector<std::string> damagedFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    // rfind with position 0 can match at the very start only, which makes it a prefix test.
    if (name.rfind("profile.db.damaged-", 0) == 0) out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(KeyValueStore, ValuesPersistAndMissingKeysReadDefaults) {
  TempDir tmp;
  const std::string dir = tmp / "created/on/demand";
  {
    KeyValueStore store(dir);
    EXPECT_EQ(store.getIntegerForKey("goldNum"), 0);
    EXPECT_FALSE(store.getBoolForKey("myMusic"));
    EXPECT_EQ(store.getIntegerForKey("goldNum", 7), 7);
    EXPECT_TRUE(store.getBoolForKey("myMusic", true));

    store.setIntegerForKey("max", INT_MAX);
    store.setIntegerForKey("min", INT_MIN);
    store.setIntegerForKey("level_12_bestScore", 4100);
    store.setIntegerForKey("level_12_bestScore", 5200);  // replaces
    store.setBoolForKey("myMusic", false);
    store.setBoolForKey("mySoundEffect", true);
    store.setIntegerForKey("gone", 3);
    store.deleteValueForKey("gone");
    store.deleteValueForKey("never-there");
    store.flush();
    EXPECT_EQ(store.getFilePath(), dir + "/profile.db");
    EXPECT_TRUE(store.isPersistent());
    // WAL mode is recorded in the database file, so a second connection can see it while the store
    // is still open.
    EXPECT_EQ(rawQuery(dir + "/profile.db", "PRAGMA journal_mode"), "wal");
  }
  // Capturing starts before the reopen, so a complaint about the file itself would also fail the
  // emptiness check below.
  LogCapture log;
  KeyValueStore reopened(dir);
  EXPECT_EQ(reopened.getIntegerForKey("max"), INT_MAX);
  EXPECT_EQ(reopened.getIntegerForKey("min"), INT_MIN);
  EXPECT_EQ(reopened.getIntegerForKey("level_12_bestScore"), 5200);
  EXPECT_FALSE(reopened.getBoolForKey("myMusic", true));  // a stored false is not "missing"
  EXPECT_TRUE(reopened.getBoolForKey("mySoundEffect"));
  EXPECT_EQ(reopened.getIntegerForKey("mySoundEffect"), 1);
  EXPECT_EQ(reopened.getIntegerForKey("gone", -1), -1);
  EXPECT_TRUE(log.lines().empty());
}

TEST(KeyValueStore, SixtyFourBitValuesPersistAndThirtyTwoBitOnesReadAsTheyAre) {
  TempDir tmp;
  {
    KeyValueStore store(tmp.path());
    // 4102444800 lies above INT_MAX (2147483647) and -5000000000 below INT_MIN, so neither would
    // survive being cut to 32 bits; 1798000000 still fits.
    store.setInteger64ForKey("spinTime", 4'102'444'800LL);  // 2100
    store.setInteger64ForKey("low", -5'000'000'000LL);
    store.setIntegerForKey("old", 1'798'000'000);
  }
  LogCapture log;
  KeyValueStore reopened(tmp.path());
  EXPECT_EQ(reopened.getInteger64ForKey("spinTime"), 4'102'444'800LL);
  EXPECT_EQ(reopened.getInteger64ForKey("low"), -5'000'000'000LL);
  EXPECT_EQ(reopened.getInteger64ForKey("old"), 1'798'000'000LL);
  EXPECT_EQ(reopened.getInteger64ForKey("missing", -1), -1);
  EXPECT_TRUE(log.lines().empty());
  // Read as a 32-bit int, a wide value is out of range: the default, with the usual warning.
  EXPECT_EQ(reopened.getIntegerForKey("spinTime", 7), 7);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(KeyValueStore, UnusableStoredValuesReadAsTheDefault) {
  TempDir tmp;
  const std::string file = tmp / "profile.db";
  { KeyValueStore(tmp.path()).setIntegerForKey("ok", 1); }
  // The rows go in behind the store's back, after the temporary store above has closed. 5000000000
  // is too large for an int and -2147483649 is one below INT_MIN; the others are not integers at
  // all.
  rawSql(file,
         "INSERT INTO kv VALUES ('big', 5000000000), ('neg', -2147483649), ('text', 'abc'),"
         " ('real', 1.5), ('blob', x'00'), ('null', NULL)");

  KeyValueStore store(tmp.path());
  LogCapture log;
  for (const char* key : {"big", "neg", "text", "real", "blob", "null"}) {
    SCOPED_TRACE(key);
    log.clear();
    EXPECT_EQ(store.getIntegerForKey(key, 9), 9);
    EXPECT_TRUE(store.getBoolForKey(key, true));
    ASSERT_EQ(log.lines().size(), 1u);  // once per key, not once per read
    EXPECT_NE(log.lines()[0].message.find(file + ": key '" + key + "'"), std::string::npos)
        << log.lines()[0].message;
    store.setIntegerForKey(key, 3);
    EXPECT_EQ(store.getIntegerForKey(key, 9), 3);
  }
  EXPECT_EQ(store.getIntegerForKey("ok"), 1);
}

TEST(KeyValueStore, EntriesListEveryUsableValueByKey) {
  TempDir tmp;
  const std::string file = tmp / "profile.db";
  {
    KeyValueStore store(tmp.path());
    store.setIntegerForKey("goldNum", 120);
    store.setBoolForKey("myMusic", true);
  }
  rawSql(file, "INSERT INTO kv VALUES ('big', 5000000000), ('text', 'abc')");
  KeyValueStore store(tmp.path());
  // Neither planted row may appear: one is out of int range, the other is text. The boolean is
  // listed as 1.
  EXPECT_EQ(store.entries(), (std::map<std::string, int>{{"goldNum", 120}, {"myMusic", 1}}));
}

// A file that is not a store of ours is kept (renamed aside) and a fresh store takes its place.
TEST(KeyValueStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* what;
    void (*make)(const std::string& dir);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::string& dir) {
         std::string junk;
         for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) & 0xff);
         test::writeWholeFile(dir + "/profile.db", junk);
       }},
      {"another program's database",
       [](const std::string& dir) { rawSql(dir + "/profile.db", "CREATE TABLE users(id INTEGER, name TEXT)"); }},
      {"our id with a wrong table",
       [](const std::string& dir) {
         rawSql(dir + "/profile.db",
                "CREATE TABLE kv(k TEXT, v INTEGER); PRAGMA application_id=1213747249; PRAGMA user_version=1");
       }},
      {"corrupted pages",
       [](const std::string& dir) {
         {
           KeyValueStore store(dir);
           for (int i = 0; i < 3000; ++i) store.setIntegerForKey("key_" + std::to_string(i), i);
         }
         // Scramble the page headers after the first page (which holds the schema).
         std::string bytes = test::readWholeFile(dir + "/profile.db");
         ASSERT_GT(bytes.size(), 8192u);
         for (size_t page = 4096; page + 16 < bytes.size(); page += 4096)
           for (size_t i = 0; i < 16; ++i) bytes[page + i] = static_cast<char>(0xA5);
         test::writeWholeFile(dir + "/profile.db", bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    c.make(tmp.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string original = test::readWholeFile(tmp / "profile.db");

    LogCapture log;
    KeyValueStore store(tmp.path());
    EXPECT_EQ(store.getIntegerForKey("goldNum"), 0);
    store.setIntegerForKey("goldNum", 250);
    EXPECT_EQ(store.getIntegerForKey("goldNum"), 250);
    EXPECT_TRUE(store.isPersistent());

    std::vector<std::string> aside = damagedFiles(tmp.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(test::readWholeFile(aside[0]) == original) << "the damaged file was changed";
    ASSERT_EQ(log.lines().size(), 2u) << log.lines().back().message;
    const std::string& line = log.lines()[0].message;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(line.find(tmp / "profile.db: "), std::string::npos) << line;
    EXPECT_NE(line.find("moved aside to " + aside[0]), std::string::npos) << line;
    EXPECT_NE(log.lines()[1].message.find("recovered 0 values from " + aside[0]), std::string::npos)
        << log.lines()[1].message;
    // Never silently: the game is told that nothing could be kept.
    ASSERT_TRUE(store.recovery().has_value());
    EXPECT_EQ(store.recovery()->aside, aside[0]);
    EXPECT_EQ(store.recovery()->kept, 0);
  }
}

// A file that fails its integrity check although its rows read (a wrong count in the header, as a
// flipped bit leaves it) keeps the player's progress: every row that reads goes into the fresh
// store, a value of the wrong type is dropped with a line naming it, and the damaged file stays aside.
TEST(KeyValueStore, DamagedFileIsSalvagedRowByRow) {
  TempDir tmp;
  const std::string file = tmp / "profile.db";
  {
    KeyValueStore store(tmp.path());
    KeyValueStore::Transaction batch(store);
    for (int i = 0; i < 309; ++i) store.setIntegerForKey("level_" + std::to_string(i) + "_bestStar", i % 4);
    store.setIntegerForKey("goldNum", 1234);
    store.setInteger64ForKey("daojishiTime", 5000000000LL);
  }
  rawSql(file, "INSERT INTO kv VALUES('bomNum', 'many'); INSERT INTO kv VALUES('rocketNum', 2.5)");
  rawSql(file, "PRAGMA journal_mode=DELETE");  // everything in the main file
  std::string bytes = test::readWholeFile(file);
  bytes[36 + 3] = static_cast<char>(bytes[36 + 3] ^ 0x40);  // the header's freelist count
  test::writeWholeFile(file, bytes);
  ASSERT_NE(rawQuery(file, "PRAGMA integrity_check"), "ok");
  ASSERT_EQ(rawQuery(file, "SELECT count(*) FROM kv"), "313");

  LogCapture log;
  KeyValueStore store(tmp.path());
  EXPECT_EQ(store.getIntegerForKey("goldNum"), 1234);
  EXPECT_EQ(store.getInteger64ForKey("daojishiTime"), 5000000000LL);
  EXPECT_EQ(store.getIntegerForKey("level_308_bestStar"), 0);
  EXPECT_EQ(store.getIntegerForKey("level_307_bestStar"), 3);
  EXPECT_EQ(store.getIntegerForKey("bomNum", -1), -1);
  EXPECT_TRUE(store.isPersistent());
  ASSERT_TRUE(store.recovery().has_value());
  EXPECT_EQ(store.recovery()->kept, 311);
  EXPECT_EQ(store.recovery()->dropped, 2);
  EXPECT_TRUE(log.contains("dropped key 'bomNum': holds text"));
  EXPECT_TRUE(log.contains("dropped key 'rocketNum': holds a real number"));
  std::vector<std::string> aside = damagedFiles(tmp.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(test::readWholeFile(aside[0]) == bytes) << "the damaged file was changed";
  store.close();
  EXPECT_EQ(rawQuery(file, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM kv"), "311");
}

// After a downgrade the file is a newer version's: it is read and played from memory, never
// replaced or written, and the store says why.
TEST(KeyValueStore, NewerVersionsFileIsReadButNeverWritten) {
  TempDir tmp;
  const std::string file = tmp / "profile.db";
  {
    KeyValueStore store(tmp.path());
    store.setIntegerForKey("goldNum", 900);
    store.setIntegerForKey("unlockLevel", 40);
  }
  rawSql(file, "PRAGMA user_version=2");
  const std::string before = test::readWholeFile(file);

  LogCapture log;
  {
    KeyValueStore store(tmp.path());
    EXPECT_EQ(store.getIntegerForKey("goldNum"), 900);
    EXPECT_EQ(store.getIntegerForKey("unlockLevel"), 40);
    store.setIntegerForKey("goldNum", 950);
    EXPECT_EQ(store.getIntegerForKey("goldNum"), 950);
    EXPECT_EQ(store.problem(), KeyValueStore::Problem::NewerVersion);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_NE(store.failure().find("newer version"), std::string::npos) << store.failure();
    EXPECT_FALSE(store.recovery().has_value());
  }
  EXPECT_TRUE(damagedFiles(tmp.path()).empty());
  EXPECT_TRUE(test::readWholeFile(file) == before) << "the newer version's file was changed";
  EXPECT_TRUE(log.contains("the file is left as it is"));
}

TEST(KeyValueStore, RepeatedDamageKeepsEveryDamagedFile) {
  TempDir tmp;
  for (int round = 0; round < 3; ++round) {
    tmp.write("profile.db", "round " + std::to_string(round) + " of garbage that is no database at all");
    LogCapture log;
    KeyValueStore store(tmp.path());
    store.setIntegerForKey("x", round);
  }
  std::vector<std::string> aside = damagedFiles(tmp.path());
  ASSERT_EQ(aside.size(), 3u);  // within one second the names get -2, -3 instead of overwriting
  std::set<std::string> contents;
  for (const auto& f : aside) contents.insert(test::readWholeFile(f));
  EXPECT_EQ(contents.size(), 3u);
}

TEST(KeyValueStore, UnusableFolderFallsBackToMemory) {
  TempDir tmp;
  tmp.write("not-a-folder", "x");
  LogCapture log;
  // A regular file stands where a folder is needed, so creating sub fails whatever the user's
  // permissions, even for root.
  KeyValueStore store(tmp / "not-a-folder/sub");
  store.setIntegerForKey("goldNum", 5);
  EXPECT_EQ(store.getIntegerForKey("goldNum"), 5);
  EXPECT_FALSE(store.isPersistent());
  EXPECT_EQ(store.getFilePath(), "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].message.find("keeping values in memory"), std::string::npos);
  EXPECT_EQ(test::readWholeFile(tmp / "not-a-folder"), "x");
}

// The child writes a burst of values, acknowledging each finished write through a pipe, and is
// killed mid-burst. Every acknowledged write must be there afterwards and the file must be valid.
TEST(KeyValueStore, KilledWriterLosesNoAcknowledgedWrite) {
  TempDir tmp;
  const std::string dir = tmp.path();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const int killAfter = 40 + 150 * round;
    // The rounds share one folder, so the prefix stops values from an earlier round passing as
    // this round's.
    const std::string prefix = "r" + std::to_string(round) + "_";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      // The child opens its store after the fork, as SQLite connections must not be carried across
      // one.
      KeyValueStore store(dir);
      for (int i = 1; i < 1000000; ++i) {
        store.setIntegerForKey(prefix + std::to_string(i), i);
        // Written after the numbered key, so last == i implies that key i was stored too.
        store.setIntegerForKey(prefix + "last", i);
        // _exit ends the child on the spot; returning from the test body would instead destroy its
        // copy of tmp, and with it the folder the parent is using.
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
      }
      _exit(0);
    }
    // If the parent kept its write end open, the drain loop below would not see end of file and
    // would hang.
    close(fds[1]);
    int acked = 0, v = 0;
    while (acked < killAfter && read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) acked = v;
    kill(pid, SIGKILL);
    while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) acked = v;  // sent before the kill
    close(fds[0]);
    int status = 0;
    // Waiting also guarantees that the child is gone, and its file locks with it, before the
    // parent opens the store.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with " << status;
    ASSERT_GE(acked, killAfter);

    LogCapture log;
    KeyValueStore store(dir);
    int last = store.getIntegerForKey(prefix + "last");
    // With acked at 50, last is 50, or 51 if the kill fell between storing it and sending the
    // acknowledgement.
    EXPECT_GE(last, acked);
    EXPECT_LE(last, acked + 1);  // the write in progress may or may not have landed
    for (int i = 1; i <= acked; ++i)
      ASSERT_EQ(store.getIntegerForKey(prefix + std::to_string(i)), i) << "acknowledged write " << i << " lost";
    // Storing number acked + 2 would need acknowledgement acked + 1 to have been sent, and the
    // drain loop would have read it.
    EXPECT_EQ(store.getIntegerForKey(prefix + std::to_string(acked + 2)), 0);
    EXPECT_TRUE(log.lines().empty());
    store.close();
    EXPECT_EQ(rawQuery(dir + "/profile.db", "PRAGMA integrity_check"), "ok");
  }
  EXPECT_TRUE(damagedFiles(dir).empty());
}

TEST(KeyValueStore, TransactionIsSeenInsideAndWrittenWhenTheOutermostEnds) {
  TempDir tmp;
  const std::string file = tmp / "profile.db";
  KeyValueStore store(tmp.path());
  store.setIntegerForKey("goldNum", 100);
  {
    // Transactions nest: the end of inner must not write anything, and the whole batch lands when
    // outer is destroyed.
    KeyValueStore::Transaction outer(store);
    store.setIntegerForKey("goldNum", 40);
    store.setIntegerForKey("bomNum", 3);
    store.deleteValueForKey("nothing");
    {
      KeyValueStore::Transaction inner(store);
      store.setBoolForKey("rewardLeaderBox", true);
    }
    EXPECT_TRUE(store.inTransaction());
    EXPECT_EQ(store.getIntegerForKey("goldNum"), 40);  // the batch reads its own writes
    // A separate connection sees committed data only, so the old 100 shows while the store itself
    // already answers 40.
    EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'goldNum'"), "100");
    EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM kv WHERE key = 'rewardLeaderBox'"), "0");
  }
  EXPECT_FALSE(store.inTransaction());
  EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'goldNum'"), "40");
  EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'bomNum'"), "3");
  EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'rewardLeaderBox'"), "1");

  // An empty batch writes nothing and an early commit() is not repeated by the destructor.
  KeyValueStore::Transaction t(store);
  t.commit();
  t.commit();
  EXPECT_FALSE(store.inTransaction());
}

// Storage that must be told to keep the file (a browser's) hears of every write that reached it:
// one per set or delete, one per batch, none from a store kept in memory. When that storage
// refuses, failure() says so for the player's notice and the values go on being written.
TEST(KeyValueStore, WriteObserverHearsEachWriteThatReachedTheFile) {
  TempDir tmp;
  int heard = 0;
  KeyValueStore::setWriteObserver([&heard] { ++heard; });
  {
    KeyValueStore store(tmp.path());
    store.setIntegerForKey("goldNum", 1);
    store.deleteValueForKey("goldNum");
    EXPECT_EQ(heard, 2);
    {
      KeyValueStore::Transaction batch(store);
      store.setIntegerForKey("goldNum", 40);
      store.setIntegerForKey("bomNum", 3);
      EXPECT_EQ(heard, 2);
    }
    EXPECT_EQ(heard, 3);

    LogCapture log;
    store.reportStorageFailure("the browser refused to store it");
    EXPECT_NE(store.failure().find("the browser refused to store it"), std::string::npos);
    EXPECT_NE(store.failure().find(store.getFilePath()), std::string::npos);
    store.reportStorageFailure("a second reason");
    EXPECT_EQ(log.lines().size(), 1u);
    store.setIntegerForKey("goldNum", 7);
    EXPECT_EQ(store.getIntegerForKey("goldNum"), 7);
    EXPECT_TRUE(store.isPersistent());
  }
  tmp.write("not-a-folder", "x");
  {
    LogCapture log;
    KeyValueStore memory(tmp / "not-a-folder/sub");
    const int was = heard;
    memory.setIntegerForKey("goldNum", 5);
    EXPECT_EQ(heard, was);
  }
  KeyValueStore::setWriteObserver(nullptr);
}

// The child stores batches of values that must agree (a price paid and the stock it bought, a
// counter of batches), each batch in one transaction, and is killed at a random moment. Whatever
// landed, every batch is there whole or not at all.
TEST(KeyValueStore, KilledTransactionLeavesWholeBatchesOnly) {
  TempDir tmp;
  const std::string dir = tmp.path();
  std::srand(unsigned(getpid()));
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      KeyValueStore store(dir);
      for (bool first = true;; first = false) {
        {
          KeyValueStore::Transaction batch(store);
          // The count continues from what earlier rounds left in the shared folder. For n = 2 the
          // batch holds goldNum 999940, tool0 to tool3 at 2 and batches at 2, so a torn batch
          // shows up as a mismatch.
          int n = store.getIntegerForKey("batches") + 1;
          store.setIntegerForKey("goldNum", 1000000 - 30 * n);
          for (int k = 0; k < 4; ++k) store.setIntegerForKey("tool" + std::to_string(k), n);
          store.setIntegerForKey("batches", n);
        }
        // The kill comes at a random moment after the first whole batch, however slow the machine.
        if (first && write(ready[1], "x", 1) != 1) _exit(3);
      }
    }
    close(ready[1]);
    char x = 0;
    // With the parent's write end closed, a child that dies early makes this read return 0 instead
    // of blocking.
    ASSERT_EQ(read(ready[0], &x, 1), 1) << "the writer died before its first batch";
    close(ready[0]);
    usleep(useconds_t(std::rand() % 200000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with " << status;

    LogCapture log;
    KeyValueStore store(dir);
    const int n = store.getIntegerForKey("batches");
    // The ready byte is sent after the first transaction's scope ends, so at least one batch has
    // to be there.
    EXPECT_GT(n, 0);
    EXPECT_EQ(store.getIntegerForKey("goldNum", 1000000), 1000000 - 30 * n);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(store.getIntegerForKey("tool" + std::to_string(k)), n) << k;
    EXPECT_TRUE(log.lines().empty());
  }
  EXPECT_TRUE(damagedFiles(dir).empty());
}

// Runs body in a child process and returns its exit code (a failed expectation in the child
// cannot reach this process's results, so the body reports by exit code).
int inChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A full disk, made with a file-size limit (which even root obeys): the write that fails and
// everything stored before it go on in memory, batch included, and failure() says why.
TEST(KeyValueStore, FullDiskCarriesTheProfileIntoMemory) {
  TempDir tmp;
  const int code = inChild([&] {
    LogCapture log;
    KeyValueStore store(tmp.path());
    for (int i = 0; i < 50; ++i) store.setIntegerForKey("old" + std::to_string(i), i);
    if (!store.isPersistent() || !store.failure().empty()) return 1;
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{0, 0};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    const std::string big(3000, 'x');
    {
      KeyValueStore::Transaction batch(store);
      store.setIntegerForKey("goldNum", 70);
      for (int i = 0; i < 20; ++i) store.setIntegerForKey(big + std::to_string(i), i);  // more pages than the WAL has
      store.setIntegerForKey("bomNum", 2);
    }
    store.setIntegerForKey("after", 9);
    if (store.isPersistent() || store.failure().empty()) return 3;
    for (int i = 0; i < 50; ++i)
      if (store.getIntegerForKey("old" + std::to_string(i), -1) != i) return 4;
    if (store.getIntegerForKey("goldNum") != 70 || store.getIntegerForKey("bomNum") != 2 ||
        store.getIntegerForKey(big + "19") != 19 || store.getIntegerForKey("after") != 9)
      return 5;
    int errors = 0;
    for (const auto& l : log.lines()) errors += l.message.find("keeping values in memory") != std::string::npos;
    return errors == 1 ? 0 : 6;
  });
  EXPECT_EQ(code, 0);
  // The file keeps what was committed before the disk filled up.
  KeyValueStore store(tmp.path());
  EXPECT_EQ(store.getIntegerForKey("old49"), 49);
  EXPECT_EQ(store.getIntegerForKey("bomNum", -1), -1);
}

// A store the player may read but not write (as another user when the test runs as root): its
// values are played with from memory and the file stays as it was.
TEST(KeyValueStore, ReadOnlyFileIsPlayedFromMemory) {
  TempDir tmp;
  const std::string file = tmp / "profile.db";
  {
    KeyValueStore store(tmp.path());
    store.setIntegerForKey("goldNum", 300);
    store.setIntegerForKey("unlockLevel", 12);
  }
  const std::string before = test::readWholeFile(file);
  fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const int code = inChild([&] {
    if (getuid() == 0 && setuid(65534) != 0) return 1;  // nobody
    LogCapture log;
    KeyValueStore store(tmp.path());
    if (store.getIntegerForKey("goldNum") != 300 || store.getIntegerForKey("unlockLevel") != 12) return 2;
    store.setIntegerForKey("goldNum", 250);
    if (store.getIntegerForKey("goldNum") != 250 || store.isPersistent() || store.failure().empty()) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(test::readWholeFile(file), before);
}

// Another connection on the file, standing for another copy of the game.
class OtherCopy {
 public:
  explicit OtherCopy(const std::string& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_busy_timeout(db_, 0);
  }
  ~OtherCopy() { sqlite3_close(db_); }
  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

// Two copies buying at once: a batch takes the write lock when it begins, so the stock it reads
// cannot change under it, and no purchase is lost.
TEST(KeyValueStore, BatchHoldsTheWriteLockFromItsStart) {
  TempDir tmp;
  const std::string file = tmp / "profile.db";
  {
    KeyValueStore store(tmp.path());
    store.setIntegerForKey("goldNum", 400);
    OtherCopy other(file);
    KeyValueStore::Transaction batch(store);
    EXPECT_EQ(other.exec("BEGIN IMMEDIATE") & 0xff, SQLITE_BUSY) << "the lock is taken at the start, before any read";
  }
  // Two processes each buy 200 bombs at 1 gold, one batch a purchase, started together.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> buyers;
  for (int n = 0; n < 2; ++n) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(go[1]);
      char c;
      if (read(go[0], &c, 1) != 0) _exit(3);  // the parent closes its end: both start at once
      KeyValueStore store(tmp.path());
      for (int i = 0; i < 200; ++i) {
        KeyValueStore::Transaction buy(store);
        const int bombs = store.getIntegerForKey("bomNum");
        store.setIntegerForKey("bomNum", bombs + 1);
        store.setIntegerForKey("goldNum", store.getIntegerForKey("goldNum") - 1);
      }
      _exit(store.problem() == KeyValueStore::Problem::None ? 0 : 4);
    }
    buyers.push_back(pid);
  }
  close(go[0]);
  close(go[1]);
  for (pid_t pid : buyers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'bomNum'"), "400");
  EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'goldNum'"), "0");
}

// A lock held for a while is waited out; one held longer keeps the changes in memory (they read
// back), says another copy holds the profile, and they are written with the next change once the
// lock is free, instead of the run going on from memory.
TEST(KeyValueStore, HeldLockIsWaitedForAndChangesWaitForTheNextChance) {
  TempDir tmp;
  const std::string file = tmp / "profile.db";
  KeyValueStore store(tmp.path());
  store.setIntegerForKey("goldNum", 100);
  {
    // A hold of 0.3 s, well inside the wait: the write simply lands after it.
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      OtherCopy other(file);
      if (other.exec("BEGIN IMMEDIATE") != SQLITE_OK) _exit(1);
      if (write(held[1], "x", 1) != 1) _exit(2);
      usleep(300 * 1000);
      _exit(other.exec("COMMIT") == SQLITE_OK ? 0 : 3);
    }
    close(held[1]);
    char c;
    ASSERT_EQ(read(held[0], &c, 1), 1);
    close(held[0]);
    store.setLockWait(30000, 30000);
    store.setIntegerForKey("goldNum", 110);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(store.problem(), KeyValueStore::Problem::None);
    EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'goldNum'"), "110");
  }

  LogCapture log;
  store.setLockWait(50, 10);
  auto other = std::make_unique<OtherCopy>(file);
  ASSERT_EQ(other->exec("BEGIN IMMEDIATE"), SQLITE_OK);
  store.setIntegerForKey("goldNum", 120);
  {
    KeyValueStore::Transaction buy(store);
    store.setIntegerForKey("bomNum", store.getIntegerForKey("bomNum") + 3);
    store.setIntegerForKey("goldNum", store.getIntegerForKey("goldNum") - 20);
  }
  store.deleteValueForKey("spinCount");
  EXPECT_EQ(store.getIntegerForKey("goldNum"), 100);
  EXPECT_EQ(store.getIntegerForKey("bomNum"), 3);
  EXPECT_EQ(store.entries().at("bomNum"), 3);
  EXPECT_EQ(store.problem(), KeyValueStore::Problem::Busy);
  EXPECT_TRUE(store.isPersistent()) << "not memory mode for the run";
  EXPECT_NE(store.failure().find("another copy of the game holds the profile"), std::string::npos) << store.failure();
  EXPECT_TRUE(log.contains("another copy of the game holds the profile"));
  EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'goldNum'"), "110");

  ASSERT_EQ(other->exec("ROLLBACK"), SQLITE_OK);
  other.reset();
  store.setBoolForKey("rewardLeaderBox", true);  // the next change takes the waiting ones along
  EXPECT_EQ(store.problem(), KeyValueStore::Problem::None);
  EXPECT_EQ(store.failure(), "");
  EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'goldNum'"), "100");
  EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'bomNum'"), "3");
  EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'rewardLeaderBox'"), "1");
}

// While the game runs its changes sit in the log beside the file; a checkpoint puts them into
// profile.db itself, so that the file alone (a backup, a copy to another phone) holds them.
TEST(KeyValueStore, CheckpointPutsEveryChangeIntoTheFileItself) {
  TempDir tmp, copy;
  const std::string file = tmp / "profile.db";
  KeyValueStore store(tmp.path());
  store.setIntegerForKey("goldNum", 77);
  fs::copy_file(file, copy / "profile.db");
  EXPECT_EQ(rawQuery(copy / "profile.db", "SELECT count(*) FROM kv WHERE key = 'goldNum'"), "0")
      << "the change is in the log only";
  store.checkpoint();
  fs::copy_file(file, copy / "profile.db", fs::copy_options::overwrite_existing);
  EXPECT_EQ(rawQuery(copy / "profile.db", "SELECT value FROM kv WHERE key = 'goldNum'"), "77");
  EXPECT_EQ(store.getIntegerForKey("goldNum"), 77);
}

// Environment variables set for one test and put back afterwards.
class ScopedEnv {
 public:
  // A null value removes the variable. The old value is copied into a string, because the pointer
  // from getenv may go stale once the environment changes.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Just the pointer is kept, so the name must outlive this object; the callers pass literals.
  const char* name_;
  // Without a value, the variable was not set, which differs from being set to an empty string;
  // the destructor needs the distinction to restore it.
  std::optional<std::string> old_;
};

TEST(KeyValueStore, DefaultDirectoryFollowsXdgRules) {
  // A null xdg leaves the variable unset. Relative and empty values fall back to HOME, and a
  // trailing slash must not be doubled.
  struct Case {
    const char* xdg;
    const char* home;
    const char* want;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/hexpop/"},
      {"/data/xdg/", "/home/p", "/data/xdg/hexpop/"},
      {"relative/xdg", "/home/p", "/home/p/.local/share/hexpop/"},
      {"", "/home/p/", "/home/p/.local/share/hexpop/"},
      {nullptr, "/home/p", "/home/p/.local/share/hexpop/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(KeyValueStore::defaultDirectory(), c.want);
  }
}

TEST(KeyValueStore, ProcessWideStoreFollowsItsDirectory) {
  TempDir a, b;
  KeyValueStore* s = KeyValueStore::getInstance();
  KeyValueStore::setDirectory(a.path());
  EXPECT_EQ(KeyValueStore::getDirectory(), a.path() + "/");
  s->setIntegerForKey("goldNum", 10);
  EXPECT_EQ(s->getFilePath(), a / "profile.db");

  KeyValueStore::setDirectory(b.path());  // closes a's file; the same object opens b's
  EXPECT_EQ(KeyValueStore::getInstance(), s);
  EXPECT_EQ(s->getIntegerForKey("goldNum"), 0);
  s->setIntegerForKey("goldNum", 20);

  KeyValueStore::setDirectory(a.path());
  EXPECT_EQ(s->getIntegerForKey("goldNum"), 10);

  KeyValueStore::resetInstance();
  // The pointer stays usable after the reset and reports no file.
  EXPECT_EQ(s->getFilePath(), "");
  EXPECT_EQ(KeyValueStore::getDirectory(), KeyValueStore::defaultDirectory());
  EXPECT_EQ(KeyValueStore(b.path()).getIntegerForKey("goldNum"), 20);
}

}  // namespace
}  // namespace hx
