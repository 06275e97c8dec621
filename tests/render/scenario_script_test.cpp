// The scenario language of the desktop program: parsing, the runner's timing and touches, and the
// checks on dumps.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "app/dump_registry.h"
#include "app/scenario.h"
#include "app/scene_dump.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/gfx/sprite.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/platform.h"

namespace hexpop {
namespace {

// Follows a scenario script through each stage it passes: parseScenario turns text into commands,
// ScenarioRunner plays them through hooks, makeDump takes a snapshot of the program, and checkDump
// compares one path in that snapshot with a value. Parsing and checking are tested with tables of
// cases. The runner is tested by letting touches and frames write into one log, whose text then
// proves their order. The Director, the key-value store and the virtual clock are shared by the
// whole process, so the runner's tests reset them before and after each test.
struct BadScript {
  const char* script;
  const char* message;  // part of the error
};

TEST(ScenarioParse, RejectsBadLinesWithFileAndLine) {
  const BadScript cases[] = {
      {"wait 1\nfly 3 4\n", "s.txt:2: unknown command \"fly\""},
      {"tap 10\n", "s.txt:1: usage: tap|down|move|up|cancel X Y"},
      {"key UP\n", "usage: key LEFT|RIGHT|SPACE|TAB|ESCAPE [TIMES]"},
      {"key SPACE 0\n", "usage: key LEFT|RIGHT|SPACE|TAB|ESCAPE [TIMES]"},
      {"seed -3\n", "usage: seed N"},
      {"size 1080\n", "usage: size W H"},
      {"size 1080 20\n", "usage: size W H"},
      {"tap 10 abc\n", "\"abc\" is not a number"},
      {"wait -1\n", "wait needs 0 .. 36000 seconds"},
      {"drag 0 0 1 1\n", "usage: drag X1 Y1 X2 Y2 SECONDS"},
      {"profile lives\n", "usage: profile KEY VALUE"},
      {"profile lives many\n", "is not an integer, true or false"},
      {"profile lives 99999999999\n", "does not fit 32 bits"},
      {"wait 1\nprofile lives 3\n", "s.txt:2: profile after the program started"},
      {"clock soon\n", "usage: clock SECONDS"},
      {"host video maybe\n", "usage: host video on|off"},
      {"shot ../escape\n", "no folders"},
      {"dump\n", "usage: dump NAME"},
      {"expect a.b ~= 3\n", "unknown operator \"~=\""},
      {"expect a.b ==\n", "usage: expect PATH OP VALUE"},
      {"level 0\n", "usage: level N"},
      {"press\n", "usage: press PICTURE [TAG]"},
      {"press ui/next.png one\n", "press tag \"one\" is not an integer"},
  };
  for (const BadScript& c : cases) {
    // A new script and error for each row, so that text left by one failure cannot satisfy the
    // next.
    ScenarioScript s;
    std::string error;
    EXPECT_FALSE(parseScenario(c.script, "s.txt", s, error)) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.script << " gave: " << error;
  }
}

// Only a script is read: a folder or a device that never ends is refused with a reason, and never
// read past the size cap.
TEST(ScenarioParse, ReadsOnlyAScriptFile) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::string dir = std::filesystem::temp_directory_path() / ("hexpop-script-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  { std::ofstream(dir + "/ok.txt") << "level 1\n"; }
  struct Case {
    std::string path;
    const char* error;  // "" for a script that reads
  };
  // /dev/zero never reaches an end, so its row can finish only if the size limit is enforced while
  // reading, not after it.
  const Case cases[] = {
      {dir + "/ok.txt", ""},
      {dir, "is a folder"},
      {"/dev/zero", "is larger than 4 MB"},
      {dir + "/missing.txt", "cannot read the scenario"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text, error;
    // Only a row with an empty error expects the read to succeed.
    EXPECT_EQ(readScenarioFile(c.path, text, error), *c.error == 0);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The reader may overshoot the limit by up to 64 KiB before it gives up; what matters is that
    // the text stays bounded.
    EXPECT_LE(text.size(), kMaxScenarioBytes + 64 * 1024);
  }
  std::filesystem::remove_all(dir);
}

TEST(ScenarioParse, KeepsCommentsOutAndTheExpectValueWhole) {
  ScenarioScript s;
  std::string error;
  ASSERT_TRUE(parseScenario("# setup\nprofile gold 30 # coins\nclock 100\nhost video on\n\n"
                            "wait 0.5\nexpect scene.@title.text == Level 3 done\nexpect x contains a#b\n",
                            "s.txt", s, error))
      << error;
  ASSERT_EQ(s.commands.size(), 6u);
  EXPECT_EQ(s.commands[0].args, (std::vector<std::string>{"gold", "30"}));
  EXPECT_EQ(s.commands[4].line, 7);
  // Only the path and the operator are split off at spaces; the rest of the line is one value, so
  // "Level 3 done" needs no quotes.
  EXPECT_EQ(s.commands[4].args, (std::vector<std::string>{"scene.@title.text", "==", "Level 3 done"}));
  // '#' only starts a comment after white space.
  EXPECT_EQ(s.commands[5].args[2], "a#b");
}

// --- Checks on a dump ---------------------------------------------------------------------------

const char* kDump = R"({
  "frame": 90, "time": 1704067200,
  "scene": {"kind": "Scene", "name": "map", "x": 0, "children": [
    {"kind": "Label", "name": "title", "text": "Level 12", "opacity": 255, "visible": true, "children": []},
    {"kind": "Node", "name": "panel", "children": [
      {"kind": "Button", "name": "sound:sound/tan.ogg", "title": "tan", "children": []}]}]},
  "profile": {"gold": 120, "a.b": 7},
  "game": {"gameState": 2, "colours": [0, 3, 5], "mode": null}
})";

// One check and its expected outcome. A comparison that is made and turns out false has ok false
// and no error; a check that cannot be made has ok false and a reason.
struct CheckCase {
  const char* path;
  const char* op;
  const char* value;
  bool ok;
  const char* error;  // "" when the check can be made
};

TEST(ScenarioChecks, CompareNumbersTextListsAndPaths) {
  rapidjson::Document d;
  d.Parse(kDump);
  ASSERT_FALSE(d.HasParseError());
  // Numbers compare by value, so 90 equals "90.0", while strings compare character by character:
  // "Level 12" is below "Level 2" because '1' sorts before '2'. Brackets keep a name with dots in
  // one step, so [a.b] finds the key "a.b" and not b inside a. A search for a missing node gives
  // null when it ends the path, but is an error when more steps follow.
  const CheckCase cases[] = {
      {"frame", "==", "90", true, ""},
      {"frame", "==", "90.0", true, ""},
      {"frame", ">", "89.5", true, ""},
      {"frame", "<", "90", false, ""},
      {"frame", "<=", "90", true, ""},
      {"game.gameState", "!=", "3", true, ""},
      {"game.gameState", ">=", "3", false, ""},
      {"scene.children.0.text", "==", "Level 12", true, ""},
      {"scene.children.0.text", "==", "\"Level 12\"", true, ""},
      {"scene.children.0.text", "contains", "12", true, ""},
      {"scene.children.0.text", "<", "Level 2", true, ""},  // as text
      {"scene.children.0.visible", "==", "true", true, ""},
      {"scene.children.0.visible", "==", "\"true\"", false, ""},  // a string is not a bool
      {"scene.children.length", "==", "2", true, ""},
      {"scene.@title.opacity", "==", "255", true, ""},
      {"scene.@[sound:sound/tan.ogg].title", "==", "tan", true, ""},
      {"profile.[a.b]", "==", "7", true, ""},
      {"profile", "contains", "gold", true, ""},
      {"profile.length", "==", "2", true, ""},
      {"game.colours", "contains", "3", true, ""},
      {"game.colours", "contains", "4", false, ""},
      {"game.mode", "==", "null", true, ""},
      {"scene.children.2.name", "==", "x", false, "leads nowhere after \"scene.children\""},
      {"scene.@nobody.name", "==", "x", false, "no \"@nobody\""},
      {"scene.@nobody", "==", "null", true, ""},  // a search ending the path: no such node
      {"scene.@title", "==", "null", false, ""},
      {"game.gameState", "==", "two", false, "is not a number"},
      {"game.gameState", "contains", "2", false, "contains needs"},
      {"game.mode", "<", "1", false, "needs a number or a string"},
      {"scene..name", "==", "x", false, "empty step"},
  };
  for (const CheckCase& c : cases) {
    CheckResult r = checkDump(d, c.path, c.op, c.value);
    EXPECT_EQ(r.ok, c.ok) << c.path << " " << c.op << " " << c.value << " (found " << r.actual << ", " << r.error << ")";
    if (*c.error) EXPECT_NE(r.error.find(c.error), std::string::npos) << c.path << ": " << r.error;
    else EXPECT_EQ(r.error, "") << c.path;
  }
}

// --- The runner -----------------------------------------------------------------------------------

class ScenarioRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hexpop-scenario-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable buffer, and the name
    // may be copied to dir_ only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    hx::KeyValueStore::resetInstance();
    hx::KeyValueStore::setDirectory(dir_ + "/profile");
    hx::Director::getInstance()->reset();
    // A fixed starting time lets a script predict the clock: after "wait 1" a dump must show 1001.
    hx::platform::setVirtualTime(1000);
    registerBuiltInDumpParts();
  }
  void TearDown() override {
    hx::Director::getInstance()->reset();
    hx::KeyValueStore::resetInstance();
    // The virtual clock would otherwise stay on for later tests in the same process.
    hx::platform::useRealTime();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs a script; the log gets one entry per touch and per frame.
  int run(const std::string& text) {
    ScenarioScript s;
    std::string error;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this method
    // returns an int.
    EXPECT_TRUE(parseScenario(text, "t.txt", s, error)) << error;
    ScenarioRunner::Hooks hooks;
    hooks.start = [this] {
      log_ << "start ";
      hx::Ref<hx::Scene> scene = hx::Scene::create();
      // The scene is filled before it runs, so its nodes are already there for the script's first
      // command after the start.
      if (build_) build_(scene.get());
      hx::Director::getInstance()->runWithScene(scene);
      listener_ = hx::EventListenerTouchOneByOne::create();
      auto note = [this](const char* what) {
        // Captures by value, since the callback is called long after the start hook has returned;
        // what points to a string literal and stays valid.
        return [this, what](hx::Touch* t, hx::Event*) {
          log_ << what << "(" << t->getLocation().x << "," << t->getLocation().y << ") ";
        };
      };
      // Needs its own wrapper because this callback must return a bool, which the ones made by
      // note do not.
      listener_->onTouchBegan = [this, note](hx::Touch* t, hx::Event* e) {
        note("down")(t, e);
        return true;
      };
      listener_->onTouchMoved = note("move");
      listener_->onTouchEnded = note("up");
      hx::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_, 1);
    };
    hooks.frame = [this] {
      // Logged before the loop runs, so a touch that the runner sends after a frame stands to the
      // right of that frame's "f".
      log_ << "f ";
      hx::Director::getInstance()->mainLoop();
    };
    // Reports success without drawing, since this fixture has no picture to save.
    hooks.shot = [](const std::string&) { return true; };
    return ScenarioRunner(s, dir_, hooks).run();
  }

  std::string dir_;
  // Grows over all runs within a test; clear it before comparing the log of a second run.
  std::ostringstream log_;
  hx::Ref<hx::EventListenerTouchOneByOne> listener_;
  std::function<void(hx::Scene*)> build_;  // fills the scene before it runs
};

TEST_F(ScenarioRun, StartsAfterSetupAndSpreadsADragOverItsFrames) {
  // At 60 frames a second 0.05 s is 3 frames, so the drag moves by a third of (30,60), that is
  // (10,20), after each. The wait adds the last three frames.
  EXPECT_EQ(run("profile lives 4\nclock 5000\ntap 10 20\ndrag 0 0 30 60 0.05\nwait 0.05\n"), 0);
  // Three frames for 0.05 s: one move after each, the last at the end point; a tap takes no frame.
  EXPECT_EQ(log_.str(), "start down(10,20) up(10,20) down(0,0) f move(10,20) f move(20,40) f move(30,60) up(30,60) f f f ");
  EXPECT_EQ(hx::KeyValueStore::getInstance()->getIntegerForKey("lives"), 4);
  // The clock was set, then six frames of 1/60 s passed.
  EXPECT_EQ(hx::platform::time(), 5000);
  // Three frames of drag and three of wait. Together they last 0.1 s, which is why the time in
  // whole seconds is still 5000.
  EXPECT_EQ(hx::Director::getInstance()->getTotalFrames(), 6u);
}

TEST_F(ScenarioRun, ChecksTheLastDumpAndStopsAtTheFirstFailure) {
  // One second is 60 frames and moves the clock from the fixture's 1000 to 1001.
  EXPECT_EQ(run("profile gold 77\nwait 1\ndump a\nexpect frame.count == 60\nexpect profile.gold == 77\n"
                "expect scene.kind == Scene\nexpect time == 1001\n"),
            ScenarioRunner::kPassed);
  std::ifstream f(dir_ + "/a.json");
  EXPECT_TRUE(f.good()) << "the dump file";

  log_.str("");
  // 0.1 s runs 6 frames, so a count of 5 cannot hold. The last wait would add 60 more frames to
  // the log if the script went on.
  EXPECT_EQ(run("wait 0.1\ndump b\nexpect frame.count == 5\nwait 1\n"), ScenarioRunner::kCheckFailed);
  EXPECT_EQ(log_.str(), "start f f f f f f ") << "the wait after the failed check never ran";
}

TEST_F(ScenarioRun, FailsClearlyOnWhatItCannotDo) {
  EXPECT_EQ(run("expect frame.count == 0\n"), ScenarioRunner::kScriptError) << "no dump yet";
  // run() sets only the start, frame and shot hooks, and a level command then ends as a script
  // error, not as a failed check.
  EXPECT_EQ(run("level 3\n"), ScenarioRunner::kScriptError);
  EXPECT_EQ(run("host video off\nhost reward 12\n"), ScenarioRunner::kPassed) << "host commands are skipped";
}

// press finds its node by picture: buttons by their normal image, sprites by theirs (a sprite on a
// button presses the button), the topmost first; hidden, disabled and off-screen nodes do not count.
TEST_F(ScenarioRun, PressTapsTheTopmostTouchableNodeShowingThePicture) {
  // The search paths belong to the shared FileUtils and the fixture does not restore them, so the
  // test puts them back at its end.
  std::vector<std::string> saved = hx::FileUtils::getInstance()->getSearchPaths();
  hx::FileUtils::getInstance()->addSearchPath(HEXPOP_RES_DIR, true);
  // Called by the start hook of each run() below, so every script gets newly made nodes.
  build_ = [this](hx::Scene* scene) {
    auto button = [&](const char* normal, const char* disabled, int tag, hx::Vec2 at, const char* says) {
      hx::Ref<hx::Button> b = hx::Button::create(normal, "", disabled);
      b->setTag(tag);
      b->setName(says);
      b->setPosition(at);
      // Only ENDED is logged, so one word in the log stands for one completed press.
      b->addTouchEventListener([this, says](hx::Node*, hx::Button::TouchEventType t) {
        if (t == hx::Button::TouchEventType::ENDED) log_ << says << " ";
      });
      scene->addChild(b);
      return b;
    };
    hx::Ref<hx::Button> low = button("ui/next.png", "", 1, {200, 300}, "low");
    hx::Ref<hx::Sprite> word = hx::Sprite::create("ui/start.png");
    // A child's position is relative to its parent, so half the button's size puts the sprite at
    // the button's centre.
    word->setPosition(low->getContentSize().width * 0.5f, low->getContentSize().height * 0.5f);
    low->addChild(word);
    button("ui/next.png", "", 2, {400, 600}, "high");
    button("ui/kuangti_guanka.png", "ui/kuangti_guanka0.png", 3, {300, 900}, "node")->setEnabled(false);
    button("ui/shop.png", "", 4, {300, 1000}, "hidden")->setVisible(false);
    button("ui/rate.png", "", 5, {-300, 100}, "offscreen");
  };
  EXPECT_EQ(run("press ui/next.png\npress ui/next.png 1\npress ui/start.png\ndump d\n"
                "expect scene.@node.picture == ui/kuangti_guanka.png\n"
                "expect scene.@node.disabledPicture == ui/kuangti_guanka0.png\n"
                "expect scene.@node.enabled == false\n"),
            ScenarioRunner::kPassed);
  // The plain press takes "high", the later added of the two buttons with that picture; tag 1
  // picks "low"; the sprite's picture presses "low", the button under it. There is no "down" or
  // "up" because these touches do not reach the fixture's own listener.
  EXPECT_EQ(log_.str(), "start high low low ");
  // In order: disabled, hidden, off screen, a tag that no such button has, and a picture that no
  // node shows.
  for (const char* missing : {"press ui/kuangti_guanka.png\n", "press ui/shop.png\n", "press ui/rate.png\n",
                              "press ui/next.png 7\n", "press ui/nothing.png\n"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(missing), ScenarioRunner::kCheckFailed) << missing;
    std::string said = testing::internal::GetCapturedStderr();
    // Cuts the picture out of the command: "press " is 6 characters, and the name ends at the next
    // space or newline. For "press ui/next.png 7" that is position 17, so 11 characters give
    // "ui/next.png".
    std::string picture = std::string(missing).substr(6, std::string(missing).find_first_of(" \n", 6) - 6);
    EXPECT_NE(said.find("t.txt:1: press " + picture), std::string::npos) << said;
  }
  hx::FileUtils::getInstance()->setSearchPaths(saved);
}

// Does not use the ScenarioRun fixture, so it resets the Director itself at both ends.
TEST(DumpRegistryTest, SectionsAndNodeFieldsGoIntoTheDump) {
  hx::Director::getInstance()->reset();
  hx::Ref<hx::Scene> scene = hx::Scene::create();
  hx::Ref<hx::Node> child = hx::Node::create();
  child->setName("hero");
  child->setPosition(30, 40);
  child->setTag(7);
  // Moves the parent so that local and world positions differ: 5 + 30 gives the 35 expected for
  // the hero's x.
  scene->setPosition(5, 0);
  scene->addChild(child);
  hx::Director::getInstance()->runWithScene(scene);
  DumpRegistry::add("game", [] {
    hx::ValueMap m;
    m["gameState"] = 2;
    return hx::Value(m);
  });
  DumpRegistry::add("scene", [] { return hx::Value(1); });  // reserved: ignored
  // The callback is offered other nodes besides the hero, such as the scene, so it has to pick its
  // node by name.
  DumpRegistry::addNodeFields([](const hx::Node& n, hx::ValueMap& f) {
    if (n.getName() == "hero") {
      f["power"] = 9;
      f["name"] = "impostor";  // the node's own field wins
    }
  });
  rapidjson::Document d = makeDump();
  EXPECT_TRUE(checkDump(d, "game.gameState", "==", "2").ok);
  // Would fail if the section registered as "scene" had replaced the real tree with the number 1.
  EXPECT_TRUE(checkDump(d, "scene.kind", "==", "Scene").ok);
  EXPECT_TRUE(checkDump(d, "scene.@hero.power", "==", "9").ok);
  EXPECT_TRUE(checkDump(d, "scene.children.0.name", "==", "hero").ok);
  EXPECT_TRUE(checkDump(d, "scene.@hero.x", "==", "35").ok) << "world position";
  EXPECT_TRUE(checkDump(d, "scene.@hero.tag", "==", "7").ok);
  // Sections stay registered until removed, so this also keeps "game" out of dumps made by later
  // tests.
  DumpRegistry::remove("game");
  EXPECT_FALSE(makeDump().HasMember("game"));
  hx::Director::getInstance()->reset();
}

}  // namespace
}  // namespace hexpop
