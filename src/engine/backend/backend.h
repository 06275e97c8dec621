#pragma once
// A backend is the machine behind the engine: where pictures are decoded and drawn. One is chosen at
// start (null for tests, bots and benchmarks; SDL for the window and offscreen screenshots).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/fonts.h"
#include "engine/backend/renderer.h"

namespace hx {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  virtual Renderer& renderer() = 0;
  // False when the backend keeps no pixels (labels then measure text but skip rasterising it).
  virtual bool rendersPixels() const = 0;
  // Reads a picture's size and, where the backend draws, its pixels. False when the file is not a
  // readable picture (the caller logs).
  virtual bool loadImage(const std::string& fullPath, int& width, int& height,
                         std::unique_ptr<GpuTexture>& out) = 0;
  // A texture from straight-alpha RGBA8 pixels, rows top to bottom. May return null (null backend).
  virtual std::unique_ptr<GpuTexture> createTexture(int width, int height, const uint8_t* rgba) = 0;
  // Where labels get their faces; every backend measures text, so the default is the shared engine.
  virtual FontEngine& fonts() { return trueTypeFonts(); }
};

}  // namespace hx
