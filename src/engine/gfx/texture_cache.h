#pragma once
// Pictures loaded once and shared, keyed by their full path. Emptied by Director::reset().
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/gfx/texture.h"

namespace hx {

class TextureCache {
 public:
  static TextureCache* getInstance();

  // The picture of that name (resolved through the search paths). Null, with one log line per
  // name, when it is missing or not a readable picture.
  Texture* addImage(const std::string& name);
  // The cached texture of a name or full path, without loading; null when not loaded.
  Texture* getTextureForKey(const std::string& name) const;
  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& name);
  void removeAllTextures();
  size_t size() const { return textures_.size(); }

 private:
  TextureCache();
  std::string keyFor(const std::string& name) const;

  std::unordered_map<std::string, Ref<Texture>> textures_;  // by full path
  std::unordered_set<std::string> reported_;               // names already logged as bad
};

}  // namespace hx
