/*
 * Judges a level by letting hexpop-bot play it in child processes and summing up the games. start
 * hands copies of the level and settings to a worker thread; work checks the board, writes the
 * level to a temporary folder, runs the players side by side and reads their output through pipes.
 * One extra run with many more shots feeds suggestShots. Progress is counted while lines arrive,
 * and the finished Verdict is published under the mutex, also after a cancel or an error. cancel
 * raises a flag and joins the worker, so no run outlives the VerdictRunner.
 */
#include "editor/verdict.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "frame/bubble_color.h"
#include "board/grid.h"
#include "editor/level_writer.h"

// POSIX leaves this declaration to the program; spawn passes it on so that the bot inherits the
// editor's environment.
extern char** environ;

namespace hexpop::editor {
namespace fs = std::filesystem;

// Accepts lines such as "level 12 seed 3 won shots 20/25 left 5 need 20 stars 3". All eight fields
// must be read and the result must be won or lost. On false, g may already be partly filled and
// must not be used.
bool parseBotLine(std::string_view line, BotGame& g) {
  char result[8] = {};
  int level = 0;
  // sscanf needs a terminating zero, which a string_view into a longer buffer does not have.
  const std::string text(line);
  const int n = std::sscanf(text.c_str(), "level %d seed %d %7s shots %d/%d left %d need %d stars %d", &level, &g.seed,
                            result, &g.shotsUsed, &g.shotsGiven, &g.left, &g.need, &g.stars);
  if (n != 8) return false;
  if (!std::strcmp(result, "won")) g.won = true;
  else if (!std::strcmp(result, "lost")) g.won = false;
  else return false;
  return true;
}

// The win rate is taken over all games, the other figures over won games only; with no win they
// keep their defaults.
PlayerVerdict summarize(const std::string& player, const std::vector<BotGame>& games) {
  PlayerVerdict v;
  v.player = player;
  v.games = int(games.size());
  std::vector<int> needs;
  int spare = 0, three = 0;
  for (const BotGame& g : games) {
    if (!g.won) continue;
    needs.push_back(g.need);
    spare += g.left;
    three += g.stars >= 3;
  }
  v.won = int(needs.size());
  if (v.games) v.winRate = double(v.won) / v.games;
  if (!needs.empty()) {
    std::sort(needs.begin(), needs.end());
    // With an even count this is the upper of the middle two: needs of 10, 12, 15, 20 give 15.
    v.medianNeed = needs[needs.size() / 2];
    v.hardestNeed = needs.back();
    v.spareShots = double(spare) / v.won;
    v.threeStarShare = double(three) / v.won;
  }
  return v;
}

// Finds the fewest shots with which the target share of games would have been won. With 20 games
// and a target of 0.9, 18 wins are wanted: if the 18th smallest need is 30 and the bonus is 3, the
// answer is 27. Fewer wins than wanted give no answer.
std::optional<int> suggestShots(const std::vector<BotGame>& games, int bonus, double target) {
  std::vector<int> needs;
  for (const BotGame& g : games)
    if (g.won) needs.push_back(g.need);
  // The small subtraction absorbs rounding: 0.07 * 100 comes out just above 7, and ceil would then
  // ask for an eighth win.
  const size_t wanted = size_t(std::ceil(target * double(games.size()) - 1e-9));
  if (games.empty() || wanted == 0 || needs.size() < wanted) return std::nullopt;
  std::sort(needs.begin(), needs.end());
  // The bonus comes on top of the level's own shots in play, so it is taken off here; the result
  // never falls below 1.
  return std::max(1, needs[wanted - 1] - bonus);
}

std::vector<std::string> boardWarnings(const EditLevel& level) {
  std::vector<std::string> out;
  if (level.petCount() == 0) {
    out.push_back("no pets: the level has nothing to free and cannot be won");
    return out;
  }
  // Shots come from below; they reach every cell that joins the open space under the lowest row
  // through empty cells or balls that can be cleared. Stone balls only fall or blow up, so they wall.
  const int open = level.lowestRow() + 1;
  std::set<Cell> reached;
  std::vector<Cell> todo;
  for (int c = 0; c < board::columnsInRow(open); ++c) todo.push_back({open, c});
  while (!todo.empty()) {
    const Cell cell = todo.back();
    todo.pop_back();
    // A cell can be queued by several neighbours before its turn comes; the insert lets only the
    // first visit through.
    if (!reached.insert(cell).second) continue;
    std::vector<RowCol> around;
    GetAround(cell.first, cell.second, around, 0);
    for (const RowCol& n : around) {
      // The open space has no floor, so the search is held to one empty row below the balls.
      if (n.row > open) continue;
      auto it = level.cells.find({n.row, n.column});
      if (it != level.cells.end() && colourCodeKind(it->second) == BC_BLOCK) continue;
      if (!reached.count({n.row, n.column})) todo.push_back({n.row, n.column});
    }
  }
  for (const auto& [cell, code] : level.cells)
    if (colourCodeMarker(code) == BubbleMarker::Pet && !reached.count(cell))
      out.push_back("the pet at row " + std::to_string(cell.first + 1) + ", column " + std::to_string(cell.second + 1) +
                    " is walled in by stone balls: no shot can reach it");
  return out;
}

// Prefers a bot beside the running executable to the path from the build. An empty result makes
// work end with an error.
std::string findBot(const std::string& builtPath) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = self.parent_path() / "hexpop-bot";
    if (fs::exists(beside, ec)) return beside.string();
  }
  if (!builtPath.empty() && fs::exists(builtPath, ec)) return builtPath;
  return "";
}

namespace {

// One hexpop-bot child: its pid, the read end of its output and the lines read so far.
struct Child {
  std::string player;
  bool plenty = false;  // the run with plenty of shots, for the suggestion
  // Stays -1 for a child that did not start.
  pid_t pid = -1;
  // Becomes -1 once the pipe is closed, which takes the child out of polling.
  int fd = -1;
  // pending holds the tail of a line whose end has not arrived; lastOther is the latest line that
  // is neither a game nor a summary, quoted if the bot fails.
  std::string pending, lastOther;
  std::vector<BotGame> games;
  int status = 0;
};

bool spawn(Child& c, const std::vector<std::string>& args) {
  int fds[2];
  // With O_CLOEXEC a child keeps only the copies made by dup2. If one inherited another's write
  // end, or the parent kept its own, end of file would not arrive when the bot exits.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // Errors share the pipe with the games, so that a message from the bot can end up in lastOther.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // posix_spawn does not search PATH, so the first argument must be the path of the program.
  const int rc = posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    c.pid = -1;
    return false;
  }
  c.fd = fds[0];
  return true;
}

// Everything the child printed, for a probe that needs all of it.
std::string runToEnd(const std::vector<std::string>& args) {
  Child c;
  if (!spawn(c, args)) return "";
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(c.fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR);)
    if (n > 0) out.append(buf, size_t(n));
  ::close(c.fd);
  // Waiting comes after reading to the end, because a child blocked on a full pipe would never
  // exit.
  waitpid(c.pid, &c.status, 0);
  return out;
}

// A read can end in the middle of a line: "level 1 se" stays in pending until a later chunk brings
// the rest and the newline.
void takeLines(Child& c, const char* data, size_t n, std::atomic<int>& done) {
  c.pending.append(data, n);
  size_t start = 0;
  for (size_t nl; (nl = c.pending.find('\n', start)) != std::string::npos; start = nl + 1) {
    const std::string_view line(c.pending.data() + start, nl - start);
    BotGame g;
    if (parseBotLine(line, g)) {
      c.games.push_back(g);
      ++done;
    } else if (!line.empty() && line.rfind("summary", 0) != 0) {
      // Copied, since line points into pending, which is trimmed below.
      c.lastOther = std::string(line);
    }
  }
  c.pending.erase(0, start);
}

std::string percent(double share) { return std::to_string(int(std::lround(share * 100))) + " %"; }

}  // namespace

// Destroying a std::thread that is still joinable would terminate the program.
VerdictRunner::~VerdictRunner() { cancel(); }

// The old worker must be gone before the counters are reset and worker_ is assigned. running_ is
// set before the thread starts, so the caller sees a run in progress at once.
void VerdictRunner::start(const EditLevel& level, const Settings& settings) {
  cancel();
  cancel_ = false;
  done_ = 0;
  total_ = 1;
  running_ = true;
  worker_ = std::thread([this, level, settings] { work(level, settings); });
}

// Blocks until work has returned, so it must not be called from the worker itself. Harmless when
// nothing runs.
void VerdictRunner::cancel() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

// 15 games read of 60 expected give 0.25; the floor of 1 keeps the division valid.
float VerdictRunner::progress() const { return std::clamp(float(done_) / float(std::max(1, int(total_))), 0.0f, 1.0f); }

std::optional<Verdict> VerdictRunner::result() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return result_;
}

void VerdictRunner::work(EditLevel level, Settings s) {
  Verdict v;
  v.level = level.number;
  v.shots = level.shots;
  v.seeds = s.seeds;
  v.target = s.target;
  v.warnings = boardWarnings(level);
  // The result is stored before running_ is cleared, so whoever sees the run over finds its
  // verdict in place.
  auto finish = [&] {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = v;
    running_ = false;
  };
  if (s.botPath.empty()) {
    v.error = "hexpop-bot was not found beside the program or in the build";
    finish();
    return;
  }
  // The level goes to a folder of its own, standing in front of the asset root for the bot.
  char tmpl[] = "/tmp/hexpop-verdict-XXXXXX";
  const char* tmp = mkdtemp(tmpl);
  if (!tmp) {
    v.error = std::string("cannot make a temporary folder: ") + std::strerror(errno);
    finish();
    return;
  }
  const fs::path folder(tmp);
  std::error_code ec;
  fs::create_directories(folder / "config", ec);
  {
    // The inner scope closes the stream, so the text is flushed before a bot opens the file.
    std::ofstream out(folder / "config" / ("level" + std::to_string(level.number) + ".json"), std::ios::binary);
    out << levelFileText(level);
  }

  // A bot without player models plays perfectly only; its help names no --player.
  const bool models = runToEnd({s.botPath, "--help"}).find("--player") != std::string::npos;
  v.targetPlayer = models ? "careful" : "perfect";
  std::vector<Child> children;
  // With shots at 0 the option is left out and the bot uses the level's own number. Every run
  // starts from seed 1, so the players face the same seeds.
  auto args = [&](const std::string& player, int shots) {
    std::vector<std::string> a = {s.botPath, "--level", std::to_string(level.number), "--levels", folder.string(),
                                  "--res", s.resDir, "--seeds", std::to_string(s.seeds), "--first-seed", "1"};
    if (models) a.insert(a.end(), {"--player", player});
    if (shots > 0) a.insert(a.end(), {"--shots", std::to_string(shots)});
    return a;
  };
  for (const char* p : kPlayers) {
    if (!models && std::string(p) != "perfect") {
      // Players this bot cannot imitate are still listed, marked as unavailable.
      PlayerVerdict none;
      none.player = p;
      none.available = false;
      v.players.push_back(none);
      continue;
    }
    Child c;
    c.player = p;
    children.push_back(c);
  }
  // The suggestion's run: the target player with plenty of shots, to see what each game needed.
  Child plentyRun;
  plentyRun.player = v.targetPlayer;
  plentyRun.plenty = true;
  children.push_back(plentyRun);
  total_ = int(children.size()) * s.seeds;
  // A level with 30 shots is tried with 75.
  const int plentyShots = level.shots + 45;
  for (Child& c : children)
    if (!spawn(c, args(c.player, c.plenty ? plentyShots : 0))) v.error = "cannot start " + s.botPath + ": " + std::strerror(errno);

  char buf[4096];
  for (;;) {
    // Rebuilt on every pass, since closed pipes drop out; none left means all children have
    // finished talking.
    std::vector<pollfd> fds;
    for (Child& c : children)
      if (c.fd >= 0) fds.push_back({c.fd, POLLIN, 0});
    if (fds.empty() || cancel_) break;
    // The 50 ms limit lets the loop look at cancel_ even while the bots are silent.
    if (poll(fds.data(), fds.size(), 50) < 0 && errno != EINTR) break;
    for (const pollfd& p : fds) {
      // A hang-up is read as well: output may still wait in the pipe, and the read that returns 0
      // is what closes it.
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = *std::find_if(children.begin(), children.end(), [&](const Child& x) { return x.fd == p.fd; });
      const ssize_t n = ::read(c.fd, buf, sizeof buf);
      if (n > 0) {
        takeLines(c, buf, size_t(n), done_);
      } else if (n == 0 || errno != EINTR) {
        ::close(c.fd);
        c.fd = -1;
      }
    }
  }
  for (Child& c : children) {
    // Besides having nothing to wait for, a pid of -1 given to kill would signal every process the
    // user may signal.
    if (c.pid <= 0) continue;
    // Cancelled, or the loop gave up on a child still talking: it is not waited for.
    if (cancel_ || c.fd >= 0) kill(c.pid, SIGKILL);
    if (c.fd >= 0) ::close(c.fd);
    c.fd = -1;
    while (waitpid(c.pid, &c.status, 0) < 0 && errno == EINTR) {
    }
  }
  // Removed only after the children are reaped, because they read the level from it.
  fs::remove_all(folder, ec);
  // Taken once, so the checks below agree even if cancel is called meanwhile.
  v.cancelled = cancel_;

  std::vector<BotGame> plenty;
  int bonus = 0;
  for (Child& c : children) {
    // Exit 3 only says the level is won less than nine times in ten: a verdict, not a failure.
    const bool failed = c.pid > 0 && (!WIFEXITED(c.status) || (WEXITSTATUS(c.status) != 0 && WEXITSTATUS(c.status) != 3));
    if (failed && !v.cancelled && v.error.empty())
      v.error = "hexpop-bot (" + c.player + ") failed" + (c.lastOther.empty() ? "" : ": " + c.lastOther);
    if (c.plenty) {
      // These games serve the suggestion and the best game, and form no player row.
      plenty = c.games;
      continue;
    }
    // The bonus is what the bot reports as given beyond the level's shots: 33 given for 30 makes
    // 3. The run with plenty is left out, as its number was set by --shots.
    if (!c.games.empty()) bonus = c.games.front().shotsGiven - level.shots;
    PlayerVerdict pv = summarize(c.player, c.games);
    auto at = std::find_if(v.players.begin(), v.players.end(), [&](const PlayerVerdict& x) { return x.player == c.player; });
    if (at == v.players.end()) v.players.push_back(pv);
    else *at = pv;
  }
  // Unavailable players were added before the others, so the order is restored here.
  std::sort(v.players.begin(), v.players.end(), [](const PlayerVerdict& a, const PlayerVerdict& b) {
    auto rank = [](const std::string& p) { return p == "perfect" ? 0 : p == "careful" ? 1 : 2; };
    return rank(a.player) < rank(b.player);
  });
  v.shotsInPlay = level.shots + bonus;
  v.bonus = bonus;
  v.plentyGames = plenty;
  // Advice drawn from a run that was cut short or failed would mislead.
  if (!v.cancelled && v.error.empty()) {
    v.suggestedShots = suggestShots(plenty, bonus, s.target);
    // The best game of any player, with the level's shots or with plenty.
    int best = 0;
    for (const Child& c : children)
      for (const BotGame& g : c.games)
        if (g.won && (best == 0 || g.need < best)) best = g.need;
    // With 20 shots and a bonus of 3, a best game of 26 gives this warning; one of 23 does not.
    if (best > level.shots + bonus)
      v.warnings.push_back("too few shots: the level gives " + std::to_string(level.shots + bonus) +
                           " and the best game needed " + std::to_string(best));
    // Left out when an earlier warning, such as a walled-in pet, already gives a reason.
    if (best == 0 && v.warnings.empty())
      v.warnings.push_back("no game was won even with " + std::to_string(plentyShots) + " shots");
    if (!v.suggestedShots && best > 0)
      v.warnings.push_back("fewer than " + percent(s.target) + " of games are won even with " +
                           std::to_string(plentyShots) + " shots");
  }
  finish();
}

}  // namespace hexpop::editor
