/*
 * Lays text out in lines and paints them into one texture, drawn as a single quad. Changes that
 * affect geometry run relayout() at once, so the content size is current straight after a setter,
 * while painting waits for draw() and a backend that renders pixels. Layout has y up from the
 * bottom left of the content box; the pixel buffers have y down from the top of renderRect_, and
 * rasterise() converts between them.
 */
#include "engine/gfx/label.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/backend.h"
#include "engine/backend/fonts.h"
#include "engine/core/director.h"
#include "engine/gfx/quad.h"
#include "engine/io/file_utils.h"
#include "engine/io/log.h"

namespace hx {
namespace {

FontEngine& fonts() { return Director::getInstance()->getBackend()->fonts(); }

int measure(const FontFace* font, const std::string& s) { return font->measure(s); }

std::string rtrim(const std::string& s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// Byte length of the UTF-8 sequence starting at s[i] (a broken byte counts as one).
size_t codePointLength(const std::string& s, size_t i) {
  // The first byte is counted unread, then bytes of the form 10xxxxxx are added: C3 A9 gives 2, a
  // plain letter 1.
  size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Greedy word wrap of one paragraph. A word wider than the line is cut between characters when
// breakWords is set; otherwise it stays whole and sticks out.
void wrapParagraph(const FontFace* font, const std::string& para, float width, bool breakWords,
                   std::vector<std::string>& out) {
  // Zero means no limit. Here and below an empty paragraph still yields one empty line, which
  // keeps blank lines in the text.
  if (width <= 0) {
    out.push_back(para);
    return;
  }
  // Tokens: a word with the spaces after it (leading spaces form a token of their own).
  std::vector<std::string> tokens;
  // "a  bc" becomes "a  " and "bc". Each round takes at least one byte, so the loop ends.
  for (size_t i = 0; i < para.size();) {
    size_t j = i;
    while (j < para.size() && para[j] != ' ') ++j;
    while (j < para.size() && para[j] == ' ') ++j;
    tokens.push_back(para.substr(i, j - i));
    i = j;
  }
  std::string line;
  for (const std::string& tok : tokens) {
    std::string cand = line + tok;
    // Spaces at the end are not measured, so they cannot push a fitting word to the next line. An
    // empty line accepts even a word that is too wide, which avoids putting out a blank line
    // before it.
    if (line.empty() || float(measure(font, rtrim(cand))) <= width) {
      line = cand;
    } else {
      out.push_back(rtrim(line));
      line = tok;
    }
    if (!breakWords) continue;
    while (float(measure(font, rtrim(line))) > width) {
      // Cut off the longest head that fits (at least one character).
      std::string head;
      size_t i = 0;
      while (i < line.size()) {
        size_t n = codePointLength(line, i);
        std::string next = head + line.substr(i, n);
        // The first character is taken without measuring; otherwise a line narrower than one glyph
        // would make no progress.
        if (!head.empty() && float(measure(font, next)) > width) break;
        head = next;
        i += n;
      }
      // The head took everything, as with a single character wider than the line, so there is
      // nothing left to cut.
      if (i >= line.size()) break;
      out.push_back(rtrim(head));
      // The rest stays the current line, so the next word can still join it.
      line = line.substr(i);
    }
  }
  out.push_back(rtrim(line));
}

// Coverage (0..1) of the line, added into a buffer at (x, y), clipped.
void blitCoverage(const FontFace* font, const std::string& text, int x, int y, std::vector<float>& cov, int W,
                  int H) {
  if (text.empty()) return;
  std::vector<uint8_t> glyphs;
  int gw = 0, gh = 0;
  if (!font->render(text, glyphs, gw, gh)) return;
  for (int r = 0; r < gh; ++r) {
    int by = y + r;
    if (by < 0 || by >= H) continue;
    const uint8_t* row = glyphs.data() + size_t(r) * size_t(gw);
    for (int c = 0; c < gw; ++c) {
      int bx = x + c;
      if (bx < 0 || bx >= W) continue;
      float a = row[c] / 255.0f;
      float& d = cov[size_t(by) * size_t(W) + size_t(bx)];
      // The larger value wins, so overlapping glyph pictures stay within 0..1: 0.6 on 0.5 gives
      // 0.6.
      d = std::max(d, a);
    }
  }
}

// A row pass and a column pass together average a square of side 2r + 1. The divisor stays the
// same at the borders, so pixels outside count as empty. With r = 1 a lone 1.0 becomes 1/3 after
// the first pass and 1/9 after the second.
void boxBlur(std::vector<float>& v, int W, int H, int r) {
  if (r <= 0) return;
  std::vector<float> tmp(v.size());
  float k = 1.0f / float(2 * r + 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float s = 0;
      for (int d = -r; d <= r; ++d) {
        int xx = x + d;
        if (xx >= 0 && xx < W) s += v[size_t(y) * size_t(W) + size_t(xx)];
      }
      tmp[size_t(y) * size_t(W) + size_t(x)] = s * k;
    }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float s = 0;
      for (int d = -r; d <= r; ++d) {
        int yy = y + d;
        if (yy >= 0 && yy < H) s += tmp[size_t(yy) * size_t(W) + size_t(x)];
      }
      v[size_t(y) * size_t(W) + size_t(x)] = s * k;
    }
}

// Colour channels run 0..255 as in Color4B, but alpha runs 0..1.
struct RGBAf {
  float r = 0, g = 0, b = 0, a = 0;
};

// Straight-alpha "over": a colour of coverage a painted on top of dst.
void over(RGBAf& dst, const Color4B& c, float a) {
  // Also keeps outA above zero for the divisions below. For example, 200 at coverage 0.5 over an
  // opaque 100 gives outA 1 and (100 + 50) / 1 = 150.
  if (a <= 0) return;
  float outA = a + dst.a * (1 - a);
  float keep = dst.a * (1 - a);
  dst.r = (c.r * a + dst.r * keep) / outA;
  dst.g = (c.g * a + dst.g * keep) / outA;
  dst.b = (c.b * a + dst.b * keep) / outA;
  dst.a = outA;
}

Rect unite(const Rect& a, const Rect& b) {
  // An empty rectangle adds nothing, so a union can be built up from an empty start.
  if (a.size.width <= 0 || a.size.height <= 0) return b;
  if (b.size.width <= 0 || b.size.height <= 0) return a;
  float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
  float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void Label::purgeFontCache() { fonts().purge(); }

Label::Label() { anchor_ = {0.5f, 0.5f}; }
Label::~Label() = default;

Ref<Label> Label::createWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                                const Size& dimensions, TextHAlignment h, TextVAlignment v) {
  Ref<Label> l(new Label());
  if (!l->initWith(text, fontPath, fontSize, dimensions, h, v)) return nullptr;
  return l;
}

bool Label::initWith(const std::string& text, const std::string& fontPath, float size, const Size& dims,
                     TextHAlignment h, TextVAlignment v) {
  std::string full = FileUtils::getInstance()->fullPathForFilename(fontPath);
  if (full.empty()) {
    warnOnce("font:" + fontPath, "font \"" + fontPath + "\": not found in the search paths; label not created");
    return false;
  }
  int px = std::max(1, int(std::lround(size)));
  // Trying the font before any field is set lets creation fail early with a logged reason.
  if (!fonts().face(full, px, false, 0)) {
    warnOnce("font:" + full, "font \"" + full + "\": cannot be opened (" + fonts().lastError() +
                                 "); label not created");
    return false;
  }
  fontPath_ = full;
  fontSize_ = size;
  renderSize_ = px;
  text_ = text;
  box_ = {std::max(0.0f, dims.width), std::max(0.0f, dims.height)};
  hAlign_ = h;
  vAlign_ = v;
  relayout();
  return true;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setTextColor(const Color4B& c) {
  if (c == textColor_) return;
  textColor_ = c;
  // Colour moves no glyph, so the layout is kept and only the texture is painted again.
  pixelsDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
  outlineColor_ = color;
  outline_ = std::max(0, width);
  relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
  shadow_ = true;
  shadowColor_ = color;
  shadowOffset_ = offset;
  shadowBlur_ = std::max(0, blur);
  relayout();
}

void Label::enableBold() {
  if (bold_) return;
  bold_ = true;
  relayout();
}

void Label::disableEffects() {
  outline_ = 0;
  shadow_ = false;
  bold_ = false;
  relayout();
}

void Label::setDimensions(float width, float height) {
  Size b{std::max(0.0f, width), std::max(0.0f, height)};
  if (b == box_) return;
  box_ = b;
  relayout();
}

void Label::setMaxLineWidth(float width) {
  if (width == maxLineWidth_) return;
  maxLineWidth_ = std::max(0.0f, width);
  relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) { setAlignment(a, vAlign_); }
void Label::setVerticalAlignment(TextVAlignment a) { setAlignment(hAlign_, a); }
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  if (h == hAlign_ && v == vAlign_) return;
  hAlign_ = h;
  vAlign_ = v;
  relayout();
}

void Label::setOverflow(Overflow o) {
  if (o == overflow_) return;
  overflow_ = o;
  relayout();
}

// Writes only to the caller's variables, so relayout() can try sizes without disturbing lines_.
// When the font cannot be had it returns false and leaves them untouched.
bool Label::layoutAt(int size, std::vector<Line>& lines, float& maxWidth, float& lineHeight) const {
  const FontFace* font = fonts().face(fontPath_, size, bold_, 0);
  if (!font) return false;
  lineHeight = float(font->lineSkip());
  float wrap = box_.width > 0 ? box_.width : maxLineWidth_;
  // The outline takes room on both sides: a box of 200 with outline 3 wraps at 194. The floor of 1
  // matters because 0 would turn wrapping off.
  if (wrap > 0) wrap = std::max(1.0f, wrap - 2.0f * float(outline_));
  std::vector<std::string> texts;
  size_t start = 0;
  while (true) {
    size_t nl = text_.find('\n', start);
    std::string para = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    // When shrinking, long words stay whole, so a word that sticks out makes the size drop instead
    // of being cut.
    wrapParagraph(font, para, wrap, overflow_ != Overflow::SHRINK, texts);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  lines.clear();
  maxWidth = 0;
  for (auto& t : texts) {
    Line l;
    l.width = float(measure(font, t));
    l.text = std::move(t);
    maxWidth = std::max(maxWidth, l.width);
    lines.push_back(std::move(l));
  }
  return true;
}

void Label::relayout() {
  pixelsDirty_ = true;
  float o = float(outline_);
  float maxW = 0, lineH = 0;
  int base = std::max(1, int(std::lround(fontSize_)));
  renderSize_ = base;
  if (!layoutAt(base, lines_, maxW, lineH)) {
    lines_.clear();
  } else if (overflow_ == Overflow::SHRINK && (box_.width > 0 || box_.height > 0)) {
    auto fits = [&](float w, float lh, size_t n) {
      // A box side of 0 sets no limit in that direction.
      return (box_.width <= 0 || w + 2 * o <= box_.width) && (box_.height <= 0 || lh * float(n) + 2 * o <= box_.height);
    };
    if (!fits(maxW, lineH, lines_.size())) {
      // Largest size that fits; the text only gets narrower and shorter as the size drops.
      int lo = 1, hi = base - 1, best = 1;
      // Binary search: from base 40 it tries 20, then 30 if 20 fits or 10 if not. If nothing fits,
      // best stays 1.
      while (lo <= hi) {
        int mid = (lo + hi) / 2;
        std::vector<Line> l;
        float w = 0, h = 0;
        if (layoutAt(mid, l, w, h) && fits(w, h, l.size())) {
          best = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      renderSize_ = best;
      // The lines of each trial were thrown away, and the last size tried need not be the best
      // one.
      layoutAt(best, lines_, maxW, lineH);
    }
  }
  // Empty text still comes back as one empty line; dropping it makes the block size zero and lets
  // draw() return early.
  if (text_.empty()) lines_.clear();
  lineHeight_ = lineH;

  // The outline is counted once around the whole block, not once per line.
  float blockH = lines_.empty() ? 0 : lineH * float(lines_.size()) + 2 * o;
  float blockW = lines_.empty() ? 0 : maxW + 2 * o;
  textBlock_ = {blockW, blockH};
  float W = box_.width > 0 ? box_.width : blockW;
  float H = box_.height > 0 && overflow_ != Overflow::RESIZE_HEIGHT ? box_.height : blockH;

  // The block's upper edge, y up. With H = 100 and blockH = 40 it is 100 for top, 70 for centre
  // and 40 for bottom. A block taller than the box sticks out equally at both ends when centred.
  float top = H;
  if (vAlign_ == TextVAlignment::CENTER) top = (H + blockH) * 0.5f;
  else if (vAlign_ == TextVAlignment::BOTTOM) top = blockH;
  Rect ink;
  for (size_t i = 0; i < lines_.size(); ++i) {
    Line& l = lines_[i];
    float x = o;
    if (hAlign_ == TextHAlignment::CENTER) x = (W - l.width) * 0.5f;
    else if (hAlign_ == TextHAlignment::RIGHT) x = W - o - l.width;
    // Whole pixels, so glyphs are not resampled when drawn unscaled.
    l.origin = {std::round(x), std::round(top - o - lineH * float(i))};
    if (!l.text.empty()) ink = unite(ink, Rect(l.origin.x - o, l.origin.y - lineH - o, l.width + 2 * o, lineH + 2 * o));
  }
  Rect boxRect(0, 0, W, H);
  // Clamped text gets a texture no larger than the box, before any shadow is added, and
  // blitCoverage() drops pixels outside the texture. Otherwise the texture grows to hold text that
  // sticks out.
  Rect r = overflow_ == Overflow::CLAMP ? boxRect : unite(boxRect, ink);
  if (shadow_ && r.size.width > 0 && r.size.height > 0) {
    Rect s(r.origin.x + shadowOffset_.width, r.origin.y + shadowOffset_.height, r.size.width, r.size.height);
    float b = float(shadowBlur_);
    // Blur spreads the shadow by its radius on every side, so without this margin its soft edge
    // would be cut.
    s = {s.origin.x - b, s.origin.y - b, s.size.width + 2 * b, s.size.height + 2 * b};
    r = unite(r, s);
  }
  // Rounds outwards to whole pixels: edges -2.3 and 10.2 become -3 and 11, a width of 14.
  float x0 = std::floor(r.getMinX()), y0 = std::floor(r.getMinY());
  renderRect_ = {x0, y0, std::ceil(r.getMaxX()) - x0, std::ceil(r.getMaxY()) - y0};
  // Overhanging text and shadow are left out of the content size, so a shadow does not shift how
  // the label is placed.
  setContentSize({W, H});
}

void Label::rasterise() {
  // Cleared first, so an attempt that ends early is not repeated on every draw, only after the
  // next change.
  pixelsDirty_ = false;
  texture_.reset();
  int W = int(renderRect_.size.width), H = int(renderRect_.size.height);
  if (W <= 0 || H <= 0 || lines_.empty()) return;
  const FontFace* font = fonts().face(fontPath_, renderSize_, bold_, 0);
  const FontFace* ofont = outline_ > 0 ? fonts().face(fontPath_, renderSize_, bold_, outline_) : nullptr;
  if (!font) return;
  size_t n = size_t(W) * size_t(H);
  std::vector<float> text(n, 0.0f), ring(ofont ? n : 0, 0.0f);
  float top = renderRect_.getMaxY();
  for (const Line& l : lines_) {
    // Turns y up into rows down: with top 50 and a line origin at 40, the text starts at row 10.
    int x = int(l.origin.x - renderRect_.origin.x), y = int(top - l.origin.y);
    blitCoverage(font, l.text, x, y, text, W, H);
    // Starts outline_ pixels further left and up, so that the wider outline glyphs lie centred
    // around the fill.
    if (ofont) blitCoverage(ofont, l.text, x - outline_, y - outline_, ring, W, H);
  }
  std::vector<float> shade;
  int sdx = 0, sdy = 0;
  if (shadow_) {
    // The shadow is cast by outline and fill together, taking the larger coverage of the two.
    shade = ofont ? ring : text;
    if (ofont)
      for (size_t i = 0; i < n; ++i) shade[i] = std::max(shade[i], text[i]);
    boxBlur(shade, W, H, shadowBlur_);
    sdx = int(std::lround(shadowOffset_.width));
    // With offset (2, -2), the pixel at column 10, row 10 reads coverage from column 8, row 8,
    // which puts the shadow to the right and below.
    sdy = int(std::lround(shadowOffset_.height));
  }
  std::vector<uint8_t> rgba(n * 4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      size_t i = size_t(y) * size_t(W) + size_t(x);
      RGBAf px;
      if (shadow_) {
        // The shadow moves by the offset, y up, so a pixel shows the coverage above-left of it.
        int sx = x - sdx, sy = y + sdy;
        if (sx >= 0 && sx < W && sy >= 0 && sy < H)
          over(px, shadowColor_, shade[size_t(sy) * size_t(W) + size_t(sx)] * shadowColor_.a / 255.0f);
      }
      // Painted from back to front: shadow, outline, then fill.
      if (ofont) over(px, outlineColor_, ring[i] * outlineColor_.a / 255.0f);
      over(px, textColor_, text[i] * textColor_.a / 255.0f);
      // Clamping comes before the 0.5 for rounding, so the largest value is 255.5, which still
      // truncates to 255.
      rgba[i * 4 + 0] = uint8_t(std::clamp(px.r, 0.0f, 255.0f) + 0.5f);
      rgba[i * 4 + 1] = uint8_t(std::clamp(px.g, 0.0f, 255.0f) + 0.5f);
      rgba[i * 4 + 2] = uint8_t(std::clamp(px.b, 0.0f, 255.0f) + 0.5f);
      rgba[i * 4 + 3] = uint8_t(std::clamp(px.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  texture_ = Texture::createWithPixels(W, H, rgba.data(), "label:" + text_);
}

void Label::draw(Renderer& renderer, const Affine& world, float opacity) {
  if (lines_.empty() || renderRect_.size.width <= 0 || renderRect_.size.height <= 0) return;
  Size whole = renderRect_.size;
  QuadUV uv = quadUV(Rect({0, 0}, whole), false, whole);
  Color4B color = vertexColor(getDisplayedColor(), opacity);
  // Such a backend still gets a quad of the same place and colour, but without a texture, and no
  // glyphs are painted for it.
  if (!Director::getInstance()->getBackend()->rendersPixels()) {
    drawQuad(renderer, nullptr, BlendMode::Alpha, world, renderRect_, uv, color);
    return;
  }
  // Several changes between two draws cost one repaint.
  if (pixelsDirty_) rasterise();
  if (texture_ && texture_->getGpuTexture())
    drawQuad(renderer, texture_->getGpuTexture(), BlendMode::Alpha, world, renderRect_, uv, color);
}

}  // namespace hx
