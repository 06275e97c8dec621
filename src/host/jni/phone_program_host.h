#pragma once
// The phone library's host for the game's entry: the Java host class that loading the library
// found (or none), the back key to its exit dialog, and no simulated controls.
#include "host/program_host.h"

namespace hexpop::jni {

class JniHost;

class PhoneProgramHost : public ProgramHost {
 public:
  // host: the class's bridge, already the game's; null when the class was not found.
  explicit PhoneProgramHost(JniHost* host) : host_(host) {}
  void start(const Settings& settings) override;
  // The class's exit dialog; without one (no class, no showExitDialog) the game ends, as the
  // activity would on back.
  void askExit() override;
  std::string command(const std::vector<std::string>& args) override;
  void stop() override {}  // the bridge stays for the library's life

 private:
  JniHost* host_;
};

}  // namespace hexpop::jni
