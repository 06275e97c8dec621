/*
 * Loads pictures on demand through two tables: textures_ owns them by full path, while byName_
 * maps each requested name to a plain pointer, or to null after a failure. addImage first drops
 * stale names, then tries byName_, and only then resolves the path and loads. Every removal must
 * also clear the matching byName_ entries, since those pointers do not keep a texture alive.
 */
#include "engine/gfx/texture_cache.h"

#include <iterator>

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

void TextureCache::syncNames() {
  // Read before any name is resolved, so a path change during a load leaves an older number here
  // and the next addImage clears the names.
  const uint64_t now = FileUtils::getInstance()->lookupGeneration();
  if (now == namesGeneration_) return;
  byName_.clear();
  namesGeneration_ = now;
}

void TextureCache::forgetNamesOf(const Texture* texture) {
  // Several names can lead to one texture, so the whole table is scanned.
  for (auto it = byName_.begin(); it != byName_.end();)
    it = it->second == texture ? byName_.erase(it) : std::next(it);
}

Texture* TextureCache::addImage(const std::string& name) {
  syncNames();
  if (auto known = byName_.find(name); known != byName_.end()) return known->second;
  Texture* t = load(name);
  // A failed name is remembered too, so asking again skips the disk.
  if (!name.empty()) byName_.emplace(name, t);
  return t;
}

Texture* TextureCache::load(const std::string& name) {
  std::string full = keyFor(name);
  if (!full.empty()) {
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second.get();
  }
  // A name that failed before is tried again once the search paths change, but logged only once.
  if (full.empty() || !FileUtils::getInstance()->isFileExist(full)) {
    if (reported_.insert(name).second) logWarn("gfx", "picture \"" + name + "\": no such file in the search paths");
    return nullptr;
  }
  Ref<Texture> t = Texture::createWithFile(full);
  if (!t) {
    if (reported_.insert(name).second) logWarn("gfx", "picture \"" + full + "\": not a readable picture");
    return nullptr;
  }
  // Taken before the move below empties t.
  Texture* raw = t.get();
  textures_.emplace(full, std::move(t));
  return raw;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
  // Tries the name as a key first, which a full path matches without going through FileUtils.
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.find(keyFor(name));
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it)
    if (it->second.get() == texture) {
      forgetNamesOf(texture);
      textures_.erase(it);
      return;
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.find(keyFor(name));
  if (it == textures_.end()) return;
  forgetNamesOf(it->second.get());
  textures_.erase(it);
}

size_t TextureCache::removeUnusedTextures() {
  size_t removed = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    // The one reference is that of textures_; byName_ holds uncounted pointers, so a count of 1
    // means that nothing else holds the picture.
    if (it->second->getReferenceCount() == 1) {
      forgetNamesOf(it->second.get());
      it = textures_.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  return removed;
}

void TextureCache::removeAllTextures() {
  textures_.clear();
  reported_.clear();
  byName_.clear();
}

}  // namespace hx
