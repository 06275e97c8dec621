// The game's one entry, SDL_main: the desktop program's main calls it, and on the phone SDL's activity
// calls it in the loaded library. Opens the game window (or an offscreen frame), starts the game
// through its application object and runs the frame loop, a scenario script or the asset gallery.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/back_key.h"
#include "app/dump_registry.h"
#include "app/editor_hooks.h"
#include "app/gallery_scene.h"
#include "app/game_dump.h"
#include "app/game_recorder.h"
#include "app/keyboard_play.h"
#include "app/options.h"
#include "app/profile_claim.h"
#include "app/scenario.h"
#include "app/scene_dump.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_deferred_audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/io/audio.h"
#include "engine/io/file_utils.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"
#include "flow/editor_flow.h"
#include "flow/scene_flow.h"
#include "frame/game_application.h"
#include "frame/game_helper.h"
#include "frame/global_parameter.h"
#include "host/program_host.h"
#include "widgets/coin_effects.h"
#include "widgets/profile_save_notice.h"

namespace {

namespace fs = std::filesystem;
using hexpop::Options;

// Scenarios start on this virtual date (2024-01-01 00:00:00 UTC) unless they set the clock.
constexpr time_t kScenarioEpoch = 1704067200;
constexpr int kUsageError = 2;

int fail(const std::string& message) {
  std::fprintf(stderr, "hexpop: %s\n", message.c_str());
  return kUsageError;
}

bool hasDisplay() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  return true;  // the activity's surface, the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::string absolute(const std::string& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  return (ec ? fs::path(p) : a.lexically_normal()).string();
}

// A PNG is written whole or not at all; a full disk can leave an empty or cut file behind while the
// writer reports success, so the file itself must end with its IEND chunk.
bool pngIsComplete(const std::string& path) {
  static const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() < std::streamoff(8 + sizeof kEnd)) return false;
  unsigned char tail[sizeof kEnd];
  in.seekg(-std::streamoff(sizeof kEnd), std::ios::end);
  return in.read(reinterpret_cast<char*>(tail), sizeof tail) && std::equal(tail, tail + sizeof tail, kEnd);
}

bool savePicture(hx::SdlBackend& backend, const std::string& path) {
  if (!backend.saveScreenshot(path)) return false;
  if (pngIsComplete(path)) return true;
  hx::logError("main", path + ": the picture was not written whole (disk full?)");
  std::error_code ec;
  fs::remove(path, ec);
  return false;
}

// The window program shows a window or nothing: SDL falls back to a driver without one when no
// display answers (a stale DISPLAY), and the game would run unseen for ever.
bool isWindowlessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Draws the scene graph as it stands (no time passes) and writes it as a PNG.
bool shoot(hx::SdlBackend& backend, const std::string& path) {
  bool was = backend.isDrawingEnabled();
  backend.setDrawingEnabled(true);
  hx::Director* d = hx::Director::getInstance();
  backend.renderer().beginFrame({0, 0, 0, 255});
  if (hx::Scene* s = d->getRunningScene()) s->visit(backend.renderer(), hx::Affine::identity(), 1.0f);
  if (hx::Node* n = d->getNotificationNode()) n->visit(backend.renderer(), hx::Affine::identity(), 1.0f);
  backend.renderer().endFrame();
  bool ok = savePicture(backend, path);
  backend.present();
  backend.setDrawingEnabled(was);
  return ok;
}

class Program {
 public:
  explicit Program(Options o) : o_(std::move(o)) {}
  int run();

 private:
  int prepare();
  void chooseFirstScene();
  void start();
  int runScenario();
  void startHost(bool scenario);
  void escape();
  // One scenario "host ..." command; "" when it worked, else what went wrong.
  std::string hostCommand(const std::vector<std::string>& args);
  void shutdown();

  Options o_;
  hexpop::ScenarioScript script_;
  std::string outDir_;
  std::vector<std::string> galleryRoots_;
  std::unique_ptr<hx::SdlBackend> backend_;
  std::unique_ptr<hx::DeferredAudio> audio_;
  hexpop::ProgramHost* host_ = nullptr;  // started by startHost, stopped by shutdown
  std::unique_ptr<hexpop::KeyboardPlay> keys_;
  std::unique_ptr<hexpop::GameRecorder> recorder_;
  bool dialogsByTouch_ = false;  // the host's dialogs wait for the player's touch
  bool recordingFailed_ = false;
  hexpop::ProfileClaim claim_;
};

int Program::prepare() {
  const bool scenario = !o_.scenario.empty();
  if (scenario) {
    std::string text, error;
    if (!hexpop::readScenarioFile(o_.scenario, text, error)) return fail(error);
    if (!hexpop::parseScenario(text, o_.scenario, script_, error)) return fail(error);
  }
  if (!o_.outDir.empty()) {
    outDir_ = absolute(o_.outDir);
    std::error_code ec;
    fs::create_directories(outDir_, ec);
    if (!fs::is_directory(outDir_, ec)) return fail("cannot create the output folder " + outDir_);
  }
  if (scenario) {
    // The same script gives the same run: virtual clock, fixed seeds, UTC calendar.
    setenv("TZ", "UTC", 1);
    tzset();
    hx::platform::setVirtualTime(kScenarioEpoch);
    if (!o_.seed) o_.seed = 1;
  }
  if (!o_.recordFile.empty()) {
    recorder_ = std::make_unique<hexpop::GameRecorder>();
    std::string error;
    if (!recorder_->open(o_.recordFile, o_.force, error)) return fail(error);
    if (!scenario) {
      // A replay runs on the virtual clock, one frame a step, in UTC, with the seed it is given:
      // so does the game while it records, starting from now.
      setenv("TZ", "UTC", 1);
      tzset();
      hx::platform::setVirtualTime(std::time(nullptr));
      if (!o_.seed) o_.seed = unsigned(std::time(nullptr)) ^ (unsigned(getpid()) << 16);
    }
  }
  if (o_.seed) {
    hx::platform::srand(*o_.seed);
    hx::platform::seedRandomEngine(*o_.seed);
  }

  std::string dataDir = o_.dataDir;
#if defined(__ANDROID__)
  // The app's own files folder; the activity may name another with --data-dir.
  if (dataDir.empty() && !scenario)
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) dataDir = internal;
#endif
  if (dataDir.empty() && scenario) {
    // A scenario starts from an empty profile of its own unless told otherwise.
    dataDir = outDir_ + "/profile";
    std::error_code ec;
    for (const char* f : {"profile.db", "profile.db-wal", "profile.db-shm"}) fs::remove(dataDir + "/" + f, ec);
  }
  if (!dataDir.empty()) hx::KeyValueStore::setDirectory(absolute(dataDir));
  {
    std::string error;
    if (!claim_.take(hx::KeyValueStore::getDirectory(), error)) return fail(error);
  }

  if (!o_.assetsDir.empty()) {
    std::error_code ec;
    if (!fs::is_directory(o_.assetsDir, ec)) return fail("--assets " + o_.assetsDir + ": not a folder");
    std::string dir = absolute(o_.assetsDir);
    hx::FileUtils::getInstance()->addSearchPath(dir, true);
    galleryRoots_.push_back(dir);
  }
  galleryRoots_.push_back(hx::FileUtils::getInstance()->getDefaultRoot() + "res");

  std::string error;
  if (o_.offscreen) {
    backend_ = hx::SdlBackend::createOffscreen(o_.width, o_.height, &error);
    if (!backend_) return fail(error);
  } else {
    if (!hasDisplay())
      return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); use --offscreen to run without one");
    hx::RenderPath path = o_.renderer == "software" ? hx::RenderPath::Software
                          : o_.renderer == "gpu"    ? hx::RenderPath::Gpu
                                                    : hx::RenderPath::Auto;
    backend_ = hx::SdlBackend::createWindow("Hexpop", o_.width, o_.height, &error, path);
    if (!backend_) return fail("cannot open a window (" + error + "); use --offscreen to run without a display");
    if (const char* driver = SDL_GetCurrentVideoDriver(); isWindowlessDriver(driver))
      return fail(std::string("cannot open a window (no display answers; SDL fell back to its ") + driver +
                  " driver); use --offscreen to run without one");
    // Scenarios keep the recording audio in a window too, so their dumps match the offscreen ones.
    if (!scenario) {
      // Opened beside the first frame, not before it.
      audio_ = hx::DeferredAudio::start();
      hx::setAudioEngine(audio_.get());
    }
  }
  backend_->setEscapeHandler([this] { escape(); });
  keys_ = std::make_unique<hexpop::KeyboardPlay>(*backend_);
  hexpop::KeyboardPlay* keys = keys_.get();
  backend_->setKeyHandler([keys](int key, bool repeat) {
    return hexpop::editorShortcut(key, (SDL_GetModState() & KMOD_CTRL) != 0) || keys->onKey(key, repeat);
  });
  hx::Director* d = hx::Director::getInstance();
  d->setView(backend_->makeView());
  d->setBackend(backend_.get());
  hx::SdlBackend* b = backend_.get();
  // The surface exists before the game starts; a request for one gets it.
  hx::View::setFactory([b](const std::string&, int, int, float) { return b->makeView(); });
  hexpop::registerBuiltInDumpParts();
  hexpop::registerGameDump();
  hexpop::registerEditorDump();
  hexpop::watchEditorMouse();
  startHost(scenario);
  return 0;
}

void Program::startHost(bool scenario) {
  host_ = hexpop::programHost();
  if (!host_) return;  // the bridge stays as it is; Escape ends the program
  hexpop::ProgramHost::Settings s;
  s.videoReady = !o_.noVideo;
  s.dataDir = hx::KeyValueStore::getDirectory();
  // Nobody is there to answer a dialog box offscreen: such runs say no, and log it.
  s.dialogsAnswerNo = o_.offscreen || scenario;
  s.scenario = scenario;
  // The game's own dialog boxes are answered by touches, which are recorded: a recording of a
  // window asks as the game did, and the same touches answer in the replay. Runs that answer by
  // themselves record the answer they gave instead.
  dialogsByTouch_ = !s.dialogsAnswerNo;
  if (hexpop::GameRecorder* rec = recorder_.get(); rec && !dialogsByTouch_)
    s.answered = [rec](bool yes) { rec->answer(yes); };
  host_->start(s);
}

// Escape, the phone's back key, or a scenario's "key ESCAPE": back on the screen shown, and the
// host's exit dialog on the title.
void Program::escape() {
  if (recorder_) recorder_->command("key ESCAPE");
  if (hexpop::goBack()) return;
  if (host_) host_->askExit();
  else hx::Director::getInstance()->end();
}

std::string Program::hostCommand(const std::vector<std::string>& a) {
  if (!host_) return "this program has no host to drive";
  return host_->command(a);
}

// The one place that decides the first scene: --gallery, --level N, or the game's own start.
void Program::chooseFirstScene() {
  std::vector<std::string> roots = galleryRoots_;
  auto gallery = [roots] { return hx::Ref<hx::Scene>(hexpop::GalleryScene::create(roots)); };
  if (o_.gallery) {
    hexpop::GameApplication::setFirstSceneFactory(gallery);
  } else if (o_.editor) {
    hexpop::SceneFlow::EditorStart start{o_.level.value_or(0), false, o_.editorOut};
    hexpop::GameApplication::setFirstSceneFactory([start] {
      std::string why;
      if (hx::Ref<hx::Scene> scene = hexpop::SceneFlow::makeEditorScene(start, why)) return scene;
      hx::logError("main", "--editor: " + why + "; starting on the title");
      return hexpop::SceneFlow::firstScene();
    });
  } else if (o_.level) {
    const int level = *o_.level;
    hexpop::GameApplication::setFirstSceneFactory([level] {
      std::string why;
      hx::Ref<hx::Scene> scene = hexpop::SceneFlow::makeLevelScene(level, why);
      if (scene) return scene;
      hx::logError("main", "--level " + std::to_string(level) + ": " + why + "; starting on the title");
      return hexpop::SceneFlow::firstScene();
    });
  } else {
    hexpop::GameApplication::setFirstSceneFactory([] { return hexpop::SceneFlow::firstScene(); });
  }
}

void Program::start() {
  chooseFirstScene();
  hexpop::GameHelper::setCoinFlight(hexpop::CoinEffects::playGoldEffect);
  if (recorder_) {
    recorder_->begin(hx::platform::time(), o_.seed.value_or(0), o_.level && !o_.gallery && !o_.editor ? *o_.level : 0);
    // The editor's replay opens it on the same level (its verdicts run in real time, not replayed).
    if (o_.editor) recorder_->command(o_.level ? "editor " + std::to_string(*o_.level) : "editor 1 new");
    if (dialogsByTouch_) recorder_->command("host answer ask");
    hexpop::GameRecorder* rec = recorder_.get();
    hx::Director::getInstance()->getEventDispatcher()->setTouchObserver(
        [rec](hx::EventDispatcher::TouchPhase phase, int, hx::Vec2 at) { rec->touch(phase, at); });
    if (backend_) backend_->setFrameHook([d = hx::Director::getInstance()] {
      hx::platform::advanceVirtualTime(d->getAnimationInterval());
    });
  }
  hx::Application* app = hx::Application::getInstance();
  if (!app->applicationDidFinishLaunching()) hx::logError("main", "the game did not finish launching");
  hexpop::ProfileSaveNotice::start();
}

int Program::runScenario() {
  hx::SdlBackend* b = backend_.get();
  // Offscreen, frames skip the pixels: only what a shot shows is drawn.
  b->setDrawingEnabled(!b->isOffscreen() || o_.checkRedraw);
  if (o_.checkRedraw) {
    b->setPartialRedraw(true);
    b->setRedrawCheck(true);
  }
  hexpop::ScenarioRunner::Hooks hooks;
  hooks.start = [this] { start(); };
  hooks.frame = [b] {
    b->pumpEvents();
    hx::Director::getInstance()->mainLoop();
    b->present();
  };
  hooks.shot = [b](const std::string& path) { return shoot(*b, path); };
  hooks.size = [b](int w, int h) { b->resize(w, h); };
  hooks.host = [this](const std::vector<std::string>& args) { return hostCommand(args); };
  hooks.level = [](int level) { return hexpop::SceneFlow::toLevel(level); };
  hooks.editor = [this, frame = hooks.frame](const std::vector<std::string>& args) {
    return hexpop::editorScenarioCommand(args, o_.editorOut, frame);
  };
  hooks.grant = [](const std::vector<int>& kinds) { hexpop::GlobalParameter::getInstance()->setRewardTools(kinds); };
  hooks.key = [this](const std::string& name) -> std::string {
    if (name == "ESCAPE") {
      escape();
      return "";
    }
    const int key = name == "LEFT" ? SDLK_LEFT : name == "RIGHT" ? SDLK_RIGHT : name == "SPACE" ? SDLK_SPACE : SDLK_TAB;
    keys_->onKey(key, false);
    return "";
  };
  if (recorder_) {
    hexpop::GameRecorder* rec = recorder_.get();
    // Touches arrive through the touch observer and Escape through escape(); these change the game
    // in other ways.
    hooks.ran = [rec](const hexpop::ScenarioCommand& c) {
      if (c.op != "level" && c.op != "host" && c.op != "seed" && c.op != "grant" && c.op != "dump") return;
      std::string line = c.op;
      for (const std::string& a : c.args) line += " " + a;
      rec->command(line);
    };
  }
  hexpop::ScenarioRunner runner(script_, outDir_, hooks);
  int rc = runner.run();
  if (b->redrawMismatches() > 0) {
    hx::logError("main", std::to_string(b->redrawMismatches()) + " frames drawn in changed regions differ from whole frames");
    if (rc == 0) rc = 1;
  }
  return rc;
}

void Program::shutdown() {
  hx::Director* d = hx::Director::getInstance();
  if (recorder_) {
    recorder_->finish();
    recordingFailed_ = recorder_->failed();
    d->getEventDispatcher()->setTouchObserver(nullptr);
    if (backend_) backend_->setFrameHook(nullptr);
    recorder_.reset();
  }
  d->reset();  // frees scenes and caches while the backend still owns their textures
  if (backend_) backend_->setKeyHandler(nullptr);
  hexpop::stopWatchingEditorMouse();
  keys_.reset();
  hx::setAudioEngine(nullptr);
  audio_.reset();
  d->setBackend(nullptr);
  hx::View::setFactory(nullptr);
  if (host_) host_->stop();
  host_ = nullptr;
  backend_.reset();
  // profile.db alone holds every change once the program has ended.
  hx::KeyValueStore::getInstance()->close();
}

int Program::run() {
  // The library-load step, then the surface's attributes before the surface exists.
  hexpop::onLibraryLoaded();
  hx::Application::getInstance()->initGLContextAttrs();
  if (int rc = prepare()) {
    shutdown();
    return rc;
  }
  int rc = 0;
  if (!o_.scenario.empty()) {
    rc = runScenario();
  } else if (o_.offscreen) {
    // Without a script: start, draw one frame (written to OUT/frame.png with --out) and stop.
    start();
    hx::Director::getInstance()->mainLoop();
    if (!outDir_.empty() && !savePicture(*backend_, outDir_ + "/frame.png")) rc = kUsageError;
  } else {
    start();
    backend_->runLoop();
  }
  shutdown();
  // A recording that stopped half-way is no recording: the run did not do what was asked.
  if (recordingFailed_ && rc == 0) rc = fail("--record " + o_.recordFile + ": the recording could not be written whole");
  return rc;
}

}  // namespace

extern "C" int SDL_main(int argc, char* argv[]) {
  Options o;
  std::string error;
  if (!hexpop::parseOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "hexpop: %s\n%s", error.c_str(), hexpop::usageText());
    return kUsageError;
  }
  if (o.help) {
    std::fputs(hexpop::usageText(), stdout);
    return 0;
  }
  int rc = Program(std::move(o)).run();
  SDL_Quit();
  return rc;
}
