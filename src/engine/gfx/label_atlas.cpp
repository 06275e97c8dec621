/*
 * Lays a string out as one row of equal cells cut from a picture and draws a textured quad for
 * each byte that has a glyph. create runs initWith, which fixes the cell grid and then calls
 * setString; that sizes the node and reports unmapped bytes. setString, quadCount and draw share
 * the test 0 <= byte - start_ < glyphCount(), so a change to it belongs in all three.
 */
#include "engine/gfx/label_atlas.h"

#include "engine/gfx/quad.h"
#include "engine/gfx/texture_cache.h"

namespace hx {

LabelAtlas::LabelAtlas() = default;

Ref<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& file, int w, int h, int start) {
  Ref<LabelAtlas> l(new LabelAtlas());
  if (!l->initWith(text, file, w, h, start)) return nullptr;
  return l;
}

bool LabelAtlas::initWith(const std::string& text, const std::string& file, int w, int h, int start) {
  // Must come before the divisions below, which would fail on a zero cell size.
  if (w <= 0 || h <= 0) {
    warnOnce("atlas-cell:" + file, "digit atlas \"" + file + "\": cell size " + std::to_string(w) + "x" +
                                       std::to_string(h) + " is not positive");
    return false;
  }
  Texture* t = TextureCache::getInstance()->addImage(file);
  if (!t) return false;
  texture_ = t;
  itemW_ = w;
  itemH_ = h;
  start_ = start;
  // Integer division keeps whole cells only: a picture 165 wide with 16-wide cells has 10 columns,
  // and the last 5 pixels are unused. With zero columns or rows the label is still created, but no
  // character has a glyph.
  columns_ = t->getPixelsWide() / w;
  rows_ = t->getPixelsHigh() / h;
  if (columns_ == 0 || rows_ == 0)
    warnOnce("atlas-small:" + file, "digit atlas \"" + file + "\": picture smaller than one " + std::to_string(w) +
                                        "x" + std::to_string(h) + " cell");
  text_ = "\x01";  // differs from any text, so the first setString lays out
  setString(text);
  return true;
}

int LabelAtlas::glyphCount() const { return columns_ * rows_; }

void LabelAtlas::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  setContentSize({float(text_.size()) * float(itemW_), text_.empty() ? 0.0f : float(itemH_)});
  for (unsigned char c : text_) {
    // Going through unsigned char keeps bytes above 127 positive. Cells are counted per byte, so a
    // multi-byte UTF-8 character takes several.
    int index = int(c) - start_;
    if (index < 0 || index >= glyphCount())
      warnOnce("atlas-char:" + texture_->getPath() + ":" + std::to_string(int(c)),
               "digit atlas \"" + texture_->getPath() + "\" has no glyph for character " + std::to_string(int(c)) +
                   " in \"" + text_ + "\"");
  }
}

int LabelAtlas::quadCount() const {
  int n = 0;
  for (unsigned char c : text_) {
    int index = int(c) - start_;
    if (index >= 0 && index < glyphCount()) ++n;
  }
  return n;
}

void LabelAtlas::draw(Renderer& renderer, const Affine& world, float opacity) {
  const GpuTexture* gpu = nullptr;
  if (text_.empty() || !resolveDrawTexture(texture_.get(), gpu)) return;
  Color4B color = vertexColor(getDisplayedColor(), opacity);
  Size tex = texture_->getContentSize();
  QuadBatch batch;
  batch.reserve(text_.size());
  for (size_t i = 0; i < text_.size(); ++i) {
    int index = int(static_cast<unsigned char>(text_[i])) - start_;
    if (index < 0 || index >= glyphCount()) continue;
    // Cells are numbered row by row: with 10 columns, index 12 is column 2 of row 1. The target
    // cell uses i, not a count of drawn glyphs, so a skipped character leaves its gap.
    Rect cell(float(index % columns_ * itemW_), float(index / columns_ * itemH_), float(itemW_), float(itemH_));
    Rect local(float(i) * float(itemW_), 0, float(itemW_), float(itemH_));
    batch.addQuad(world, local, quadUV(cell, false, tex), color);
  }
  batch.draw(renderer, gpu, BlendMode::Alpha);
}

}  // namespace hx
