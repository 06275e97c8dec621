// The program's command line: the renderer choice and --record, with the errors they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace hexpop {
namespace {

// Runs a table of argument lists through parseOptions, comparing the result and then either the
// chosen renderer or a fragment of the error text. A separate call at the end checks that the path
// after --record reaches the options.
struct OptionCase {
  std::vector<const char*> args;
  bool ok;
  const char* renderer;  // expected Options::renderer when ok
  const char* error;     // part of the message when not
};

TEST(Options, RendererAndRecord) {
  const OptionCase cases[] = {
      {{}, true, "", ""},
      {{"--renderer", "gpu"}, true, "gpu", ""},
      {{"--renderer=software"}, true, "software", ""},
      {{"--renderer", "vulkan"}, false, "", "expected software or gpu"},
      {{"--renderer"}, false, "", "--renderer needs a value"},
      {{"--offscreen", "--renderer", "gpu"}, false, "", "needs a window"},
      {{"--offscreen", "--renderer", "software"}, true, "software", ""},
      {{"--record"}, false, "", "--record needs a value"},
  };
  for (const OptionCase& c : cases) {
    // The program name takes the first place, as in a real argv, so a row lists only what follows
    // it.
    std::vector<const char*> argv{"hexpop"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Fresh for each row, so a renderer set by one cannot make the next pass.
    Options o;
    std::string error;
    bool ok = parseOptions(int(argv.size()), argv.data(), o, error);
    // Only the first argument labels a failure, so rows starting alike share a label.
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(ok, c.ok) << what << ": " << error;
    if (ok) EXPECT_EQ(o.renderer, c.renderer) << what;
    else EXPECT_NE(error.find(c.error), std::string::npos) << what << ": " << error;
  }
  Options o;
  std::string error;
  const char* argv[] = {"hexpop", "--record", "/tmp/game.txt"};
  ASSERT_TRUE(parseOptions(3, argv, o, error)) << error;
  EXPECT_EQ(o.recordFile, "/tmp/game.txt");
}

}  // namespace
}  // namespace hexpop
