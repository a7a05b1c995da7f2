// ControlCamera: scene start, the per-frame aim ray and highlight, the per-physics-step level of
// detail, and the scope's blur. Looking and zooming, the screen-edge markers, and sway and recoil
// have files of their own.

#include "game/mission/control_camera.h"

#include "platform/render/sprite.h"

#include <cmath>

#include "game/mission/all_animator_sum.h"
#include "game/mission/game_runner.h"
#include "game/mission/geted_pointst_sc.h"
#include "game/mission/gun_script.h"
#include "game/mission/scope.h"
#include "game/mission/static_value_component.h"
#include "game/profile/find.h"
#include "game/profile/static_value.h"
#include "game/targets/my_lod_group.h"
#include "game/targets/target2.h"
#include "game/workshop/item_info_component.h"
#include "game/workshop/mag_info.h"
#include "platform/content/content.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"

using plat::Vec2;
using plat::Vec3;

namespace {
// Sets up the player's view when a mission starts, then runs its work for each frame and each
// physics step. The order in start matters, because settings, difficulty, rifle model, scene
// parts, scope and zoom speed each build on what was found before. In a frame, update refits the
// screen panel if needed, casts the aim ray, reads input and turns the rifle; a pause or a cleared
// canRotate stops all but the first. The ray feeds the distance text, the arrows and the list of
// glowing materials, which highlight fills and the releaseGlow routine empties.
constexpr std::string_view kScopeMatBlur = "Texture2D_12f749a2eb6e4a99979a9e25e54c0b99";

bool glowsUnderCrossHair(const plat::GameObject& o) {
  return o.compareTag("Barrel") || o.compareTag("ElectricBox") || o.compareTag("DropObject") ||
         o.compareTag("Lamp");
}
}  // namespace

// Parts that findSceneParts looks up by name, such as bulletText, breathingImage and aimRig, are
// left out here, since a scene has no need to supply them. The settings go through their own
// helper because they are an optional structure, not a plain field.
void ControlCamera::visitFields(plat::FieldVisitor& v) {
  MissionView::visitFields(v);
  v("onPause", onPause)("onFirescrean", onFirescrean)("zoomIn", zoomIn)("canMove", canMove)(
      "canRotate", canRotate)("canZoom", canZoom)("onbutton", onbutton)("animationRunning", animationRunning)(
      "Reloading", Reloading)("ZoomWithslider", ZoomWithslider)("noUseZoom", noUseZoom)(
      "minBulletsUset", minBulletsUset)("closeMainZoomButton", closeMainZoomButton)(
      "showHandsOnStart", showHandsOnStart)("minAlowdBullets", minAlowdBullets)("xAngle", xAngle)(
      "yAngle", yAngle)("minRotate", minRotate)("maxRotate", maxRotate)("scopeMoveSpeed", scopeMoveSpeed)(
      "scopeMoveSpeedCalX", scopeMoveSpeedCalX)("scopeMoveSpeedCalY", scopeMoveSpeedCalY)(
      "gunIdleAnimationRotation", gunIdleAnimationRotation)(
      "normalIdleAnimationRotation", normalIdleAnimationRotation)("maxGunStability", maxGunStability)(
      "minGunStability", minGunStability)("animationSpeed", animationSpeed)("odstopanjeDoTockeAnimacijaIdle",
                                                                            odstopanjeDoTockeAnimacijaIdle)(
      "RecoilRotation_Aim", RecoilRotation_Aim)("RotationDampTime", RotationDampTime)("Recoil1", Recoil1)(
      "vind", vind)("dificulty", dificulty)("currentZoom", currentZoom)("scopeRadious", scopeRadious)(
      "maxHeightOfAir", maxHeightOfAir)("minHeightOfAir", minHeightOfAir)("breathBarHeight", breathBarHeight)(
      "gunBulletList", gunBulletList)("rifflePivot", rifflePivot)("zoomButton", zoomButton)(
      "fireButtons", fireButtons)("FireScope", FireScope)("vindText", vindText)("score", score)(
      "targetStatusArrow", targetStatusArrow)("mainTagetOnScopeIcone", mainTagetOnScopeIcone)(
      "noBulletsImage", noBulletsImage)("noBulletInGunSound", noBulletInGunSound)(
      "guideZoomImage", guideZoomImage)("ChooseScopeTypeWindow", ChooseScopeTypeWindow)(
      "settingsOriginal", settingsOriginal)("pSettingsWindow", pSettingsWindow)("scopeMat", scopeMat)(
      "zoomSlider", zoomSlider)("zoomSliderText", zoomSliderText)("canvas", canvas)(
      "getedPointsPintTextSistem", getedPointsPintTextSistem)("audioSource", audioSource);
  visitSettings(v, "settings", settings_);
}

// The reference is held as a plain component, hence the cast; if it is empty or of another type,
// the current runner is used. The result can still be null, so callers test it.
GameRunner* ControlCamera::theRunner() const {
  if (auto* r = dynamic_cast<GameRunner*>(runner.get())) return r;
  return GameRunner::curent();
}

// Returns a reference, so the defaults must be static to outlive the call. A reference into
// settings_ shows new values once CloseSettingsWindow assigns them.
const GameSettings& ControlCamera::settings() const {
  static const GameSettings kDefaults;
  return settings_ ? *settings_ : kDefaults;
}

MainGunClass* ControlCamera::gun() const { return gun_.get(); }

void ControlCamera::awake() { controlCamera = this; }

void ControlCamera::onDestroy() {
  // Clears the shared pointer only while it still names this controller, so a successor that has
  // already registered itself is not wiped out.
  if (controlCamera.get() == this) controlCamera.reset();
}

// ---------------------------------------------------------------- scene start

void ControlCamera::start() {
  controlCamera = this;
  GameRunner* r = theRunner();
  if (r) {
    runner = plat::Ref<plat::Component>(r);
    debug_ = r->debug;
    // settings_ is this controller's own value. Edits made during the run reach the runner when
    // CloseSettingsWindow hands them over.
    if (r->gameSettings) settings_ = r->gameSettings;
    if (!canvas) canvas = r->canvas;
  }
  if (canvas)
    if (plat::Transform* safe = find::findChild("CanvasSaftyScreen", canvas->transform()))
      SafePanelOnCanvas = safe->object();
  fitSafeArea();
  dificulty = settings().gameDifficulty;
  if (plat::Transform* g = find::findChildBayTag("Gun", transform()))
    gun_ = g->object().getComponent<gunScript>();
  // Coming from the hub, the rifle is the one selected there.
  if (!rifle && StaticValue::SelectedGunInfo()) rifle = StaticValue::SelectedGunInfo();
  // LoadArms needs both the scene's rifle in gun_ and the chosen rifle, so it comes after both
  // lookups. A null result keeps the scene's rifle.
  if (gunScript* arms = LoadArms()) gun_ = arms;
  findSceneParts();
  if (gun_) {
    if (rifle) {
      gun_->SetGun(*rifle, magazineBullets);
      // A mounted bipod steadies the rifle and takes part of its kick.
      float stability = float(rifle->stability), recoil = float(rifle->recoil);
      // A bipod that belongs to the rifle by default adds nothing here. For a fitted one the
      // ratings are summed: stability 60 with a bipod rated 10 gives 70.
      if (gun_->goBipodOnGun && !gun_->bipodOnGounDefault)
        if (auto* bipod = gun_->goBipodOnGun->getComponent<itemInfoComponent>()) {
          stability += float(bipod->info.stability);
          recoil += float(bipod->info.recoil);
        }
      setSteadiness(stability, recoil);
    }
    // Stays a default Bullet when the list or its first entry is empty; create is still called.
    Bullet first;
    if (!gunBulletList.empty() && !gunBulletList.front().avalebleBulletsInGun.empty())
      first = gunBulletList.front().avalebleBulletsInGun.front();
    gun_->controlCam = this;
    gun_->create(first);
    // The scope is looked up on the final rifle, after create has run: first the object the rifle
    // names, then a child tagged "Scope". With neither, scope_ stays null and zoom starts at 0.
    if (gun_->scopeOnGun) scope_ = gun_->scopeOnGun->getComponent<Scope>();
    if (!scope_)
      if (plat::Transform* s = find::findChildBayTag("Scope", gun_->transform()))
        scope_ = s->object().getComponent<Scope>();
  }
  if (scope_) {
    auto g = settings().graphicSetings;
    scope_->Create(g == GameSettings::graphicSet::VeryLow || g == GameSettings::graphicSet::Low);
    if (FireScope && scope_->scopeImagOnMap)
      if (auto* img = FireScope->getComponent<plat::Image>())
        img->sprite = &plat::Sprite::fromTexture(*scope_->scopeImagOnMap);
  }
  // Empty text refreshes the score line without raising a points message.
  printScore(achivedPoints, "");
  onFirescrean = false;
  vind = plat::Random::range(-10, 9);
  // The sign gives the wind its direction and is dropped from the text: -7 reads "7m/s", while
  // Fire passes the signed value to the rifle.
  if (vindText) vindText->setText(std::to_string(std::abs(vind)) + "m/s");
  // The first shot's elapsed time is therefore counted from scene start.
  lastShot_ = lastZoom_ = plat::Time::time();
  if (audioSource) audioSource->play();
  xAngle = yAngle = 0;
  // Fire compares this with the number of bullets used, so -1 switches the rule off for a count
  // that starts at zero.
  minAlowdBullets = r && r->minUsedBullets > 0 ? r->minUsedBullets : -1;
  currentZoom = scope_ ? scope_->curentZoom : 0;
  if (zoomSlider) {
    // Set quietly and before the listener is added: a change that reached ZoomSlider would count
    // as the player zooming, clear noUseZoom and be reported to the runner.
    zoomSlider->setValueWithoutNotify(0);
    zoomSlider->onValueChanged.add([self = plat::Ref<ControlCamera>(this)](float) {
      if (self) self->ZoomSlider();
    });
  }
  if (zoomSliderText) zoomSliderText->setText(scope_ ? scope_->zoomLabel() : "");
  if (MainGameTarget && !MainGameTarget->isDead) ShowMainTargetIconeOnScope();
  // Needs currentZoom and the settings, so it must follow both.
  calculateZoomSpeed();
  if (scopeMat) {
    auto* m = const_cast<plat::Material*>(scopeMat);
    // Matches the angles zeroed above; the material could otherwise still hold the turn of an
    // earlier run.
    m->setFloat(kScopeMatYaw, 0);
    m->setFloat(kScopeMatPitch, 0);
  }
  // The groups are gathered once, so one added to the world later gets no level of detail from
  // this controller.
  for (myLodGroup* g : object().world()->findObjectsOfType<myLodGroup>()) {
    g->onStart();
    myLodTargetL.emplace_back(g);
  }
  // canMove and canRotate are false by default, and update does no aiming until
  // ShowHandsAndGun(true) sets them.
  if (showHandsOnStart) ShowHandsAndGun(true);
}

// The first template whose gunTipe the rifle accepts wins, so load order decides when several fit.
// The fitted parts are written onto the new script here, before start calls SetGun and create on
// it.
gunScript* ControlCamera::LoadArms() {
  plat::Content* content = plat::Content::of(*object().world());
  if (!rifle || !content || !gun_) return nullptr;
  for (gunScript* model : content->loadAllTemplatesWith<gunScript>("Hands/")) {
    if (!rifle->findItemInMagCopatibleLIst(nullptr, model->gunTipe)) continue;
    gunScript& placeholder = *gun_;
    plat::Transform* point = placeholder.transform().parent();
    plat::GameObject& made = plat::instantiate(model->object(), point ? point : &transform());
    auto* arms = made.getComponent<gunScript>();
    arms->mainCamera = placeholder.mainCamera;
    // The parts fitted in the workshop, by their catalogue names.
    if (const auto& carried = StaticValue::SelectedGun()) {
      auto part = [&](std::string_view folder, const std::string& name) -> plat::GameObject* {
        // An empty name means nothing is fitted; the null result leaves the part the model came
        // with.
        return name.empty() ? nullptr : content->findResource(std::string(folder) + name);
      };
      if (plat::GameObject* scope = part("Scope/", carried->scope)) arms->goScopeOnGun = scope;
      // A rifle with a built-in magazine ignores the carried one. Otherwise the magazine's bullet
      // count, if above zero, replaces magazineBullets, which start then passes to SetGun.
      if (!rifle->magIntegrated)
        if (plat::GameObject* mag = part("Mag/", carried->mag)) {
          arms->goMagInGun = mag;
          if (auto* info = mag->getComponent<MagInfo>(); info && info->bullets > 0)
            magazineBullets = info->bullets;
        }
      if (plat::GameObject* bipod = part("Bipod/", carried->bipod)) arms->goBipodOnGun = bipod;
    }
    // The scene's scope, with its cameras, moves onto the model's mount.
    if (placeholder.scopeOnGun && !arms->goScopeOnGun) {
      plat::Transform* mount = arms->scopePosition ? &arms->scopePosition->transform() : &made.transform();
      placeholder.scopeOnGun->transform().setParent(mount, false);
      arms->scopeOnGun = placeholder.scopeOnGun;
    }
    // Comes last because the scope and main camera are taken from the placeholder first. gun_
    // still refers to it until start stores the returned rifle.
    plat::destroy(placeholder.object());
    return arms;
  }
  return nullptr;
}

// May run twice, since SetVisibleZoomSlider can call it before start does. An object that is not
// found leaves its field as it was, so scene-set references survive a missing name.
void ControlCamera::findSceneParts() {
  if (fireButtons) {
    const plat::Transform& fc = fireButtons->transform();
    if (plat::Transform* icon = find::findChild("holdBreathIcon", fc))
      if (plat::Transform* bar = find::findChild("ReadImageBreath", *icon))
        breathingImage = bar->object().getComponent<plat::RectTransform>();
    if (plat::Transform* reload = find::findChild("ReloadButton", fc))
      if (plat::Transform* t = find::findChild("bulletsText", *reload))
        bulletText = t->object().getComponent<plat::Text>();
    if (plat::Transform* s = find::findChild("ZoomSlider", fc)) {
      zoomSlider = s->object().getComponent<plat::Slider>();
      if (plat::Transform* t = find::findChild("ZoomText", *s))
        zoomSliderText = t->object().getComponent<plat::Text>();
    }
  }
  if (canvas) {
    if (plat::Transform* safe = find::findChild("CanvasSaftyScreen", canvas->transform()))
      SafePanelOnCanvas = safe->object();
    // Looked up only when empty, unlike the slider above, where a found object replaces the
    // scene's reference.
    if (!getedPointsPintTextSistem)
      if (plat::Transform* p = find::findChild("PointsTextInfo", canvas->transform()))
        getedPointsPintTextSistem = p->object().getComponent<GetedPointstSc>();
  }
  if (plat::Transform* t = find::findChild("Target", transform())) gunAimPoint = t->object();
  if (plat::Transform* t = find::findChild("GunStartPoint", transform())) startPointGunPoint = t->object();
  if (plat::Transform* t = find::findChild("TestPoint", transform())) testPoint = t->object();
  if (plat::Transform* t = find::findChild("Rig 1", transform()))
    aimRig = t->object().getComponent<plat::AimRig>();
  if (!audioSource) audioSource = object().getComponent<plat::AudioSource>();
}

// ---------------------------------------------------------------- every frame

plat::Camera* ControlCamera::aimCamera() const {
  // Prefers the camera component on the rifle's scope camera object and falls back to the one the
  // rifle reports. levelOfDetail copes with null.
  if (!gun_) return nullptr;
  if (gun_->scopeCamer)
    if (auto* c = gun_->scopeCamer->getComponent<plat::Camera>()) return c;
  return gun_->scopeCamera();
}

// The panel's anchors follow the safe area as shares of the screen, so everything laid out
// inside it stays clear of notches and rounded corners.
void ControlCamera::fitSafeArea() {
  plat::Rect safe = plat::Screen::safeArea();
  float w = float(plat::Screen::width()), h = float(plat::Screen::height());
  // Recorded before the panel is checked, so a scene without one does not try to refit in each
  // frame.
  fittedSafeArea_ = safe;
  fittedScreen_ = {w, h};
  if (!SafePanelOnCanvas) return;
  auto* rt = SafePanelOnCanvas->getComponent<plat::RectTransform>();
  if (!rt) return;
  // On a 2000 by 1000 screen with a safe area from x 100, 1800 wide and full height, the anchors
  // become (0.05, 0) and (0.95, 1).
  rt->setAnchors({safe.x / w, safe.y / h}, {safe.xMax() / w, safe.yMax() / h});
}

void ControlCamera::CheckScreenOrentation() {
  plat::Rect safe = plat::Screen::safeArea();
  plat::Vec2 size{float(plat::Screen::width()), float(plat::Screen::height())};
  // Exact comparison is fine here, as the stored values are plain copies of earlier readings and
  // not results of arithmetic.
  if (safe.x != fittedSafeArea_.x || safe.y != fittedSafeArea_.y || safe.width != fittedSafeArea_.width ||
      safe.height != fittedSafeArea_.height || size.x != fittedScreen_.x || size.y != fittedScreen_.y)
    fitSafeArea();
}

void ControlCamera::update() {
  CheckScreenOrentation();
  if (onPause || !canRotate) return;
  // Cast before input is read, so the ray uses the aim as it stood before this frame's turn.
  aimRay();
  readInput();
  if (canMove) turnRifle();
}

void ControlCamera::aimRay() {
  if (!gun_ || !gun_->tempPosScopeCAm) return;
  plat::Transform& cam = gun_->tempPosScopeCAm->transform();
  auto hit = plat::Physics::raycast(cam.position(), cam.forward());
  if (!hit) {
    distance = 0;
    return;
  }
  // Easy alone takes its distance from the ray, at three times the scene length: a hit 120 units
  // away reads 360.
  if (dificulty == GameSettings::gameDiffic::Easy) distance = 3 * hit->distance;
  if (scope_) scope_->setDistanceText(distance);
  if (zoomIn && glowsUnderCrossHair(hit->object())) {
    highlight(hit->object());
  } else {
    // With no current material, releaseGlow may empty the whole list. The flag keeps a second
    // routine from starting while one is at work.
    glowNow_ = nullptr;
    if (!gloweMaterial.empty() && !glowReleasing_) startRoutine(releaseGlow());
  }
  updateArrows(hit->point);
}

// Works on the shared material, so other objects drawn with it light up too. It is called in each
// frame the object stays aimed at, hence the search before adding.
void ControlCamera::highlight(plat::GameObject& o) {
  auto* r = o.getComponent<plat::Renderer>();
  plat::Material* m = r ? r->sharedMaterial() : nullptr;
  glowNow_ = m;
  if (!m) return;
  if (std::find(gloweMaterial.begin(), gloweMaterial.end(), m) == gloweMaterial.end())
    gloweMaterial.push_back(m);
  m->setFloat("GlowBool", 1);
}

plat::Routine ControlCamera::releaseGlow() {
  glowReleasing_ = true;
  while (!gloweMaterial.empty() && gloweMaterial.front() != glowNow_) {
    co_await plat::waitRealSeconds(0.3f);
    // The aim may have moved during the wait, so the front material is tested again before it goes
    // dark.
    if (gloweMaterial.empty() || gloweMaterial.front() == glowNow_) break;
    gloweMaterial.front()->setFloat("GlowBool", 0);
    gloweMaterial.erase(gloweMaterial.begin());
  }
  glowReleasing_ = false;
}

// ---------------------------------------------------------------- every physics step

void ControlCamera::fixedUpdate() {
  levelOfDetail();
  GunAimIdle();
  recoilReturn();
}

void ControlCamera::levelOfDetail() {
  // Without the scope, or without a camera to test against, all groups are shown in full.
  plat::Camera* cam = zoomIn ? aimCamera() : nullptr;
  for (auto& g : myLodTargetL) {
    if (!g) continue;
    if (!zoomIn || !cam) {
      g->zoomInShowTarget(1);
      continue;
    }
    Vec3 vp = cam->worldToViewportPoint(g->transform().position());
    // The visible range is 0 to 1 on both axes, widened so targets do not vanish at the edge: x
    // runs from -0.15 to 1.15 and y from -0.5 to 1.2. A group at x 1.1 is kept, one at x 1.2 is
    // off.
    bool off = vp.x + 0.15f <= 0 || vp.x - 0.15f >= 1 || vp.y + 0.5f <= 0 || vp.y - 0.2f >= 1;
    // The zoom picks which of the group's two methods is used; both get 0 for off view and 1 for
    // in view.
    if (currentZoom <= 50)
      g->ShowTargetLod(off ? 0 : 1);
    else
      g->zoomInShowTarget(off ? 0 : 1);
  }
}

// scopeMat is held as const, hence the cast. The picture is passed on as given, null included.
void ControlCamera::setScopeBlure(const plat::Texture* picture) {
  if (scopeMat) const_cast<plat::Material*>(scopeMat)->setTexture(kScopeMatBlur, picture);
}
