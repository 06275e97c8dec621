// The SDL backend asks the picture's header before it decodes: a picture wider or taller than the
// limit is refused with a line naming it (a 30000 x 30000 one took 6.9 GB and then crashed).
#include <gtest/gtest.h>

#include "engine/io/log.h"
#include "engine/io/picture_header.h"
#include "render_fixture.h"

namespace hx::test {
namespace {

TEST_F(RenderTest, PictureAboveTheSizeLimitIsRefusedBeforeDecoding) {
  const auto grey = [](int, int) { return Color4B(128, 128, 128, 255); };
  const std::string fits = writePicture("fits.png", int(kMaxPictureSide), 1, grey);
  const std::string wide = writePicture("wide.png", int(kMaxPictureSide) + 1, 1, grey);
  std::unique_ptr<GpuTexture> texture;
  int w = 0, h = 0;
  LogCapture log;
  EXPECT_TRUE(backend_->loadImage(fits, w, h, texture));
  EXPECT_EQ(w, kMaxPictureSide);
  EXPECT_FALSE(backend_->loadImage(wide, w, h, texture));
  EXPECT_EQ(texture, nullptr);
  EXPECT_TRUE(log.contains(wide + ": declares 8193 x 1 pixels")) << (log.lines().empty() ? "" : log.lines().back().message);
}

}  // namespace
}  // namespace hx::test
