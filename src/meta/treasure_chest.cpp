/*
 * Assembles the chest node from an armature and an icon chosen by level; init succeeds even when
 * either is missing, so boxArmature and boxIcon may stay null.
 */
#include "meta/treasure_chest.h"

#include "engine/armature/armature_display.h"
#include "engine/gfx/sprite.h"
#include "frame/global_parameter.h"

namespace hexpop {

bool TreasureChest::init(int level) {
  level_ = level;
  setAnchorPoint({0, 0});
  setContentSize({400, 400});
  GlobalParameter* profile = GlobalParameter::getInstance();
  // Skeleton and texture are loaded first, under the same name the display is then built from.
  profile->loadDragonArmatureData("play/BubbleBOX_ske.json", "BubbleBOX");
  profile->loadDragonTexture("play/BubbleBOX_tex.json", "BubbleBOX");
  // A missing chest leaves the popup usable: the level can still be started.
  if (hx::Ref<hx::ArmatureDisplay> box = profile->buildDragonArmatureDisplay("Armature", "BubbleBOX", "")) {
    box->setPosition(0, -100);
    box->setTag(5);
    addChild(box);
    box->play("Idle", -1);
    boxArmature = box.get();
  }
  // Level 5 still gets the lock, level 6 the video icon.
  if (hx::Ref<hx::Sprite> icon = hx::Sprite::create(level < kFirstOpenLevel ? "ui/lock.png" : "ui/adIcon.png")) {
    icon->setPosition(0, -20);
    addChild(icon);
    boxIcon = icon.get();
  }
  return true;
}

}  // namespace hexpop
