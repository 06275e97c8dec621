#pragma once
// The web page's host for the program's entry: the page's host activity (host/web).
#include <memory>

#include "host/program_host.h"
#include "host/web/web_host.h"

namespace hexpop {

class WebProgramHost : public ProgramHost {
 public:
  void start(const Settings& settings) override;
  void askExit() override;
  // A page has no scenarios.
  std::string command(const std::vector<std::string>& args) override;
  void stop() override;

 private:
  std::unique_ptr<WebHost> host_;
};

}  // namespace hexpop
