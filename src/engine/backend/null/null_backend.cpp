/*
 * Lets the engine run without drawing: triangles are only counted, and a picture's size is read
 * from the first 24 bytes of its PNG file.
 */
#include "engine/backend/null/null_backend.h"

#include <cstdio>
#include <cstring>

namespace hx {

void NullRenderer::drawTriangles(const GpuTexture*, const Vertex*, int vertexCount, const int*, int,
                                 BlendMode) {
  ++drawCalls_;
  vertices_ += vertexCount;
}

bool readPngSize(const std::string& path, int& width, int& height) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char h[24];
  size_t n = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature in bytes 0-7, chunk length in 8-11, "IHDR" in 12-15, then width and height.
  if (n < 24 || std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
  // Big-endian: 00 00 01 00 gives 256.
  auto be32 = [](const unsigned char* p) {
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
  };
  unsigned w = be32(h + 16), hh = be32(h + 20);
  if (w == 0 || hh == 0 || w > 16384 || hh > 16384) return false;
  width = int(w);
  height = int(hh);
  return true;
}

bool NullBackend::loadImage(const std::string& fullPath, int& width, int& height,
                            std::unique_ptr<GpuTexture>& out) {
  // Success means a known size only; out stays null.
  out.reset();
  return readPngSize(fullPath, width, height);
}

}  // namespace hx
