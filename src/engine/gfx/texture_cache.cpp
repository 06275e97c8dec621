#include "engine/gfx/texture_cache.h"

#include "engine/core/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/log.h"

namespace hx {

TextureCache* TextureCache::getInstance() {
  // Never destroyed, like the director that holds its reset hook.
  static TextureCache* c = new TextureCache();
  return c;
}

TextureCache::TextureCache() {
  Director::getInstance()->addResetHook([this] { removeAllTextures(); });
}

std::string TextureCache::keyFor(const std::string& name) const {
  if (name.empty()) return {};
  return FileUtils::getInstance()->fullPathForFilename(name);
}

Texture* TextureCache::addImage(const std::string& name) {
  std::string full = keyFor(name);
  if (!full.empty()) {
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second.get();
  }
  // Asked for again after a failure: stay quiet and fail fast.
  if (reported_.count(name)) return nullptr;
  if (full.empty() || !FileUtils::getInstance()->isFileExist(full)) {
    reported_.insert(name);
    logWarn("gfx", "picture \"" + name + "\": no such file in the search paths");
    return nullptr;
  }
  Ref<Texture> t = Texture::createWithFile(full);
  if (!t) {
    reported_.insert(name);
    logWarn("gfx", "picture \"" + full + "\": not a readable picture");
    return nullptr;
  }
  Texture* raw = t.get();
  textures_.emplace(full, std::move(t));
  return raw;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.find(keyFor(name));
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it)
    if (it->second.get() == texture) {
      textures_.erase(it);
      return;
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
  if (textures_.erase(name) == 0) textures_.erase(keyFor(name));
}

void TextureCache::removeAllTextures() {
  textures_.clear();
  reported_.clear();
}

}  // namespace hx
