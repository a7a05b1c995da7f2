#pragma once
// The rifle object of a mission: its mounted parts (scope, magazine, bipod), the mount points,
// the bipod's ground placement and the switch between the main view and the scope view.

#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class MainGunClass : public plat::Component {
 public:
  plat::Ref<plat::GameObject> scopeOnGun, magInGun, bipodOnGun;        // mounted parts
  plat::Ref<plat::GameObject> goScopeOnGun, goMagInGun, goBipodOnGun;  // part templates of the rifle
  plat::Ref<plat::GameObject> bipodOnGroundPoint;
  bool zoomState = false;
  int bullets = 0;
  plat::Ref<plat::GameObject> scopePosition, magPositiopn, bipodPositiopn;
  bool bipodOnGounDefault = false;
  plat::Ref<plat::Camera> mainCamera;

  // Mounts scope, magazine and bipod, turns the rig to the firing direction and places the bipod
  // on the ground at the firing position.
  void mountParts(plat::GameObject* bipodPointOnGround, plat::Vec3 rotateGunOnStart);
  // Draws through the main camera when false and through the scope's view camera when true,
  // hiding the scope's own objects while zoomed; returns zoom.
  bool zoom(bool zoom);
  // The scope camera (child tagged "ScopeCam"): the shot's axis and the zoomed field of view.
  plat::Camera* scopeCamera() const;
  // The camera the player looks through in the scope view: the scope's `scopeWievCamera`, the
  // scope camera on a scope without one.
  plat::Camera* scopeViewCamera() const;

  void visitFields(plat::FieldVisitor& v) override {
    v("scopeOnGun", scopeOnGun)("magInGun", magInGun)("bipodOnGun", bipodOnGun)("goScopeOnGun", goScopeOnGun)(
        "goMagInGun", goMagInGun)("goBipodOnGun", goBipodOnGun)("bipodOnGroundPoint", bipodOnGroundPoint)(
        "zoomState", zoomState)("bullets", bullets)("scopePosition", scopePosition)(
        "magPositiopn", magPositiopn)("bipodPositiopn", bipodPositiopn)(
        "bipodOnGounDefault", bipodOnGounDefault)("mainCamera", mainCamera);
  }
};
