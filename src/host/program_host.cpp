/*
 * Keeps the program's one host in a function-local static, built on first use; installing another
 * destroys the one before.
 */
#include "host/program_host.h"

namespace hexpop {
namespace {
std::unique_ptr<ProgramHost>& slot() {
  static std::unique_ptr<ProgramHost> host;
  return host;
}
}  // namespace

void setProgramHost(std::unique_ptr<ProgramHost> host) { slot() = std::move(host); }
ProgramHost* programHost() { return slot().get(); }

}  // namespace hexpop
