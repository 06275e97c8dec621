#pragma once
// The standard message box: dimmer, panel, title, message, OK and (with showClose) a close button.
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"

namespace hexpop::MessageBox {

// The buttons only call the callbacks (every touch phase); the caller removes the box. Null when
// the panel or the OK button cannot be made, as a box that cannot be closed would freeze the screen
// below it.
hx::Ref<hx::Layer> viewPubMessageBox(const std::string& title, const std::string& message,
                                     hx::Button::TouchCallback onOk, hx::Button::TouchCallback onClose,
                                     bool showClose);

}  // namespace hexpop::MessageBox
