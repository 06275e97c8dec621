// Walks every asset the game loads by path: it must exist in the generated asset root and load through
// the engine, with the sizes that layout depends on.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/io/file_utils.h"
#include "engine/io/plist.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = HEXPOP_RES_DIR;

// Both ends are included, and from > to gives an empty list. Numbers are not padded: the zero in
// "map/m0" belongs to the prefix, so 1 to 6 gives map/m01.png to map/m06.png, but 10 would give
// map/m010.png.
std::vector<std::string> range(const std::string& prefix, int from, int to, const std::string& suffix) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
  return out;
}

// A list kept by hand: a picture that is not added here is not seen by the decode test, and a
// renamed one fails there until its entry follows.
std::vector<std::string> pictures() {
  std::vector<std::string> p = {"closeBtn.png", "bubble/bubble_add.png", "bubble/bubble_change.png",
                                "bubble/bubble_haidao.png", "bubble/bubble_haidao1.png", "map/bg.png"};
  // Neither run holds a number 19, the same gap that the size test steps over. File 10 is listed
  // although no ball kind shows it: kinds 10 to 17 use files 11 to 18.
  for (auto& s : range("bubble/bubble_", 0, 18, ".png")) p.push_back(s);
  for (auto& s : range("bubble/bubble_", 20, 25, ".png")) p.push_back(s);
  for (auto& s : range("map/m0", 1, 6, ".png")) p.push_back(s);
  for (auto& s : range("map/s", 0, 3, ".png")) p.push_back(s);
  for (auto& s : range("play/", 0, 3, ".png")) p.push_back(s);
  const char* ui[] = {
      "BGRect", "BUYNOW", "CLAIMBtn", "Coint", "IngameBG", "LoadingIcon", "NextLevel", "SpinIcon", "adIcon",
      "add10Icon", "addBtn", "addBubbleBtn1", "addBubbleBtn2", "addlifegold", "addlifevideo", "adgold", "anniu_fou",
      "anniu_shi", "beginPage", "bg0", "bg1", "bg2", "bgS", "bigPubFrame", "bigStar0", "bigStar1", "black", "bottom",
      "bqbg", "btnFrame", "buyBtn", "buySuccess", "closeBtn", "combo", "continue", "continueBanner", "cool", "db",
      "dot", "fail1", "freeIcon", "g100", "getGold", "go", "good", "guidemask", "hands1", "hands2", "huhuan",
      "infoFrame", "jia", "jiejiu1", "jiejiu2", "jiemian_back", "jiemian_jinbi", "jiemian_shezhi1",
      "jiemian_shezhi2", "jiemian_shezhi3", "jiemian_shezhi4", "jiemian_shezhi5", "jiemian_shezhi6",
      "jiemian_shezhi7", "jiemian_shezhi9", "jiemian_tili", "jiemian_tongyong", "jiemian_tongyong4",
      "kuangti_guanka", "kuangti_guanka0", "light", "line", "liuxing", "lock", "logo", "mainLayer",
      "miaozhunxianOpen", "next", "noGold", "perfect", "rate", "rePlay", "ready", "shop", "shopTitle",
      "shopToolFrame", "smallLogo", "spin", "spinItemBG", "star0", "star1", "starEff", "start", "startGame", "tipbg",
      "toolBG", "toolBGMain", "toolBGMain1", "toolbg1", "top", "topLine", "ui_dapao", "velmora", "veryGood",
      "viodeIcon", "watch-now", "watchGet", "yun", "ziti_shuzi", "ziti_shuzi1"};
  for (const char* n : ui) p.push_back(std::string("ui/") + n + ".png");
  return p;
}

std::vector<std::string> sounds() {
  const char* ogg[] = {"apple", "baoxiang", "bingshuang", "bomb", "ciwei", "click_btn", "cool", "diaoluo",
                       "flystar", "good", "goumai", "huoqiu", "perfect", "posui", "ready_go", "s_goalStar1",
                       "s_goalStar2", "s_goalStar3", "shandian", "tan", "verygood", "victory", "xiaochu"};
  std::vector<std::string> s;
  for (const char* n : ogg) s.push_back(std::string("sound/") + n + ".ogg");
  for (const char* n : {"sound/game_scene_bg.mp3", "sound/main_music.mp3", "sound/shibai.wav",
                        "sound/shiyongdaoju.wav"})
    s.push_back(n);
  return s;
}

struct Picture {
  int w = 0, h = 0;
};

// A picture that cannot be loaded comes back as 0 x 0 instead of stopping the test, so the
// caller's size check reports it. The sizes are copied before the surface is freed.
Picture decode(const std::string& rel) {
  SDL_Surface* s = IMG_Load((kRoot / rel).c_str());
  if (!s) return {};
  Picture p{s->w, s->h};
  SDL_FreeSurface(s);
  return p;
}

TEST(AssetManifest, EveryPictureExistsAndDecodes) {
  for (const auto& rel : pictures()) {
    Picture p = decode(rel);
    EXPECT_GT(p.w, 0) << rel << ": " << IMG_GetError();
  }
}

TEST(AssetManifest, SizesThatLayoutDependsOn) {
  struct Exact {
    const char* path;
    int w, h;
  };
  const Exact exact[] = {{"ui/guidemask.png", 109, 109}, {"ui/bottom.png", 720, 140},
                         {"ui/ziti_shuzi.png", 418, 26},  {"ui/ziti_shuzi1.png", 420, 53},
                         {"ui/IngameBG.png", 960, 1280},  {"ui/bg0.png", 960, 1280},
                         {"ui/bg1.png", 960, 1280},       {"ui/bg2.png", 960, 1280},
                         {"map/bg.png", 960, 1280},       {"ui/bgS.png", 960, 1280}};
  for (const auto& e : exact) {
    Picture p = decode(e.path);
    EXPECT_EQ(p.w, e.w) << e.path;
    EXPECT_EQ(p.h, e.h) << e.path;
  }
  // A new ball is scaled by 35/29 (see BubbleTest), so a 58-pixel picture is shown 58 * 35 / 29 =
  // 70 wide; another size here would make that kind look bigger or smaller than the rest.
  for (int k = 0; k <= 25; ++k) {
    if (k == 19) continue;
    std::string rel = "bubble/bubble_" + std::to_string(k) + ".png";
    Picture p = decode(rel);
    EXPECT_EQ(p.w, 58) << rel;
    EXPECT_EQ(p.h, 58) << rel;
  }
  // These only have to be no larger than a ball. An upper bound also holds for the 0 x 0 of a
  // failed load, so it is the decode test that reports a missing one; all three are in its list.
  for (const char* m : {"bubble/bubble_change.png", "bubble/bubble_haidao.png", "bubble/bubble_add.png"}) {
    Picture p = decode(m);
    EXPECT_LE(p.w, 58) << m;
    EXPECT_LE(p.h, 58) << m;
  }
  // "About" sizes: within a few pixels of what placement assumes.
  struct Near {
    const char* path;
    int w, h, slack;
  };
  const Near near[] = {{"ui/jiejiu2.png", 70, 70, 6}, {"ui/jiejiu1.png", 60, 66, 6}, {"ui/top.png", 480, 100, 40},
                       {"ui/infoFrame.png", 150, 50, 20}, {"ui/yun.png", 300, 160, 40}, {"ui/ui_dapao.png", 0, 234, 0}};
  // A w of 0 leaves the width out: ui_dapao.png has its height held to exactly 234 by a slack of
  // 0, and its width is only bounded further down. For ui/top.png the slack of 40 accepts 440 to
  // 520 by 60 to 140.
  for (const auto& n : near) {
    Picture p = decode(n.path);
    if (n.w) {
      EXPECT_NEAR(p.w, n.w, n.slack) << n.path;
    }
    EXPECT_NEAR(p.h, n.h, n.slack) << n.path;
  }
  EXPECT_LT(decode("ui/ui_dapao.png").w, 320);
  EXPECT_EQ(decode("ui/topLine.png").w, 720);
  EXPECT_LE(decode("ui/addBubbleBtn1.png").w, 160);
  EXPECT_LE(decode("ui/addBubbleBtn2.png").w, 160);
  for (int i = 1; i <= 6; ++i) {
    Picture p = decode("map/m0" + std::to_string(i) + ".png");
    EXPECT_NEAR(p.w, 554, 30);
    EXPECT_NEAR(p.h, 1108, 30);
  }
}

TEST(AssetManifest, ParticleFilesAndTheSpriteSheet) {
  std::vector<std::string> particles = range("bubble/baozha_", 0, 8, ".plist");
  particles.push_back("bubble/over.plist");
  particles.push_back("ui/star.plist");
  for (const auto& rel : particles) {
    hx::ValueMap m = hx::FileUtils::getInstance()->getValueMapFromFile((kRoot / rel).string());
    EXPECT_GT(hx::valueForKey(m, "maxParticles").asInt(), 0) << rel;
    // The texture is looked up in the folder of the particle file itself, so ui/star.plist needs
    // its picture under ui/, and moving one without the other fails here.
    std::string texture = hx::valueForKey(m, "textureFileName").asString();
    EXPECT_TRUE(fs::exists((kRoot / rel).parent_path() / texture)) << rel << " needs " << texture;
  }
  hx::ValueMap sheet = hx::FileUtils::getInstance()->getValueMapFromFile((kRoot / "play/XuLieZhen.plist").string());
  const hx::ValueMap& frames = hx::valueForKey(sheet, "frames").asValueMap();
  // Frames are looked up by exact key, 11 + 7 + 3 + 6 = 27 of them, with unpadded numbers. Frames
  // in the sheet beyond these are not complained of.
  std::vector<std::string> names = range("baozha", 1, 11, ".png");
  for (auto& n : range("shuilong", 1, 7, ".png")) names.push_back(n);
  for (auto& n : range("lighting", 1, 3, ".png")) names.push_back(n);
  for (auto& n : range("ice", 1, 6, ".png")) names.push_back(n);
  for (const auto& n : names) EXPECT_TRUE(frames.count(n)) << n;
  std::string sheetPicture = hx::valueForKey(hx::valueForKey(sheet, "metadata").asValueMap(), "textureFileName").asString();
  EXPECT_GT(decode("play/" + sheetPicture).w, 0);
}

// Each skeleton needs its pair of files, ten in all. Only their presence is checked; nothing here
// parses them.
TEST(AssetManifest, SkeletalFilesArePresent) {
  for (const char* name : {"bear2", "cookies", "GrandFinale", "FTUElight", "BubbleBOX"})
    for (const char* part : {"_ske.json", "_tex.json"})
      EXPECT_TRUE(fs::exists(kRoot / "play" / (std::string(name) + part))) << name << part;
}

TEST(AssetManifest, EverySoundDecodes) {
  // This has to come before SDL_Init, which reads the variable when it picks the audio driver. The
  // dummy driver lets the test run on a machine without a sound device, and the 1 replaces a value
  // already set.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  for (const auto& rel : sounds()) {
    Mix_Chunk* c = Mix_LoadWAV((kRoot / rel).c_str());
    EXPECT_NE(c, nullptr) << rel << ": " << Mix_GetError();
    if (c) {
      // The chunk is already converted to the opened format, 44100 * 2 channels * 2 bytes = 176400
      // bytes a second, so 1000 bytes is about 6 ms: the check rules out an all but empty sound.
      EXPECT_GT(c->alen, 1000u) << rel;
      Mix_FreeChunk(c);
    }
  }
  for (const char* music : {"sound/main_music.mp3", "sound/game_scene_bg.mp3"}) {
    Mix_Music* m = Mix_LoadMUS((kRoot / music).c_str());
    ASSERT_NE(m, nullptr) << music;
    // Mix_MusicDuration gives a negative number when it cannot tell the length, which fails here
    // like a track that is too short.
    EXPECT_GE(Mix_MusicDuration(m), 30.0) << music;
    Mix_FreeMusic(m);
  }
  Mix_CloseAudio();
  SDL_Quit();
}

TEST(AssetManifest, TheFontAndEveryTextKeyWithItsPlaceholder) {
  // file_size throws when the font is missing, which gtest reports as a failure of this test.
  EXPECT_GT(fs::file_size(kRoot / "founts/20THCENT.TTF"), 10000u);
  hx::ValueMap texts = hx::FileUtils::getInstance()->getValueMapFromFile((kRoot / "strings/strings_EN.plist").string());
  const std::pair<const char*, const char*> withArgument[] = {
      {"guanKa", "%d"}, {"bubbleTip", "%d"}, {"buyBubbles", "%d"}, {"buyBubblesInfo", "%d"},
      {"somegold", "%d"}, {"spinBtn", "%d"}, {"addLife", "%s"}, {"ToolDec", "%s"}, {"dailyGiftText", "%d"}};
  const char* plain[] = {"TuiChuContent", "TuiChuString", "TuiChuYouXiString", "UseDec", "bestScore", "boxOpen",
                         "buyLife", "clickBox", "getCoint", "getReward", "noBubble", "noLife", "or", "refill",
                         "saveChongWu", "spinInfo", "spinInfo2", "spinTitle", "useBoxRewards", "miaozhunxian",
                         "miaozhunxianDec", "bom", "bomDec", "moreColor", "moreColorDec", "rocket", "rocketDec",
                         "clearBubble", "moveMouse", "zhaPaoPao", "useRewards", "moreColorClear", "notClear",
                         "lineClear", "bomClear", "iceChange", "ciwei", "randChange", "jianPaoPao", "jiaPaoPao",
                         "overPaoPao", "lineChange", "qiangshangfantan", "changeBubble", "dailyGiftTitle", "dailyGiftTake"};
  const std::regex anyPlaceholder("%[ds]");
  for (auto [key, placeholder] : withArgument) {
    // ASSERT stops at the first missing key, before texts[key] reads it; the keys after it are not
    // checked in that run.
    ASSERT_TRUE(texts.count(key)) << key;
    std::string t = texts[key].asString();
    auto count = std::distance(std::sregex_iterator(t.begin(), t.end(), anyPlaceholder), std::sregex_iterator());
    // Both checks are needed. A text with two placeholders can pass the second but fails the
    // count; a text with %s under a %d key has the right count and fails the second.
    EXPECT_EQ(count, 1) << key << ": " << t;
    EXPECT_NE(t.find(placeholder), std::string::npos) << key << ": " << t;
  }
  for (const char* key : plain) {
    ASSERT_TRUE(texts.count(key)) << key;
    std::string t = texts[key].asString();
    EXPECT_FALSE(t.empty()) << key;
    // Only %d and %s count as placeholders, so a plain text may hold a lone percent sign, as in
    // 100%.
    EXPECT_FALSE(std::regex_search(t, anyPlaceholder)) << key << ": " << t;
  }
}

}  // namespace
