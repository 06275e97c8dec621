#include "frame/profile_save_notice.h"

#include <memory>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "frame/game_common_utils.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"

namespace hexpop {
namespace {

const char* kScheduleKey = "profileSaveNotice";
// Above every popup, so that it is not hidden under the screen that was open when the write failed.
constexpr int kZOrder = 100000;
int g_target;  // the watcher's schedule owner

}  // namespace

void ProfileSaveNotice::start() {
  if (shown_) return;
  hx::Director::getInstance()->getScheduler()->schedule(
      [](float) {
        if (check()) hx::Director::getInstance()->getScheduler()->unschedule(kScheduleKey, &g_target);
      },
      &g_target, 0.5f, false, kScheduleKey);
}

bool ProfileSaveNotice::check() {
  if (shown_) return true;
  const std::string why = hx::KeyValueStore::getInstance()->failure();
  if (why.empty()) return false;
  hx::Scene* scene = hx::Director::getInstance()->getRunningScene();
  if (!scene) return false;  // start-up: the first scene will show it
  // The box removes itself when OK is tapped.
  auto self = std::make_shared<hx::WeakRef<hx::Layer>>();
  hx::Ref<hx::Layer> box = GameCommonUtils::viewPubMessageBox(
      LocalizedStrings::getStringByKey(kTitleKey), LocalizedStrings::getStringByKey(kMessageKey),
      [self](hx::Node*, hx::Button::TouchEventType type) {
        if (type != hx::Button::TouchEventType::ENDED) return;
        MySoundManager::playSoundEffect("sound/click_btn.ogg");
        if (hx::Layer* layer = self->get()) layer->removeFromParent();
      },
      nullptr, false);
  shown_ = true;  // once per run, even when the box cannot be drawn (the log has it either way)
  hx::logWarn("store", "telling the player the profile is not being saved: " + why);
  if (!box) return true;
  box->setName("saveFailBox");
  *self = box.get();
  scene->addChild(box, kZOrder);
  return true;
}

void ProfileSaveNotice::resetForTests() { shown_ = false; }

}  // namespace hexpop
