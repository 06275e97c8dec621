/*
 * Builds textures from files or raw pixels through the current backend, keeping a shared running
 * total of the bytes their backend copies take.
 */
#include "engine/gfx/texture.h"

#include "engine/backend/backend.h"
#include "engine/core/director.h"

namespace hx {

Ref<Texture> Texture::createWithFile(const std::string& fullPath) {
  Backend* b = Director::getInstance()->getBackend();
  int w = 0, h = 0;
  std::unique_ptr<GpuTexture> gpu;
  // A null gpu with a valid size is no failure: the texture then has its size only.
  if (!b->loadImage(fullPath, w, h, gpu) || w <= 0 || h <= 0) return nullptr;
  Ref<Texture> t(new Texture());
  t->width_ = w;
  t->height_ = h;
  t->path_ = fullPath;
  t->adopt(std::move(gpu));
  return t;
}

Ref<Texture> Texture::createWithPixels(int width, int height, const uint8_t* rgba, std::string name) {
  if (width <= 0 || height <= 0) return nullptr;
  Ref<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->path_ = std::move(name);
  if (rgba) t->adopt(Director::getInstance()->getBackend()->createTexture(width, height, rgba));
  return t;
}

// Members outlive this body, so bytes() still sees gpu_.
Texture::~Texture() { liveBytes_ -= bytes(); }

// Needs width_ and height_ set first, as bytes() uses them: a 64 x 32 copy adds 8192, a null one
// 0.
void Texture::adopt(std::unique_ptr<GpuTexture> gpu) {
  liveBytes_ -= bytes();
  gpu_ = std::move(gpu);
  liveBytes_ += bytes();
}

Ref<Texture> Texture::createEmpty(int width, int height, std::string name) {
  return createWithPixels(width, height, nullptr, std::move(name));
}

}  // namespace hx
