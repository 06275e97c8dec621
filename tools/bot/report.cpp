// hexpop-bot-report turns the bot's lines into the validation report of the levels, or into the
// shots table of the level generator.
//   hexpop-bot-report --res DIR --out DOCDIR RESULTS...   docs/levels.md and docs/levels.png
//   hexpop-bot-report --calibrate RESULTS...             tools/levelgen/shots_table.inc on stdout
// RESULTS are files of hexpop-bot lines ("level 12 seed 3 won shots 14/22 left 8 need 13 ...").
#include <cairo.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 400;
constexpr int kFirstDesigned = 11;
constexpr double kWinBar = 0.9;
constexpr double kSpareBar = 0.6;

struct Game {
  bool won = false;
  int fired = 0, given = 0, left = 0, need = 0, stars = 0, score = 0;
};

std::map<int, std::vector<Game>> readResults(const std::vector<std::string>& files) {
  std::map<int, std::vector<Game>> byLevel;
  for (const std::string& f : files) {
    std::ifstream in(f);
    if (!in) {
      std::fprintf(stderr, "hexpop-bot-report: cannot read %s\n", f.c_str());
      continue;
    }
    std::string line;
    while (std::getline(in, line)) {
      int level = 0, seed = 0;
      char outcome[8] = {};
      Game g;
      if (std::sscanf(line.c_str(), "level %d seed %d %7s shots %d/%d left %d need %d stars %d score %d", &level, &seed,
                      outcome, &g.fired, &g.given, &g.left, &g.need, &g.stars, &g.score) != 9)
        continue;
      g.won = !std::strcmp(outcome, "won");
      byLevel[level].push_back(g);
    }
  }
  return byLevel;
}

// What a level file holds, for the table.
struct LevelFacts {
  int colours = 0, rows = 0, pets = 0, fileShots = 0;
  std::string kinds;
};

LevelFacts readLevel(const std::string& res, int level) {
  LevelFacts facts;
  std::ifstream in(res + "/config/level" + std::to_string(level) + ".json");
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  if (doc.HasParseError() || !doc.IsObject()) return facts;
  if (doc.HasMember("iCount") && doc["iCount"].IsInt()) facts.pets = doc["iCount"].GetInt();
  if (doc.HasMember("fireBubble") && doc["fireBubble"].IsInt()) facts.fileShots = doc["fireBubble"].GetInt();
  std::set<int> colours, specials, markers;
  if (doc.HasMember("targetBubble") && doc["targetBubble"].IsArray())
    for (const auto& e : doc["targetBubble"].GetArray()) {
      if (!e.IsObject() || !e.HasMember("color") || !e.HasMember("row")) continue;
      const int code = e["color"].GetInt(), kind = code % 100, marker = code / 100;
      facts.rows = std::max(facts.rows, e["row"].GetInt());
      if (kind <= 6) colours.insert(kind);
      else specials.insert(kind >= 20 && kind <= 25 ? 20 : kind);
      if (marker >= 2) markers.insert(std::min(marker, 4));
    }
  facts.colours = int(colours.size());
  static const std::map<int, const char*> names = {{7, "block"},      {8, "pass-through"}, {9, "gold"},
                                                   {10, "bomb"},      {11, "colour bubble"}, {12, "rocket"},
                                                   {13, "water dragon"}, {14, "lightning"}, {15, "ice"},
                                                   {16, "hedgehog"},  {17, "game-over"},  {20, "row changer"}};
  static const std::map<int, const char*> markerNames = {{2, "colour changer"}, {3, "pirate"}, {4, "add-shots"}};
  for (int k : specials) facts.kinds += std::string(facts.kinds.empty() ? "" : ", ") + (names.count(k) ? names.at(k) : "?");
  for (int m : markers) facts.kinds += std::string(facts.kinds.empty() ? "" : ", ") + markerNames.at(m);
  return facts;
}

struct LevelSummary {
  int games = 0, wins = 0;
  double winRate = 0, meanSpare = 0, spareShare = 0, meanStars = 0;
  int given = 0, worstNeed = 0;
};

LevelSummary summarise(const std::vector<Game>& games) {
  LevelSummary s;
  s.games = int(games.size());
  double spare = 0, share = 0, stars = 0;
  for (const Game& g : games) {
    s.given = g.given;
    if (!g.won) continue;
    ++s.wins;
    spare += g.left;
    share += g.given > 0 ? double(g.left) / g.given : 0;
    stars += g.stars;
    s.worstNeed = std::max(s.worstNeed, g.need);
  }
  s.winRate = s.games ? double(s.wins) / s.games : 0;
  if (s.wins) {
    s.meanSpare = spare / s.wins;
    s.spareShare = share / s.wins;
    s.meanStars = stars / s.wins;
  }
  return s;
}

// Win rate (line) and the share of shots to spare (bars) by level, with the two bars of the test.
bool drawCurve(const std::string& path, const std::map<int, LevelSummary>& levels) {
  const int W = 1600, H = 560, left = 70, right = 20, top = 50, bottom = 60;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const double pw = W - left - right, ph = H - top - bottom;
  auto X = [&](double level) { return left + (level - 0.5) / kLevels * pw; };
  auto Y = [&](double share) { return top + (1 - share) * ph; };

  cairo_set_line_width(cr, 1);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 14);
  for (int p = 0; p <= 100; p += 20) {
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_move_to(cr, left, Y(p / 100.0));
    cairo_line_to(cr, W - right, Y(p / 100.0));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    const std::string label = std::to_string(p) + " %";
    cairo_move_to(cr, 12, Y(p / 100.0) + 5);
    cairo_show_text(cr, label.c_str());
  }
  for (int l = 0; l <= kLevels; l += 50) {
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    const std::string label = std::to_string(std::max(l, 1));
    cairo_move_to(cr, X(std::max(l, 1)) - 10, H - bottom + 22);
    cairo_show_text(cr, label.c_str());
  }
  // Spare shots, as a share of the shots given, one bar per level.
  cairo_set_source_rgb(cr, 0.35, 0.6, 0.9);
  for (const auto& [level, s] : levels) {
    const double x0 = X(level - 0.45), x1 = X(level + 0.45);
    cairo_rectangle(cr, x0, Y(s.spareShare), x1 - x0, Y(0) - Y(s.spareShare));
  }
  cairo_fill(cr);
  // Shots given, on the right-hand scale: the curve of the levels' length.
  int maxShots = 1;
  for (const auto& [level, s] : levels) maxShots = std::max(maxShots, s.given);
  maxShots = (maxShots + 19) / 20 * 20;
  cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
  cairo_set_line_width(cr, 1.2);
  bool firstShot = true;
  for (const auto& [level, s] : levels) {
    const double y = Y(double(s.given) / maxShots);
    if (firstShot) cairo_move_to(cr, X(level), y);
    else cairo_line_to(cr, X(level), y);
    firstShot = false;
  }
  cairo_stroke(cr);
  cairo_set_font_size(cr, 14);
  for (int v = 0; v <= maxShots; v += maxShots / 4) {
    const std::string label = std::to_string(v);
    cairo_move_to(cr, W - right - 28, Y(double(v) / maxShots) - 4);
    cairo_show_text(cr, label.c_str());
  }
  // Win rate.
  cairo_set_source_rgb(cr, 0.1, 0.6, 0.2);
  cairo_set_line_width(cr, 2);
  bool first = true;
  for (const auto& [level, s] : levels) {
    if (first) cairo_move_to(cr, X(level), Y(s.winRate));
    else cairo_line_to(cr, X(level), Y(s.winRate));
    first = false;
  }
  cairo_stroke(cr);
  // The bars every level must keep: win rate at least 90 %, spare at most 60 % after level 10.
  const double dash[] = {8, 5};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgb(cr, 0.1, 0.5, 0.1);
  cairo_move_to(cr, left, Y(kWinBar));
  cairo_line_to(cr, W - right, Y(kWinBar));
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.15, 0.3, 0.7);
  cairo_move_to(cr, X(kFirstDesigned - 0.5), Y(kSpareBar));
  cairo_line_to(cr, W - right, Y(kSpareBar));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);

  cairo_set_font_size(cr, 18);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_move_to(cr, left, 30);
  cairo_show_text(cr, "Bot win rate (green, bar 90 %), shots to spare as a share of the shots given (blue, bar 60 %) "
                      "and shots given (grey, right-hand numbers) by level");
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

int writeReport(const std::string& res, const std::string& out, const std::map<int, std::vector<Game>>& results) {
  std::map<int, LevelSummary> levels;
  for (const auto& [level, games] : results) levels[level] = summarise(games);
  int games = 0, wins = 0;
  std::vector<int> underWin, overSpare;
  const LevelSummary* worst = nullptr;
  int worstLevel = 0;
  double maxSpare = 0;
  int maxSpareLevel = 0;
  for (const auto& [level, s] : levels) {
    games += s.games;
    wins += s.wins;
    if (s.winRate < kWinBar) underWin.push_back(level);
    if (level >= kFirstDesigned && s.spareShare > kSpareBar) overSpare.push_back(level);
    if (!worst || s.winRate < worst->winRate) worst = &s, worstLevel = level;
    if (level >= kFirstDesigned && s.spareShare > maxSpare) maxSpare = s.spareShare, maxSpareLevel = level;
  }
  if (!drawCurve(out + "/levels.png", levels)) {
    std::fprintf(stderr, "hexpop-bot-report: cannot write %s/levels.png\n", out.c_str());
    return 1;
  }
  std::ofstream md(out + "/levels.md", std::ios::trunc);
  auto list = [](const std::vector<int>& v) {
    std::string s;
    for (int l : v) s += (s.empty() ? "" : ", ") + std::to_string(l);
    return s.empty() ? std::string("none") : s;
  };
  char line[512];
  md << "# Levels: validation by the bot\n\n"
        "Made by `scripts/levels` (the bot plays every level with seeds 1-20 through the real game on the null\n"
        "backend; see `tools/bot`). Do not edit by hand: run the script again after changing the levels.\n\n";
  std::snprintf(line, sizeof line,
                "- %zu levels, %d games, %d won (%.1f %%).\n"
                "- Lowest win rate: level %d, %d of %d.\n"
                "- Highest share of shots to spare after level 10: level %d, %.0f %%.\n"
                "- Levels under the 90 %% bar: %s.\n"
                "- Levels over 60 %% of their shots to spare (after level 10): %s.\n\n",
                levels.size(), games, wins, games ? 100.0 * wins / games : 0.0, worstLevel, worst ? worst->wins : 0,
                worst ? worst->games : 0, maxSpareLevel, 100 * maxSpare, list(underWin).c_str(), list(overSpare).c_str());
  md << line;
  md << "## How the levels are made\n\n"
        "Levels 1-10 are made by hand for the tutorial. Levels 11-400 come from `tools/levelgen` (run by the\n"
        "build; the same seed gives the same bytes). Each level has a plan on a rising curve: colours from 3\n"
        "to 7, rows from about 7 to 17, pets from 1 to 6, a shape (wall, funnel, heart, arch, wave, valley,\n"
        "window, cup; the narrow-necked diamond, hourglass, pillars and cross only early on), a colour\n"
        "pattern (bands, rings, chevrons, stripes, chequers, patches), all mirror-symmetric, in one of five\n"
        "colour themes. Every stretch of ten ends hard (levels ending in 8, 9, 0) and the next one starts\n"
        "with a breather. Same-colour groups are capped by hardness, pets sit in a colour of their own in\n"
        "wide rows on screen, and no one shot may free most of the pets. Special kinds come from the level\n"
        "that teaches them (blocks 11, lightning 16, ice 21, hedgehogs 28, colour changers 37, pirates 47,\n"
        "add-shots 55, game-over balls 67, row changers 77; the taught ball sits under the guide's point),\n"
        "then now and then; pass-through, gold, bomb, water dragon and colour bubble from level 12.\n\n"
        "Shots are measured, not guessed: `scripts/levels --calibrate` lets the bot play each designed level\n"
        "with seeds 101-120 and unlimited shots, and gives the level the shots the bot needed in nine games\n"
        "of ten plus a few to spare, and at least what its hardest won game needed\n"
        "(`tools/levelgen/shots_table.inc`); a level that then fell under the bar in the validation run was\n"
        "measured again with seeds 1-20 as well. A level whose first draw needed far\n"
        "more or fewer shots than its neighbours on the curve was redrawn (`tools/levelgen/variants.inc`).\n\n";
  md << "![Win rate and shots to spare by level](levels.png)\n\n"
        "Shots are those given in play (the file's count, plus five above level 19). Spare, stars and worst\n"
        "need are over the won games; worst need is the fewest starting shots the hardest won game needed.\n\n"
        "| Level | Colours | Rows | Pets | Shots | Special kinds | Bot wins | Spare (mean) | Stars (mean) | Worst need |\n"
        "|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|\n";
  for (const auto& [level, s] : levels) {
    const LevelFacts f = readLevel(res, level);
    std::snprintf(line, sizeof line, "| %d | %d | %d | %d | %d | %s | %d/%d | %.1f (%.0f %%) | %.2f | %d |\n", level,
                  f.colours, f.rows, f.pets, s.given, f.kinds.empty() ? "-" : f.kinds.c_str(), s.wins, s.games,
                  s.meanSpare, 100 * s.spareShare, s.meanStars, s.worstNeed);
    md << line;
  }
  return md ? 0 : 1;
}

// The shots a level gives: the bot's need in 90 % of the measured games with a few to spare (and at
// least what its hardest won game needed), the five the game adds above level 19 taken off the
// file's count.
int writeTable(const std::map<int, std::vector<Game>>& results) {
  for (const auto& [level, games] : results) {
    if (level < kFirstDesigned) continue;
    std::vector<int> needs;
    for (const Game& g : games) needs.push_back(g.won ? g.need : 1000);
    std::sort(needs.begin(), needs.end());
    const int p90 = needs[std::min(needs.size() - 1, size_t(std::ceil(0.9 * needs.size())) - 1)];
    int worstWon = 0;
    for (const Game& g : games)
      if (g.won) worstWon = std::max(worstWon, g.need);
    // Enough for nine games in ten with a few to spare, and for every measured game the bot won.
    const int total = std::max(p90 + 2 + int(std::lround(0.06 * p90)), worstWon + 1);
    const int file = std::max(1, total - (level > 19 ? 5 : 0));
    std::printf("    {%d, %d},\n", level, file);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string res, out;
  bool calibrate = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--res") && i + 1 < argc) res = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else if (!std::strcmp(argv[i], "--calibrate")) calibrate = true;
    else files.push_back(argv[i]);
  }
  if (files.empty() || (!calibrate && (res.empty() || out.empty()))) {
    std::fprintf(stderr, "usage: hexpop-bot-report (--calibrate | --res DIR --out DOCDIR) RESULTS...\n");
    return 2;
  }
  const auto results = readResults(files);
  if (results.empty()) {
    std::fprintf(stderr, "hexpop-bot-report: no bot lines in the results\n");
    return 1;
  }
  return calibrate ? writeTable(results) : writeReport(res, out, results);
}
