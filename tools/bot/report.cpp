// hexpop-bot-report turns the bot's lines into the validation report of the levels, or into the
// shots table of the level generator.
//   hexpop-bot-report --plan PLAN --res DIR --out DOCDIR --careful F --perfect F --casual F
//       docs/levels.md and docs/levels.png from the validation games of the three players
//   hexpop-bot-report --calibrate --plan PLAN --careful F... --perfect F...
//       tools/levelgen/shots_table.inc on stdout, from games played with unlimited shots
//   hexpop-bot-report --plan PLAN --variant CAREFUL PERFECT --variant CAREFUL PERFECT ...
//       tools/levelgen/variants.inc on stdout: each level's draw (0, 1, ... in the order given) that
//       calibrates best
// F are files of hexpop-bot lines ("level 12 seed 3 won shots 14/22 left 8 need 13 ..."), each option
// may be given more than once; PLAN is the output of `levelgen --plan` (each level's slot and target).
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
constexpr int kThreeStarShots = 8;  // shots left for three stars (the game's rule: more than seven)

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

// A level's plan as `levelgen --plan` prints it: level slot target hardness colours rows pets shape
// pattern theme features set-piece [teaching] [milestone].
struct Plan {
  int level = 0;
  std::string slot = "tutorial", shape = "-", setPiece = "-";
  double target = 1.0;
  bool teaching = false, milestone = false;
};

std::map<int, Plan> readPlans(const std::string& path) {
  std::map<int, Plan> plans;
  std::ifstream in(path);
  if (!in) std::fprintf(stderr, "hexpop-bot-report: cannot read the plan %s\n", path.c_str());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    int level = 0;
    Plan p;
    std::string hardness, colours, rows, pets, pattern, theme, features, mark;
    if (!(s >> level >> p.slot >> p.target >> hardness >> colours >> rows >> pets >> p.shape >> pattern >> theme >>
          features >> p.setPiece))
      continue;
    while (s >> mark) {
      p.teaching = p.teaching || mark == "teaching";
      p.milestone = p.milestone || mark == "milestone";
    }
    std::replace(p.slot.begin(), p.slot.end(), '-', ' ');
    p.level = level;
    if (p.setPiece != "-") std::replace(p.setPiece.begin(), p.setPiece.end(), '-', ' ');
    plans[level] = p;
  }
  return plans;
}

const Plan& planOf(const std::map<int, Plan>& plans, int level) {
  static const Plan tutorial;
  auto it = plans.find(level);
  return it == plans.end() ? tutorial : it->second;
}

struct LevelSummary {
  int games = 0, wins = 0, threeStar = 0, given = 0, worstNeed = 0;
  double winRate = 0, threeStarShare = 0;  // three-star share of the won games
};

LevelSummary summarise(const std::vector<Game>& games) {
  LevelSummary s;
  s.games = int(games.size());
  for (const Game& g : games) {
    s.given = g.given;
    if (!g.won) continue;
    ++s.wins;
    s.threeStar += g.stars == 3;
    s.worstNeed = std::max(s.worstNeed, g.need);
  }
  s.winRate = s.games ? double(s.wins) / s.games : 0;
  s.threeStarShare = s.wins ? double(s.threeStar) / s.wins : 0;
  return s;
}

using Results = std::map<int, std::vector<Game>>;
using Summaries = std::map<int, LevelSummary>;

Summaries summariseAll(const Results& results) {
  Summaries out;
  for (const auto& [level, games] : results) out[level] = summarise(games);
  return out;
}

// The won games' share of three stars over a set of levels, and the mean win rate.
struct Band {
  int levels = 0, wins = 0, threeStar = 0;
  double winSum = 0, targetSum = 0;
  double win() const { return levels ? winSum / levels : 0; }
  double target() const { return levels ? targetSum / levels : 0; }
  double stars() const { return wins ? double(threeStar) / wins : 0; }
  void add(const LevelSummary& s, double target) {
    ++levels;
    wins += s.wins;
    threeStar += s.threeStar;
    winSum += s.winRate;
    targetSum += target;
  }
};

void setColour(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

// Win rate of each player by level with the careful player's target, the three-star share of the
// careful player's won games (bars), the band means, and the hard (red) and breather (green) levels
// marked along the top.
bool drawCurve(const std::string& path, const std::map<int, Plan>& plans, const Summaries& careful,
               const Summaries& perfect, const Summaries& casual) {
  const int W = 1600, H = 620, left = 70, right = 20, top = 70, bottom = 60;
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
    setColour(cr, 0xe0e0e0);
    cairo_move_to(cr, left, Y(p / 100.0));
    cairo_line_to(cr, W - right, Y(p / 100.0));
    cairo_stroke(cr);
    setColour(cr, 0x4d4d4d);
    const std::string label = std::to_string(p) + " %";
    cairo_move_to(cr, 12, Y(p / 100.0) + 5);
    cairo_show_text(cr, label.c_str());
  }
  for (int l = 0; l <= kLevels; l += 50) {
    setColour(cr, 0xc8c8c8);
    cairo_move_to(cr, X(l + 0.5), top);
    cairo_line_to(cr, X(l + 0.5), Y(0));
    cairo_stroke(cr);
    setColour(cr, 0x4d4d4d);
    const std::string label = std::to_string(std::max(l, 1));
    cairo_move_to(cr, X(std::max(l, 1)) - 10, H - bottom + 22);
    cairo_show_text(cr, label.c_str());
  }
  // Three-star share of the careful player's wins.
  setColour(cr, 0xa8c8f0);
  for (const auto& [level, s] : careful) {
    const double x0 = X(level - 0.45), x1 = X(level + 0.45);
    cairo_rectangle(cr, x0, Y(s.threeStarShare), x1 - x0, Y(0) - Y(s.threeStarShare));
  }
  cairo_fill(cr);
  auto line = [&](const Summaries& s, unsigned colour, double width) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    bool first = true;
    for (const auto& [level, v] : s) {
      if (first) cairo_move_to(cr, X(level), Y(v.winRate));
      else cairo_line_to(cr, X(level), Y(v.winRate));
      first = false;
    }
    cairo_stroke(cr);
  };
  line(perfect, 0x9a9a9a, 1.2);
  line(casual, 0xf0a040, 1.0);
  line(careful, 0x1a9a33, 1.6);
  // The targets, dashed, and the band means of the careful player, thick.
  const double dash[] = {4, 3};
  cairo_set_dash(cr, dash, 2, 0);
  setColour(cr, 0x202020);
  cairo_set_line_width(cr, 1);
  bool first = true;
  for (const auto& [level, s] : careful) {
    if (level < kFirstDesigned) continue;
    const double t = planOf(plans, level).target;
    if (first) cairo_move_to(cr, X(level - 0.5), Y(t));
    else cairo_line_to(cr, X(level - 0.5), Y(t));
    cairo_line_to(cr, X(level + 0.5), Y(t));
    first = false;
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  for (int b = 0; b < kLevels; b += 50) {
    Band band;
    for (int l = std::max(b + 1, kFirstDesigned); l <= b + 50; ++l)
      if (careful.count(l)) band.add(careful.at(l), planOf(plans, l).target);
    setColour(cr, 0x0b5a1c);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, X(std::max(b + 1, kFirstDesigned)), Y(band.win()));
    cairo_line_to(cr, X(b + 50), Y(band.win()));
    cairo_stroke(cr);
    setColour(cr, 0x2a5ab0);
    cairo_move_to(cr, X(std::max(b + 1, kFirstDesigned)), Y(band.stars()));
    cairo_line_to(cr, X(b + 50), Y(band.stars()));
    cairo_stroke(cr);
  }
  // Marks along the top: hard levels red, breathers green, milestones black.
  for (const auto& [level, p] : plans) {
    unsigned colour = 0;
    if (p.slot == "hard") colour = 0xd02020;
    else if (p.slot == "breather") colour = 0x30b040;
    else if (!p.milestone) continue;
    setColour(cr, p.milestone ? 0x000000 : colour);
    cairo_arc(cr, X(level), top - 12, p.milestone ? 5 : 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_set_font_size(cr, 17);
  setColour(cr, 0x1a1a1a);
  cairo_move_to(cr, left, 26);
  cairo_show_text(cr, "Win rate by level: careful (green; band means thick), perfect (grey), casual (orange); the careful "
                      "target dashed; three-star share of careful wins (blue bars; band means thick blue)");
  cairo_set_font_size(cr, 14);
  cairo_move_to(cr, left, 46);
  cairo_show_text(cr, "Dots along the top: hard levels red, breathers green, milestones black.");
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

std::string percent(double v) {
  char s[16];
  std::snprintf(s, sizeof s, "%.0f %%", 100 * v);
  return s;
}

int writeReport(const std::string& res, const std::string& out, const std::map<int, Plan>& plans,
                const Results& carefulGames, const Results& perfectGames, const Results& casualGames) {
  const Summaries careful = summariseAll(carefulGames), perfect = summariseAll(perfectGames),
                  casual = summariseAll(casualGames);
  if (!drawCurve(out + "/levels.png", plans, careful, perfect, casual)) {
    std::fprintf(stderr, "hexpop-bot-report: cannot write %s/levels.png\n", out.c_str());
    return 1;
  }
  auto winOf = [](const Summaries& s, int level) { return s.count(level) ? s.at(level).winRate : 0.0; };
  // What the curve must show.
  Band breathers, ends, all[3];
  std::vector<std::pair<int, double>> hard;
  int minLevel = 0, minPerfectLevel = 0;
  double minWin = 2, minPerfect = 2;
  for (const auto& [level, s] : careful) {
    if (level < kFirstDesigned) continue;
    const Plan& p = planOf(plans, level);
    if (p.slot == "breather") breathers.add(s, p.target);
    if (p.slot == "end of ten") ends.add(s, p.target);
    if (p.slot == "hard") hard.push_back({level, s.winRate});
    if (s.winRate < minWin) minWin = s.winRate, minLevel = level;
  }
  for (const auto& [level, s] : perfect)
    if (s.winRate < minPerfect) minPerfect = s.winRate, minPerfectLevel = level;
  for (const auto& [level, s] : careful)
    if (level >= kFirstDesigned) {
      all[0].add(s, planOf(plans, level).target);
      if (perfect.count(level)) all[1].add(perfect.at(level), 0);
      if (casual.count(level)) all[2].add(casual.at(level), 0);
    }
  double hardest = 0;
  std::string hardList;
  for (const auto& [level, w] : hard) {
    hardest = std::max(hardest, w);
    hardList += (hardList.empty() ? "" : ", ") + std::to_string(level) + " (" + percent(w) + ")";
  }

  std::ofstream md(out + "/levels.md", std::ios::trunc);
  char line[1024];
  md << "# Levels: the difficulty curve, measured by the bot\n\n"
        "Made by `scripts/levels` (the bot plays every level with seeds 1-20 through the real game on the null\n"
        "backend, once as each player model; see `tools/bot`). Do not edit by hand: run the script again after\n"
        "changing the levels. Win rates are first-try rates over the 20 games of a level.\n\n";
  std::snprintf(line, sizeof line,
                "- Careful player over levels 11-400: %s won (target %s); perfect %s; casual %s.\n"
                "- End of a ten %s against breathers %s (%+.0f points).\n"
                "- Hard levels (all under 35 %% wanted, highest %s): %s.\n"
                "- Lowest careful win rate: level %d, %s. Lowest perfect win rate: level %d, %s.\n",
                percent(all[0].win()).c_str(), percent(all[0].target()).c_str(), percent(all[1].win()).c_str(),
                percent(all[2].win()).c_str(), percent(ends.win()).c_str(), percent(breathers.win()).c_str(),
                100 * (ends.win() - breathers.win()), percent(hardest).c_str(), hardList.c_str(), minLevel,
                percent(minWin).c_str(), minPerfectLevel, percent(minPerfect).c_str());
  md << line << "\n";
  md << "By band of 50 levels (levels 1-10, the tutorial, left out of the first): the careful player's mean win\n"
        "rate against the mean target, the three-star share of the careful player's won games, and the other\n"
        "two players.\n\n"
        "| Levels | Careful | Target | Three stars (careful wins) | Perfect (mean, lowest) | Casual |\n"
        "|---|---:|---:|---:|---:|---:|\n";
  for (int b = 0; b < kLevels; b += 50) {
    Band c, pf, cs;
    double lowest = 2;
    for (int l = std::max(b + 1, kFirstDesigned); l <= b + 50; ++l) {
      if (careful.count(l)) c.add(careful.at(l), planOf(plans, l).target);
      if (perfect.count(l)) pf.add(perfect.at(l), 0), lowest = std::min(lowest, perfect.at(l).winRate);
      if (casual.count(l)) cs.add(casual.at(l), 0);
    }
    std::snprintf(line, sizeof line, "| %d-%d | %s | %s | %s | %s, %s | %s |\n", std::max(b + 1, kFirstDesigned), b + 50,
                  percent(c.win()).c_str(), percent(c.target()).c_str(), percent(c.stars()).c_str(),
                  percent(pf.win()).c_str(), percent(lowest).c_str(), percent(cs.win()).c_str());
    md << line;
  }
  md << "\n## The players\n\n"
        "- *perfect*: aims to the degree at the best landing (the planner of `tools/bot/shot_planner.cpp`).\n"
        "- *careful*: every aim misses by a normal error of 1° (3° on a bank shot whose landing the short\n"
        "  aiming line does not show), drawn from the game's seed; it takes the shot whose misses score best\n"
        "  on average, so it keeps away from game-over balls and narrow windows.\n"
        "- *casual*: the same misses, but it aims at the middle of the best landing's window without\n"
        "  weighing what a miss would do.\n\n"
        "## How the levels are made\n\n"
        "Levels 1-10 are made by hand for the tutorial. Levels 11-400 come from `tools/levelgen` (run by the\n"
        "build; the same seed gives the same bytes). Each level has a slot on the curve and a target\n"
        "first-try win rate for the careful player: a breather opens every ten (90 %) and each lesson of a\n"
        "new kind is one too, the level ending in 0 closes the ten (47 %), a hard level comes every 12 or\n"
        "13 levels from level 34 (25 %), and the rest are normal (70 %); levels 11-30 step down to these\n"
        "from the tutorial (95 / 85 / 70 % up to 20, 90 / 78 / 55 % up to 30).\n\n"
        "The board grows with the level: rows from about 7 to 17, pets from 1 to 6, colours from 3 to 6\n"
        "(a seventh only on hard levels), same-colour groups broken above 9 to 6 balls. The outline is one\n"
        "of sixteen mirror-symmetric shapes, none more than three times in any twenty levels (the\n"
        "narrow-necked ones only early on), with a colour pattern in one of five themes. Pets sit in a\n"
        "colour of their own in wide rows on screen, and no one shot may free most of them.\n\n"
        "Special kinds come from the level that teaches them (blocks 11, lightning 16, ice 21, hedgehogs 28,\n"
        "colour changers 37, pirates 47, add-shots 55, game-over balls 67, row changers 77; the taught ball\n"
        "sits under the guide's point), come back within three levels and then at least every eight;\n"
        "pass-through, gold, bomb, water dragon and colour bubble appear from level 12. Every level ending\n"
        "in 5 is a set piece built around one mechanic (a dragon column, a bomb field, a lightning row, ice\n"
        "walls, changers, a pirate hunt, a hedgehog garden, a block maze, a gold rush, row changers), taking\n"
        "turns. Every 50th level is a milestone with an outline of its own (heart, crown, butterfly,\n"
        "lantern, steps) and four kinds; level 400, the finale, has every kind on the crown. Game-over balls\n"
        "are buried inside the board, four cells or more from every pet, so the obvious first shot never\n"
        "touches one. The ends of a ten and the hard levels guard their pets with hedgehogs beside them, and\n"
        "some hard levels from 100 on keep a pair of game-over balls two or three cells from a pet: a perfect\n"
        "aim is not hindered, a human's misses cost shots, so the careful player falls behind there.\n\n"
        "Shots are calibrated, not guessed: `scripts/levels --calibrate` lets the careful and the perfect\n"
        "player play each designed level with seeds 101-140 and unlimited shots (a game with more shots plays\n"
        "the same shots, and the bot confirms each won game's need by a replay), then gives the level the\n"
        "shots at which the careful player wins its target share, the three-star share of its wins near\n"
        "30 % (40 % up to level 50, whose short games leave few shots to spare), but never fewer than\n"
        "the perfect player needs in 36 games of 40\n"
        "(`tools/levelgen/shots_table.inc`). A level on which the perfect player then lost more than two of\n"
        "the 20 validation games is calibrated again with those games as well (and then gives at least what\n"
        "the perfect player needs in 18 of them). Each designed level's draw (`tools/levelgen/variants.inc`)\n"
        "is the one of several whose calibration came nearest its slot: on a hard level, the board on which\n"
        "the careful player falls furthest behind the perfect one. Fourteen hard levels whose 20 validation\n"
        "games strayed from their calibration (34, 109, 146, 172, 196, 209, 246, 259, 309, 322, 334, 346,\n"
        "372, 384), and two whose wins kept few shots to spare (122, 134), were redrawn from up to 40 draws,\n"
        "each played on both sets of seeds, and are calibrated with both.\n\n";
  md << "![Win rates, targets and three-star shares by level](levels.png)\n\n"
        "Shots are those given in play (the file's count, plus five above level 19). Three stars: the share\n"
        "of the careful player's won games with 8 shots or more left. Worst need: the fewest starting shots\n"
        "the perfect player's hardest won game needed.\n\n"
        "| Level | Slot | Target | Colours | Rows | Pets | Shots | Special kinds | Careful | Perfect | Casual | Three stars | Worst need |\n"
        "|---:|---|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|\n";
  for (const auto& [level, s] : careful) {
    const LevelFacts f = readLevel(res, level);
    const Plan& p = planOf(plans, level);
    std::string slot = p.slot;
    if (p.teaching) slot += ", lesson";
    if (p.setPiece != "-") slot += ", " + p.setPiece;
    if (p.milestone) slot += level == kLevels ? ", finale" : ", milestone";
    const int worst = perfect.count(level) ? perfect.at(level).worstNeed : s.worstNeed;
    std::snprintf(line, sizeof line, "| %d | %s | %s | %d | %d | %d | %d | %s | %s | %s | %s | %s | %d |\n", level,
                  slot.c_str(), level < kFirstDesigned ? "-" : percent(p.target).c_str(), f.colours, f.rows, f.pets,
                  s.given, f.kinds.empty() ? "-" : f.kinds.c_str(), percent(s.winRate).c_str(),
                  percent(winOf(perfect, level)).c_str(), percent(winOf(casual, level)).c_str(),
                  s.wins ? percent(s.threeStarShare).c_str() : "-", worst);
    md << line;
  }
  return md ? 0 : 1;
}

// The acceptable band of careful win rates around a slot's target.
std::pair<double, double> windowFor(const Plan& p) {
  if (p.slot == "breather") return {p.target - 0.06, std::min(1.0, p.target + 0.06)};
  if (p.slot == "hard") return {0.2, 0.3};
  return {p.target - 0.07, p.target + 0.07};
}

// The shots a level gives, from games with unlimited shots: the starting shots at which the careful
// player's win rate is nearest the level's target and the three-star share of its wins nearest 30 %
// (40 % early on), never fewer than the perfect player needs in 90 % of its games in every set measured. The
// cost says how far off it is.
struct Calibration {
  int shots = 0;  // starting shots in play
  double cost = 0;
  bool perfectWins = true;  // the perfect player reaches 90 % at all
};

std::vector<int> needsOf(const std::vector<Game>& games) {
  std::vector<int> n;
  for (const Game& x : games) n.push_back(x.won ? x.need : 1 << 20);
  std::sort(n.begin(), n.end());
  return n;
}

Calibration calibrateLevel(const Plan& plan, const std::vector<Game>& carefulGames,
                           const std::vector<std::vector<Game>>& perfectSets) {
  const std::vector<int> c = needsOf(carefulGames);
  auto share = [](const std::vector<int>& n, int shots) {
    return n.empty() ? 1.0 : double(std::upper_bound(n.begin(), n.end(), shots) - n.begin()) / double(n.size());
  };
  Calibration out;
  // The perfect player's 90 % in every set of games measured (a set the validation lost is one).
  int floor = 1;
  for (const std::vector<Game>& set : perfectSets) {
    const std::vector<int> p = needsOf(set);
    while (floor < 300 && share(p, floor) < 0.9) ++floor;
  }
  out.perfectWins = floor < 300;
  const auto [lo, hi] = windowFor(plan);
  // The first levels' games run short and alike, so few wins have shots to spare: they aim higher
  // to bring their band to a share like the others'.
  const double starGoal = plan.level <= 50 ? 0.4 : 0.3;
  out.shots = floor;
  out.cost = 1e18;
  for (int shots = floor; shots < floor + 80; ++shots) {
    const double win = share(c, shots);
    const double stars = win > 0 ? share(c, shots - kThreeStarShots) / win : 0;
    double cost = std::pow((win - plan.target) / 0.04, 2) + std::pow((stars - starGoal) / 0.06, 2);
    if (win < lo || win > hi) cost += 100 + 100 * std::min(std::fabs(win - lo), std::fabs(win - hi));
    if (cost < out.cost) out.cost = cost, out.shots = shots;
  }
  if (!out.perfectWins) out.cost += 1e6;
  return out;
}

std::vector<std::vector<Game>> setsOf(const std::vector<Results>& sets, int level) {
  std::vector<std::vector<Game>> out;
  for (const Results& r : sets)
    if (r.count(level)) out.push_back(r.at(level));
  return out;
}

// tools/levelgen/shots_table.inc: the file's count is the calibrated shots less the five the game
// adds above level 19.
int writeTable(const std::map<int, Plan>& plans, const Results& careful, const std::vector<Results>& perfect) {
  for (const auto& [level, games] : careful) {
    if (level < kFirstDesigned) continue;
    const Calibration cal = calibrateLevel(planOf(plans, level), games, setsOf(perfect, level));
    if (!cal.perfectWins)
      std::fprintf(stderr, "hexpop-bot-report: level %d: the perfect player wins under 90 %% of its games\n", level);
    std::printf("    {%d, %d},\n", level, std::max(1, cal.shots - (level > 19 ? 5 : 0)));
  }
  return 0;
}

// tools/levelgen/variants.inc: for each level the draw that calibrates best (the first on a tie);
// draw 0 is left out. Each variant comes as a careful and a perfect results file, in order.
int writeVariants(const std::map<int, Plan>& plans, const std::vector<std::pair<Results, Results>>& draws) {
  if (draws.empty()) return 1;
  for (const auto& [level, games] : draws[0].first) {
    if (level < kFirstDesigned) continue;
    int best = 0;
    double bestCost = 1e300;
    for (size_t v = 0; v < draws.size(); ++v) {
      const auto& [careful, perfect] = draws[v];
      if (!careful.count(level)) continue;
      const double cost = calibrateLevel(planOf(plans, level), careful.at(level), setsOf({perfect}, level)).cost;
      if (cost < bestCost - 1e-9) bestCost = cost, best = int(v);
    }
    if (best) std::printf("    {%d, %d},\n", level, best);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string res, out, planPath;
  bool calibrate = false;
  std::vector<std::string> files[3];  // careful, perfect, casual
  std::vector<std::pair<std::string, std::string>> variantFiles;
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (!std::strcmp(argv[i], "--res") && more) res = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && more) out = argv[++i];
    else if (!std::strcmp(argv[i], "--plan") && more) planPath = argv[++i];
    else if (!std::strcmp(argv[i], "--careful") && more) files[0].push_back(argv[++i]);
    else if (!std::strcmp(argv[i], "--perfect") && more) files[1].push_back(argv[++i]);
    else if (!std::strcmp(argv[i], "--casual") && more) files[2].push_back(argv[++i]);
    else if (!std::strcmp(argv[i], "--calibrate")) calibrate = true;
    else if (!std::strcmp(argv[i], "--variant") && i + 2 < argc) {
      variantFiles.push_back({argv[i + 1], argv[i + 2]});
      i += 2;
    } else {
      files[0].clear();
      break;
    }
  }
  if (!variantFiles.empty() && !planPath.empty()) {
    std::vector<std::pair<Results, Results>> draws;
    for (const auto& [careful, perfect] : variantFiles)
      draws.push_back({readResults({careful}), readResults({perfect})});
    return writeVariants(readPlans(planPath), draws);
  }
  if (files[0].empty() || planPath.empty() || (!calibrate && (res.empty() || out.empty()))) {
    std::fprintf(stderr,
                 "usage: hexpop-bot-report --plan PLAN (--calibrate | --res DIR --out DOCDIR) --careful F [--perfect F]\n"
                 "                         [--casual F]\n");
    return 2;
  }
  const auto plans = readPlans(planPath);
  const Results careful = readResults(files[0]), perfect = readResults(files[1]), casual = readResults(files[2]);
  if (careful.empty()) {
    std::fprintf(stderr, "hexpop-bot-report: no bot lines in the careful player's results\n");
    return 1;
  }
  if (calibrate) {
    std::vector<Results> perfectSets;
    for (const std::string& f : files[1]) perfectSets.push_back(readResults({f}));
    return writeTable(plans, careful, perfectSets);
  }
  return writeReport(res, out, plans, careful, perfect, casual);
}
