#pragma once
// The size a picture file declares, read from its header without decoding a pixel, so that a
// small file claiming a huge picture (a 1 MB PNG of 30000 x 30000, 3.6 GB once decoded) is refused
// before the decoder allocates for it.
#include <optional>
#include <string>
#include <string_view>

namespace hx {

struct PictureSize {
  long long width = 0, height = 0;
};

// Larger than any screen or atlas the game has, and within every texture limit that matters.
constexpr long long kMaxPictureSide = 8192;

// PNG, JPEG, GIF, BMP and WebP headers; nullopt when the bytes are none of them or the header is
// cut short. A JPEG's size comes from its first frame marker, wherever it stands in the bytes.
std::optional<PictureSize> readPictureSize(std::string_view bytes);

// Whether the file may be decoded: a picture of known format whose sides are 1..kMaxPictureSide.
// Otherwise false, with a log line naming the file and what is wrong.
bool pictureMayBeDecoded(const std::string& path);

}  // namespace hx
