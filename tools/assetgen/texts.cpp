/*
 * Turns a fixed table of English strings into an XML property list and writes it as one file. The
 * table is a vector of pairs rather than a map, so entries come out in the order they are listed
 * and an unchanged table gives the same text on each run. The writer walks it once, sends both
 * halves of each pair through the escaper, and opens the output only when the whole document
 * exists in memory. Nothing merges or checks keys on the way, so each key must be listed just
 * once.
 */
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assetgen.h"

namespace assetgen {
namespace {

// The English text table. A backslash followed by n (two characters in the file) is the game's line
// break; labels without a box (message boxes, the leave question) carry their own. Only the keys
// that take an argument have a %d or %s, once.
const std::vector<std::pair<std::string, std::string>> kTexts = {
    // Level entry, level complete.
    {"guanKa", "Level %d"},
    {"bestScore", "Best Score: "},
    // Shots.
    {"bubbleTip", "%d Shots Left!"},
    {"freePet", "Free the pet!"},
    {"entryShots", "%d shots"},
    {"entryBest", "Best %d"},
    {"freePets", "Free %d pets!"},
    {"starSpare", "%d to spare"},
    {"noBubble", "Out of Shots!"},
    {"or", "or"},
    {"buyBubbles", "Buy %d Shots"},
    {"buyBubblesInfo", "Get %d extra shots for 299 gold!"},
    // Lives.
    {"buyLife", "Refill Lives"},
    {"addLife", "Next life in %s"},
    {"refill", "Refill"},
    {"notice", "Notice"},
    {"noLife", "No lives left!\\nA new life arrives\\nevery 15 minutes."},
    // Gold and rewards.
    {"getCoint", "Free Gold"},
    {"somegold", "%d Gold"},
    {"getReward", "A Gift for You!"},
    {"ToolDec", "%s!"},
    {"UseDec", "Find it on your tool bar during play."},
    // The daily gift on the map.
    {"dailyGiftTitle", "Daily Gift"},
    {"dailyGiftText", "Welcome back!\\nHere are %d gold for today."},
    {"dailyGiftTake", "Collect"},
    // Chests.
    {"boxOpen", "Treasure chests open\\nfrom level 6!"},
    {"clickBox", "Tap the treasure chest to open it!"},
    {"useBoxRewards", "Your chest gifts are ready! You get them free in the next level you play."},
    // Lucky spin.
    {"spinTitle", "Lucky Spin"},
    {"spinInfo", "Line up matching symbols to win gold and boosters!"},
    {"spinInfo2", "Today's luck bonus:"},
    {"spinBtn", "SPIN (%d)"},
    {"spinHelpTitle", "Spin Prizes"},
    {"spinHelpLuck", "The luck bonus changes with every spin, just for fun: the prizes stay the same. Line up two or three matching symbols:"},
    {"spinHelpGold", "%d Gold"},
    {"spinHelpTool", "%d x %s"},
    // The profile cannot be saved (read-only or full disk).
    {"saveFailTitle", "Progress Not Saved"},
    {"saveFail", "Your progress can't be saved\\n(disk full or read-only)."},
    // What the store did with a damaged, newer or busy profile.
    {"profileRepairedTitle", "Progress Repaired"},
    {"profileRepaired", "Your saved game was damaged.\\nRecovered: level %d, %d gold."},
    {"profileLostTitle", "Progress Lost"},
    {"profileLost", "Your saved game was damaged\\nand could not be read."},
    {"profileNewerTitle", "Update Needed"},
    {"profileNewer", "Saved by a newer version.\\nUpdate to save progress."},
    {"profileBusyTitle", "Game In Use"},
    {"profileBusy", "Another copy of the game\\nholds your progress."},
    // Leaving.
    {"TuiChuString", "Are You Sure?"},
    {"TuiChuContent", "Leave this level?\\nThe life you used is lost."},
    {"TuiChuYouXiString", "Do you really want\\nto close the game?"},
    // Boosters: names and what they do.
    {"miaozhunxian", "Aim Line"},
    {"miaozhunxianDec", "Shows your shot's path"},
    {"bom", "Bomb"},
    {"bomDec", "Blasts nearby bubbles"},
    {"moreColor", "Color Ball"},
    {"moreColorDec", "Pops any color it hits"},
    {"rocket", "Rocket"},
    {"rocketDec", "Burns straight through"},
    // Tutorial guides.
    {"clearBubble", "Drag to aim and let go to shoot. Match 3 or more bubbles of one color to pop them!"},
    {"saveChongWu", "Free every pet to win! Pop the bubbles they sit in, or make them drop."},
    {"changeBubble", "Tap here to swap your next two bubbles!"},
    {"moveMouse", "Tap the Aim Line to see the whole path of your shot!"},
    {"qiangshangfantan", "Shots bounce off the walls. Aim at a wall to reach tricky spots!"},
    {"zhaPaoPao", "Tap the Bomb to load it. It blasts every bubble around it!"},
    {"useRewards", "Here is your chest gift! Tap it to use it for free."},
    {"moreColorClear", "Tap the Color Ball. It pops every color it touches!"},
    {"notClear", "Stone bubbles can't be matched. Clear the bubbles holding them up and they drop!"},
    {"lineClear", "Hit this special bubble to clear its whole line at once!"},
    {"bomClear", "Tap the Rocket. It burns a path straight through the bubbles!"},
    {"iceChange", "Ice bubbles take the color of a bubble popped next to them!"},
    {"ciwei", "Careful! A shot that lands by a hedgehog and pops nothing is lost."},
    {"randChange", "Magic bubbles change color after every shot. Time your shot well!"},
    {"jianPaoPao", "Pirate bubbles steal 3 shots when you pop them. Watch out!"},
    {"jiaPaoPao", "Pop a bubble with this mark to win 3 extra shots!"},
    {"overPaoPao", "Never touch this bubble! One touch and the level is over."},
    {"lineChange", "Land next to this bubble to turn its whole row into one color!"},
};

// Works in a single pass over the bytes, so the ampersand of a replacement is never escaped again:
// a<b&c becomes a&lt;b&amp;c. UTF-8 text survives because the bytes of a multi-byte character are
// all 0x80 or above and cannot match these ASCII cases. Empty input gives an empty result.
std::string escapeXml(const std::string& s) {
  std::string out;
  for (char ch : s) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // XML needs this one only inside attribute values; in element text, as used here, a parser
      // reads it back as the same quote.
      case '"': out += "&quot;"; break;
      // Apostrophes are legal in element text and stay as they are. The backslash and n of a line
      // break also pass through as two characters.
      default: out += ch;
    }
  }
  return out;
}

}  // namespace

// Replaces the previous strings file completely, and throws std::runtime_error naming the path if
// the stream has failed after the write.
void writeTexts(const Context& ctx) {
  // Leaves the plist and dict elements open; the entries go inside them and the closing tags are
  // added after the loop.
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  // A plist dictionary pairs each key element with the value element right after it, so the two
  // must be appended together and in this order.
  for (const auto& [key, value] : kTexts)
    xml += "\t<key>" + escapeXml(key) + "</key>\n\t<string>" + escapeXml(value) + "</string>\n";
  xml += "</dict>\n</plist>\n";
  const auto path = prepare(ctx, "strings/strings_EN.plist");
  // Binary mode keeps each newline a single byte on Windows too, so the output does not vary by
  // platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << xml;
  // A failed open sets the stream's fail state and turns the insertion into a no-op, so this one
  // test covers the open as well.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace assetgen
