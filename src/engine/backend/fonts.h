#pragma once
// The text seam: TrueType faces that measure and rasterise UTF-8 lines. Every backend measures with
// the real metrics (layout under the null backend matches the window's); labels turn the coverage
// into their own pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace hx {

// One face at one pixel size and style. Owned by its FontEngine.
class FontFace {
 public:
  virtual ~FontFace() = default;
  // Distance between baselines of two lines, in pixels.
  virtual int lineSkip() const = 0;
  // Advance width of the line in pixels (0 for an empty line or one the face cannot lay out).
  virtual int measure(const std::string& utf8) const = 0;
  // Coverage of the line as drawn, one byte a pixel (0 clear .. 255 full), rows top to bottom.
  // False when nothing could be drawn (an empty line, a face error).
  virtual bool render(const std::string& utf8, std::vector<uint8_t>& coverage, int& width, int& height) const = 0;
};

class FontEngine {
 public:
  virtual ~FontEngine() = default;
  // The face of a font file at a size, bold and outlined (outline in pixels, 0: none). Faces are
  // kept until purge(); a file that cannot be opened is remembered too and gives null, with the
  // reason in lastError().
  virtual FontFace* face(const std::string& fullPath, int pixelSize, bool bold, int outline) = 0;
  virtual std::string lastError() const = 0;
  // Closes every face (tests; faces are otherwise kept for the program's life).
  virtual void purge() = 0;
};

// The TrueType engine every backend shares (FreeType through SDL_ttf; it needs no display).
FontEngine& trueTypeFonts();

}  // namespace hx
