#pragma once
// The hosts' yes / no questions (rating, exit) as the game's own message box: OK says yes, the close
// button no.
#include <functional>
#include <string>

namespace hexpop {

// Shows the box on the running scene (node "hostDialog"), one at a time; a question asked while one
// is open, or with no scene yet, is dropped (taken as no).
void askInGame(const std::string& title, const std::string& message, std::function<void()> onYes,
               std::function<void()> onNo = nullptr);

}  // namespace hexpop
