// The TrueType engine behind labels, on SDL_ttf. Part of the engine library itself (the null
// backend measures text too); SDL stays private to it.
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <tuple>

#include "engine/backend/fonts.h"
#include "engine/io/log.h"

namespace hx {
namespace {

class TtfFace : public FontFace {
 public:
  explicit TtfFace(TTF_Font* font) : font_(font) {}
  ~TtfFace() override { TTF_CloseFont(font_); }
  TtfFace(const TtfFace&) = delete;
  TtfFace& operator=(const TtfFace&) = delete;

  int lineSkip() const override { return TTF_FontLineSkip(font_); }

  int measure(const std::string& s) const override {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, s.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  bool render(const std::string& s, std::vector<uint8_t>& coverage, int& width, int& height) const override {
    width = height = 0;
    coverage.clear();
    if (s.empty()) return false;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return false;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != surface) SDL_FreeSurface(surface);
    if (!argb) return false;
    SDL_LockSurface(argb);
    width = argb->w;
    height = argb->h;
    coverage.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                          size_t(y) * size_t(argb->pitch));
      for (int x = 0; x < width; ++x) coverage[size_t(y) * size_t(width) + size_t(x)] = uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
  }

 private:
  TTF_Font* font_;
};

// SDL_ttf keeps outline and style per font object, so each combination is its own face.
class TtfEngine : public FontEngine {
 public:
  FontFace* face(const std::string& path, int size, bool bold, int outline) override {
    if (!ready()) return nullptr;
    auto key = std::make_tuple(path, size, bold, outline);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    std::unique_ptr<TtfFace> face;
    if (TTF_Font* f = TTF_OpenFont(path.c_str(), size)) {
      if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
      if (outline > 0) TTF_SetFontOutline(f, outline);
      face = std::make_unique<TtfFace>(f);
    } else {
      error_ = TTF_GetError();
    }
    FontFace* out = face.get();
    faces_[key] = std::move(face);  // a failure is remembered too, so a bad font is tried once
    return out;
  }
  std::string lastError() const override { return error_; }
  void purge() override { faces_.clear(); }

 private:
  bool ready() {
    if (state_ == 0) {
      state_ = TTF_WasInit() || TTF_Init() == 0 ? 1 : -1;
      if (state_ < 0) {
        error_ = TTF_GetError();
        logError("gfx", "TrueType labels unavailable: TTF_Init failed: " + error_);
      }
    }
    return state_ > 0;
  }

  int state_ = 0;
  std::string error_;
  std::map<std::tuple<std::string, int, bool, int>, std::unique_ptr<TtfFace>> faces_;
};

}  // namespace

FontEngine& trueTypeFonts() {
  // Never destroyed: labels released during static destruction may still ask it.
  static TtfEngine* engine = new TtfEngine();
  return *engine;
}

}  // namespace hx
