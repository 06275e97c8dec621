/*
 * Reads the output folder and font path from the arguments, then runs the writers in turn on one
 * shared Context. A bad argument returns 2 before anything is created; an exception from a writer
 * returns 1 and leaves the files already written in place.
 */
#include <cstdio>
#include <cstring>
#include <exception>

#include "assetgen.h"
#include "canvas.h"

namespace assetgen {
std::filesystem::path prepare(const Context& ctx, const std::string& rel) {
  auto p = ctx.out / rel;
  std::filesystem::create_directories(p.parent_path());
  return p;
}
}  // namespace assetgen

int main(int argc, char** argv) {
  assetgen::Context ctx;
  ctx.out = "res";
  ctx.fontSource = "/usr/share/fonts/truetype/eurofurence/eurof75.ttf";
  for (int i = 1; i < argc; ++i) {
    // The i + 1 test sends an option without a value to the usage text; ++i skips the value.
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) ctx.out = argv[++i];
    else if (!std::strcmp(argv[i], "--font") && i + 1 < argc) ctx.fontSource = argv[++i];
    else {
      std::fprintf(stderr, "usage: assetgen [--out DIR] [--font FILE.ttf]\n");
      return 2;
    }
  }
  assetgen::setGameFont(ctx.fontSource);
  try {
    std::filesystem::create_directories(ctx.out);
    assetgen::writeFont(ctx);
    assetgen::writeTexts(ctx);
    assetgen::writeBubbles(ctx);
    assetgen::writeEffects(ctx);
    assetgen::writeMapArt(ctx);
    assetgen::writeUi(ctx);
    assetgen::writeArmatures(ctx);
    assetgen::writeSounds(ctx);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
