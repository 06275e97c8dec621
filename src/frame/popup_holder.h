#pragma once
// A scene's open popups, by name and by weak reference: a popup that removes itself (or goes with
// its scene) simply reads as closed, so nothing ever points at a freed node, and an event that
// arrives for a popup that is gone finds nothing to act on.
#include <map>
#include <string>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/weak_ref.h"

namespace hexpop {

class PopupHolder {
 public:
  // Popups are added to owner (usually the scene's layer); the holder does not own them.
  explicit PopupHolder(hx::Node* owner) : owner_(owner) {}

  // Adds popup to the owner at z and remembers it under slot, replacing what was there (an older
  // popup in that slot stays on screen but is no longer found). Null popup: nothing, returns null.
  template <class T>
  T* open(const std::string& slot, hx::Ref<T> popup, int z) {
    if (!popup || !owner_) return nullptr;
    owner_->addChild(popup, z);
    popups_[slot] = popup.get();
    return popup.get();
  }

  // Remembers a popup someone else added (e.g. to another scene).
  void remember(const std::string& slot, hx::Node* popup) { popups_[slot] = popup; }

  // The popup open in slot, or null when none is open (never opened, closed, or of another kind).
  template <class T = hx::Node>
  T* find(const std::string& slot) const {
    auto it = popups_.find(slot);
    if (it == popups_.end()) return nullptr;
    hx::Node* popup = it->second.get();
    // Still alive but taken off the screen (kept by someone's reference) counts as closed.
    if (!popup || !popup->getParent()) return nullptr;
    return dynamic_cast<T*>(popup);
  }

  bool isOpen(const std::string& slot) const { return find(slot) != nullptr; }

 private:
  hx::Node* owner_;
  std::map<std::string, hx::WeakRef<hx::Node>> popups_;
};

}  // namespace hexpop
