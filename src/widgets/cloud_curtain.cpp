#include "widgets/cloud_curtain.h"

#include "engine/core/ref.h"
#include "frame/game_common_utils.h"

namespace hexpop::CloudCurtain {

void closeThen(hx::Node* host, std::function<void()> then) {
  if (!host) return;
  hx::Ref<hx::Node> left = hx::Node::create(), right = hx::Node::create();
  host->addChild(left, 100);
  host->addChild(right, 100);
  GameCommonUtils::addYunCeng(left, right, false);
  host->scheduleOnce([then = std::move(then)](float) { if (then) then(); }, kSeconds, "sceneFlowCurtain");
}

}  // namespace hexpop::CloudCurtain
