#pragma once
// The interface pictures are drawn by family; writeUi runs these in a fixed order.
#include "assetgen.h"

namespace assetgen {

void writeUiButtons(const Context& ctx);   // word buttons and the plain buttons that carry a picture
void writeUiIcons(const Context& ctx);     // round icon buttons, map HUD buttons, small icons
void writeUiPanels(const Context& ctx);    // panels, frames, boxes and bars
void writeUiHud(const Context& ctx);       // the level screen: top bar, ceiling, tool bar, cannon, slots
void writeUiMap(const Context& ctx);       // the level map: level nodes and the back-button plate
void writeUiWords(const Context& ctx);     // pictures that are words: praise, ready/go, banners, logos
void writeUiDigits(const Context& ctx);    // the two bitmap digit atlases
void writeUiCritters(const Context& ctx);  // pet, cage, pointing hands
void writeUiEffects(const Context& ctx);   // clouds, glow, sparkles, confetti, dimmer, masks
void writeUiSplash(const Context& ctx);    // splash background, splash art, studio mark, title logo

}  // namespace assetgen
