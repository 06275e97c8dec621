#pragma once
// A picture the engine can draw: its size in pixels (one pixel is one design unit) and the
// backend's copy of it. The null backend keeps only the size, read from the PNG header.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/renderer.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace hx {

class Texture : public RefCounted {
 public:
  // Decodes (or, on the null backend, measures) the picture at an absolute path through the
  // current backend. Null when the file is not a readable picture; the caller logs.
  static Ref<Texture> createWithFile(const std::string& fullPath);
  // A texture from straight-alpha RGBA8 pixels, rows top to bottom (rasterised labels). The size is
  // kept even when the backend keeps no pixels, so layout is the same on every backend.
  static Ref<Texture> createWithPixels(int width, int height, const uint8_t* rgba, std::string name);
  // A texture of a given size with no backend picture behind it (tests, placeholders).
  static Ref<Texture> createEmpty(int width, int height, std::string name);

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return {float(width_), float(height_)}; }
  // The full path it was loaded from, or the name given for generated pictures.
  const std::string& getPath() const { return path_; }
  // Null on backends that keep no pixels; drawing then passes null and the backend skips it.
  const GpuTexture* getGpuTexture() const { return gpu_.get(); }
  // What the backend holds for it: 4 bytes a pixel when it keeps pixels, none otherwise.
  size_t bytes() const { return gpu_ ? size_t(width_) * size_t(height_) * 4 : 0; }
  // The bytes of every live texture (what the pictures cost in memory, whoever holds them).
  static size_t liveBytes() { return liveBytes_; }
  ~Texture() override;

 private:
  Texture() = default;
  void adopt(std::unique_ptr<GpuTexture> gpu);
  static inline size_t liveBytes_ = 0;
  int width_ = 0, height_ = 0;
  std::string path_;
  std::unique_ptr<GpuTexture> gpu_;
};

}  // namespace hx
