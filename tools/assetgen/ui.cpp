/*
 * Runs the UI picture writers one after another, handing each the same context; an exception stops
 * the rest.
 */
#include "assetgen.h"
#include "ui_parts.h"

namespace assetgen {

void writeUi(const Context& ctx) {
  writeUiButtons(ctx);
  writeUiIcons(ctx);
  writeUiPanels(ctx);
  writeUiHud(ctx);
  writeUiMap(ctx);
  writeUiWords(ctx);
  writeUiDigits(ctx);
  writeUiCritters(ctx);
  writeUiEffects(ctx);
  writeUiSplash(ctx);
}

}  // namespace assetgen
