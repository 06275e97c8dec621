#pragma once
// Named sprite frames from sprite-sheet property lists, shared by the whole game and emptied by
// Director::reset().
//
// The sheet format (what our asset tool writes): a dictionary with
//   "frames"   -> name -> { "frame": "{{x,y},{w,h}}", "offset": "{x,y}", "rotated": bool,
//                           "sourceSize": "{w,h}" }
//   "metadata" -> { "format": 2, "textureFileName": "<picture beside the plist>", "size": "{W,H}" }
// The alternative key names "textureRect", "spriteOffset", "textureRotated" and "spriteSourceSize"
// are read as well.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/gfx/sprite_frame.h"
#include "engine/io/value.h"

namespace hx {

// Geometry strings of property lists: "{x,y}", "{w,h}" and "{{x,y},{w,h}}", spaces allowed.
// False, out unchanged, on anything else (missing braces, a non-number, trailing text).
bool parseVec2String(const std::string& s, Vec2& out);
bool parseSizeString(const std::string& s, Size& out);
bool parseRectString(const std::string& s, Rect& out);

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();

  // Adds every frame of a sheet. A sheet already loaded is not read again. False (one log line
  // naming the file and the fault) when the file or its picture is missing or damaged; a damaged
  // entry is logged and skipped while the others load. Returns true when at least one frame loaded.
  bool addSpriteFramesWithFile(const std::string& plist);
  // As above with the picture given instead of metadata.textureFileName.
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureName);
  // The frames of a dictionary in the sheet format, on a texture already loaded. nameForLog names
  // the source in log lines. Returns the number of frames added.
  int addSpriteFramesWithDictionary(const ValueMap& dict, Texture* texture, const std::string& nameForLog);
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  // Null when there is no frame of that name (not logged: callers say what it was for).
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();
  size_t size() const { return frames_.size(); }

 private:
  SpriteFrameCache();
  bool load(const std::string& plist, const std::string* textureName);

  std::unordered_map<std::string, Ref<SpriteFrame>> frames_;
  std::unordered_set<std::string> loadedFiles_;  // full paths of the sheets read
};

}  // namespace hx
