/*
 * Mounts the rifle's parts from their templates, turns the player rig, places the bipod and
 * switches between the main and the scope camera. mountParts fills scopeOnGun, which the camera
 * look-ups and zoom read afterwards. Parts already mounted are kept.
 */
#include "game/mission/main_gun_class.h"

#include "game/mission/scope.h"
#include "game/profile/find.h"
#include "platform/scene/world.h"

void MainGunClass::mountParts(plat::GameObject* bipodPointOnGround, plat::Vec3 rotateGunOnStart) {
  if (goScopeOnGun && scopePosition && !scopeOnGun) {
    plat::GameObject& made = plat::instantiate(*goScopeOnGun, &scopePosition->transform());
    // The scope's own mounting point sits on the rifle's.
    if (Scope* s = made.getComponent<Scope>(); s && s->spownPoint)
      made.transform().setLocalPosition(made.transform().localPosition() -
                                        s->spownPoint->transform().localPosition());
    // The reference goes to the object tagged "Scope" below the mount point, which need not be the
    // root of the new instance.
    if (plat::Transform* s = find::findChildBayTag("Scope", scopePosition->transform()))
      scopeOnGun = s->object();
  }
  // A magazine that already sits under the mount point counts as mounted, even when magInGun is
  // empty.
  if (goMagInGun && magPositiopn && !magInGun && magPositiopn->transform().childCount() == 0)
    magInGun = plat::instantiate(*goMagInGun, &magPositiopn->transform());
  if (goBipodOnGun && bipodPositiopn && !bipodOnGounDefault && !bipodOnGun)
    bipodOnGun = plat::instantiate(*goBipodOnGun, &bipodPositiopn->transform());
  // The rig faces the firing direction whatever the rifle.
  if (plat::Transform* player = find::findParent("Player", transform()))
    if (plat::Transform* rig = player->parent()) rig->setEulerAngles(rotateGunOnStart);
  if ((bipodOnGun || bipodOnGounDefault) && bipodOnGroundPoint) {
    plat::Transform& point = bipodOnGroundPoint->transform();
    plat::Transform* player = find::findParent("Player", point);
    plat::Transform* pivot = find::findParent("BipodRotationPoint", point);
    // Moves the player back by its offset to the ground point, so that the point, a descendant of
    // the player, lands where the player stood. With the player at 1 and the point at 3 on one
    // axis, the player goes to -1 and the point to 1.
    if (player) player->setPosition(player->position() - (point.position() - player->position()));
    if (pivot && bipodPointOnGround) {
      pivot->setPosition(bipodPointOnGround->transform().position() + (point.position() - pivot->position()));
      pivot->setEulerAngles(rotateGunOnStart);
    }
  }
}

plat::Camera* MainGunClass::scopeCamera() const {
  // Without a mounted scope the search starts at the rifle itself, so a camera built into the
  // rifle is found too.
  const plat::Transform& from = scopeOnGun ? scopeOnGun->transform() : object().transform();
  if (plat::Transform* cam = find::findChildBayTag("ScopeCam", from))
    return cam->object().getComponent<plat::Camera>();
  return nullptr;
}

plat::Camera* MainGunClass::scopeViewCamera() const {
  if (Scope* s = scopeOnGun ? scopeOnGun->getComponent<Scope>() : nullptr; s && s->scopeWievCamera)
    return s->scopeWievCamera.get();
  return scopeCamera();
}

bool MainGunClass::zoom(bool z) {
  if (mainCamera) mainCamera->setEnabled(!z);
  if (plat::Camera* c = scopeViewCamera()) c->setEnabled(z);
  if (Scope* s = scopeOnGun ? scopeOnGun->getComponent<Scope>() : nullptr) s->HideScopeObjects(!z);
  zoomState = z;
  return z;
}
