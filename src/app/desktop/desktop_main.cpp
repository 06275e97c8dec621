// hexpop, the desktop program: the game's entry with the simulated host activity.
#include <SDL.h>

#include <memory>

#include "app/desktop/desktop_program_host.h"

int main(int argc, char** argv) {
  hexpop::setProgramHost(std::make_unique<hexpop::DesktopProgramHost>());
  int rc = SDL_main(argc, argv);
  hexpop::setProgramHost(nullptr);
  return rc;
}
