#pragma once
// TrueType text. Text is measured with the font's real metrics on every backend, so layout under
// the null backend matches the window; pixels are rasterised only where the backend keeps them,
// once per change of text or style.
#include <string>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/core/node.h"
#include "engine/gfx/texture.h"

namespace hx {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
 public:
  // NONE: text may run out of the box; CLAMP: cut at the box; SHRINK: the font shrinks until the
  // text fits the box; RESIZE_HEIGHT: the box height follows the text.
  enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };

  // fontPath is resolved through the search paths. Null, logged once per font, when the font is
  // missing or unreadable. dimensions (0, 0): the label is as big as its text; width only: lines
  // wrap at that width and the height follows the text.
  static Ref<Label> createWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                                  const Size& dimensions = Size(0, 0),
                                  TextHAlignment hAlign = TextHAlignment::LEFT,
                                  TextVAlignment vAlign = TextVAlignment::TOP);

  Label();
  ~Label() override;
  const char* kindName() const override { return "Label"; }

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // Colour of the glyphs (the node colour tints the whole label on top of it).
  void setTextColor(const Color4B& c);
  const Color4B& getTextColor() const { return textColor_; }
  // A ring of `width` pixels around every glyph; the content grows by width on every side.
  void enableOutline(const Color4B& color, int width = 1);
  // A copy of the text (with its outline) behind it at offset (y up), optionally blurred. Does not
  // change the content size.
  void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2), int blur = 0);
  void enableBold();
  void disableEffects();  // outline, shadow and bold off

  void setDimensions(float width, float height);
  Size getDimensions() const { return box_; }
  // Wrap width when the label has no box width of its own (0: no wrapping).
  void setMaxLineWidth(float width);
  float getMaxLineWidth() const { return maxLineWidth_; }
  void setHorizontalAlignment(TextHAlignment a);
  void setVerticalAlignment(TextVAlignment a);
  void setAlignment(TextHAlignment h, TextVAlignment v);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  TextVAlignment getVerticalAlignment() const { return vAlign_; }
  void setOverflow(Overflow o);
  Overflow getOverflow() const { return overflow_; }

  float getFontSize() const { return fontSize_; }
  // The size actually used: smaller than getFontSize() when SHRINK had to shrink.
  float getRenderingFontSize() const { return float(renderSize_); }
  const std::string& getFontPath() const { return fontPath_; }
  int getStringNumLines() const { return int(lines_.size()); }
  // The laid-out lines (after wrapping) and the size of the text block, outline included.
  struct Line {
    std::string text;
    float width = 0;           // glyphs only
    Vec2 origin;               // node-space position of the line's top-left glyph corner
  };
  const std::vector<Line>& getLines() const { return lines_; }
  Size getTextBlockSize() const { return textBlock_; }
  // Node-space rectangle the rendered picture covers (text, outline, shadow, box).
  const Rect& getRenderRect() const { return renderRect_; }
  // The rasterised picture; null until drawn on a backend that keeps pixels.
  Texture* getTexture() const { return texture_.get(); }

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

  // Closes every cached font (tests; fonts are otherwise kept for the program's life).
  static void purgeFontCache();

 private:
  bool initWith(const std::string& text, const std::string& fontPath, float size, const Size& dims,
                TextHAlignment h, TextVAlignment v);
  void relayout();
  bool layoutAt(int size, std::vector<Line>& lines, float& maxWidth, float& lineHeight) const;
  void rasterise();

  std::string text_, fontPath_;  // fontPath_: full path
  float fontSize_ = 12;
  int renderSize_ = 12;
  Color4B textColor_{255, 255, 255, 255};
  Color4B outlineColor_{0, 0, 0, 255};
  int outline_ = 0;
  bool shadow_ = false;
  Color4B shadowColor_{0, 0, 0, 255};
  Size shadowOffset_;
  int shadowBlur_ = 0;
  bool bold_ = false;
  Size box_;
  float maxLineWidth_ = 0;
  TextHAlignment hAlign_ = TextHAlignment::LEFT;
  TextVAlignment vAlign_ = TextVAlignment::TOP;
  Overflow overflow_ = Overflow::NONE;

  std::vector<Line> lines_;
  float lineHeight_ = 0;
  Size textBlock_;
  Rect renderRect_;
  bool pixelsDirty_ = true;
  Ref<Texture> texture_;
};

}  // namespace hx
