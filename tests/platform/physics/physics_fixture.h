#pragma once
// Small scenes built in code for the physics tests.

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register_physics.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace plat::testing {

inline constexpr float kStep = 0.02f;  // one physics step per frame

struct PhysicsScene {
  World world{WorldConfig{kStep}};
  Scene& scene = world.createScene("Test");

  GameObject& object(const std::string& name, Vec3 pos, Transform* parent = nullptr) {
    GameObject& o = parent ? world.createObject(name, parent) : world.createObjectIn(scene, name);
    o.transform().setPosition(pos);
    return o;
  }
  BoxCollider& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false,
                   Transform* parent = nullptr) {
    GameObject& o = object(name, pos, parent);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }
  SphereCollider& sphere(const std::string& name, Vec3 pos, float radius, bool trigger = false) {
    auto& c = object(name, pos).addComponent<SphereCollider>();
    c.setRadius(radius);
    c.setTrigger(trigger);
    return c;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(kStep);
  }
};

// A quad in the plane z = 0 from (-h, -h) to (h, h) whose front face looks toward -z.
inline CollisionMesh quadFacingMinusZ(float h) {
  return CollisionMesh("Quad", {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}}, {0, 1, 2, 0, 2, 3});
}

// Records trigger events as "object: enter other" lines; stays are counted.
class TriggerLog final : public ComponentT<TriggerLog> {
 public:
  static constexpr std::string_view kTypeName = "TriggerLog";
  std::vector<std::string>* lines = nullptr;
  int stays = 0;
  void onTriggerEnter(Collider& c) override {
    lines->push_back(object().name() + ": enter " + c.object().name());
  }
  void onTriggerStay(Collider&) override { ++stays; }
  void onTriggerExit(Collider& c) override {
    lines->push_back(object().name() + ": exit " + c.object().name());
  }
};

}  // namespace plat::testing
