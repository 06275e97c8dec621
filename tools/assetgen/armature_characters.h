#pragma once
// The five skeletal characters of the game, each a rig ready for writeRig.
#include "armature_rig.h"

namespace assetgen::rig {

Rig bearRig();         // "bear2": the bear beside the cannon, "Idle"
Rig cookiesRig();      // "cookies": the ball-swapping cookie, "Idle" and "jiaohuan"
Rig grandFinaleRig();  // "GrandFinale": the level-won burst, "GrandFinale"
Rig guideLightRig();   // "FTUElight": the tutorial's pulsing ring, "newAnimation"
Rig chestRig();        // "BubbleBOX": the treasure chest, "Idle" and "Open"

}  // namespace assetgen::rig
