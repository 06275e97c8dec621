/*
 * Shows a yes / no question as a message box on the running scene. Both buttons get their handler
 * from the same wrapper, which closes the box and then runs the callback for that button. g_open
 * is a weak reference, so a box destroyed along with its scene does not block the next question.
 */
#include "app/host_dialog.h"

#include <memory>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"
#include "engine/io/log.h"
#include "widgets/message_box.h"
#include "frame/my_sound_manager.h"

namespace hexpop {
namespace {

constexpr int kDialogZOrder = 100001;  // above the "cannot save" notice
hx::WeakRef<hx::Layer> g_open;

}  // namespace

void askInGame(const std::string& title, const std::string& message, std::function<void()> onYes,
               std::function<void()> onNo) {
  hx::Scene* scene = hx::Director::getInstance()->getRunningScene();
  if (!scene || g_open.get()) return;
  auto answer = [](std::function<void()> then) {
    return [then](hx::Node*, hx::Button::TouchEventType type) {
      if (type != hx::Button::TouchEventType::ENDED) return;
      MySoundManager::playSoundEffect("sound/click_btn.ogg");
      if (hx::Layer* layer = g_open.get()) layer->removeFromParent();
      // Cleared before the callback runs, so that the callback can itself ask a new question
      // without it being dropped.
      g_open = nullptr;
      if (then) then();
    };
  };
  hx::Ref<hx::Layer> box = MessageBox::viewPubMessageBox(title, message, answer(std::move(onYes)), answer(std::move(onNo)), true);
  if (!box) {
    hx::logWarn("host", "cannot show the dialog \"" + title + "\"; taken as no");
    return;
  }
  box->setName("hostDialog");
  g_open = box.get();
  scene->addChild(box, kDialogZOrder);
}

}  // namespace hexpop
