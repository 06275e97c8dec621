/*
 * Runs a table of single palette picks through pickBrush, which works out the next brush from the
 * current one and the picked item, and compares the kind, marker and erase flag of each result.
 */
#include <gtest/gtest.h>

#include "frame/bubble_color.h"
#include "editor/editor_palette.h"

namespace hexpop::editor {
namespace {

TEST(PaletteBrush, KindsMarkersAndTheEraser) {
  using M = BubbleMarker;
  struct Case {
    const char* what;
    Brush current;
    PaletteItem item;
    Brush expected;
  };
  // Kind -1 in an item means it brings no colour, so the brush keeps its own. Picking a marker the
  // brush already has depends on the erase flag: cyan with Pirate loses it while painting, but red
  // with Pet keeps it while erasing and only goes back to painting.
  const Case cases[] = {
      {"a colour keeps the marker", {BC_RED, M::Pet, false}, {BC_GREEN, M::None, false}, {BC_GREEN, M::Pet, false}},
      {"a special drops it", {BC_RED, M::Pet, false}, {BC_BOMB, M::None, false}, {BC_BOMB, M::None, false}},
      {"a marker keeps the colour", {BC_CYAN, M::None, false}, {-1, M::Pirate, false}, {BC_CYAN, M::Pirate, false}},
      {"the same marker again takes it off", {BC_CYAN, M::Pirate, false}, {-1, M::Pirate, false}, {BC_CYAN, M::None, false}},
      {"another marker replaces it", {BC_CYAN, M::Pirate, false}, {-1, M::AddShots, false}, {BC_CYAN, M::AddShots, false}},
      {"no marker on a special", {BC_ICE, M::None, false}, {-1, M::Pet, false}, {BC_ICE, M::None, false}},
      {"the eraser keeps the brush for later", {BC_RED, M::Pet, false}, {-1, M::None, true}, {BC_RED, M::Pet, true}},
      {"a colour after the eraser paints again", {BC_RED, M::Pet, true}, {BC_ORANGE, M::None, false}, {BC_ORANGE, M::Pet, false}},
      {"a marker after the eraser is put on", {BC_RED, M::Pet, true}, {-1, M::Pet, false}, {BC_RED, M::Pet, false}},
  };
  for (const Case& c : cases) {
    const Brush b = pickBrush(c.current, c.item);
    EXPECT_EQ(b.kind, c.expected.kind) << c.what;
    // Compared as ints, so a mismatch prints both marker numbers.
    EXPECT_EQ(int(b.marker), int(c.expected.marker)) << c.what;
    EXPECT_EQ(b.erase, c.expected.erase) << c.what;
  }
}

}  // namespace
}  // namespace hexpop::editor
