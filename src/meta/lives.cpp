/*
 * Works out the player's lives from the profile's count and reference time: settle pays out what
 * has accrued, and the other methods spend or refill lives.
 */
#include "meta/lives.h"

#include "frame/global_parameter.h"

namespace hexpop {

int Lives::count() const { return profile_->getLifeNum(); }

int Lives::settle(long now) {
  GlobalParameter::Transaction payout;  // the lives and the reference they were paid from go together
  long elapsed = now - profile_->getDaojishi();
  if (elapsed < 0) {
    profile_->setDaojishi(now);
    elapsed = 0;
  }
  // For 2000 s elapsed, k is 2, the reference moves on by 1800 s and 700 s remain. From 4500 s on,
  // k stays at 5, which keeps the casts small.
  const long k = elapsed < kShortcutSeconds ? elapsed / kRefillSeconds : kMax;
  if (k > 0) {
    profile_->addLifeNum(int(k));
    profile_->addDaojishi(int(k * kRefillSeconds));
  }
  if (full()) return 0;
  return int(kRefillSeconds - (elapsed - k * kRefillSeconds));
}

bool Lives::spendForLevel(long now) {
  const int n = count();
  if (n <= 0) return false;
  GlobalParameter::Transaction spend;
  // Below the maximum a countdown is already running, and moving its reference would throw away
  // the time accrued.
  if (n >= kMax) profile_->setDaojishi(now);
  profile_->addLifeNum(-1);
  return true;
}

bool Lives::refillForGold() {
  if (profile_->getTotalGoldNum() < kRefillPrice) return false;
  GlobalParameter::Transaction buy;
  profile_->addTotalGoldNum(-kRefillPrice);
  profile_->addLifeNum(kMax);
  return true;
}

void Lives::refill() { profile_->addLifeNum(kMax); }

}  // namespace hexpop
