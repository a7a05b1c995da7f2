// ControlCamera: the rifle's sway while aiming (the aim point wanders within the rifle's
// stability) and the recoil of a shot settling back.

#include <cmath>

#include "game/mission/control_camera.h"
#include "platform/core/random.h"
#include "platform/time/clock.h"

using plat::Vec3;

// Stability is a percentage: 100 leaves minGunStability, 0 gives the sum of both limits. With a
// maximum of 5 and a minimum of 1, stability 50 gives 3.5.
void ControlCamera::setSteadiness(float stability, float recoil) {
  gunIdleAnimationRotation = maxGunStability + minGunStability - maxGunStability * stability / 100;
  normalIdleAnimationRotation = gunIdleAnimationRotation;
  Recoil1 = recoil;
}

void ControlCamera::GunAimIdle() {
  if (!gunAimPoint || !startPointGunPoint) return;
  Vec3 goal = startPointGunPoint->transform().position() + gunPositionGoTo;
  Vec3 p = gunAimPoint->transform().position();
  // Only x and y are compared, so a difference in depth cannot keep a new goal from being chosen.
  if (std::fabs(p.x - goal.x) <= odstopanjeDoTockeAnimacijaIdle &&
      std::fabs(p.y - goal.y) <= odstopanjeDoTockeAnimacijaIdle) {
    float w = gunIdleAnimationRotation;
    if (countMovedBallsGunIdle < 2) {
      gunPositionGoTo = {plat::Random::range(-w, w), plat::Random::range(-w, w), 0};
    } else {
      // Back to the rest point. The count then leaves at 1, so from here on one random point and
      // the rest point take turns.
      gunPositionGoTo = {};
      countMovedBallsGunIdle = 0;
    }
    ++countMovedBallsGunIdle;
  } else {
    gunAimPoint->transform().setPosition(Vec3::slerp(p, goal, animationSpeed * plat::Time::fixedDelta()));
  }
}

void ControlCamera::recoilReturn() {
  float dt = plat::Time::delta();
  // The recoil fades towards zero while RotationOutput chases it, which smooths the kick. The
  // clamp keeps a long frame from overshooting zero.
  CurrentRecoil1 = Vec3::lerp(CurrentRecoil1, {}, plat::mathf::clamp(Recoil1 * dt, 0.f, 1.f));
  RotationOutput = Vec3::slerp(RotationOutput, CurrentRecoil1, RotationDampTime * plat::Time::fixedDelta());
  transform().setLocalEulerAngles(RotationOutput);
}
