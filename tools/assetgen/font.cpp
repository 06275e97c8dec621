#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "assetgen.h"

namespace assetgen {

// The game font is a free system font (Eurofurence bold, SIL OFL 1.1) shipped under the name the game
// loads; copied byte for byte so the baked button words and the run-time labels match exactly.
void writeFont(const Context& ctx) {
  std::ifstream in(ctx.fontSource, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the game font " + ctx.fontSource);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto path = prepare(ctx, "founts/20THCENT.TTF");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace assetgen
