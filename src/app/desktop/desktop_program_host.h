#pragma once
// The desktop program's host: the simulated host activity, its dialogs and its scenario controls.
#include <memory>

#include "host/desktop/desktop_host.h"
#include "host/program_host.h"

namespace hexpop {

class DesktopProgramHost : public ProgramHost {
 public:
  void start(const Settings& settings) override;
  void askExit() override;
  // "video on|off", "reward CODE", "showvideo CODE", "answer yes|no|ask".
  std::string command(const std::vector<std::string>& args) override;
  void stop() override;

 private:
  std::unique_ptr<DesktopHost> host_;
};

}  // namespace hexpop
