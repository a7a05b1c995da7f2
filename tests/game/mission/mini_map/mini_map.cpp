/*
 * Builds a small playable map in code: surfaces, reacting objects, trigger volumes, the runner
 * with its canvas, the firing rig, routes, people and a navigation mesh. buildRunnerTemplates()
 * fills the world's template store first, because buildMiniMap() then dereferences templates by
 * name without checking them. Objects are made before whatever refers to them, so the runner
 * exists before the people, and the lamps before the electric box that powers them. Solids that
 * should shape walking are collected in one NavGeometry, which is baked at the very end. Positions
 * are tied to each other, so moving one object usually means moving its partners.
 */
#include "tests/game/mission/mini_map/mini_map.h"

#include "platform/ui/rect_transform.h"

#include "game/mission/bullet_ejected.h"
#include "game/mission/game_runner.h"
#include "game/mission/gun_script.h"
#include "game/mission/main_animations_script.h"
#include "game/mission/static_value_component.h"
#include "game/targets/barrel.h"
#include "game/targets/day_time_light_maps_set.h"
#include "game/targets/destroy_target_on_hit.h"
#include "game/targets/drop_object.h"
#include "game/targets/electric_box.h"
#include "game/targets/hide_target.h"
#include "game/targets/hit_lamp.h"
#include "game/targets/newa_mash_agent_walking.h"
#include "game/targets/open_dor.h"
#include "game/targets/person_template.h"
#include "game/targets/target2.h"
#include "game/targets/window.h"
#include "game/ui/custom_check_box.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "tests/game/mission/mini_map/control_camera_stand_in.h"
#include "tests/game/mission/mini_map/mini_map_view.h"

using plat::Vec3;
using Anim = Stops::onReachPintAnimation;
using Role = targetStat::targetPosition;

namespace minimap {
namespace {

// Returns the template of that name if the world has one and creates an empty one otherwise, so
// asking twice does not make a second.
plat::GameObject& templ(plat::World& w, const char* name) {
  if (plat::GameObject* t = w.findTemplate(name)) return *t;
  return w.createTemplate(name);
}

plat::GameObject& point(plat::World& w, plat::Scene& s, const char* name, Vec3 at) {
  plat::GameObject& o = w.createObjectIn(s, name);
  o.transform().setPosition(at);
  return o;
}

// The size is the full extent around the center: a 3 high wall centered at y 1.5 stands on the
// ground at y 0. The box enters the navigation geometry only when nav is passed; without it the
// object can be struck but the baked mesh knows nothing of it.
plat::GameObject& solid(plat::World& w, plat::Scene& s, const char* name, const char* tag, Vec3 center,
                        Vec3 size, plat::NavGeometry* nav = nullptr) {
  plat::GameObject& o = point(w, s, name, center);
  o.setTag(tag);
  o.addComponent<plat::BoxCollider>().setSize(size);
  if (nav) nav->addBox(center, size);
  return o;
}

// An area that notices people instead of stopping them: the collider is a trigger, and the layer
// keeps it out of the way of ordinary raycasts.
plat::GameObject& volume(plat::World& w, plat::Scene& s, const char* name, Vec3 center, Vec3 size) {
  plat::GameObject& o = point(w, s, name, center);
  o.setLayer(plat::Layers::IgnoreRaycast);
  auto& c = o.addComponent<plat::BoxCollider>();
  c.setTrigger(true);
  c.setSize(size);
  return o;
}

// Makes one person from the shared template and fills in what differs: role, name, route and
// runner. The route is taken by value and moved in, so each person owns its own list of stops.
Target2& person(plat::World& w, const char* name, Role role, TargetsNames::name n, Vec3 at,
                std::vector<Stops> route, GameRunner& runner) {
  plat::GameObject& o = w.instantiate(people::personTemplate(w));
  o.setName(name);
  o.transform().setPosition(at);
  auto& t = *o.getComponent<Target2>();
  t.targStatusInGame = role;
  t.targetName = n;
  t.pointsToVisit = std::move(route);
  t.gameRunner = runner;
  // Only bodyguards get this speed; the target and the civilians keep the one from the template.
  if (role == Role::bodyguard) o.getComponent<plat::NavAgent>()->setSpeed(1.6f);
  return t;
}

// The materials the map's objects change to when broken and the scope's blur pictures; shared by
// every MiniMap world.
struct Materials {
  plat::Material burnt{"BurntElectricBox"};
  plat::Material brokenLamp{"BrokenLamp"};
  plat::Material droppedCrate{"DroppedCrate"};
  plat::Texture dayScope{"DayScope"};
  plat::Texture nightScope{"NightScope"};
};
const Materials& materials() {
  // Built on first use and kept until the program ends, so the pointers that components store stay
  // valid even when one world is destroyed and another is built.
  static const Materials m;
  return m;
}

// A barrel: the barrel component on the root, its intact model (the first child) tagged "Barrel".
Barrel& barrel(plat::World& w, plat::Scene& s, const char* name, Vec3 at) {
  plat::GameObject& o = point(w, s, name, at);
  o.addComponent<plat::AudioSource>().setPlayOnAwake(false);
  auto& b = o.addComponent<Barrel>();
  plat::GameObject& model = w.createObject("Model", &o.transform());
  model.setTag("Barrel");
  // The position is in world space. Half of the 1.2 height lifts the model so that its collider
  // spans y 0 to 1.2 above a barrel placed on the ground.
  model.transform().setPosition(at + Vec3{0, 0.6f, 0});
  model.addComponent<plat::BoxCollider>().setSize({0.8f, 1.2f, 0.8f});
  model.addComponent<plat::MeshRenderer>();
  // These three lookups are not checked, so buildRunnerTemplates() must have run in this world
  // first.
  b.destroyeadBarrel = *w.findTemplate("BarrelWreck");
  b.fireParticle = *w.findTemplate("BarrelFire");
  b.explosionParticle = *w.findTemplate("BarrelFlash");
  return b;
}

// A lamp hanging at `at`: tagged "Lamp", a kinematic body that falls when shot, its bulb a child.
plat::GameObject& lamp(plat::World& w, plat::Scene& s, const char* name, Vec3 at) {
  plat::GameObject& o = solid(w, s, name, "Lamp", at, {0.4f, 0.4f, 0.4f});
  o.addComponent<plat::MeshRenderer>();
  // Kinematic keeps the lamp hanging; gravity has no effect on it until that is switched off.
  o.addComponent<plat::Rigidbody>().setKinematic(true);
  plat::GameObject& bulb = w.createObject("Bulb", &o.transform());
  // The lamp's box reaches 0.2 below its center, so the bulb hangs 0.1 under it.
  bulb.transform().setPosition(at - Vec3{0, 0.3f, 0});
  bulb.addComponent<plat::Light>().setType(plat::LightType::Point);
  auto& l = o.addComponent<hitLamp>();
  l.lamp = bulb;
  l.destroyedMat = &materials().brokenLamp;
  return o;
}

plat::GameObject& textTemplate(plat::World& w, const char* name) {
  plat::GameObject& t = templ(w, name);
  // A template that already exists may have its Text, so a second call does not add another.
  if (!t.getComponent<plat::Text>()) t.addComponent<plat::Text>();
  return t;
}

}  // namespace

void buildRunnerTemplates(plat::World& w) {
  // This template marks the whole set as built: a second map in the same world returns here and
  // reuses everything.
  if (w.findTemplate("ObjectiveCheckBox")) return;
  templ(w, "ObjectiveListPanel");
  plat::GameObject& box = templ(w, "ObjectiveCheckBox");
  plat::GameObject& label = w.createObject("Text", &box.transform());
  auto& row = box.addComponent<CustomCheckBox>();
  // The row keeps a reference to the Text on its child label, which is why the label is created
  // before the row component is filled.
  row.missionText = label.addComponent<plat::Text>();
  textTemplate(w, "CountDownText");
  buildEndWindowTemplates(w);
  // These effects are bare named objects without components. That is enough for them to be
  // instantiated and then found by name, as the window test does with "GlassHole(Clone)".
  for (const char* fx :
       {"BloodPool", "IronHole", "WoodHole", "ConcreteHole", "GlassHole", "IronSparks", "IncendiaryFlash",
        "TracerSparks", "BarrelWreck", "BarrelFire", "BarrelFlash", "ElectricSpark", "BrokenWindow"})
    templ(w, fx);
  // The visible tracer: a glowing bullet that flies from the scope.
  plat::GameObject& tracer = templ(w, "TracerBullet");
  w.createObject("Glow", &tracer.transform());
  // Uses TracerSparks, so it has to come after the loop that creates that template.
  tracer.addComponent<BulletEjected>().incendiaryParticle = *w.findTemplate("TracerSparks");
}

void buildMiniMap(plat::World& w, plat::Scene& s) {
  // Runs ahead of the first use of the person template further down.
  people::definePeopleLayer();
  buildRunnerTemplates(w);
  // person() names no scene when it instantiates, so the active one must be set before any people
  // are made.
  w.setActiveScene(s);
  // Collects only the solids that are given &nav: the ground, WoodCrate and IronContainer. The
  // other surfaces and the reacting objects do not shape the walkable mesh.
  plat::NavGeometry nav;

  // Ground and surfaces of each material.
  solid(w, s, "Ground", "Ground", {0, -0.5f, 50}, {90, 1, 110}, &nav);
  solid(w, s, "WallA", "Wall", {-3, 1.5f, 25}, {2, 3, 0.3f});
  solid(w, s, "ConcritPillar", "Concrit", {3, 1.5f, 25}, {1, 3, 1});
  solid(w, s, "Sandbag", "allMaterjals", {6, 0.5f, 25}, {2, 1, 0.6f});
  solid(w, s, "WoodCrate", "Wood", {0, 1, 54}, {2, 2, 1}, &nav);
  solid(w, s, "IronContainer", "Iron", {-25, 1.5f, 45}, {6, 3, 3}, &nav);
  solid(w, s, "Decor", "Untagged", {25, 1, 30}, {1, 2, 1});

  // Reacting objects: a window before Frank's second point, two barrels beside G2's point, an
  // electric box powering lamps L1 and L2, lamp L3 near G1, and a crate hanging over C2's seat.
  solid(w, s, "WindowW1", "Window", {4, 1.5f, 42.5f}, {3, 3, 0.1f}).addComponent<window>().brokenWindow =
      *w.findTemplate("BrokenWindow");
  // The barrels stand 3 apart, and G2's first stop at (8, 36) is about 3.6 from this one: 2 across
  // and 3 deep. The chain test depends on these distances.
  barrel(w, s, "BarrelB1", {10, 0, 33});
  barrel(w, s, "BarrelB2", {13, 0, 33});
  plat::GameObject& l1 = lamp(w, s, "LampL1", {-17, 3, 50});
  plat::GameObject& l2 = lamp(w, s, "LampL2", {-13, 3, 55});
  lamp(w, s, "LampL3", {-8, 3, 36});
  plat::GameObject& housing = point(w, s, "ElectricBoxHousing", {-15, 0, 53});
  plat::GameObject& boxObject = w.createObject("ElectricBoxE1", &housing.transform());
  boxObject.setTag("ElectricBox");
  // Half of the 1.5 height, so the box stands on the ground while its housing has its origin at y
  // 0.
  boxObject.transform().setPosition({-15, 0.75f, 53});
  boxObject.addComponent<plat::BoxCollider>().setSize({1, 1.5f, 0.6f});
  boxObject.addComponent<plat::MeshRenderer>();
  w.createObject("Cover", &housing.transform()).addComponent<plat::MeshRenderer>();
  auto& box = boxObject.addComponent<ElectricBox>();
  box.particle = *w.findTemplate("ElectricSpark");
  box.destroyedMat = &materials().burnt;
  // Only L1 and L2 are tied to the box; L3 hangs on its own.
  box.lights = {l1, l2};
  // Shares x 14 and z 48 with C2's first stop, so it falls straight onto the seat. Its underside
  // hangs at y 3.
  plat::GameObject& crate = point(w, s, "DropObjectD1", {14, 3.5f, 48});
  crate.setTag("DropObject");
  crate.addComponent<plat::Rigidbody>().setKinematic(true);
  auto& crateBox = crate.addComponent<plat::BoxCollider>();
  crateBox.setSize({1, 1, 1});
  crateBox.setTrigger(true);
  crate.addComponent<plat::MeshRenderer>();
  crate.addComponent<DropObject>().destroyedMat = &materials().droppedCrate;

  // Volumes: stairs and a door on C1's way, the hidden-body ledge by G2 and a removal volume
  // below it.
  volume(w, s, "StairsS1", {-9, 1, 43}, {3, 2, 3}).addComponent<NewaMashAgentWalking>();
  volume(w, s, "DoorO1", {-11.5f, 1, 46.5f}, {2, 2, 2}).addComponent<OpenDor>();
  volume(w, s, "HideVolumeV1", {10, 1, 40}, {3, 3, 3}).addComponent<HideTarget>();
  // Spans y -4 to -2, wholly under the ground slab, whose underside is at y -1, so nobody walking
  // on the surface touches it.
  volume(w, s, "RemovalV2", {10, -3, 40}, {3, 2, 3}).addComponent<DestroyTargetOnHit>();

  // The canvas the runner lays out on.
  plat::GameObject& canvas = point(w, s, "Canvas", {});
  canvas.addComponent<plat::Canvas>();
  auto& safe = w.createObject("CanvasSaftyScreen", &canvas.transform()).addComponent<plat::RectTransform>();
  // Anchors at opposite corners stretch the rectangle over its whole parent.
  safe.setAnchors({0, 0}, {1, 1});
  plat::GameObject& info = w.createObject("MainGameInfoCanvas", &canvas.transform());
  plat::GameObject& timer = w.createObject("Timer", &info.transform());
  timer.addComponent<plat::Text>();
  w.createObject("TargetHighStatus", &canvas.transform());

  // The runner.
  plat::GameObject& runnerObject = point(w, s, "GameRunner", {});
  auto& runner = runnerObject.addComponent<GameRunner>();
  runnerObject.addComponent<StaticValueComponent>();
  w.createObject("BackgroundSound", &runnerObject.transform())
      .addComponent<plat::AudioSource>()
      .setLoop(true);
  runner.canvas = canvas;
  runner.MainGameInfoCanvas = info;
  runner.timerT = timer.getComponent<plat::Text>();
  runner.missionSpownPoint = *w.findTemplate("ObjectiveListPanel");
  runner.customCheckBox = *w.findTemplate("ObjectiveCheckBox");
  runner.CountDownText = *w.findTemplate("CountDownText");
  runner.missionFinishedScrean = *w.findTemplate("WonWindow");
  runner.gameOverScin = *w.findTemplate("LostWindow");
  runner.ironHole = *w.findTemplate("IronHole");
  runner.woodHole = *w.findTemplate("WoodHole");
  runner.concritHole = *w.findTemplate("ConcreteHole");
  runner.glassHole = *w.findTemplate("GlassHole");
  runner.ironSarks = *w.findTemplate("IronSparks");
  // The values 0 to 5 each get an entry with the same two templates, the tracer first and the
  // flash second.
  for (int k = 0; k <= 5; ++k) {
    bulletProjectails b;
    b.bulletType = sameInfo::bullet(k);
    b.projectails = {*w.findTemplate("TracerBullet"), *w.findTemplate("IncendiaryFlash")};
    runner.bulletTypes.push_back(b);
  }
  // The same point as BipodRotationPoint below; the two should move together.
  plat::GameObject& bipodGround = point(w, s, "BipodGround", {0, 2, 0});
  runner.bipodPointOnGround = bipodGround;
  // Day or night: the sky and the scope's blur picture; night-only lights hidden by day.
  auto& lighting = runnerObject.addComponent<DayTimeLightMapsSet>();
  lighting.DayScope = &materials().dayScope;
  lighting.NightScope = &materials().nightScope;
  plat::GameObject& nightLight = point(w, s, "NightLight", {0, 4, 45});
  nightLight.addComponent<plat::Light>().setType(plat::LightType::Point);
  runner.itemsToHideDay = {nightLight};

  // The firing rig, facing +z.
  plat::GameObject& pivot = point(w, s, "BipodRotationPoint", {0, 2, 0});
  pivot.setTag("BipodRotationPoint");
  plat::GameObject& player = w.createObject("Player", &pivot.transform());
  player.setTag("Player");
  plat::GameObject& viewObject = w.createObject("ViewController", &player.transform());
  plat::GameObject& mainCam = w.createObject("MainCam", &viewObject.transform());
  mainCam.setTag(std::string(plat::Camera::kMainCameraTag));
  mainCam.addComponent<plat::Camera>();
  plat::GameObject& riflePoint = w.createObject("RiflePoint", &viewObject.transform());
  plat::GameObject& rifle = w.createObject("Rifle", &riflePoint.transform());
  rifle.setTag("Gun");
  auto& gun = rifle.addComponent<gunScript>();
  rifle.addComponent<MainAnimationsScript>();
  plat::GameObject& scopeCam = w.createObject("ScopeCam", &rifle.transform());
  scopeCam.setTag("ScopeCam");
  scopeCam.transform().setLocalPosition({0, 0, 0.3f});
  auto& scopeCamera = scopeCam.addComponent<plat::Camera>();
  scopeCamera.setFieldOfView(20);
  scopeCamera.setEnabled(false);  // drawn through the scope's view camera
  gun.mainCamera = mainCam.getComponent<plat::Camera>();
  // Called once the rifle, its scope camera and the canvas exist, since the view is built from
  // them.
  auto& view = buildViewController(w, s, canvas, viewObject, rifle);
  view.targetBlood = *w.findTemplate("BloodPool");
  Bullets list;
  list.Name = "Default";
  list.avalebleBulletsInGun = {Bullet{"Default", 880, Bullet::BulletTipe::Normal}};
  view.gunBulletList = {list};
  runner.cameraControl = view;
  runner.ScoreRow = *w.findTemplate("ScoreRow");

  // Route points and hide points.
  auto& f1 = point(w, s, "F1", {0, 0, 40});
  // Behind the window: a line from the rig at x 0, z 0 to this stop crosses z 42.5 at about x 3.9,
  // inside the pane's span of 2.5 to 5.5.
  auto& f2 = point(w, s, "F2", {4, 0, 44});
  auto& g1a = point(w, s, "G1a", {-6, 0, 38});
  auto& g1b = point(w, s, "G1b", {-8, 0, 42});
  auto& g2a = point(w, s, "G2a", {8, 0, 36});
  // The center of HideVolumeV1 in x and z, so G2 is inside that volume at its second stop.
  auto& g2b = point(w, s, "G2b", {10, 0, 40});
  auto& c1a = point(w, s, "C1a", {-4, 0, 36});
  auto& c1b = point(w, s, "C1b", {-14, 0, 50});
  auto& c2a = point(w, s, "C2a", {14, 0, 48});
  auto& c2b = point(w, s, "C2b", {16, 0, 45});
  // The third point lies behind WoodCrate as seen from the rig: the crate is 2 high, as high as
  // the pivot, and ends at z 54.5.
  const Vec3 hides[] = {{-12, 0, 30}, {12, 0, 30}, {0, 0, 56}, {-20, 0, 62}, {20, 0, 62}, {6, 0, 60}};
  for (int i = 0; i < 6; ++i) {
    std::string name = "H" + std::to_string(i + 1);
    Stops h;
    h.targetPoint = point(w, s, name.c_str(), hides[i]);
    // Turned to face -z, back toward the rig; the remaining fields keep their defaults.
    h.rotatPosition = {0, 180, 0};
    runner.pointsToHide.push_back(h);
  }

  // People, in scene order: the named target, the bodyguards, the civilians.
  person(w, "Frank_Lee", Role::target, TargetsNames::name::Frank_Lee, {0, 0, 40},
         {Stops(f1, 12, Anim::Sit, {0, 180, 0}), Stops(f2, 8, Anim::Nothing, {0, 270, 0})}, runner);
  // Like the others, G1 starts exactly on the first stop of its route. At 90 degrees it looks
  // along +x and G2 at 270 looks along -x, so the two guards face each other's side.
  person(w, "G1", Role::bodyguard, TargetsNames::name::none, {-6, 0, 38},
         {Stops(g1a, 10, Anim::lookPlayer, {0, 90, 0}), Stops(g1b, 10, Anim::lean, {0, 90, 0})}, runner);
  person(w, "G2", Role::bodyguard, TargetsNames::name::none, {8, 0, 36},
         {Stops(g2a, 10, Anim::lookPlayer, {0, 270, 0}), Stops(g2b, 10, Anim::lean, {0, 270, 0})}, runner);
  person(w, "C1", Role::civilian, TargetsNames::name::none, {-4, 0, 36},
         {Stops(c1a, 9, Anim::Nothing, {0, 90, 0}), Stops(c1b, 9, Anim::Nothing, {0, 90, 0})}, runner);
  person(w, "C2", Role::civilian, TargetsNames::name::none, {14, 0, 48},
         {Stops(c2a, 20, Anim::Sit, {0, 180, 0}), Stops(c2b, 6, Anim::Nothing, {0, 270, 0})}, runner);

  // Baking has to follow the last solid() that adds to nav, as a box added later would be missing
  // from the mesh. With cells of 0.25 the 90 by 110 ground becomes a grid of 360 by 440.
  plat::NavBakeSettings bake;
  bake.cellSize = 0.25f;
  bake.cellHeight = 0.1f;
  plat::NavSystem::of(w).setMesh(plat::NavigationMesh::bake(nav, bake));
}

}  // namespace minimap
