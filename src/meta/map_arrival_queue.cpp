#include "meta/map_arrival_queue.h"

namespace hexpop {

namespace {
constexpr const char* kCheckKey = "mapArrivalQueue";
const std::string kNone;
}  // namespace

void MapArrivalQueue::start(hx::Node* owner, std::vector<Step> steps) {
  owner_ = owner;
  steps_ = std::move(steps);
  next_ = 0;
  advance();
}

const std::string& MapArrivalQueue::waitingOn() const { return current_.get() ? currentName_ : kNone; }

void MapArrivalQueue::advance() {
  hx::Node* open = current_.get();
  // Closed: gone, or taken off the screen while someone still holds it.
  if (open && open->getParent()) return;
  current_.reset();
  while (next_ < steps_.size()) {
    Step& step = steps_[next_++];
    hx::Node* shown = step.open ? step.open() : nullptr;
    if (shown) {
      current_ = shown;
      currentName_ = step.name;
      break;
    }
  }
  if (!owner_) return;
  const bool waiting = current_.get() && next_ < steps_.size();
  if (waiting && !owner_->isScheduled(kCheckKey))
    owner_->schedulePoll(
        [this](float) {
          // Mostly the step shown is still open: nothing to do, nothing redrawn.
          const size_t before = next_;
          advance();
          return next_ != before;
        },
        0, kCheckKey);
  else if (!waiting && owner_->isScheduled(kCheckKey))
    owner_->unschedule(kCheckKey);
}

}  // namespace hexpop
