/*
 * Turns sprite-sheet property lists into named frames cut from one texture per sheet. A load by
 * file resolves the name to a full path, parses the sheet, works out which picture it uses, gets
 * the texture from TextureCache and passes both to the dictionary reader, which checks each entry
 * and stores the good ones in frames_. The full path enters loadedFiles_ only after at least one
 * frame was added, so a sheet that failed is read again on the next request.
 */
#include "engine/gfx/sprite_frame_cache.h"

#include <charconv>
#include <cmath>

#include "engine/core/director.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/file_utils.h"
#include "engine/io/log.h"

namespace hx {
namespace {

// A cursor over a geometry string; every reader skips leading spaces.
struct GeomReader {
  const char* p;
  const char* end;
  void skip() {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  }
  bool eat(char c) {
    skip();
    if (p < end && *p == c) {
      ++p;
      return true;
    }
    return false;
  }
  bool number(float& out) {
    skip();
    // from_chars takes a minus sign but no plus, so a plus is stepped over by hand.
    if (p < end && *p == '+') ++p;
    float v = 0;
    auto r = std::from_chars(p, end, v);
    // from_chars also accepts "inf" and "nan"; a NaN would slip through the later checks for sizes
    // <= 0, since comparing it gives false.
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    p = r.ptr;
    out = v;
    return true;
  }
  bool pair(float& a, float& b) { return eat('{') && number(a) && eat(',') && number(b) && eat('}'); }
  bool atEnd() {
    skip();
    return p == end;
  }
};

// Keeps the trailing slash so that a file name can be appended directly: "/data/ui/a.plist" gives
// "/data/ui/", and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const Value& firstOf(const ValueMap& m, const char* a, const char* b) {
  const Value& v = valueForKey(m, a);
  return v.isNull() ? valueForKey(m, b) : v;
}

}  // namespace

bool parseVec2String(const std::string& s, Vec2& out) {
  GeomReader r{s.data(), s.data() + s.size()};
  float x, y;
  if (!r.pair(x, y) || !r.atEnd()) return false;
  out = {x, y};
  return true;
}

bool parseSizeString(const std::string& s, Size& out) {
  Vec2 v;
  if (!parseVec2String(s, v)) return false;
  out = {v.x, v.y};
  return true;
}

bool parseRectString(const std::string& s, Rect& out) {
  GeomReader r{s.data(), s.data() + s.size()};
  float x, y, w, h;
  if (!r.eat('{') || !r.pair(x, y) || !r.eat(',') || !r.pair(w, h) || !r.eat('}') || !r.atEnd()) return false;
  out = {x, y, w, h};
  return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache* c = new SpriteFrameCache();
  return c;
}

SpriteFrameCache::SpriteFrameCache() {
  // The hook keeps this, which stays valid because getInstance never deletes the object.
  Director::getInstance()->addResetHook([this] { removeSpriteFrames(); });
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return load(plist, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureName) {
  return load(plist, &textureName);
}

bool SpriteFrameCache::load(const std::string& plist, const std::string* textureName) {
  FileUtils* fu = FileUtils::getInstance();
  std::string full = fu->fullPathForFilename(plist);
  if (full.empty()) {
    logWarn("gfx", "sprite sheet \"" + plist + "\": not found in the search paths");
    return false;
  }
  // Keyed by full path, so two names that resolve to the same sheet load it once.
  if (loadedFiles_.count(full)) return true;
  ValueMap dict = fu->getValueMapFromFile(full);  // logs a damaged file itself
  if (dict.empty()) return false;
  const ValueMap& frames = valueForKey(dict, "frames").asValueMap();
  if (frames.empty()) {
    logWarn("gfx", "sprite sheet \"" + full + "\": no \"frames\" dictionary");
    return false;
  }
  std::string picture;
  if (textureName) {
    picture = *textureName;
  } else {
    const ValueMap& meta = valueForKey(dict, "metadata").asValueMap();
    std::string file = valueForKey(meta, "textureFileName").asString();
    if (file.empty()) {
      // No metadata: the picture of the same name beside the sheet.
      file = full.substr(full.find_last_of('/') + 1);
      // "/data/ui/hex.plist" has been cut to "hex.plist" and now becomes "hex.png"; the folder is
      // put back below.
      size_t dot = file.find_last_of('.');
      file = (dot == std::string::npos ? file : file.substr(0, dot)) + ".png";
    }
    // FileUtils returns an absolute path as it stands, so the picture is taken from beside the
    // sheet and not from another search folder.
    picture = file.front() == '/' ? file : folderOf(full) + file;
  }
  Texture* tex = TextureCache::getInstance()->addImage(picture);
  if (!tex) {
    logWarn("gfx", "sprite sheet \"" + full + "\": its picture \"" + picture + "\" cannot be loaded");
    return false;
  }
  int added = addSpriteFramesWithDictionary(dict, tex, full);
  if (added == 0) return false;
  loadedFiles_.insert(full);
  return true;
}

int SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, Texture* texture,
                                                    const std::string& nameForLog) {
  if (!texture) return 0;
  const ValueMap& frames = valueForKey(dict, "frames").asValueMap();
  Size texSize = texture->getContentSize();
  int added = 0;
  for (const auto& entry : frames) {
    const std::string& name = entry.first;
    const ValueMap& f = entry.second.asValueMap();
    auto bad = [&](const std::string& what) {
      logWarn("gfx", "sprite sheet \"" + nameForLog + "\": frame \"" + name + "\" skipped: " + what);
    };
    if (f.empty()) {
      bad("not a dictionary");
      continue;
    }
    Rect rect;
    std::string rectText = firstOf(f, "frame", "textureRect").asString();
    if (!parseRectString(rectText, rect) || rect.size.width <= 0 || rect.size.height <= 0) {
      bad("bad \"frame\" '" + rectText + "'");
      continue;
    }
    bool rotated = firstOf(f, "rotated", "textureRotated").asBool();
    // A rotated picture lies on its side in the sheet.
    float usedW = rotated ? rect.size.height : rect.size.width;
    float usedH = rotated ? rect.size.width : rect.size.height;
    // With "{{10,20},{30,40}}" the right edge is 10+30=40 upright but 10+40=50 when rotated, so a
    // tall picture 45 wide takes only the upright one. Half a pixel of overhang is tolerated: an
    // edge at 45.4 passes, one at 45.6 does not.
    if (rect.origin.x < 0 || rect.origin.y < 0 || rect.origin.x + usedW > texSize.width + 0.5f ||
        rect.origin.y + usedH > texSize.height + 0.5f) {
      bad("\"frame\" '" + rectText + "' lies outside the " + std::to_string(int(texSize.width)) + "x" +
          std::to_string(int(texSize.height)) + " picture");
      continue;
    }
    Vec2 offset;
    const Value& off = firstOf(f, "offset", "spriteOffset");
    if (!off.isNull() && !parseVec2String(off.asString(), offset)) {
      bad("bad \"offset\" '" + off.asString() + "'");
      continue;
    }
    // Without a source size the frame falls back to the size in its rect, as written in the sheet
    // and not swapped for rotation.
    Size source = rect.size;
    const Value& src = firstOf(f, "sourceSize", "spriteSourceSize");
    if (!src.isNull() && (!parseSizeString(src.asString(), source) || source.width <= 0 || source.height <= 0)) {
      bad("bad \"sourceSize\" '" + src.asString() + "'");
      continue;
    }
    // A name already present, even from another sheet, is replaced by the later frame and still
    // counts as added.
    frames_[name] = SpriteFrame::create(texture, rect, rotated, offset, source);
    ++added;
  }
  return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  // The pointer is borrowed: frames_ keeps the reference, so a caller that holds on to the frame
  // past a removal needs a Ref of its own.
  return it == frames_.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
  return !full.empty() && loadedFiles_.count(full) > 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  // Both go together: a path left here would make load return true early while its frames are
  // gone.
  loadedFiles_.clear();
}

}  // namespace hx
