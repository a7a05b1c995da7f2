#pragma once
// The person template ("Person") built in code, as the content file will describe it: the root
// tagged "Target" on the people layer with the near-miss box (a trigger deaf to his own limbs),
// Target2, the navigation agent, the animator (PersonController), the walking motor and a
// kinematic body; the body-part colliders tagged "Head", "Body", "Arms" and "Legs", each with a
// kinematic body; and the status canvas with its "Alert" icon holder.

#include "platform/anim/controller.h"
#include "platform/render/texture.h"
#include "platform/scene/world.h"

namespace people {

inline constexpr int kPeopleLayer = 8;
inline constexpr const char* kPeopleLayerName = "People";
// Names the people layer (once per process).
void definePeopleLayer();

// The person animator: floats "Forward", "Turn"; bools "Sit", "Lin", "GoToPerson", "Hide",
// "GetCall", "PanicProtocol", "HitInLeg"; the state "HitInLeag" played by name.
const plat::AnimatorController& personController();

struct StatusIcons {
  plat::Texture questionMark{"QuestionMarkpng 1"};
  plat::Texture exclamation{"!"};
  plat::Texture alert{"Alert"};
  plat::Texture callBodyguards{"CallBodiguards"};
  plat::Texture missionTarget{"TargetSign"};
};
const StatusIcons& statusIcons();

// The "Person" template of the world (made on first use).
plat::GameObject& personTemplate(plat::World& world);

}  // namespace people
