#pragma once
// A texture-atlas JSON file: the picture it describes and the named regions in it.
//   {"name", "imagePath", "width", "height",
//    "SubTexture": [{"name", "x", "y", "width", "height", "frameX", "frameY", "frameWidth", "frameHeight"}]}
// Regions are in pixels, y from the picture's top. A trimmed region (frame* given) sits at
// (−frameX, −frameY) inside its untrimmed frame of frameWidth × frameHeight.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/gfx/texture.h"

namespace hx {

struct AtlasRegion {
  Rect rect;         // in the picture, pixels, y down
  Rect frame;        // the untrimmed frame: origin = where the region's top-left sits in it, size
};

class TextureAtlasData {
 public:
  static constexpr size_t kMaxRegions = 8192;
  static constexpr int kMaxSide = 16384;

  // Reads the text of an atlas file. scale multiplies the size regions are drawn at. Null, with the
  // fault in error, when the text is not a usable atlas. Pure: the picture is not loaded.
  static std::shared_ptr<TextureAtlasData> parse(const std::string& text, float scale, std::string* error);

  const std::string& getName() const { return name_; }
  // As written in the file; relative to the atlas file's folder. May be empty.
  const std::string& getImagePath() const { return imagePath_; }
  // The declared picture size (0 when the file gives none).
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  float getScale() const { return scale_; }
  const AtlasRegion* findRegion(const std::string& name) const;
  size_t regionCount() const { return regions_.size(); }

  // The picture, attached by whoever loads the file (the factory).
  void setTexture(Texture* t) { texture_ = t; }
  Texture* getTexture() const { return texture_.get(); }

 private:
  std::string name_, imagePath_;
  int width_ = 0, height_ = 0;
  float scale_ = 1;
  std::unordered_map<std::string, AtlasRegion> regions_;
  Ref<Texture> texture_;
};

}  // namespace hx
