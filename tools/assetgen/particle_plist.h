#pragma once
// Property-list XML writing for the sprite sheet and the particle definitions, and the one helper that
// writes every particle file so they all carry the same full set of keys.
#include <filesystem>
#include <string>

namespace assetgen::plist {

// Builds the XML text of one property list. Keys keep the order they are written in, so the bytes are
// the same on every run.
class Writer {
 public:
  Writer();
  void beginDict();
  void endDict();
  void key(const std::string& k);
  void string(const std::string& v);
  void integer(long long v);
  void real(double v);
  void boolean(bool v);
  // Closes the document and writes it to path (folders are created).
  void save(const std::filesystem::path& path);

 private:
  void indent();
  std::string out_;
  int depth_ = 0;
};

std::string formatReal(double v);  // shortest fixed form, always with a decimal point

}  // namespace assetgen::plist

namespace assetgen::particle {

struct Rgba {
  double r, g, b, a;
};

// The gravity-mode emitter of the common particle-designer format. Angles in degrees, sizes in
// pixels, colours 0..1, duration -1 for an endless emitter.
struct Def {
  int maxParticles = 50;
  double duration = 0.2;
  int emitterType = 0;
  double lifespan = 0.5, lifespanVariance = 0.1;
  double angle = 90, angleVariance = 180;
  double speed = 150, speedVariance = 50;
  double sourceX = 0, sourceY = 0, sourceVarianceX = 0, sourceVarianceY = 0;
  double gravityX = 0, gravityY = 0;
  double radialAccel = 0, radialAccelVariance = 0;
  double tangentialAccel = 0, tangentialAccelVariance = 0;
  double startSize = 20, startSizeVariance = 5, finishSize = 5, finishSizeVariance = 2;
  double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
  Rgba startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Rgba finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
  int blendSource = 770, blendDestination = 771;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
  std::string texture;                            // PNG next to the plist
};

void write(const std::filesystem::path& path, const Def& def);

}  // namespace assetgen::particle
