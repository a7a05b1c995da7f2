// GameRunner: the hold-breath routine. The breath is held until the air bar is full (8 s of game
// time at the default rise), with a heartbeat every 1.5 s; then a 6 s rest and a slow refill
// before the next hold is allowed.

#include "game/mission/game_runner.h"
#include "game/targets/ports/mission_view.h"
#include "platform/time/routine.h"

void GameRunner::setBreathingAir() {
  if (canHoldBreth) startRoutine(startBreathing(8));
}

plat::Routine GameRunner::startBreathing(float t) {
  MissionView* v = view();
  if (!v) co_return;
  plat::Ref<MissionView> viewRef(v);
  v->HoldBreath(true);
  v->playSound(audioGameRun.holdBreath);
  canHoldBreth = false;
  const float step = 0.1f;
  const float heartbeatPeriod = 1.5f;
  int beat = 1;
  float elapsed = 0;
  float air = 0;
  const float rise = 100 / t * step;
  // The refill takes rise − 1 per step; a hold longer than 10 s would never refill, so it takes
  // at least a tenth of the rise.
  const float refill = rise - 1 > 0 ? rise - 1 : rise * 0.1f;
  for (;;) {
    co_await plat::waitSeconds(step);
    if (!viewRef) co_return;
    if (viewRef->setBreathingAirValue(air) > 100) {
      if (viewRef->usetHoldBreath) viewRef->playSound(audioGameRun.breatheOut);
      viewRef->HoldBreath(false);
      co_await plat::waitSeconds(6);
      co_await plat::waitSeconds(0.05f);
      while (viewRef && viewRef->setBreathingAirValue(air) > 0) {
        air -= refill;
        co_await plat::waitSeconds(0.05f);
      }
      co_await plat::waitSeconds(0.5f);
      canHoldBreth = true;
      if (viewRef) viewRef->usetHoldBreath = false;
      co_return;
    }
    elapsed += step;
    air += rise;
    float at = heartbeatPeriod * float(beat);
    if (elapsed >= at - 0.05f * float(beat) && elapsed <= at + 0.05f * float(beat) &&
        viewRef->usetHoldBreath) {
      viewRef->playSound(audioGameRun.heartbeat);
      ++beat;
    }
  }
}
