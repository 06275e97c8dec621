#pragma once
// Pictures loaded once and shared, keyed by their full path. Emptied by Director::reset().
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/gfx/texture.h"

namespace hx {

class TextureCache {
 public:
  static TextureCache* getInstance();

  // The picture of that name (resolved through the search paths). Null, with one log line per
  // name, when it is missing or not a readable picture. Asking again for a name costs one lookup
  // until the search paths change; then the name is resolved afresh.
  Texture* addImage(const std::string& name);
  // The cached texture of a name or full path, without loading; null when not loaded.
  Texture* getTextureForKey(const std::string& name) const;
  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& name);
  void removeAllTextures();
  // Drops the pictures nothing but the cache holds (the system is short of memory); how many.
  size_t removeUnusedTextures();
  size_t size() const { return textures_.size(); }

 private:
  TextureCache();
  std::string keyFor(const std::string& name) const;
  // Forgets what the names stood for when the search paths have changed since.
  void syncNames();
  void forgetNamesOf(const Texture* texture);
  // The lookup by full path, loading on a miss.
  Texture* load(const std::string& name);

  std::unordered_map<std::string, Ref<Texture>> textures_;  // by full path
  std::unordered_set<std::string> reported_;               // names already logged as bad
  // Each name asked for, as given, and what it gave: a texture owned by textures_, or null for a
  // name that failed. Valid while the search paths stay as they were at namesGeneration_.
  std::unordered_map<std::string, Texture*> byName_;
  uint64_t namesGeneration_ = 0;
};

}  // namespace hx
