/*
 * Builds an XML property list as text in memory, then writes it to disk in one go. The particle
 * writer at the end turns a Def into a single flat dictionary through plist::Writer, whose calls
 * append to one shared buffer while a depth counter sets the indentation. Callers must follow each
 * key with exactly one value and close every dictionary before saving, since a nonzero depth makes
 * the save throw before it touches the disk.
 */
#include "particle_plist.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace assetgen::plist {

namespace {
// Works on one source character at a time, so the ampersands it inserts are not escaped again:
// a<b&c becomes a&lt;b&amp;c.
std::string escape(const std::string& s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      default: r += c;
    }
  }
  return r;
}
}  // namespace

// Six decimals, then trailing zeros are trimmed: 0.45 goes from 0.450000 to 0.45.
std::string formatReal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The decimal point stops the trimming, so 40.000000 becomes "40." with its own zero intact, and
  // then 40.0.
  if (!s.empty() && s.back() == '.') s += '0';
  // A tiny negative such as -0.0000001 rounds to -0.000000 and would otherwise keep its sign.
  if (s == "-0.0") s = "0.0";
  return s;
}

Writer::Writer() {
  // The plist element stays open here; save() adds the closing tag.
  out_ =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
}

void Writer::indent() { out_.append(static_cast<size_t>(depth_) * 2, ' '); }

void Writer::beginDict() {
  indent();
  out_ += "<dict>\n";
  ++depth_;
}

void Writer::endDict() {
  // Lowered before indenting so that the closing tag lines up with its opening one.
  --depth_;
  indent();
  out_ += "</dict>\n";
}

void Writer::key(const std::string& k) {
  indent();
  out_ += "<key>" + escape(k) + "</key>\n";
}

void Writer::string(const std::string& v) {
  indent();
  out_ += "<string>" + escape(v) + "</string>\n";
}

void Writer::integer(long long v) {
  indent();
  out_ += "<integer>" + std::to_string(v) + "</integer>\n";
}

void Writer::real(double v) {
  indent();
  out_ += "<real>" + formatReal(v) + "</real>\n";
}

void Writer::boolean(bool v) {
  indent();
  out_ += v ? "<true/>\n" : "<false/>\n";
}

void Writer::save(const std::filesystem::path& path) {
  if (depth_ != 0) throw std::logic_error("unbalanced plist for " + path.string());
  // An ofstream creates the file but not its folders.
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps line endings as \n on every platform.
  std::ofstream f(path, std::ios::binary);
  f << out_ << "</plist>\n";
  // A failed open also leaves the stream in a failed state, so this one test covers both opening
  // and writing.
  if (!f) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace assetgen::plist

namespace assetgen::particle {

void write(const std::filesystem::path& path, const Def& d) {
  plist::Writer w;
  w.beginDict();
  // These helpers keep each key next to its value and fix whether it is written as an integer or a
  // real.
  auto i = [&](const char* k, long long v) { w.key(k); w.integer(v); };
  auto r = [&](const char* k, double v) { w.key(k); w.real(v); };
  i("maxParticles", d.maxParticles);
  r("duration", d.duration);
  i("emitterType", d.emitterType);
  r("particleLifespan", d.lifespan);
  r("particleLifespanVariance", d.lifespanVariance);
  r("angle", d.angle);
  r("angleVariance", d.angleVariance);
  r("speed", d.speed);
  r("speedVariance", d.speedVariance);
  r("sourcePositionx", d.sourceX);
  r("sourcePositiony", d.sourceY);
  r("sourcePositionVariancex", d.sourceVarianceX);
  r("sourcePositionVariancey", d.sourceVarianceY);
  r("gravityx", d.gravityX);
  r("gravityy", d.gravityY);
  // The uneven key spellings, here and in sourcePositionx, are part of the output format, so don't
  // tidy them to match the field names.
  r("radialAcceleration", d.radialAccel);
  r("radialAccelVariance", d.radialAccelVariance);
  r("tangentialAcceleration", d.tangentialAccel);
  r("tangentialAccelVariance", d.tangentialAccelVariance);
  r("startParticleSize", d.startSize);
  r("startParticleSizeVariance", d.startSizeVariance);
  r("finishParticleSize", d.finishSize);
  r("finishParticleSizeVariance", d.finishSizeVariance);
  r("rotationStart", d.rotationStart);
  r("rotationStartVariance", d.rotationStartVariance);
  r("rotationEnd", d.rotationEnd);
  r("rotationEndVariance", d.rotationEndVariance);
  // Produces keys such as startColorRed and startColorVarianceRed. The temporary string behind
  // c_str() lives until the call to r returns.
  auto colour = [&](const std::string& prefix, const Rgba& c) {
    r((prefix + "Red").c_str(), c.r);
    r((prefix + "Green").c_str(), c.g);
    r((prefix + "Blue").c_str(), c.b);
    r((prefix + "Alpha").c_str(), c.a);
  };
  colour("startColor", d.startColor);
  colour("startColorVariance", d.startColorVariance);
  colour("finishColor", d.finishColor);
  colour("finishColorVariance", d.finishColorVariance);
  i("blendFuncSource", d.blendSource);
  i("blendFuncDestination", d.blendDestination);
  w.key("textureFileName");
  w.string(d.texture);
  w.endDict();
  w.save(path);
}

}  // namespace assetgen::particle
