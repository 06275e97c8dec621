#pragma once
// A text drawn from a character-map picture: equal cells in rows, consecutive characters from
// startChar on. Used for the game's digit counters.
#include <string>

#include "engine/backend/renderer.h"
#include "engine/core/node.h"
#include "engine/gfx/texture.h"

namespace hx {

class LabelAtlas : public Node {
 public:
  // Null (one log line) when the picture is missing or a cell size is not positive.
  static Ref<LabelAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar);

  LabelAtlas();
  const char* kindName() const override { return "LabelAtlas"; }

  // Content size: characters x item width by item height. A character the map does not hold keeps
  // its cell blank (logged once).
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  int getItemWidth() const { return itemW_; }
  int getItemHeight() const { return itemH_; }
  Texture* getTexture() const { return texture_.get(); }
  // How many characters the map holds.
  int glyphCount() const;
  // Quads the label draws now (characters that have a glyph).
  int quadCount() const;

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  bool initWith(const std::string& text, const std::string& file, int w, int h, int start);

  Ref<Texture> texture_;
  std::string text_;
  int itemW_ = 0, itemH_ = 0, start_ = 0, columns_ = 0, rows_ = 0;
};

}  // namespace hx
