// The shipped content folder: every file loads and every scene builds with the game's component
// types; the catalogue keeps the rules between its folders; the Mountain map carries what the
// mission needs, with a clip in every sound field; and Mountain runs in the headless engine with
// people walking their routes and its sounds playing.

#include <gtest/gtest.h>

#include "apps/sniper/components.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "apps/sniper/play_setup.h"
#include "game/mission/bolt_rifles_animatio_n_sc.h"
#include "game/mission/bullet_bolt_rifle.h"
#include "game/mission/control_camera.h"
#include "game/mission/game_runner.h"
#include "game/mission/gun_script.h"
#include "game/mission/half_automatic_gun.h"
#include "game/mission/main_animations_script.h"
#include "game/mission/register_mission_play.h"
#include "game/mission/static_value_component.h"
#include "game/profile/static_value.h"
#include "game/targets/day_time_light_maps_set.h"
#include "game/targets/gondola.h"
#include "game/targets/hide_target.h"
#include "game/targets/moution_game_runer.h"
#include "game/targets/register_map_objects.h"
#include "game/targets/target2.h"
#include "game/ui/custom_check_box.h"
#include "game/ui/register_game_ui.h"
#include "game/workshop/item_info_component.h"
#include "platform/anim/animator.h"
#include "platform/anim/register.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/register_physics.h"
#include "platform/render/camera.h"
#include "platform/render/register.h"
#include "platform/render/renderer.h"
#include "platform/render/scope_overlay.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

using Family = sameInfo::magCopatible;
using Kind = itemInfo::partsType;

namespace {

void registerEverything() { registerAllComponents(); }

class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEverything();
    content = &plat::Content::load(world, SNIPER_REPO_CONTENT);
  }
  std::vector<itemInfoComponent*> items(const char* folder) {
    return content->loadAllTemplatesWith<itemInfoComponent>(folder);
  }
  // The Mountain scene built into this test's world.
  plat::Scene& mountain() {
    plat::Scene& s = world.createScene("Mountain");
    world.setActiveScene(s);
    content->buildScene("Mountain", s);
    return s;
  }
  plat::World world;
  plat::Content* content = nullptr;
};

bool has(const std::vector<Family>& list, Family f) {
  return std::find(list.begin(), list.end(), f) != list.end();
}

// A scope, bullet or bipod fits a rifle through "all" or through the rifle's own family.
bool partFits(const itemInfo& part, const itemInfo& rifle) {
  return has(part.magCopatible, Family::all) || itemsFit(part, rifle);
}

// What is wrong with the layout of a user-interface tree laid out on a screen of `screen` pixels:
// every drawing rect (an Image or Text, drawn or hidden) must have a size and lie on the screen,
// and no Image may draw as a plain quad of the default white (a forgotten sprite or colour).
void layoutFaults(plat::GameObject& o, plat::Vec2 screen, const std::string& path,
                  std::vector<std::string>& out) {
  std::string here = path + "/" + o.name();
  auto* rt = o.getComponent<plat::RectTransform>();
  auto* image = o.getComponent<plat::Image>();
  auto* text = o.getComponent<plat::Text>();
  if ((image || text) && !rt) out.push_back(here + ": draws without a rect");
  if (rt && (image || text)) {
    plat::Vec2 size = rt->size();
    if (!(size.x > 0.5f && size.y > 0.5f))
      out.push_back(here + ": size " + std::to_string(size.x) + " x " + std::to_string(size.y));
    for (plat::Vec3 c : rt->worldCorners())
      if (c.x < -0.5f || c.y < -0.5f || c.x > screen.x + 0.5f || c.y > screen.y + 0.5f) {
        out.push_back(here + ": corner at " + std::to_string(c.x) + ", " + std::to_string(c.y) +
                      " off the screen");
        break;
      }
  }
  if (image && !image->sprite && image->color == plat::Color::white())
    out.push_back(here + ": an Image with neither a sprite nor a colour");
  for (int i = 0; i < o.transform().childCount(); ++i)
    layoutFaults(o.transform().child(i).object(), screen, here, out);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace

TEST_F(ShippedContent, EveryFileLoadsAndEverySceneBuilds) {
  EXPECT_NO_THROW(content->checkScenes());
  EXPECT_TRUE(content->hasScene("Mountain"));
  EXPECT_TRUE(content->config().contains("serverAddress"));
}

TEST_F(ShippedContent, CatalogueFoldersHoldTheirKindOfItemWithSafeUniqueNames) {
  const std::map<std::string, Kind> folders = {{"ShopGuns", Kind::none},
                                               {"Scope", Kind::scope},
                                               {"Mag", Kind::mag},
                                               {"Bullet", Kind::bullet},
                                               {"Bipod", Kind::bipod}};
  std::size_t total = 0;
  for (const auto& [folder, kind] : folders) {
    std::vector<plat::GameObject*> all = content->loadAll<plat::GameObject>(folder);
    std::vector<itemInfoComponent*> withInfo = items(folder.c_str());
    EXPECT_EQ(all.size(), withInfo.size()) << folder << ": every template carries itemInfo";
    std::set<std::string> names;
    for (itemInfoComponent* i : withInfo) {
      const std::string& n = i->object().name();
      EXPECT_TRUE(names.insert(n).second) << folder << "/" << n;
      EXPECT_EQ(n.find_first_of("($;, "), std::string::npos) << folder << "/" << n;
      EXPECT_EQ(i->info.typeOfItem, kind) << folder << "/" << n;
      EXPECT_FALSE(i->info.magCopatible.empty()) << folder << "/" << n;
      EXPECT_GT(i->info.timeToBuildInSec, 0) << folder << "/" << n;
      int level = i->info.prchedMechanicLevel;
      EXPECT_TRUE(level == -1 || (level >= 1 && level <= 6)) << folder << "/" << n << " level " << level;
      EXPECT_NE(content->findTexture("Items/" + i->info.image), nullptr) << folder << "/" << n;
      EXPECT_FALSE(i->info.bought) << folder << "/" << n;
    }
    total += withInfo.size();
  }
  EXPECT_EQ(total, 33u);
  for (itemInfoComponent* s : items("Scope"))
    EXPECT_TRUE(s->object().compareTag("Scope")) << s->object().name();
}

TEST_F(ShippedContent, RifleFamiliesAreDisjointAndEachHasHandsAMagazineAndAScope) {
  std::vector<itemInfoComponent*> rifles = items("ShopGuns");
  ASSERT_EQ(rifles.size(), 8u);
  std::map<Family, std::string> families;
  for (itemInfoComponent* r : rifles) {
    const std::string& n = r->object().name();
    // K1: exactly one family value, never all, shared with no other rifle.
    ASSERT_EQ(r->info.magCopatible.size(), 1u) << n;
    Family f = r->info.magCopatible[0];
    EXPECT_NE(f, Family::all) << n;
    EXPECT_TRUE(families.emplace(f, n).second) << n << " shares its family with " << families[f];
    // The magazine capacity without a magazine is a decimal text.
    EXPECT_FALSE(r->info.bulletsInMag.empty()) << n;
    EXPECT_EQ(r->info.bulletsInMag.find_first_not_of("0123456789"), std::string::npos) << n;
    EXPECT_TRUE(r->spownScopePoint && r->spownMagPoint && r->spownBipodPoint) << n;
    EXPECT_GE(r->info.damage, 1) << n;
    EXPECT_LE(r->info.damage, 5) << n;
  }
  // K2 and K12: one hands model per family, with the built-in bipod flag where the rifle has one.
  std::map<Family, gunScript*> hands;
  for (gunScript* g : content->loadAllTemplatesWith<gunScript>("Hands")) hands[g->gunTipe] = g;
  for (itemInfoComponent* r : rifles) {
    auto it = hands.find(r->info.magCopatible[0]);
    ASSERT_NE(it, hands.end()) << r->object().name() << " has no hands model";
    EXPECT_EQ(it->second->bipodOnGounDefault, r->info.BipodDefaultOnGun()) << r->object().name();
  }
  // K3: a basic magazine whose first value is the rifle's family, unless the magazine is built in.
  std::vector<itemInfoComponent*> mags = items("Mag");
  for (itemInfoComponent* r : rifles) {
    if (r->info.magIntegrated) continue;
    bool found = std::any_of(mags.begin(), mags.end(), [&](itemInfoComponent* m) {
      return m->info.basicItem && m->info.magCopatible[0] == r->info.magCopatible[0];
    });
    EXPECT_TRUE(found) << r->object().name() << " has no basic magazine";
  }
  // K8: no magazine fits through "all" alone.
  for (itemInfoComponent* m : mags)
    EXPECT_FALSE(has(m->info.magCopatible, Family::all)) << m->object().name();
  // K7: every rifle is fitted by a scope built at or below the rifle's level; a level-1 scope for all.
  std::vector<itemInfoComponent*> scopes = items("Scope");
  for (itemInfoComponent* r : rifles) {
    int level = r->info.prchedMechanicLevel < 1 ? 6 : r->info.prchedMechanicLevel;
    bool found = std::any_of(scopes.begin(), scopes.end(), [&](itemInfoComponent* s) {
      int sl = s->info.prchedMechanicLevel;
      return sl >= 1 && sl <= level && partFits(s->info, r->info);
    });
    EXPECT_TRUE(found) << r->object().name() << " has no scope";
  }
  EXPECT_TRUE(std::any_of(scopes.begin(), scopes.end(), [](itemInfoComponent* s) {
    return s->info.prchedMechanicLevel == 1 && has(s->info.magCopatible, Family::all);
  }));
  // K11: the first rifle on the bench is of the BoltRifle family.
  itemInfoComponent* starter = nullptr;
  for (itemInfoComponent* r : rifles)
    if (r->info.prchedMechanicLevel >= 1 &&
        (!starter || r->info.prchedMechanicLevel < starter->info.prchedMechanicLevel))
      starter = r;
  ASSERT_NE(starter, nullptr);
  EXPECT_EQ(starter->info.magCopatible[0], Family::BoltRifle);
}

TEST_F(ShippedContent, ABasicNormalBulletFitsEveryRifleAndEveryKindIsThere) {
  std::vector<itemInfoComponent*> bullets = items("Bullet");
  EXPECT_TRUE(std::any_of(bullets.begin(), bullets.end(), [](itemInfoComponent* b) {
    return b->info.basicItem && b->info.bulletType == sameInfo::bullet::normal &&
           b->info.magCopatible == std::vector<Family>{Family::all};
  }));
  std::set<sameInfo::bullet> kinds;
  for (itemInfoComponent* b : bullets) {
    kinds.insert(b->info.bulletType);
    EXPECT_GE(b->info.bulletSpeedMs, 700) << b->object().name();
    EXPECT_LE(b->info.bulletSpeedMs, 1100) << b->object().name();
  }
  EXPECT_EQ(kinds.size(), 6u);
}

TEST_F(ShippedContent, HandsModelsCarryTheirNamedChildrenAndOneAnimationSetWithItsStates) {
  std::vector<gunScript*> hands = content->loadAllTemplatesWith<gunScript>("Hands");
  ASSERT_EQ(hands.size(), 8u);
  for (gunScript* g : hands) {
    plat::GameObject& root = g->object();
    EXPECT_TRUE(root.compareTag("Gun")) << root.name();
    for (const char* child : {"Target", "GunStartPoint", "TestPoint", "Rig 1"})
      EXPECT_NE(root.transform().find(child), nullptr) << root.name() << " lacks " << child;
    EXPECT_FALSE(root.transform().find("Target")->object().compareTag("Target")) << root.name();
    EXPECT_GE(g->availableBullets, 30) << root.name();
    EXPECT_TRUE(g->scopePosition && g->magPositiopn && g->bipodPositiopn && g->bipodOnGroundPoint)
        << root.name();
    std::vector<MainAnimationsScript*> sets = root.getComponents<MainAnimationsScript>();
    ASSERT_EQ(sets.size(), 1u) << root.name();
    auto* animator = root.getComponent<plat::Animator>();
    ASSERT_TRUE(animator && animator->controller()) << root.name();
    const plat::AnimatorController& c = *animator->controller();
    std::vector<std::string> states = {sets[0]->Fire.name, sets[0]->Reload.name,
                                       sets[0]->StartAnimation.name};
    if (auto* bolt = dynamic_cast<BoltRiflesAnimatioNSc*>(sets[0])) states.push_back(bolt->loadGun.name);
    if (auto* single = dynamic_cast<BulletBoltRifle*>(sets[0])) {
      states.push_back(single->openBullet.name);
      states.push_back(single->CloseBullet.name);
      EXPECT_NE(c.findParameter("Reload"), nullptr) << root.name();
    }
    if (auto* half = dynamic_cast<HalfAutomaticGun*>(sets[0])) states.push_back(half->reloadFullMag.name);
    for (const std::string& s : states) EXPECT_GE(c.stateIndex(s), 0) << root.name() << " lacks state " << s;
    EXPECT_EQ(c.defaultState, "metarig|StartAnim") << root.name();
  }
}

namespace {
// Every sound field (AudioClip asset) in a component's fields, nested records and lists included,
// as "Type.field" and the clip it holds (null when unset).
class SoundFields : public plat::FieldVisitor {
 public:
  SoundFields(std::string prefix, std::vector<std::pair<std::string, const plat::AudioClip*>>& out)
      : prefix_(std::move(prefix)), out_(out) {}
  void visit(std::string_view name, plat::FieldRef field) override {
    std::string path = prefix_ + (name.starts_with("[") || prefix_.empty() ? "" : ".") + std::string(name);
    if (auto* asset = std::get_if<plat::AssetField>(&field)) {
      // A field takes the probe only when it holds audio clips; it gets its own value back.
      static const plat::AudioClip probe("probe");
      const plat::Asset* held = asset->get();
      if (asset->set(&probe)) {
        asset->set(held);
        out_.push_back({path, dynamic_cast<const plat::AudioClip*>(held)});
      }
    } else if (auto* record = std::get_if<plat::RecordField>(&field)) {
      SoundFields inner(path, out_);
      record->visit(inner);
    } else if (auto* list = std::get_if<plat::ListField>(&field)) {
      SoundFields inner(path, out_);
      for (std::size_t i = 0; i < list->size(); ++i) list->element(i, inner);
    }
  }

 private:
  std::string prefix_;
  std::vector<std::pair<std::string, const plat::AudioClip*>>& out_;
};

// The sound fields under `root`, each named by object path and field. A source that does not
// loop plays what the game hands it (one-shots, or a clip set when it is needed), so only a
// looping source's own clip must be set in content.
void soundFieldsOf(plat::GameObject& root, const std::string& where,
                   std::vector<std::pair<std::string, const plat::AudioClip*>>& out) {
  for (auto& c : root.components()) {
    if (auto* source = dynamic_cast<plat::AudioSource*>(c.get()); source && !source->loop()) continue;
    SoundFields fields(where + ": " + std::string(c->typeName()), out);
    c->visitFields(fields);
  }
  for (int i = 0; i < root.transform().childCount(); ++i) {
    plat::GameObject& child = root.transform().child(i).object();
    soundFieldsOf(child, where + "/" + child.name(), out);
  }
}
}  // namespace

TEST_F(ShippedContent, EverySoundFieldOfTheMountainAndItsTemplatesHoldsAClipWithALength) {
  std::vector<std::pair<std::string, const plat::AudioClip*>> fields;
  for (plat::GameObject* o : mountain().rootObjects()) soundFieldsOf(*o, "Mountain " + o->name(), fields);
  for (const std::string& name : content->templateNames())
    soundFieldsOf(*content->findTemplateRoot(name), "template " + name, fields);
  for (plat::GameObject* r : content->loadAll<plat::GameObject>(""))
    soundFieldsOf(*r, "resource " + r->name(), fields);
  std::set<std::string> kinds;  // component fields seen, without the objects
  for (auto& [where, clip] : fields) {
    SCOPED_TRACE(where);
    if (!clip) {
      ADD_FAILURE() << "no clip";
      continue;
    }
    EXPECT_EQ(content->findAudioClip(clip->name()), clip);
    EXPECT_GT(clip->length(), 0.f) << clip->name();
    kinds.insert(where.substr(where.find(": ") + 2));
  }
  // The fields the mission plays from: a missing binding in the scene or a template shows here.
  for (const char* expected :
       {"GameRunner.tenseSound", "GameRunner.audioGameRun.holdBreath", "GameRunner.audioGameRun.heartbeat",
        "GameRunner.audioGameRun.breatheOut", "ControlCamera.noBulletInGunSound",
        "MainAnimationsScript.fireSound", "MainAnimationsScript.reloadSound",
        "MainAnimationsScript.startAnimSound", "BoltRiflesAnimatioNSc.loadSound", "BulletBoltRifle.openSound",
        "BulletBoltRifle.closeSound", "HalfAutomaticGun.reloadFullMagSound", "Barrel.explosionSound",
        "MoutionGameRuner.cableCartSoundEffect", "AudioSource.clip"})
    EXPECT_EQ(kinds.count(expected), 1u) << expected;
}

TEST_F(ShippedContent, PicturesAndLevelIconsExistUnderTheirNames) {
  for (const char* n : {"Sergej_Dolivio", "Frank_Lee", "Bob_Usoru", "Isamu_Shiu", "Men_with_suitcase", "Map",
                        "HouseMap", "Sign", "MountainDay", "MountainNight"})
    EXPECT_NE(content->findTexture(std::string("MissionImages/") + n), nullptr) << n;
  int day = 0, night = 0;
  for (plat::Texture* t : content->loadAll<plat::Texture>("MissionImages/")) {
    day += t->name().find("Day") != std::string::npos;
    night += t->name().find("Night") != std::string::npos;
  }
  EXPECT_EQ(day, 1);
  EXPECT_EQ(night, 1);
  for (int n = 1; n <= 12; ++n)
    EXPECT_NE(content->findTexture("LevelsIcones/" + std::to_string(n)), nullptr) << n;
  for (const char* n : {"QuestionMarkpng 1", "!", "Alert", "CallBodiguards", "TargetSign"})
    EXPECT_NE(content->findTexture(std::string("Icons/") + n), nullptr) << n;
}

TEST_F(ShippedContent, PersonControllerHasThePoseParametersAndStates) {
  const plat::AnimatorController* c = content->findAnimator("PersonController");
  ASSERT_NE(c, nullptr);
  for (const char* p :
       {"Forward", "Turn", "Sit", "Lin", "GoToPerson", "Hide", "GetCall", "PanicProtocol", "HitInLeg"})
    EXPECT_NE(c->findParameter(p), nullptr) << p;
  for (const char* s :
       {"Locomotion", "HitInLeag", "Hide", "GetCall", "Sit", "Lean", "LookAt", "PanicRun", "Limp"})
    EXPECT_GE(c->stateIndex(s), 0) << s;
  for (const char* name : {"GondolaCabinController", "GondolaDoorsController", "GondolaWheelController",
                           "BuildingDoorController", "ElectricBoxController", "PointsPopupController"})
    EXPECT_NE(content->findAnimator(name), nullptr) << name;
}

TEST_F(ShippedContent, MountainCarriesEveryDrawnTargetAndTheMissionsNeeds) {
  mountain();
  std::vector<Target2*> people = world.findObjectsOfType<Target2>();
  EXPECT_EQ(people.size(), 27u);
  std::map<TargetsNames::name, int> named;
  int guards = 0, civilians = 0;
  for (Target2* t : people) {
    named[t->targetName]++;
    guards += t->targStatusInGame == targetStat::targetPosition::bodyguard;
    civilians += t->targStatusInGame == targetStat::targetPosition::civilian;
    const plat::GameObject& o = t->object();
    EXPECT_TRUE(o.compareTag("Target")) << o.name();
    EXPECT_EQ(o.layer(), 8) << o.name();
    EXPECT_GE(t->pointsToVisit.size(), 2u) << o.name();
    for (const Stops& s : t->pointsToVisit) EXPECT_TRUE(s.targetPoint) << o.name();
    // No person nested in another person (a rider sits in the cabin, which is not a person).
    for (plat::Transform* p = o.transform().parent(); p; p = p->parent())
      EXPECT_FALSE(p->object().compareTag("Target")) << o.name();
    // The person is visible.
    EXPECT_GE(o.getComponentsInChildren<plat::MeshRenderer>().size(), 11u) << o.name();
  }
  for (auto n :
       {TargetsNames::name::Sergej_Dolivio, TargetsNames::name::Frank_Lee, TargetsNames::name::Bob_Usoru,
        TargetsNames::name::Isamu_Shiu, TargetsNames::name::Men_with_suitcase})
    EXPECT_EQ(named[n], 1) << int(n);
  EXPECT_EQ(guards, 14);
  EXPECT_EQ(civilians, 8);
  // The first six bodyguards in scene order are those at the named targets.
  std::vector<std::string> order;
  for (Target2* t : people)
    if (t->targStatusInGame == targetStat::targetPosition::bodyguard) order.push_back(t->object().name());
  EXPECT_EQ(order.front(), "Bodyguard1");

  GameRunner* runner = world.findObjectOfType<GameRunner>();
  ASSERT_NE(runner, nullptr);
  EXPECT_GE(runner->pointsToHide.size(), people.size());
  std::set<int> kinds;
  for (const bulletProjectails& b : runner->bulletTypes) {
    kinds.insert(int(b.bulletType));
    EXPECT_EQ(b.projectails.size(), 2u);
  }
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(runner->bonus, 0);
  EXPECT_TRUE(runner->cameraControl && runner->canvas && runner->MainGameInfoCanvas &&
              runner->bipodPointOnGround);
  // Every material with the glow property is switched off by the runner.
  std::set<const plat::Material*> glowListed(runner->GlowMaterialSetToFalse.begin(),
                                             runner->GlowMaterialSetToFalse.end());
  for (plat::MeshRenderer* r : world.findObjectsOfType<plat::MeshRenderer>()) {
    for (const plat::Material* m : r->sharedMaterials()) {
      if (m && m->hasProperty("GlowBool")) {
        EXPECT_TRUE(glowListed.count(m)) << m->name();
      }
    }
  }

  // A route lies wholly inside or wholly outside each hidden-body volume (a head leaving one pays).
  std::vector<HideTarget*> volumes = world.findObjectsOfType<HideTarget>();
  EXPECT_GE(volumes.size(), 2u);
  for (HideTarget* v : volumes) {
    auto* b = v->getComponent<plat::BoxCollider>();
    ASSERT_NE(b, nullptr);
    plat::Vec3 c = v->transform().transformPoint(b->center());
    plat::Vec3 half = plat::Vec3::scale(b->size(), v->transform().lossyScale()) * 0.5f;
    auto inside = [&](plat::Vec3 p) {
      return std::abs(p.x - c.x) <= half.x && std::abs(p.z - c.z) <= half.z;
    };
    for (Target2* t : people) {
      std::vector<plat::Vec3> route;
      for (const Stops& s : t->pointsToVisit) route.push_back(s.targetPoint->transform().position());
      std::set<bool> sides;
      for (std::size_t i = 0; i < route.size(); ++i)
        for (int k = 0; k < 10; ++k)
          sides.insert(inside(route[i] + (route[(i + 1) % route.size()] - route[i]) * (k / 10.f)));
      EXPECT_EQ(sides.size(), 1u) << t->object().name() << " crosses " << v->object().name();
    }
  }

  EXPECT_NE(world.findObjectOfType<MoutionGameRuner>(), nullptr);
  EXPECT_NE(world.findObjectOfType<DayTimeLightMapsSet>(), nullptr);
  EXPECT_NE(world.findObjectOfType<StaticValueComponent>(), nullptr);
  // The rider is pre-listed on the cabin and stands in it.
  Gondola* cabin = world.findObjectOfType<Gondola>();
  ASSERT_NE(cabin, nullptr);
  ASSERT_EQ(cabin->targetsOnGondola.size(), 1u);
  plat::GameObject* rider = world.findByName("Men_with_suitcase");
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(&cabin->targetsOnGondola[0]->object(), rider);
  EXPECT_TRUE(rider->getComponent<Target2>()->onGondola);
  EXPECT_TRUE(rider->transform().isChildOf(cabin->object().transform().parent()->object().transform()));

  // The firing rig: tags and names, the view controller, the main camera.
  plat::GameObject* pivot = world.findWithTag("BipodRotationPoint");
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->name(), "BipodRotationPoint");
  plat::Transform* player = pivot->transform().find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->object().compareTag("Player"));
  ASSERT_NE(player->find("ViewController/RiflePoint"), nullptr);
  EXPECT_NE(player->find("ViewController")->object().getComponent<ControlCamera>(), nullptr);
  for (const char* child : {"CanvasSaftyScreen", "TargetHighStatus", "MainGameInfoCanvas", "PointsTextInfo"})
    EXPECT_NE(runner->canvas->transform().find(child), nullptr) << child;
  for (const char* child :
       {"holdBreathIcon/ReadImageBreath", "ReloadButton/bulletsText", "ZoomSlider/ZoomText"})
    EXPECT_NE(runner->canvas->transform().find(std::string("FireButtons/") + child), nullptr) << child;

  // Everything drawn has a primitive mesh and a coloured material.
  const std::set<std::string> meshes = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
  for (plat::MeshRenderer* r : world.findObjectsOfType<plat::MeshRenderer>()) {
    EXPECT_TRUE(meshes.count(r->mesh)) << r->object().name() << " mesh " << r->mesh;
    ASSERT_NE(r->sharedMaterial(), nullptr) << r->object().name();
    EXPECT_TRUE(r->sharedMaterial()->hasProperty("_Color")) << r->object().name();
  }
}

TEST_F(ShippedContent, WonWindowShowsTheBonusLineBeforeTheSum) {
  plat::GameObject* won = content->findTemplateRoot("WonWindow");
  ASSERT_NE(won, nullptr);
  plat::Transform* bonus = won->transform().find("MoneyBonus");
  plat::Transform* sum = won->transform().find("Sum");
  ASSERT_TRUE(bonus && sum);
  EXPECT_LT(bonus->siblingIndex(), sum->siblingIndex());
  for (const char* n : {"LoadingBar 1", "Scroll View", "Scroll ViewFriend", "GoHome", "Restart",
                        "FriendButton", "AllButton", "Score", "money", "Reward"})
    EXPECT_NE(won->transform().find(n), nullptr) << n;
  for (const char* n : {"PlayeName", "Score", "Pos"})
    EXPECT_NE(content->findTemplateRoot("ScoreRow")->transform().find(n), nullptr) << n;
}

// An objective line shows its tick when done and its cross when failed, on the box the runner
// reads the state back from.
TEST_F(ShippedContent, ObjectiveLinesTickAndCrossTheirBox) {
  plat::GameObject& line = world.instantiate(*content->findTemplateRoot("ObjectiveCheckBox"));
  auto* row = line.getComponent<CustomCheckBox>();
  ASSERT_NE(row, nullptr);
  plat::GameObject& tick = line.transform().find("CustomCheckBox/Tick")->object();
  plat::GameObject& cross = line.transform().find("CustomCheckBox/Cross")->object();
  row->text("Kill Frank Lee");
  EXPECT_EQ(row->text(), "Kill Frank Lee");
  row->checkBox(true);
  EXPECT_TRUE(tick.activeSelf());
  EXPECT_FALSE(cross.activeSelf());
  EXPECT_TRUE(row->checkBoxStatRedGreen);
  row->checkBoxToRead(true);
  EXPECT_FALSE(tick.activeSelf());
  EXPECT_TRUE(cross.activeSelf());
  EXPECT_FALSE(row->checkBoxStatRedGreen);
}

// The mission's interface on the landscape screens it is made for: laid out on the 1920 x 1080
// reference and on a wide phone, every template made under the mission canvas and the canvas
// itself keep their drawing rects on screen, sized, and with a picture or a colour. Labels in the
// 3D world (world canvases) are sized in metres: none may be larger than a person.
TEST_F(ShippedContent, MissionInterfaceIsLaidOutOnTheScreen) {
  mountain();
  plat::GameObject* canvasObject = nullptr;
  for (plat::Canvas* c : world.findObjectsOfType<plat::Canvas>())
    if (c->mode == plat::Canvas::Mode::Screen) canvasObject = &c->object();
  ASSERT_NE(canvasObject, nullptr);
  auto& canvas = *canvasObject->getComponent<plat::Canvas>();
  for (plat::Vec2 screen : {plat::Vec2{1920, 1080}, plat::Vec2{2340, 1080}, plat::Vec2{1280, 720}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
    canvas.fitToScreen(screen);
    std::vector<plat::GameObject*> made;
    for (const char* name :
         {"WonWindow", "LostWindow", "PauseMenu", "ChooseScopeTypeWindow", "NoBulletsImage", "AlertArrow",
          "MainTargetMarker", "PointsPopup", "ObjectiveListPanel", "ObjectiveCheckBox", "CountDownText"}) {
      plat::GameObject* tpl = content->findTemplateRoot(name);
      ASSERT_NE(tpl, nullptr) << name;
      made.push_back(&world.instantiate(*tpl, &canvasObject->transform()));
    }
    // A score row as the won window holds it: in the content of its list.
    plat::Transform* list = made[0]->transform().find("Scroll View/Viewport/Content");
    ASSERT_NE(list, nullptr);
    world.instantiate(*content->findTemplateRoot("ScoreRow"), list);
    // Hidden parts are laid out too: they show later without another layout pass.
    canvasObject->getComponent<plat::RectTransform>()->applyLayout();
    std::vector<std::string> faults;
    layoutFaults(*canvasObject, screen, "", faults);
    EXPECT_TRUE(faults.empty()) << joined(faults);
    for (plat::GameObject* o : made) world.destroy(*o);
  }

  std::vector<plat::GameObject*> labelled = {content->findTemplateRoot("Person")};
  for (const char* scope : {"Scope/ScopeHunter", "Scope/ScopeBolt"})
    labelled.push_back(content->findResourceTemplate(scope).root);
  for (plat::GameObject* root : labelled) {
    ASSERT_NE(root, nullptr);
    int canvases = 0;
    std::function<void(plat::GameObject&)> visit = [&](plat::GameObject& o) {
      auto* c = o.getComponent<plat::Canvas>();
      auto* rt = o.getComponent<plat::RectTransform>();
      if (c && c->mode == plat::Canvas::Mode::World) ++canvases;
      if (rt && o.getComponentInParent<plat::Canvas>()) {
        EXPECT_GT(rt->size().x, 0) << root->name() << "/" << o.name();
        EXPECT_LE(std::max(rt->size().x, rt->size().y), 2.f)
            << root->name() << "/" << o.name() << " in metres";
      }
      if (auto* image = o.getComponent<plat::Image>()) {
        EXPECT_NE(image->sprite, nullptr) << o.name();
      }
      for (int i = 0; i < o.transform().childCount(); ++i) visit(o.transform().child(i).object());
    };
    visit(*root);
    EXPECT_GE(canvases, 1) << root->name();
  }
}

// What the controllers show and hide starts the way they expect: the fire controls, the scope
// overlay, the status panel and the choice window hidden, the scope camera off until the player
// looks through it, and every window made later from a template.
TEST_F(ShippedContent, MissionInterfaceStartsWithItsHiddenPartsHidden) {
  mountain();
  GameRunner* runner = world.findObjectsOfType<GameRunner>().front();
  ASSERT_TRUE(runner->canvas);
  plat::Transform& canvas = runner->canvas->transform();
  for (const char* hidden : {"FireButtons", "FireScope", "scopeMatG", "guideZoomImage", "TargetHighStatus",
                             "ChooseScopeTypeWindow"}) {
    plat::Transform* t = canvas.find(hidden);
    ASSERT_NE(t, nullptr) << hidden;
    EXPECT_FALSE(t->object().activeSelf()) << hidden;
  }
  for (const char* shown : {"MainGameInfoCanvas", "PointsTextInfo", "zoomButton", "CanvasSaftyScreen"})
    EXPECT_TRUE(canvas.find(shown)->object().activeSelf()) << shown;
  // The end windows go under the safe panel: drawn last, over the whole interface.
  EXPECT_EQ(canvas.find("CanvasSaftyScreen")->siblingIndex(), canvas.childCount() - 1);
  ControlCamera* view = world.findObjectsOfType<ControlCamera>().front();
  ASSERT_TRUE(view->ChooseScopeTypeWindow);
  EXPECT_EQ(view->ChooseScopeTypeWindow->scene(), runner->object().scene())
      << "a scene object, not a template";
  plat::GameObject* scopeCam = world.findWithTag("ScopeCam");
  ASSERT_NE(scopeCam, nullptr);
  EXPECT_FALSE(scopeCam->getComponent<plat::Camera>()->enabled());
  EXPECT_NE(scopeCam->getComponent<plat::ScopeOverlay>(), nullptr);
}

TEST(MountainPlay, PeopleWalkTheirRoutesWithoutErrorsAndTheMapIsHeard) {
  registerEverything();
  plat::headless::EngineConfig config;
  config.seed = 11;
  plat::headless::Engine engine(config);
  std::string error;
  StaticValue::missionInfo = play::parseOfferSpec("killTarget:Frank_Lee,getXPoints:300,bodyguards:6", error);
  ASSERT_TRUE(StaticValue::missionInfo) << error;
  plat::Content::load(engine.world(), SNIPER_REPO_CONTENT);
  engine.world().loadSceneAdditive("Mountain");
  ASSERT_TRUE(engine.runUntil([&] { return !engine.world().findObjectsOfType<Target2>().empty(); }, 5));
  std::vector<Target2*> people = engine.world().findObjectsOfType<Target2>();
  ASSERT_FALSE(people.empty());
  std::map<std::string, plat::Vec3> start;
  for (Target2* t : people) start[t->object().name()] = t->transform().position();
  engine.runFor(6);
  int moved = 0;
  for (Target2* t : engine.world().findObjectsOfType<Target2>()) {
    auto it = start.find(t->object().name());
    if (it != start.end() && (t->transform().position() - it->second).magnitude() > 0.5f) ++moved;
  }
  EXPECT_GE(moved, 8) << "people walking";
  // The mission is not silent: the wind plays on the background source and the rifle is raised
  // with its sound on the view's source.
  const plat::AudioSystem& audio = plat::AudioSystem::of(engine.world());
  std::vector<plat::AudioEvent> wind = audio.find(plat::AudioEventKind::Play, "MountainWind");
  ASSERT_FALSE(wind.empty());
  EXPECT_EQ(wind.back().source, "BackgroundSound");
  std::vector<plat::AudioEvent> raise = audio.find(plat::AudioEventKind::OneShot, "RifleRaise");
  ASSERT_EQ(raise.size(), 1u);
  EXPECT_EQ(raise[0].source, "ViewController");
  EXPECT_TRUE(audio.find(plat::AudioEventKind::Stop).empty());
  EXPECT_TRUE(engine.log().errors().empty()) << engine.log().errors().front();
  StaticValue::missionInfo.reset();
}
