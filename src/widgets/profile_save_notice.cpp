#include "widgets/profile_save_notice.h"

#include <memory>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"
#include "engine/io/kv_store.h"
#include "engine/io/log.h"
#include "frame/global_parameter.h"
#include "frame/localized_strings.h"
#include "frame/my_sound_manager.h"
#include "widgets/message_box.h"

namespace hexpop {
namespace {

const char* kScheduleKey = "profileSaveNotice";
// Above every popup, so that it is not hidden under the screen that was open when the write failed.
constexpr int kZOrder = 100000;
int g_target;  // the watcher's schedule owner

std::string text(const char* key) { return LocalizedStrings::getStringByKey(key); }

}  // namespace

void ProfileSaveNotice::start() {
  if (watching_) return;
  watching_ = true;
  hx::Scheduler* s = hx::Director::getInstance()->getScheduler();
  s->schedule(
      [s](float) {
        // A look at the store that mostly finds nothing new: a still screen stays still.
        const unsigned before = shown_;
        check();
        if (shown_ == before) s->noteQuietRun();
      },
      &g_target, 0.5f, false, kScheduleKey);
}

bool ProfileSaveNotice::check() {
  hx::KeyValueStore* store = hx::KeyValueStore::getInstance();
  if (!hx::Director::getInstance()->getRunningScene()) return shown();  // start-up: the first scene shows them
  if (!(shown_ & kRepaired))
    if (std::optional<hx::KeyValueStore::Recovery> r = store->recovery()) {
      const std::string why = "the damaged profile was moved aside to " + r->aside + ", " + std::to_string(r->kept) +
                              " values recovered";
      if (r->kept > 0) {
        // What the player recognises: how far they are and their gold.
        GlobalParameter* profile = GlobalParameter::getInstance();
        const std::string message = LocalizedStrings::format(
            LocalizedStrings::format(text(kRepairedKey), profile->getUnLockLevel()), profile->getTotalGoldNum());
        show(kRepaired, text(kRepairedTitleKey), message, why);
      } else {
        show(kRepaired, text(kLostTitleKey), text(kLostKey), why);
      }
    }
  const std::string why = store->failure();
  switch (store->problem()) {
    case hx::KeyValueStore::Problem::None: break;
    case hx::KeyValueStore::Problem::Unwritable:
      if (!(shown_ & kUnwritable)) show(kUnwritable, text(kTitleKey), text(kMessageKey), why);
      break;
    case hx::KeyValueStore::Problem::NewerVersion:
      if (!(shown_ & kNewer)) show(kNewer, text(kNewerTitleKey), text(kNewerKey), why);
      break;
    case hx::KeyValueStore::Problem::Busy:
      if (!(shown_ & kBusy)) show(kBusy, text(kBusyTitleKey), text(kBusyKey), why);
      break;
  }
  return shown();
}

void ProfileSaveNotice::show(Kind kind, const std::string& title, const std::string& message, const std::string& why) {
  // The box removes itself when OK is tapped.
  auto self = std::make_shared<hx::WeakRef<hx::Layer>>();
  hx::Ref<hx::Layer> box = MessageBox::viewPubMessageBox(
      title, message,
      [self](hx::Node*, hx::Button::TouchEventType type) {
        if (type != hx::Button::TouchEventType::ENDED) return;
        MySoundManager::playSoundEffect("sound/click_btn.ogg");
        if (hx::Layer* layer = self->get()) layer->removeFromParent();
      },
      nullptr, false);
  shown_ |= kind;  // once per run, even when the box cannot be drawn (the log has it either way)
  hx::logWarn("store", "telling the player: " + why);
  if (!box) return;
  box->setName(kind == kUnwritable ? "saveFailBox" : "profileNoticeBox");
  *self = box.get();
  hx::Director::getInstance()->getRunningScene()->addChild(box, kZOrder);
}

void ProfileSaveNotice::resetForTests() {
  shown_ = 0;
  if (watching_) hx::Director::getInstance()->getScheduler()->unschedule(kScheduleKey, &g_target);
  watching_ = false;
}

}  // namespace hexpop
