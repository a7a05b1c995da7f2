/*
 * Builds what all people share: the layer, the animator controller, the status icons and the
 * template itself. personTemplate is the entry point: it returns the world's existing template, or
 * names the layer, assembles the root and its parts, and hands the controller and the icons to the
 * components. Those two are function-local statics, made on first use and kept until the process
 * ends, so the pointers stored in a template outlive the world it belongs to.
 */
#include "game/targets/person_template.h"

#include "game/targets/target2.h"
#include "game/targets/walking_character.h"
#include "platform/physics/layers.h"
#include "platform/ui/canvas.h"

namespace people {

void definePeopleLayer() {
  // The lookup gives a negative number while the name is undefined, so a repeated call does
  // nothing.
  if (plat::Layers::nameToLayer(kPeopleLayerName) < 0)
    plat::Layers::defineLayer(kPeopleLayer, kPeopleLayerName);
}

const plat::AnimatorController& personController() {
  static const plat::AnimatorController controller = [] {
    plat::AnimatorController c("PersonController");
    using T = plat::AnimParamType;
    for (const char* f : {"Forward", "Turn"}) c.parameters.push_back({f, T::Float});
    const char* bools[] = {"Sit", "Lin", "GoToPerson", "Hide", "GetCall", "PanicProtocol", "HitInLeg"};
    for (const char* b : bools) c.parameters.push_back({b, T::Bool});
    struct Pose {
      const char* state;
      const char* param;
    };
    const Pose poses[] = {{"Hide", "Hide"},    {"GetCall", "GetCall"},   {"Sit", "Sit"},
                          {"Lean", "Lin"},     {"LookAt", "GoToPerson"}, {"PanicRun", "PanicProtocol"},
                          {"Limp", "HitInLeg"}};
    c.clips.push_back({"Locomotion", 1.f, true, {}});
    c.clips.push_back({"HitInLeag", 0.8f, false, {}});
    c.states.push_back({"Locomotion", "Locomotion", 1});
    c.states.push_back({"HitInLeag", "HitInLeag", 1});
    // Each pose gets a clip and a state of its own name, a way in from "*" when its bool is set,
    // and a way back to Locomotion when the bool clears. Setting "Lin", for example, leads to the
    // state "Lean".
    for (const Pose& p : poses) {
      c.clips.push_back({p.state, 1.f, true, {}});
      c.states.push_back({p.state, p.state, 1});
      c.transitions.push_back(
          {"*", p.state, {{p.param, plat::AnimConditionMode::If, 0}}, std::nullopt, 0.2f});
      c.transitions.push_back(
          {p.state, "Locomotion", {{p.param, plat::AnimConditionMode::IfNot, 0}}, std::nullopt, 0.2f});
    }
    // Carries no condition, unlike the pose transitions: the hit state moves on to Limp by itself,
    // and Limp gives way to Locomotion if "HitInLeg" is not set.
    c.transitions.push_back({"HitInLeag", "Limp", {}, 1.f, 0.2f});
    c.defaultState = "Locomotion";
    return c;
  }();
  return controller;
}

const StatusIcons& statusIcons() {
  static const StatusIcons icons;
  return icons;
}

namespace {
plat::GameObject& part(plat::World& w, plat::GameObject& root, const char* name, const char* tag,
                       plat::Vec3 at) {
  plat::GameObject& o = w.createObject(name, &root.transform());
  o.setTag(tag);
  o.setLayer(kPeopleLayer);
  o.transform().setLocalPosition(at);
  auto& rb = o.addComponent<plat::Rigidbody>();
  // A kinematic body follows its transform instead of forces, so the part keeps its place on the
  // person.
  rb.setKinematic(true);
  return o;
}
void capsule(plat::World& w, plat::GameObject& root, const char* name, const char* tag, plat::Vec3 at,
             float h, float r) {
  auto& c = part(w, root, name, tag, at).addComponent<plat::CapsuleCollider>();
  c.setHeight(h);
  c.setRadius(r);
}
void box(plat::World& w, plat::GameObject& root, const char* name, const char* tag, plat::Vec3 at,
         plat::Vec3 size) {
  part(w, root, name, tag, at).addComponent<plat::BoxCollider>().setSize(size);
}
}  // namespace

plat::GameObject& personTemplate(plat::World& world) {
  if (plat::GameObject* t = world.findTemplate("Person")) return *t;
  definePeopleLayer();
  plat::GameObject& root = world.createTemplate("Person");
  root.setTag("Target");
  root.setLayer(kPeopleLayer);
  auto& rb = root.addComponent<plat::Rigidbody>();
  rb.setKinematic(true);
  rb.setFreezeRotation(true);
  auto& near = root.addComponent<plat::BoxCollider>();
  near.setTrigger(true);
  near.setIgnoreOwnHierarchy(true);
  // Centred at half its height, the box reaches from 0 to 1.9, past the top of the head at 1.65 +
  // 0.13 = 1.78. It extends 0.45 to each side, so the arms, whose outer edge is at 0.29 + 0.06 =
  // 0.35, lie within it.
  near.setCenter({0, 0.95f, 0});
  near.setSize({0.9f, 1.9f, 0.9f});
  auto& agent = root.addComponent<plat::NavAgent>();
  agent.setSpeed(1.4f);
  agent.setStoppingDistance(0.5f);
  root.addComponent<plat::Animator>().setController(&personController());
  root.addComponent<WalkingCharacter>();

  // Positions are relative to the root, with the feet near height 0 and the left side at negative
  // x. The chest spans 1.075 to 1.525 and the pelvis 0.81 to 1.09, so they overlap by 0.015; keep
  // that overlap when resizing them, or a gap opens in the torso.
  part(world, root, "Head", "Head", {0, 1.65f, 0}).addComponent<plat::SphereCollider>().setRadius(0.13f);
  box(world, root, "Chest", "Body", {0, 1.3f, 0}, {0.4f, 0.45f, 0.25f});
  box(world, root, "Pelvis", "Body", {0, 0.95f, 0}, {0.36f, 0.28f, 0.22f});
  capsule(world, root, "UpperArmL", "Arms", {-0.29f, 1.32f, 0}, 0.34f, 0.06f);
  capsule(world, root, "LowerArmL", "Arms", {-0.29f, 1.0f, 0}, 0.3f, 0.05f);
  capsule(world, root, "UpperArmR", "Arms", {0.29f, 1.32f, 0}, 0.34f, 0.06f);
  capsule(world, root, "LowerArmR", "Arms", {0.29f, 1.0f, 0}, 0.3f, 0.05f);
  capsule(world, root, "UpperLegL", "Legs", {-0.1f, 0.62f, 0}, 0.42f, 0.08f);
  capsule(world, root, "LowerLegL", "Legs", {-0.1f, 0.22f, 0}, 0.4f, 0.07f);
  capsule(world, root, "UpperLegR", "Legs", {0.1f, 0.62f, 0}, 0.42f, 0.08f);
  capsule(world, root, "LowerLegR", "Legs", {0.1f, 0.22f, 0}, 0.4f, 0.07f);

  plat::GameObject& status = world.createObject("StatusCanvas", &root.transform());
  // Above the near-miss box, whose top is at 1.9; the canvas and its icon get no collider here.
  status.transform().setLocalPosition({0, 2.1f, 0});
  status.addComponent<plat::Canvas>().mode = plat::Canvas::Mode::World;
  plat::GameObject& alertIcon = world.createObject("Alert", &status.transform());
  alertIcon.addComponent<plat::Image>();

  auto& t = root.addComponent<Target2>();
  const StatusIcons& icons = statusIcons();
  t.canvas = status;
  t.targetInfoImage = alertIcon.getComponent<plat::Image>();
  t.questionMarkImg = &icons.questionMark;
  t.ExclamationPointImg = &icons.exclamation;
  t.alertImg = &icons.alert;
  t.CallBodyguardsImg = &icons.callBodyguards;
  t.targetMissionHit = &icons.missionTarget;
  t.viewRadius = 30;
  t.viewAngle = 120;
  // Limits the mask to the layer that the root and the parts carry, so putting them on another
  // layer means changing it here too.
  t.targetMask = int(plat::Layers::maskOf(kPeopleLayer));
  return root;
}

}  // namespace people
