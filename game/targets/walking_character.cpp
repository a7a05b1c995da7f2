/*
 * Turns a movement vector into a yaw step and two animator floats, and eases a person to a given
 * rotation over several frames.
 */
#include "game/targets/walking_character.h"

#include "game/targets/target2.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/time/clock.h"

void WalkingCharacter::start() {
  m_Animator = object().getComponent<plat::Animator>();
  if (auto* rb = object().getComponent<plat::Rigidbody>()) rb->setFreezeRotation(true);
  turnHash_ = plat::Animator::hash("Turn");
  forwardHash_ = plat::Animator::hash("Forward");
}

plat::Animator* WalkingCharacter::animator() {
  if (!m_Animator) m_Animator = object().getComponent<plat::Animator>();
  return m_Animator.get();
}

void WalkingCharacter::Move(plat::Vec3 move) {
  if (move.magnitude() > 1) move = move.normalized();
  plat::Vec3 local = transform().inverseTransformDirection(move);
  // The turn grows with the angle still to go, so it slows as the body lines up. A move straight
  // to the right gives 1.57 * 180, about 283 degrees per second.
  m_TurnAmount = std::atan2(local.x, local.z);
  m_ForwardAmount = local.z;
  float turnSpeed = plat::mathf::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
  // A zero turn (standing, or facing the way to go) leaves the transform, and so the person's
  // colliders and their physics group, unmarked.
  if (float turn = m_TurnAmount * turnSpeed * plat::Time::delta(); turn != 0)
    transform().rotate({0, turn, 0});
  if (auto* a = animator()) {
    // A hash still at 0 is computed on the spot, so Move also works before start has run.
    a->setFloat(forwardHash_ ? forwardHash_ : plat::Animator::hash("Forward"), m_ForwardAmount, 0.1f,
                plat::Time::delta());
    a->setFloat(turnHash_ ? turnHash_ : plat::Animator::hash("Turn"), m_TurnAmount, 0.1f,
                plat::Time::delta());
    if (move.sqrMagnitude() > 0) a->setSpeed(m_AnimSpeedMultiplier);
  }
}

plat::Routine WalkingCharacter::RotateToNextPosition(plat::Quat rotation, plat::Ref<Target2> person) {
  if (!person || person->transform().rotation() == rotation) co_return;
  // The person may be gone after a frame, so it is tested again. Each pass covers 2 * delta of the
  // remaining angle, 4% at 0.02 s, and the turn ends within 0.2 degrees.
  while (person && plat::Quat::angle(person->transform().rotation(), rotation) > 0.2f && person->onPoint) {
    person->transform().setRotation(
        plat::Quat::slerp(person->transform().rotation(), rotation, 2 * plat::Time::delta()));
    co_await plat::nextFrame();
  }
}
