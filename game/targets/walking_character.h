#pragma once
// The walking-character motor of a person: turns the navigation velocity into turning the body
// and the "Forward" and "Turn" animation floats.

#include "platform/anim/animator.h"
#include "platform/scene/component.h"

class Target2;

class WalkingCharacter : public plat::ComponentT<WalkingCharacter> {
 public:
  static constexpr std::string_view kTypeName = "WalkingCharacter";

  float m_MovingTurnSpeed = 360;      // degrees per second
  float m_StationaryTurnSpeed = 180;  // degrees per second
  float m_AnimSpeedMultiplier = 1;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;

  void start() override;
  // A velocity longer than 1 is normalised; zero makes the person stand.
  void Move(plat::Vec3 velocity);
  // Turns the person toward rotation while it stands on its point.
  plat::Routine RotateToNextPosition(plat::Quat rotation, plat::Ref<Target2> person);

  void visitFields(plat::FieldVisitor& v) override {
    v("m_MovingTurnSpeed", m_MovingTurnSpeed)("m_StationaryTurnSpeed", m_StationaryTurnSpeed)(
        "m_AnimSpeedMultiplier", m_AnimSpeedMultiplier);
  }

 private:
  plat::Animator* animator();
  plat::Ref<plat::Animator> m_Animator;
  plat::Animator::Param turnHash_ = 0, forwardHash_ = 0;
};
