#include "host/host_callbacks.h"

#include "engine/io/log.h"

namespace hexpop {
namespace {

// Stands in until the game is there; every callback is logged by name and does nothing.
class NoGameCallbacks : public HostCallbacks {
 public:
  void setPackageName(const std::string&) override { drop("setPackageName"); }
  void getReward(int) override { drop("getReward"); }
  void initShiPinSuccess() override { drop("initShiPinSuccess"); }
  void chapingComplete(int) override { drop("chapingComplete"); }
  void userRated() override { drop("userRated"); }
  void appResume() override { drop("appResume"); }
  void sureExitGame() override { drop("sureExitGame"); }

 private:
  static void drop(const char* name) { hx::logWarn("host", std::string(name) + ": no game to call back; dropped"); }
};

HostCallbacks* g_callbacks = nullptr;

}  // namespace

HostCallbacks& hostCallbacks() {
  static NoGameCallbacks none;
  return g_callbacks ? *g_callbacks : none;
}

void setHostCallbacks(HostCallbacks* callbacks) { g_callbacks = callbacks; }

}  // namespace hexpop
