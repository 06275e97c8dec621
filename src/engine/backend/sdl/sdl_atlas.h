#pragma once
// The GPU path's texture pages: small pictures (balls, buttons, HUD, map nodes, effects) share a
// few 2048 x 2048 textures as they load, so that a frame's consecutive draws bind one texture and
// go out as one geometry call. Large pictures (backgrounds, whole panels) keep textures of their
// own. Each place has a one-pixel border repeating the picture's edge: linear filtering at the
// edge then reads what it would read from a texture of its own, clamped.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/atlas_packer.h"

namespace hx {

class SdlRenderer;
class SdlTexture;

class SdlAtlas {
 public:
  static constexpr int kPageSize = 2048;
  // Pictures up to this many pixels a side go on a page (a full-screen background does not).
  static constexpr int kMaxSide = 1024;
  // Pages kept at most: beyond them pictures keep textures of their own.
  static constexpr size_t kMaxPages = 4;

  explicit SdlAtlas(SDL_Renderer* renderer) : renderer_(renderer), state_(std::make_shared<State>()) {}
  // s (ARGB8888) on a page; null when it is too large or no page can be made. The pages belong to
  // the renderer, which frees them.
  std::unique_ptr<SdlTexture> add(SDL_Surface* s, const SdlRenderer* owner, const std::weak_ptr<int>& alive);
  // The same from straight RGBA8 pixels, rows top to bottom (rasterised labels).
  std::unique_ptr<SdlTexture> add(int width, int height, const uint8_t* rgba, const SdlRenderer* owner,
                                  const std::weak_ptr<int>& alive);
  size_t pageCount() const { return state_->pages.size(); }

 private:
  struct Place {
    int x, y, w, h;
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    AtlasPacker packer{kPageSize, kPageSize};
    int live = 0;  // pictures on it; at none it starts over
    // Places given back while others live: a label drawn anew (a counter) takes its old place.
    std::vector<Place> free;
  };
  struct State {
    std::vector<Page> pages;
  };
  SDL_Renderer* renderer_;
  std::shared_ptr<State> state_;  // the pictures' release reaches it while it lives
  // Puts padded_ (pw x ph, border included) on a page.
  std::unique_ptr<SdlTexture> place(int pw, int ph, const SdlRenderer* owner, const std::weak_ptr<int>& alive);
  std::vector<uint32_t> padded_;
};

}  // namespace hx
