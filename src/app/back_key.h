#pragma once
// The back key: Escape on the desktop, the phone's back key, a scenario's "key ESCAPE".
namespace hexpop {

// The topmost open popup closes as its close button would (a popup without one keeps the key); in
// a level the settings strip opens; on the map the title comes back. False on the title and on
// screens with no back of their own: the host then asks whether to leave the game.
bool goBack();

}  // namespace hexpop
