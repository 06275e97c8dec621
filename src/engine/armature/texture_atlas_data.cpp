/*
 * Turns the JSON text of an atlas into a table of named regions and looks regions up in it.
 * parse() is all or nothing: a fault in the header or in one region drops the half-built atlas and
 * returns null.
 */
#include "engine/armature/texture_atlas_data.h"

#include <cmath>

#include "engine/armature/armature_json.h"

namespace hx {

using armature_json::quoted;
using armature_json::Reader;

std::shared_ptr<TextureAtlasData> TextureAtlasData::parse(const std::string& text, float scale, std::string* error) {
  Reader r;
  rapidjson::Document doc;
  auto atlas = std::make_shared<TextureAtlasData>();
  // A NaN, infinite, zero or negative scale becomes 1 and does not fail the parse.
  atlas->scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
  auto failed = [&] {
    if (error) *error = r.error();
    return nullptr;
  };
  if (!r.parse(doc, text)) return failed();
  atlas->name_ = r.string(doc, "name");
  atlas->imagePath_ = r.string(doc, "imagePath");
  atlas->width_ = r.integer(doc, "width", 0, 0, kMaxSide);
  atlas->height_ = r.integer(doc, "height", 0, 0, kMaxSide);
  const rapidjson::Value* list = r.array(doc, "SubTexture", kMaxRegions);
  if (r.ok() && !list) r.fail("no \"SubTexture\" list");
  if (!r.ok()) return failed();
  for (const auto& s : list->GetArray()) {
    if (!r.isObject(s, "SubTexture")) return failed();
    std::string name;
    if (!r.name(s, "name", name)) return failed();
    Reader::Scope scope(r, "region " + quoted(name));
    AtlasRegion reg;
    float x = float(r.integer(s, "x", 0, 0, kMaxSide)), y = float(r.integer(s, "y", 0, 0, kMaxSide));
    float w = float(r.integer(s, "width", 0, 0, kMaxSide)), h = float(r.integer(s, "height", 0, 0, kMaxSide));
    reg.rect = Rect(x, y, w, h);
    // frameX/Y are where the untrimmed frame starts relative to the region (zero or negative).
    float fx = r.number(s, "frameX", 0, -kMaxSide, kMaxSide), fy = r.number(s, "frameY", 0, -kMaxSide, kMaxSide);
    // An untrimmed region falls back to its own size, giving the frame (0, 0, w, h).
    float fw = r.number(s, "frameWidth", w, 0, kMaxSide), fh = r.number(s, "frameHeight", h, 0, kMaxSide);
    // The sign flips: frameX -3 and frameY -5 put the region at (3, 5) in its frame.
    reg.frame = Rect(-fx, -fy, fw, fh);
    if (!r.ok()) return failed();
    // A side declared as 0 is unknown and not checked. With width 256, x 200 and w 56 just fit; w
    // 57 fails.
    if ((atlas->width_ > 0 && x + w > atlas->width_) || (atlas->height_ > 0 && y + h > atlas->height_)) {
      r.fail("lies outside the " + std::to_string(atlas->width_) + " x " + std::to_string(atlas->height_) +
             " picture");
      return failed();
    }
    // emplace() keeps the first entry, so a duplicate shows up here.
    if (!atlas->regions_.emplace(name, reg).second) {
      r.fail("a second region of that name");
      return failed();
    }
  }
  return atlas;
}

// The pointer leads into the atlas's own table and must not outlive the atlas.
const AtlasRegion* TextureAtlasData::findRegion(const std::string& name) const {
  auto it = regions_.find(name);
  return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace hx
