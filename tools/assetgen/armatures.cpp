// The skeletal animation files: skeleton, texture atlas and atlas picture of each character.
#include "armature_characters.h"
#include "assetgen.h"

namespace assetgen {

void writeArmatures(const Context& ctx) {
  for (const rig::Rig& r : {rig::bearRig(), rig::cookiesRig(), rig::grandFinaleRig(), rig::guideLightRig(),
                            rig::chestRig()})
    rig::writeRig(ctx, r);
}

}  // namespace assetgen
