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
#include <sstream>
#include <string>

#include "apps/sniper/play_setup.h"
#include "game/hub/camera_control_main.h"
#include "game/hub/main_game_runer.h"
#include "game/mission/bolt_rifles_animatio_n_sc.h"
#include "game/mission/bullet_bolt_rifle.h"
#include "game/mission/control_camera.h"
#include "game/mission/game_runner.h"
#include "game/mission/gun_script.h"
#include "game/mission/half_automatic_gun.h"
#include "game/mission/main_animations_script.h"
#include "game/mission/register_mission_play.h"
#include "game/mission/scope.h"
#include "game/mission/static_value_component.h"
#include "game/profile/find.h"
#include "game/profile/static_value.h"
#include "game/startup/loading_screan.h"
#include "game/startup/login_sc_script.h"
#include "game/startup/start_scean_game_runner.h"
#include "game/startup/start_screan_s.h"
#include "game/targets/day_time_light_maps_set.h"
#include "game/targets/gondola.h"
#include "game/targets/hide_target.h"
#include "game/targets/hit_lamp.h"
#include "game/targets/lod_model.h"
#include "game/targets/moution_game_runer.h"
#include "game/targets/my_lod_group.h"
#include "game/targets/register_map_objects.h"
#include "game/targets/target2.h"
#include "game/ui/button_system.h"
#include "game/ui/cancel_script.h"
#include "game/ui/custom_check_box.h"
#include "game/ui/duble_text.h"
#include "game/ui/image_info.h"
#include "game/ui/register_game_ui.h"
#include "game/ui/widget_tree.h"
#include "game/workshop/item_info_component.h"
#include "platform/anim/animator.h"
#include "platform/anim/register.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"
#include "platform/headless/script_driver.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/register_physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/register.h"
#include "platform/render/renderer.h"
#include "platform/render/scope_overlay.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

using Family = sameInfo::magCopatible;
using Kind = itemInfo::partsType;

namespace {

// Must run before any content is loaded or scene built, since templates and scenes are put
// together from the registered component types.
void registerEverything() { registerAllComponents(); }

// Loads the whole content folder into a bare world for each test. The tests on this fixture do not
// step that world: they look at templates and at freshly built scenes as they stand. Behaviour
// over time is tested by the MountainPlay cases, which run an engine.
class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEverything();
    content = &plat::Content::load(world, SNIPER_REPO_CONTENT);
  }
  // Returns components on the templates themselves and not on copies, so a test that changed one
  // would change what later lookups in the same test see.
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
  // The catch-all family is looked for on the part alone. A rifle may not list it, which the rifle
  // family test checks, so all other matches are left to itemsFit.
  return has(part.magCopatible, Family::all) || itemsFit(part, rifle);
}

// What is wrong with the layout of a user-interface tree laid out on a screen of `screen` pixels:
// every drawing rect (an Image or Text, drawn or hidden) must have a size and lie on the screen,
// and no Image may draw as a plain quad of the default white (a forgotten sprite or colour).
void layoutFaults(plat::GameObject& o, plat::Vec2 screen, const std::string& path,
                  std::vector<std::string>& out) {
  // The path grows by one name per level, so a fault in the report tells which of several objects
  // with the same name is meant.
  std::string here = path + "/" + o.name();
  auto* rt = o.getComponent<plat::RectTransform>();
  auto* image = o.getComponent<plat::Image>();
  auto* text = o.getComponent<plat::Text>();
  if ((image || text) && !rt) out.push_back(here + ": draws without a rect");
  if (rt && (image || text)) {
    plat::Vec2 size = rt->size();
    // Written as a negated "greater than", so that a size that is not a number is reported too:
    // every comparison with NaN is false.
    if (!(size.x > 0.5f && size.y > 0.5f))
      out.push_back(here + ": size " + std::to_string(size.x) + " x " + std::to_string(size.y));
    // Half a pixel is allowed on each side for rounding. On a 1920 wide screen a corner at 1920.4
    // passes and one at 1921 is reported.
    for (plat::Vec3 c : rt->worldCorners())
      if (c.x < -0.5f || c.y < -0.5f || c.x > screen.x + 0.5f || c.y > screen.y + 0.5f) {
        out.push_back(here + ": corner at " + std::to_string(c.x) + ", " + std::to_string(c.y) +
                      " off the screen");
        // One corner is enough; stopping here keeps the report to one such line per object.
        break;
      }
  }
  if (image && !image->sprite && image->color == plat::Color::white())
    out.push_back(here + ": an Image with neither a sprite nor a colour");
  // Goes through the children whether active or not, so hidden parts are held to the same rules.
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
  // Loading has passed in SetUp by now; this goes on to the scenes, and reports a failure as an
  // exception.
  EXPECT_NO_THROW(content->checkScenes());
  EXPECT_TRUE(content->hasScene("Mountain"));
  // Asks just for the key to be there; the value is not checked.
  EXPECT_TRUE(content->config().contains("serverAddress"));
}

TEST_F(ShippedContent, CatalogueFoldersHoldTheirKindOfItemWithSafeUniqueNames) {
  // Each folder with the one item type allowed in it. Rifles carry no part type, so ShopGuns goes
  // with none.
  const std::map<std::string, Kind> folders = {{"ShopGuns", Kind::none},
                                               {"Scope", Kind::scope},
                                               {"Mag", Kind::mag},
                                               {"Bullet", Kind::bullet},
                                               {"Bipod", Kind::bipod}};
  std::size_t total = 0;
  for (const auto& [folder, kind] : folders) {
    std::vector<plat::GameObject*> all = content->loadAll<plat::GameObject>(folder);
    std::vector<itemInfoComponent*> withInfo = items(folder.c_str());
    // The first list holds all templates in the folder and the second those with item data, so
    // equal lengths mean that no template lacks it.
    EXPECT_EQ(all.size(), withInfo.size()) << folder << ": every template carries itemInfo";
    std::set<std::string> names;
    for (itemInfoComponent* i : withInfo) {
      const std::string& n = i->object().name();
      // insert() reports false for a name already in the set. The set is made anew per folder, so
      // two folders may use the same name.
      EXPECT_TRUE(names.insert(n).second) << folder << "/" << n;
      EXPECT_EQ(n.find_first_of("($;, "), std::string::npos) << folder << "/" << n;
      EXPECT_EQ(i->info.typeOfItem, kind) << folder << "/" << n;
      EXPECT_FALSE(i->info.magCopatible.empty()) << folder << "/" << n;
      EXPECT_GT(i->info.timeToBuildInSec, 0) << folder << "/" << n;
      int level = i->info.prchedMechanicLevel;
      // Either -1 or a level from 1 to 6. A level of 0 is refused, as is anything above 6.
      EXPECT_TRUE(level == -1 || (level >= 1 && level <= 6)) << folder << "/" << n << " level " << level;
      EXPECT_NE(content->findTexture("Items/" + i->info.image), nullptr) << folder << "/" << n;
      EXPECT_FALSE(i->info.bought) << folder << "/" << n;
    }
    total += withInfo.size();
  }
  // An exact count over the five folders: adding or removing an item in the catalogue means
  // changing this number.
  EXPECT_EQ(total, 33u);
  for (itemInfoComponent* s : items("Scope"))
    EXPECT_TRUE(s->object().compareTag("Scope")) << s->object().name();
}

TEST_F(ShippedContent, RifleFamiliesAreDisjointAndEachHasHandsAMagazineAndAScope) {
  std::vector<itemInfoComponent*> rifles = items("ShopGuns");
  // The checks below are built around these eight rifles; the hands model test expects eight
  // models to match.
  ASSERT_EQ(rifles.size(), 8u);
  std::map<Family, std::string> families;
  for (itemInfoComponent* r : rifles) {
    const std::string& n = r->object().name();
    // K1: exactly one family value, never all, shared with no other rifle.
    ASSERT_EQ(r->info.magCopatible.size(), 1u) << n;
    Family f = r->info.magCopatible[0];
    EXPECT_NE(f, Family::all) << n;
    // emplace() leaves an existing entry alone, so on a clash families[f] still names the rifle
    // that took the family first.
    EXPECT_TRUE(families.emplace(f, n).second) << n << " shares its family with " << families[f];
    // The magazine capacity without a magazine is a decimal text.
    EXPECT_FALSE(r->info.bulletsInMag.empty()) << n;
    // For an empty text this search finds nothing wrong, which is why emptiness is checked
    // separately just before.
    EXPECT_EQ(r->info.bulletsInMag.find_first_not_of("0123456789"), std::string::npos) << n;
    EXPECT_TRUE(r->spownScopePoint && r->spownMagPoint && r->spownBipodPoint) << n;
    EXPECT_GE(r->info.damage, 1) << n;
    EXPECT_LE(r->info.damage, 5) << n;
  }
  // K2 and K12: one hands model per family, with the built-in bipod flag where the rifle has one.
  std::map<Family, gunScript*> hands;
  // Keyed by family, so a second model for the same family would replace the first here without a
  // word. The next loop then looks for one entry per rifle family.
  for (gunScript* g : content->loadAllTemplatesWith<gunScript>("Hands")) hands[g->gunTipe] = g;
  for (itemInfoComponent* r : rifles) {
    auto it = hands.find(r->info.magCopatible[0]);
    ASSERT_NE(it, hands.end()) << r->object().name() << " has no hands model";
    EXPECT_EQ(it->second->bipodOnGounDefault, r->info.BipodDefaultOnGun()) << r->object().name();
  }
  // K3: a basic magazine whose first value is the rifle's family, unless the magazine is built in.
  std::vector<itemInfoComponent*> mags = items("Mag");
  for (itemInfoComponent* r : rifles) {
    // A rifle with a built-in magazine has nothing to swap, so it needs no basic magazine in the
    // catalogue.
    if (r->info.magIntegrated) continue;
    bool found = std::any_of(mags.begin(), mags.end(), [&](itemInfoComponent* m) {
      // Compares first entries only, since a magazine may list further families after its main
      // one. Reading entry 0 relies on the list not being empty, which the catalogue test checks
      // for every item.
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
    // A rifle without a bench level (-1) is treated as level 6, so a scope of any bench level will
    // do for it. A level 3 rifle needs a fitting scope of level 1, 2 or 3.
    int level = r->info.prchedMechanicLevel < 1 ? 6 : r->info.prchedMechanicLevel;
    bool found = std::any_of(scopes.begin(), scopes.end(), [&](itemInfoComponent* s) {
      int sl = s->info.prchedMechanicLevel;
      // The lower bound leaves out scopes marked -1: these have no bench level and cannot serve as
      // proof that the rifle can be fitted.
      return sl >= 1 && sl <= level && partFits(s->info, r->info);
    });
    EXPECT_TRUE(found) << r->object().name() << " has no scope";
  }
  // Stricter than the loop above: one level 1 scope must list the catch-all family, so that even a
  // level 1 rifle is covered, whatever its family.
  EXPECT_TRUE(std::any_of(scopes.begin(), scopes.end(), [](itemInfoComponent* s) {
    return s->info.prchedMechanicLevel == 1 && has(s->info.magCopatible, Family::all);
  }));
  // K11: the first rifle on the bench is of the BoltRifle family.
  itemInfoComponent* starter = nullptr;
  // Picks the rifle with the lowest level from 1 up and skips those with -1. The comparison is
  // strict, so of two rifles on the same level the first in load order is kept.
  for (itemInfoComponent* r : rifles)
    if (r->info.prchedMechanicLevel >= 1 &&
        (!starter || r->info.prchedMechanicLevel < starter->info.prchedMechanicLevel))
      starter = r;
  ASSERT_NE(starter, nullptr);
  EXPECT_EQ(starter->info.magCopatible[0], Family::BoltRifle);
}

TEST_F(ShippedContent, ABasicNormalBulletFitsEveryRifleAndEveryKindIsThere) {
  std::vector<itemInfoComponent*> bullets = items("Bullet");
  // The bullet's family list must equal exactly the catch-all; one that lists the rifles' families
  // one by one would not do.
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
  // A set counts each bullet type once, however many bullets share it. The Mountain test expects
  // the runner to have projectiles for the same number of types.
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
    // The child is called Target but must not have the tag of that name: the tag marks the people
    // on the map.
    EXPECT_FALSE(root.transform().find("Target")->object().compareTag("Target")) << root.name();
    EXPECT_GE(g->availableBullets, 30) << root.name();
    EXPECT_TRUE(g->scopePosition && g->magPositiopn && g->bipodPositiopn && g->bipodOnGroundPoint)
        << root.name();
    // Asking for the base type also finds the derived sets, so a model with two different rifle
    // cycles is caught here.
    std::vector<MainAnimationsScript*> sets = root.getComponents<MainAnimationsScript>();
    ASSERT_EQ(sets.size(), 1u) << root.name();
    auto* animator = root.getComponent<plat::Animator>();
    ASSERT_TRUE(animator && animator->controller()) << root.name();
    const plat::AnimatorController& c = *animator->controller();
    // Collects the state names from the animation set's own fields and then looks for each in the
    // controller, so renaming a state on one side alone fails the test.
    std::vector<std::string> states = {sets[0]->Fire.name, sets[0]->Reload.name,
                                       sets[0]->StartAnimation.name};
    // The three casts are separate tests and not alternatives: a set that is of more than one of
    // these types adds the states of each.
    if (auto* bolt = dynamic_cast<BoltRiflesAnimatioNSc*>(sets[0])) states.push_back(bolt->loadGun.name);
    if (auto* single = dynamic_cast<BulletBoltRifle*>(sets[0])) {
      states.push_back(single->openBullet.name);
      states.push_back(single->CloseBullet.name);
      EXPECT_NE(c.findParameter("Reload"), nullptr) << root.name();
    }
    if (auto* half = dynamic_cast<HalfAutomaticGun*>(sets[0])) states.push_back(half->reloadFullMag.name);
    // stateIndex() is negative for a name the controller does not have.
    for (const std::string& s : states) EXPECT_GE(c.stateIndex(s), 0) << root.name() << " lacks state " << s;
    EXPECT_EQ(c.defaultState, "metarig|StartAnim") << root.name();
  }
}

namespace {
// Every sound field (AudioClip asset) in a component's fields, nested records and lists included,
// as "Type.field" and the clip it holds (null when unset).
class SoundFields : public plat::FieldVisitor {
 public:
  // The results go to a list owned by the caller, which must outlive the visitor. Nested visitors
  // are given the same list.
  SoundFields(std::string prefix, std::vector<std::pair<std::string, const plat::AudioClip*>>& out)
      : prefix_(std::move(prefix)), out_(out) {}
  void visit(std::string_view name, plat::FieldRef field) override {
    // Joins names with a dot, except for list elements, whose names begin with a bracket:
    // GameRunner, audioGameRun and heartbeat give GameRunner.audioGameRun.heartbeat, while a first
    // element follows its list directly as [0].
    std::string path = prefix_ + (name.starts_with("[") || prefix_.empty() ? "" : ".") + std::string(name);
    if (auto* asset = std::get_if<plat::AssetField>(&field)) {
      // A field takes the probe only when it holds audio clips; it gets its own value back.
      static const plat::AudioClip probe("probe");
      // Remembered before the probe goes in, so that the field can be given back exactly what it
      // held, null included.
      const plat::Asset* held = asset->get();
      // The result of set() is the type test: a field for another kind of asset refuses the probe,
      // keeps its value and is not listed.
      if (asset->set(&probe)) {
        // Put back at once. The visited objects are the loaded templates and the built scene,
        // which the rest of the test goes on reading.
        asset->set(held);
        out_.push_back({path, dynamic_cast<const plat::AudioClip*>(held)});
      }
    } else if (auto* record = std::get_if<plat::RecordField>(&field)) {
      SoundFields inner(path, out_);
      // A record is walked with a new visitor whose prefix is the path so far; that is how names
      // of any depth are built.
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
  // One visitor per component, started with the object's path, a colon and the type name. The test
  // below cuts at that colon to get the type and field back.
  for (auto& c : root.components()) {
    if (auto* source = dynamic_cast<plat::AudioSource*>(c.get()); source && !source->loop()) continue;
    SoundFields fields(where + ": " + std::string(c->typeName()), out);
    c->visitFields(fields);
  }
  // Goes down through inactive children as well, so sounds on objects that appear later are
  // checked too.
  for (int i = 0; i < root.transform().childCount(); ++i) {
    plat::GameObject& child = root.transform().child(i).object();
    soundFieldsOf(child, where + "/" + child.name(), out);
  }
}
}  // namespace

TEST_F(ShippedContent, EverySoundFieldOfTheMountainAndItsTemplatesHoldsAClipWithALength) {
  std::vector<std::pair<std::string, const plat::AudioClip*>> fields;
  // Three sources feed one list: the built scene, the named templates and the resource folders.
  // The prefix says which of them a fault comes from.
  for (plat::GameObject* o : mountain().rootObjects()) soundFieldsOf(*o, "Mountain " + o->name(), fields);
  for (const std::string& name : content->templateNames())
    soundFieldsOf(*content->findTemplateRoot(name), "template " + name, fields);
  for (plat::GameObject* r : content->loadAll<plat::GameObject>(""))
    soundFieldsOf(*r, "resource " + r->name(), fields);
  std::set<std::string> kinds;  // component fields seen, without the objects
  for (auto& [where, clip] : fields) {
    SCOPED_TRACE(where);
    // An empty field is reported and passed over, so that one run lists all the empty fields and
    // does not dereference null below.
    if (!clip) {
      ADD_FAILURE() << "no clip";
      continue;
    }
    // Looking the clip up by its name must lead back to the same object, which fails if two clips
    // share a name.
    EXPECT_EQ(content->findAudioClip(clip->name()), clip);
    EXPECT_GT(clip->length(), 0.f) << clip->name();
    // Keeps what follows the first colon and space: "template X: Barrel.explosionSound" is stored
    // as "Barrel.explosionSound". Fields without a clip never get here, so they also count as
    // unseen in the list below.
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

// The names must match letter for letter, as the textures are looked up by them.
TEST_F(ShippedContent, PicturesAndLevelIconsExistUnderTheirNames) {
  for (const char* n : {"Sergej_Dolivio", "Frank_Lee", "Bob_Usoru", "Isamu_Shiu", "Men_with_suitcase", "Map",
                        "HouseMap", "Sign", "MountainDay", "MountainNight"})
    EXPECT_NE(content->findTexture(std::string("MissionImages/") + n), nullptr) << n;
  int day = 0, night = 0;
  for (plat::Texture* t : content->loadAll<plat::Texture>("MissionImages/")) {
    // Adds 1 for a name that contains the word, so MountainDay raises day alone.
    day += t->name().find("Day") != std::string::npos;
    night += t->name().find("Night") != std::string::npos;
  }
  // Exactly one picture per time of day. A second map's pictures in this folder would need both
  // counts raised.
  EXPECT_EQ(day, 1);
  EXPECT_EQ(night, 1);
  // Level icons are named by plain numbers from 1 to 12 with no leading zero and no gap.
  for (int n = 1; n <= 12; ++n)
    EXPECT_NE(content->findTexture("LevelsIcones/" + std::to_string(n)), nullptr) << n;
  for (const char* n : {"QuestionMarkpng 1", "!", "Alert", "CallBodiguards", "TargetSign"})
    EXPECT_NE(content->findTexture(std::string("Icons/") + n), nullptr) << n;
}

// Parameters and states are separate sets of names, and similar ones may be spelled differently:
// the parameter is HitInLeg, the state HitInLeag. Both have to be kept as they are.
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
  // Made up of the 5 named targets, 14 bodyguards and 8 civilians counted below, so adding a
  // person means changing two of these numbers.
  EXPECT_EQ(people.size(), 27u);
  std::map<TargetsNames::name, int> named;
  int guards = 0, civilians = 0;
  for (Target2* t : people) {
    named[t->targetName]++;
    // A true comparison adds 1, so each sum is the number of people with that status.
    guards += t->targStatusInGame == targetStat::targetPosition::bodyguard;
    civilians += t->targStatusInGame == targetStat::targetPosition::civilian;
    const plat::GameObject& o = t->object();
    EXPECT_TRUE(o.compareTag("Target")) << o.name();
    EXPECT_EQ(o.layer(), 8) << o.name();
    // With fewer than two stops there would be no leg to walk.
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
  // Relies on people being listed in scene order. The order of the bodyguards matters, so moving
  // them about in the scene file is not harmless.
  for (Target2* t : people)
    if (t->targStatusInGame == targetStat::targetPosition::bodyguard) order.push_back(t->object().name());
  EXPECT_EQ(order.front(), "Bodyguard1");

  GameRunner* runner = world.findObjectOfType<GameRunner>();
  ASSERT_NE(runner, nullptr);
  // One hiding point per person at the least: the 27 people need 27 or more.
  EXPECT_GE(runner->pointsToHide.size(), people.size());
  std::set<int> kinds;
  // Goes over the runner's table of projectiles by bullet type. The set compared below must hold
  // the values 0 to 5, so a type left out and a type outside that range both fail.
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
  // Checked in one direction: a drawn material with the property must be on the runner's list,
  // while the list may hold materials that nothing in the scene draws.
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
    // Half the box's extent on each axis after the object's scale: a size of 2 under a scale of 3
    // reaches 3 to either side. Rotation is not taken into account, so this fits volumes that
    // stand square to the axes.
    plat::Vec3 half = plat::Vec3::scale(b->size(), v->transform().lossyScale()) * 0.5f;
    // Height is left out on purpose of the route test: what counts is where a person stands on the
    // ground plan.
    auto inside = [&](plat::Vec3 p) {
      return std::abs(p.x - c.x) <= half.x && std::abs(p.z - c.z) <= half.z;
    };
    for (Target2* t : people) {
      std::vector<plat::Vec3> route;
      for (const Stops& s : t->pointsToVisit) route.push_back(s.targetPoint->transform().position());
      // Holds the answers met along the route. One element means that all samples lay on the same
      // side, two that the route crosses the border.
      std::set<bool> sides;
      // Takes ten points on each leg, from its start to nine tenths of the way; the end is the
      // start of the next leg. The modulo closes the loop, so with three stops the last leg runs
      // from stop 2 back to stop 0.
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
  // The list has to hold the rider from the start, since nobody steps in through the door for him
  // to be added.
  ASSERT_EQ(cabin->targetsOnGondola.size(), 1u);
  plat::GameObject* rider = world.findByName("Men_with_suitcase");
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(&cabin->targetsOnGondola[0]->object(), rider);
  EXPECT_TRUE(rider->getComponent<Target2>()->onGondola);
  // The Gondola component sits on a child of the moving cabin, so the rider is looked for under
  // that child's parent.
  EXPECT_TRUE(rider->transform().isChildOf(cabin->object().transform().parent()->object().transform()));

  // The firing rig: tags and names, the view controller, the main camera.
  plat::GameObject* pivot = world.findWithTag("BipodRotationPoint");
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->name(), "BipodRotationPoint");
  plat::Transform* player = pivot->transform().find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->object().compareTag("Player"));
  // Asserted before the next line, which looks up the first part of the same path and uses the
  // result unchecked.
  ASSERT_NE(player->find("ViewController/RiflePoint"), nullptr);
  EXPECT_NE(player->find("ViewController")->object().getComponent<ControlCamera>(), nullptr);
  for (const char* child : {"CanvasSaftyScreen", "TargetHighStatus", "MainGameInfoCanvas", "PointsTextInfo"})
    EXPECT_NE(runner->canvas->transform().find(child), nullptr) << child;
  // The paths are relative to FireButtons. That object is hidden at the start, and find() reaches
  // into it all the same.
  for (const char* child :
       {"holdBreathIcon/ReadImageBreath", "ReloadButton/bulletsText", "ZoomSlider/ZoomText"})
    EXPECT_NE(runner->canvas->transform().find(std::string("FireButtons/") + child), nullptr) << child;

  // Everything drawn has a primitive mesh and a coloured material.
  const std::set<std::string> meshes = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
  for (plat::MeshRenderer* r : world.findObjectsOfType<plat::MeshRenderer>()) {
    // The mesh is named by text, so a misspelt name would not be caught by the build and has to be
    // compared with the known ones.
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
  // Child order is what is compared here, since both lines are direct children of the window.
  EXPECT_LT(bonus->siblingIndex(), sum->siblingIndex());
  for (const char* n : {"LoadingBar 1", "Scroll View", "Scroll ViewFriend", "GoHome", "Restart",
                        "FriendButton", "AllButton", "Score", "money", "Reward"})
    EXPECT_NE(won->transform().find(n), nullptr) << n;
  for (const char* n : {"PlayeName", "Score", "Pos"})
    EXPECT_NE(content->findTemplateRoot("ScoreRow")->transform().find(n), nullptr) << n;
}

// The mission board's templates carry the children the board fills by name.
TEST_F(ShippedContent, BoardTemplatesCarryTheirNamedChildren) {
  plat::GameObject* picture = content->findTemplateRoot("MissionImage");
  ASSERT_NE(picture, nullptr);
  // An instance is named after its template with "(Clone)" added, so renaming the template would
  // change the name that is waited for.
  EXPECT_EQ(picture->name(), "MissionImage") << "the tutorial waits for \"MissionImage(Clone)\"";
  EXPECT_NE(picture->getComponent<ImageInfo>(), nullptr);
  EXPECT_NE(picture->getComponent<plat::BoxCollider>(), nullptr);
  EXPECT_NE(picture->getComponent<plat::Image>(), nullptr);
  plat::GameObject* panel = content->findTemplateRoot("MissionInfoPanel");
  ASSERT_NE(panel, nullptr);
  // Looked up by name together with the component type, so a child with the right name but without
  // its Button fails as well.
  for (const char* n : {"PlayButton", "Cancel", "BonusButton"})
    EXPECT_NE(widgets::findChildComponent<plat::Button>(*panel, n), nullptr) << n;
  for (const char* n : {"MisionImg", "MapImage", "TimeIcon"})
    EXPECT_NE(widgets::findChildComponent<plat::Image>(*panel, n), nullptr) << n;
  for (const char* n : {"TextMision", "Title", "Money", "PlayerGetXp", "Time"})
    EXPECT_NE(widgets::findChildComponent<plat::Text>(*panel, n), nullptr) << n;
  for (const char* n : {"MoneyBonus", "xpBonus"}) {
    auto* d = widgets::findChildComponent<DubleText>(*panel, n);
    ASSERT_NE(d, nullptr) << n;
    // The panel writes both texts and switches the line, so a DubleText with one of these
    // references unset is of no use to it.
    EXPECT_TRUE(d->firstText && d->secundText && d->crossedLine) << n;
  }
  plat::GameObject* error = content->findTemplateRoot("BoardErrorMessage");
  ASSERT_NE(error, nullptr);
  EXPECT_NE(widgets::findChildComponent<plat::Text>(*error, "tError"), nullptr);
  for (const char* n : {"Icons/DayIcon", "Icons/NightIcon"}) EXPECT_NE(content->findTexture(n), nullptr) << n;
}

// An objective line shows its tick when done and its cross when failed, on the box the runner
// reads the state back from.
TEST_F(ShippedContent, ObjectiveLinesTickAndCrossTheirBox) {
  // Works on a copy, so the template itself keeps its untouched box.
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
  // Marks the same box as failed after it was done. The later call must win and clear the tick, so
  // that the two signs are not shown together.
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
  // Labels in the scene have world canvases; the mission's interface is the one drawn in screen
  // mode.
  for (plat::Canvas* c : world.findObjectsOfType<plat::Canvas>())
    if (c->mode == plat::Canvas::Mode::Screen) canvasObject = &c->object();
  ASSERT_NE(canvasObject, nullptr);
  auto& canvas = *canvasObject->getComponent<plat::Canvas>();
  // The reference size, a wide phone, and a smaller screen of the reference's own shape: 1280 x
  // 720 is 1920 x 1080 times two thirds, so it tests scaling without a change of proportions.
  for (plat::Vec2 screen : {plat::Vec2{1920, 1080}, plat::Vec2{2340, 1080}, plat::Vec2{1280, 720}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
    canvas.fitToScreen(screen);
    // Kept so that each round's windows can be removed before the next screen size is tried.
    std::vector<plat::GameObject*> made;
    for (const char* name :
         {"WonWindow", "LostWindow", "PauseMenu", "ChooseScopeTypeWindow", "NoBulletsImage", "AlertArrow",
          "MainTargetMarker", "PointsPopup", "ObjectiveListPanel", "ObjectiveCheckBox", "CountDownText"}) {
      plat::GameObject* tpl = content->findTemplateRoot(name);
      ASSERT_NE(tpl, nullptr) << name;
      // The order matters: the first entry is WonWindow, and made[0] is used as such below.
      made.push_back(&world.instantiate(*tpl, &canvasObject->transform()));
    }
    // A score row as the won window holds it: in the content of its list.
    plat::Transform* list = made[0]->transform().find("Scroll View/Viewport/Content");
    ASSERT_NE(list, nullptr);
    // Not added to the list of made objects: as a child of the won window it goes when that window
    // is destroyed.
    world.instantiate(*content->findTemplateRoot("ScoreRow"), list);
    // Hidden parts are laid out too: they show later without another layout pass.
    canvasObject->getComponent<plat::RectTransform>()->applyLayout();
    std::vector<std::string> faults;
    layoutFaults(*canvasObject, screen, "", faults);
    EXPECT_TRUE(faults.empty()) << joined(faults);
    // Without this the next round would find the old windows still on the canvas and report their
    // faults again.
    for (plat::GameObject* o : made) world.destroy(*o);
  }

  std::vector<plat::GameObject*> labelled = {content->findTemplateRoot("Person")};
  // Scopes come from the resource folders and the person from the templates, hence the two kinds
  // of lookup.
  for (const char* scope : {"Scope/ScopeHunter", "Scope/ScopeBolt"})
    labelled.push_back(content->findResourceTemplate(scope).root);
  for (plat::GameObject* root : labelled) {
    ASSERT_NE(root, nullptr);
    int canvases = 0;
    // A std::function and not a plain lambda, because it has to call itself for the children.
    std::function<void(plat::GameObject&)> visit = [&](plat::GameObject& o) {
      auto* c = o.getComponent<plat::Canvas>();
      auto* rt = o.getComponent<plat::RectTransform>();
      if (c && c->mode == plat::Canvas::Mode::World) ++canvases;
      // Limited to rects under a canvas; a rect elsewhere is not part of a label. The 2 below is
      // in metres, as a world canvas is not measured in pixels.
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
    // Guards the checks above: without a world canvas there would be no label to measure, and they
    // would pass having tested nothing.
    EXPECT_GE(canvases, 1) << root->name();
  }
}

// What the controllers show and hide starts the way they expect: the fire controls, the scope
// overlay, the status panel and the choice window hidden, the scope camera off until the player
// looks through it, and every window made later from a template.
TEST_F(ShippedContent, MissionInterfaceStartsWithItsHiddenPartsHidden) {
  mountain();
  GameRunner* runner = world.findObjectsOfType<GameRunner>().front();
  // Stops the test here, because the next line dereferences it.
  ASSERT_TRUE(runner->canvas);
  plat::Transform& canvas = runner->canvas->transform();
  // Hidden means switched off themselves, so activeSelf() is asked; a parent's state plays no
  // part. The object must still exist, since the controllers switch it on later.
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
  // The object is active, which lets it be found by its tag, and just the Camera component on it
  // is off.
  EXPECT_FALSE(scopeCam->getComponent<plat::Camera>()->enabled());
  // The scope view draws through the view camera: it carries the overlay, and the scope camera's
  // magnified picture is stacked on it.
  Scope* scope = world.findObjectsOfType<Scope>().front();
  ASSERT_TRUE(scope->scopeWievCamera);
  EXPECT_FALSE(scope->scopeWievCamera->enabled());
  EXPECT_NE(scope->scopeWievCamera->getComponent<plat::ScopeOverlay>(), nullptr);
  // The size is asserted first so that entry 0 can be read; a second camera on the stack would be
  // an error too.
  ASSERT_EQ(scope->scopeWievCamera->overlayStack().size(), 1u);
  EXPECT_EQ(scope->scopeWievCamera->overlayStack()[0].get(), scopeCam->getComponent<plat::Camera>());
  // The references the runner and the view read later are all set.
  EXPECT_TRUE(runner->arrowsReload);
  EXPECT_TRUE(runner->warrningMessage);
  EXPECT_TRUE(view->pSettingsWindow);
  ASSERT_NE(view->scopeMat, nullptr);
  EXPECT_EQ(view->scopeMat->name(), "ScopeOverlay");
}

TEST(MountainPlay, PeopleWalkTheirRoutesWithoutErrorsAndTheMapIsHeard) {
  registerEverything();
  plat::headless::EngineConfig config;
  // A fixed seed gives the same random choices in each run, so the number of walkers does not vary
  // from one run to the next.
  config.seed = 11;
  plat::headless::Engine engine(config);
  std::string error;
  // Set before the scene is loaded, so that the mission finds its offer when its components start.
  StaticValue::missionInfo = play::parseOfferSpec("killTarget:Frank_Lee,getXPoints:300,bodyguards:6", error);
  ASSERT_TRUE(StaticValue::missionInfo) << error;
  plat::Content::load(engine.world(), SNIPER_REPO_CONTENT);
  engine.world().loadSceneAdditive("Mountain");
  // The limit of 5 seconds turns a scene that never gets ready into a failed assertion rather than
  // an endless test.
  ASSERT_TRUE(engine.runUntil([&] { return !engine.world().findObjectsOfType<Target2>().empty(); }, 5));
  // The loading screen's end runs the opening: the rifle is raised.
  ASSERT_TRUE(engine.runUntil([] { return GameRunner::curent() != nullptr; }, 5));
  GameRunner::curent()->StartGameAnimations(true);
  std::vector<Target2*> people = engine.world().findObjectsOfType<Target2>();
  ASSERT_FALSE(people.empty());
  // Positions are kept by name and not by pointer, since six seconds of play may remove a person.
  // This relies on the people's names being unique.
  std::map<std::string, plat::Vec3> start;
  for (Target2* t : people) start[t->object().name()] = t->transform().position();
  engine.runFor(6);
  int moved = 0;
  for (Target2* t : engine.world().findObjectsOfType<Target2>()) {
    auto it = start.find(t->object().name());
    // Half a metre keeps a person who merely turns or shifts on the spot from counting as a
    // walker. Someone who was not there at the start is passed over.
    if (it != start.end() && (t->transform().position() - it->second).magnitude() > 0.5f) ++moved;
  }
  EXPECT_GE(moved, 8) << "people walking";
  // The mission is not silent: the wind plays on the background source and the rifle is raised
  // with its sound on the view's source.
  const plat::AudioSystem& audio = plat::AudioSystem::of(engine.world());
  std::vector<plat::AudioEvent> wind = audio.find(plat::AudioEventKind::Play, "MountainWind");
  // Asserted before back() is called, which must not be done on an empty list.
  ASSERT_FALSE(wind.empty());
  EXPECT_EQ(wind.back().source, "BackgroundSound");
  std::vector<plat::AudioEvent> raise = audio.find(plat::AudioEventKind::OneShot, "RifleRaise");
  ASSERT_EQ(raise.size(), 1u);
  EXPECT_EQ(raise[0].source, "ViewController");
  EXPECT_TRUE(audio.find(plat::AudioEventKind::Stop).empty());
  // The message after the check is put together only when the check fails, so front() is not
  // called on an empty list.
  EXPECT_TRUE(engine.log().errors().empty()) << engine.log().errors().front();
  // A static outlives the test, so it is cleared lest a later test in the same process start with
  // this offer.
  StaticValue::missionInfo.reset();
}

TEST_F(ShippedContent, MainGarageCarriesTheHubsObjectsAndChildNames) {
  plat::Scene& s = world.createScene("MainGarage");
  world.setActiveScene(s);
  content->buildScene("MainGarage", s);
  // Gives null when the path does not lead anywhere. Some lines below use the result at once, so
  // for those a lost object ends the run and not just the check.
  auto at = [&](std::string_view path) { return world.findByPath(path); };
  ASSERT_NE(at("HubRunner"), nullptr);
  EXPECT_NE(at("HubRunner")->getComponent<MainGameRuner>(), nullptr);
  EXPECT_NE(at("HubRunner")->getComponent<StaticValueComponent>(), nullptr);
  EXPECT_NE(at("HubRunner/BeckgroundMusic")->getComponent<plat::AudioSource>(), nullptr);
  for (const char* path : {"MainCanvas/SafeScreenArea/MainPanel/BackButton/DisableImage",
                           "MainCanvas/SafeScreenArea/SettingsButtonGroup/SettingsButton/AlertImage",
                           "MainCanvas/SafeScreenArea/TopRow/Bonus/BonusImage",
                           "MainCanvas/SafeScreenArea/TopRow/Bonus/TimeText", "Doors",
                           "PlayingMachine/SlotMachinePlace/Boxes", "EventSystem"})
    EXPECT_NE(at(path), nullptr) << path;
  EXPECT_NE(at("HubCamera")->getComponent<CameraControlMain>(), nullptr);
  for (const char* station :
       {"Table", "Bench", "BenchWeaponCreft", "BenchParts", "PlayingMachine", "Safe", "Doors"})
    EXPECT_NE(at(station)->getComponent<plat::BoxCollider>(), nullptr) << station;
  for (const char* cam : {"Table/TableCam", "Bench/BenchCam", "BenchWeaponCreft/MechanicBenchCamera",
                          "BenchParts/PartsCamera", "PlayingMachine/PlayingMachineCam", "Safe/SafeCam"})
    EXPECT_NE(at(cam)->getComponent<plat::Camera>(), nullptr) << cam;
  // Both benches have items for the levels 2 to 6; there is none to look for at level 1.
  for (const char* bench : {"BenchWeaponCreft", "BenchParts"})
    for (int n = 2; n <= 6; ++n)
      EXPECT_NE(at(std::string(bench) + "/LevelItems/" + std::to_string(n)), nullptr) << bench << " " << n;

  auto tpl = [&](std::string_view name) { return content->findTemplateRoot(name); };
  for (const char* name : {"ConfirmDialog", "OneButtonDialog"})
    EXPECT_NE(tpl(name)->getComponent<CancelScript>(), nullptr) << name;
  // These are direct children of the dialog, found by their exact names; the answers depend on
  // these names.
  for (const char* child : {"Yes", "No"})
    EXPECT_NE(tpl("ConfirmDialog")->transform().find(child), nullptr) << child;
  EXPECT_NE(tpl("OneButtonDialog")->transform().find("OK"), nullptr);
  for (const char* name : {"MoneyPack", "GoldPack", "XpPack", "UpgradingCover"})
    EXPECT_NE(tpl(name), nullptr) << name;
  // The scene also has an object of this name at the slot machine's place, so the template's name
  // has to stay the same as that.
  EXPECT_EQ(tpl("Boxes")->name(), "Boxes");
  plat::GameObject* machine = tpl("SlotMachine");
  for (const char* child : {"WindowCam", "Area Light", "L", "M", "R"})
    EXPECT_NE(machine->transform().find(child), nullptr) << child;
  auto* animator = machine->getComponent<plat::Animator>();
  ASSERT_TRUE(animator && animator->controller());
  EXPECT_GE(animator->controller()->stateIndex("Armature|Spin"), 0);
}

// The start scene's templates carry the children its controller and the loading screen look for.
TEST_F(ShippedContent, StartTemplatesCarryTheirNamedChildren) {
  // Maps each template to the children that are looked up in it. An empty list means that the
  // template just has to exist.
  const std::map<std::string, std::vector<std::string>> required = {
      {"SafeAreaCanvas", {"CanvasBackground"}},
      {"EventSystem", {}},
      {"StartScreen", {"Version", "PlayButton", "LoginButtonGoogle", "LoginButtonGuest"}},
      {"LoginScreen", {"LoginButton", "bSignInGoogle", "BackButton", "ButtonGroup", "bLogOut"}},
      {"NameEntryScreen", {"BackButton", "CreateButton", "tError", "inUsername"}},
      {"DifficultyScreen", {"CreateButton", "BackButton", "ButtonSelecctSistem"}},
      {"LoadingScreen", {"bar", "LoadingScreenma"}},
      {"StartCamera", {}},
      {"ConnectionErrorWindow", {"RecconectButton"}},
      {"SignInFailureWindow", {"RecconectButton"}},
  };
  for (const auto& [name, children] : required) {
    plat::GameObject* root = content->findTemplateRoot(name);
    ASSERT_NE(root, nullptr) << name;
    // The child is searched for by name alone and not by path, so it may be moved within its
    // template but not renamed.
    for (const std::string& child : children)
      EXPECT_NE(find::findChild(child, root->transform()), nullptr) << name << "/" << child;
  }
  plat::GameObject& start = *content->findTemplateRoot("StartScreen");
  auto* screen = start.getComponent<StartScreanS>();
  ASSERT_NE(screen, nullptr);
  // References to be filled in the template: one left empty would show up only when the start
  // screen is used.
  EXPECT_TRUE(screen->playButton && screen->playButtonGlow && screen->playerName);
  EXPECT_NE(content->findTemplateRoot("NameEntryScreen")->getComponent<LoginScScript>(), nullptr);
  EXPECT_NE(find::findChild("inUsername", content->findTemplateRoot("NameEntryScreen")->transform())
                ->object()
                .getComponent<plat::InputField>(),
            nullptr);
  EXPECT_FALSE(find::findChild("tError", content->findTemplateRoot("NameEntryScreen")->transform())
                   ->object()
                   .activeSelf());
  plat::Transform* group =
      find::findChild("ButtonSelecctSistem", content->findTemplateRoot("DifficultyScreen")->transform());
  ASSERT_NE(group->object().getComponent<ButtonSystem>(), nullptr);
  // The three choices are told apart by their names, the digits 0 to 2, so these are data and not
  // labels.
  for (const char* b : {"0", "1", "2"}) EXPECT_NE(group->find(b), nullptr) << b;
  plat::GameObject& loading = *content->findTemplateRoot("LoadingScreen");
  EXPECT_EQ(find::findChild("bar", loading.transform())->object().getComponent<plat::Image>()->type,
            plat::Image::Type::Filled);
  auto* tips =
      find::findChild("LoadingScreenma", loading.transform())->object().getComponent<LoadingScrean>();
  ASSERT_NE(tips, nullptr);
  // An exact count; the loop below then requires that each tip is set and hidden at the start.
  ASSERT_EQ(tips->loadScreenText.size(), 7u);
  for (const auto& tip : tips->loadScreenText) {
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->activeSelf()) << tip->name();
  }

  // The scene's root carries the channel and the controller, with a template in every slot.
  plat::Scene& scene = world.createScene("StartScean");
  content->buildScene("StartScean", scene);
  // at() throws if the scene has no root object, so the failure is clear and not undefined
  // behaviour. StartRoot has to stay the first root.
  plat::GameObject* root = scene.rootObjects().at(0);
  EXPECT_EQ(root->name(), "StartRoot");
  EXPECT_TRUE(root->compareTag("MainClass"));
  EXPECT_NE(root->getComponent<SaveDataC>(), nullptr);
  auto* runner = root->getComponent<StartSceanGameRunner>();
  ASSERT_NE(runner, nullptr);
  // Takes the addresses of the runner's slots so that one loop can test them all. A new template
  // slot on the runner has to be added here by hand.
  for (const auto* slot :
       {&runner->safeAreaCanvas, &runner->eventSystem, &runner->startScrean, &runner->loginScrean,
        &runner->nameEntryScrean, &runner->dificultyScrean, &runner->loadingScrean, &runner->startCamera,
        &runner->connectionErrorWindow, &runner->playGamesErrorWindow})
    EXPECT_TRUE(*slot);
}

namespace {

// Mountain running in the headless engine with an offer, and a person held still at a place.
struct MountainRun {
  // The seed belongs in the configuration before the engine is constructed, so a lambda called on
  // the spot builds that configuration.
  plat::headless::Engine engine{[] {
    plat::headless::EngineConfig c;
    c.seed = 5;
    return c;
  }()};
  // The offer is given in the text form of the play options, such as
  // killTarget:Frank_Lee,bodyguards:0. Leaving out the rifle keeps the default of the options; a
  // name is looked up in ShopGuns and must exist there.
  explicit MountainRun(const char* offer, const char* rifle = nullptr) {
    registerEverything();
    std::string error;
    play::PlayOptions options;
    options.offer = play::parseOfferSpec(offer, error);
    options.settings.sensitivity = 160;
    plat::Content* content = &plat::Content::load(engine.world(), SNIPER_REPO_CONTENT);
    if (rifle)
      options.rifle =
          content->findResource(std::string("ShopGuns/") + rifle)->getComponent<itemInfoComponent>()->info;
    // As the program plays a mission directly: the carried values, the rifle handed to the view.
    play::setUpMission(engine, options, "Mountain",
                       [content](plat::World&, plat::Scene& s) { content->buildScene("Mountain", s); });
    engine.steps(2);  // the people have started
  }
  // setUpMission leaves the offer and settings in statics, so they are cleared here for the next
  // run in the same process.
  ~MountainRun() {
    StaticValue::missionInfo.reset();
    StaticValue::gameSet.reset();
  }
  // Turns a walking person into a still one at a chosen place. The person must exist; the name is
  // used without a check.
  Target2& hold(const char* name, plat::Vec3 at) {
    Target2& t = *engine.world().findByName(name)->getComponent<Target2>();
    // Off before the move, or the navigation agent could take him back to its own position.
    t.agent->setEnabled(false);
    t.transform().setPosition(at);
    // With no last point, no movement under way and no stops left, he has no next place to go to.
    t.lastVisitedPoint = -1;
    t.isMoving = false;
    t.pointsToVisit.clear();
    // Moves his colliders to the new place at once, so that rays and overlaps meet him there even
    // before the next step.
    plat::Physics::syncTransforms();
    return t;
  }
  // Runs commands, one per line, against the engine and returns what the driver printed. The
  // engine goes on from its present time, so calls can be mixed with direct steps.
  std::string script(const std::string& lines) {
    plat::headless::ScriptDriver driver(engine);
    play::addPlayCommands(driver, engine);
    std::istringstream in(lines);
    std::ostringstream out;
    driver.run(in, out);
    return out.str();
  }
};

}  // namespace

TEST(MountainPlay, AShotHangingLoadFallsAndKillsWhoIsUnderIt) {
  MountainRun m("killTarget:Frank_Lee,bodyguards:0");
  plat::GameObject& load = *m.engine.world().findByName("HangingLoad1");
  // A copy of the place where the load hangs, kept to measure the fall; reading the transform
  // later would give the fallen position.
  plat::Vec3 over = load.transform().position();
  // Same x and z as the load, with y at 0: he stands on the ground straight below it.
  Target2& under = m.hold("Civilian1", {over.x, 0, over.z});
  std::string out = m.script(
      "wait 3\n"
      "aim **/HangingLoad1\n"
      "step\n"
      "aim **/HangingLoad1\n"
      "aimed\n"
      "fire\n"
      "wait 3\n");
  EXPECT_NE(out.find("ok HangingLoad1 "), std::string::npos) << "in the rifle's view, no wall between\n"
                                                             << out;
  EXPECT_TRUE(under.isDead) << out;
  // The load may be gone by now, so its height is checked only if it still exists. The civilian's
  // death above is the proof in either case.
  if (plat::GameObject* still = m.engine.world().findByName("HangingLoad1")) {
    EXPECT_LT(still->transform().position().y, over.y - 2) << "it fell";
  }
}

TEST(MountainPlay, ADeadBodyFallsToTheGround) {
  MountainRun m("killTarget:Frank_Lee,bodyguards:0");
  Target2& t = m.hold("Civilian3", {-3, 0, 84});
  m.engine.runFor(0.5);
  plat::Transform* head = t.transform().find("Head");
  ASSERT_NE(head, nullptr);
  // A standing person's head is above 1.5 m. This check beforehand makes the low value after death
  // mean a fall.
  EXPECT_GT(head->position().y, 1.5f);
  t.dieOperation(1, true, false);
  m.engine.runFor(2.5);
  EXPECT_LT(head->position().y, 0.6f) << "the head lies on the ground";
  // The upper bound shows that the body went down, the lower that the ground stopped it; the 0.1 m
  // leaves room for the collider to sink in a little.
  EXPECT_GT(head->position().y, -0.1f) << "not through it";
  plat::Transform* chest = t.transform().find("Chest");
  ASSERT_NE(chest, nullptr);
  EXPECT_LT(chest->position().y, 0.6f);
}

TEST(MountainPlay, APersonSteppingIntoTheCabinAtTheTopStationRidesAlong) {
  MountainRun m("killTarget:Frank_Lee,bodyguards:0");
  auto* machinery = m.engine.world().findObjectsOfType<MoutionGameRuner>().front();
  auto* cabin = m.engine.world().findObjectsOfType<Gondola>().front();
  // OpenDors is a routine that runs over several frames, so it is started on the machinery and
  // waited for; a plain call would not open the doors.
  machinery->startRoutine(machinery->OpenDors());
  ASSERT_TRUE(m.engine.runUntil([&] { return machinery->gondolaDoorsOpen; }, 10));
  plat::Vec3 floor = machinery->gondola->transform().position();
  // Put 3 m in front of the cabin first, so that the check for not riding proves that it is the
  // step inside that makes him a rider.
  Target2& rider = m.hold("Civilian8", {floor.x, 0.2f, floor.z + 3});
  EXPECT_FALSE(cabin->isRiding(rider));
  rider.transform().setPosition({floor.x, 0.2f, floor.z});
  // The transform was set by hand, so the physics is told before the frames in which the cabin can
  // notice him.
  plat::Physics::syncTransforms();
  m.engine.steps(5);
  EXPECT_TRUE(cabin->isRiding(rider));
  // Being the cabin's child is what carries him: his position then follows the cabin's movement.
  EXPECT_EQ(rider.transform().parent(), &machinery->gondola->transform()) << "carried by the cabin";
}

TEST(MountainPlay, TheChosenRifleFiresWithItsFamilysHandsModelAndCycle) {
  struct Case {
    const char* rifle;
    const char* model;
    const char* cycleState;  // an animator state of the family's own cycle
    bool reloadFirst;        // the state shows in the reload, not after the shot
  };
  // The two rifles show their own state at different moments: M1A in a reload after the shot,
  // BoltRifle right after the shot with no reload asked for.
  const Case cases[] = {{"M1A", "M1AHands(Clone)", "metarig|ReloadFullMag", true},
                        {"BoltRifle", "BoltRifleHands(Clone)", "metarig|Load", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rifle);
    // A new engine and mission for each rifle. It is destroyed at the end of the round, which also
    // clears the statics for the next one.
    MountainRun m("killTarget:Frank_Lee,bodyguards:0", c.rifle);
    ControlCamera& view = *m.engine.world().findObjectsOfType<ControlCamera>().front();
    gunScript* gun = view.rifleScript();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->object().name(), c.model);
    EXPECT_EQ(m.engine.world().findByName("Rifle"), nullptr) << "the placeholder is gone";
    EXPECT_EQ(gun->transform().parent()->object().name(), "RiflePoint");
    // The scene's scope rides on the model and the scope view still draws through it.
    ASSERT_TRUE(gun->scopeOnGun);
    EXPECT_EQ(gun->scopeOnGun->transform().parent()->object().name(), "scopePosition");
    // Gives the opening animation time to end, so that the zoom and the shot are not asked for
    // while the rifle is being raised.
    m.engine.runFor(3);
    view.ZoomFunction();
    // Looking through the scope swaps the cameras: the scope's view camera goes on and the rifle's
    // main camera off.
    EXPECT_TRUE(view.scope()->scopeWievCamera->enabled());
    EXPECT_FALSE(gun->mainCamera->enabled());
    ASSERT_TRUE(view.Fire());
    auto* animator = gun->getComponent<plat::Animator>();
    bool seen = false;
    // Returns false on purpose, so runUntil goes on for its full time and the state is looked at
    // throughout. The flag stays set once the state has been seen, however briefly it was on.
    auto watch = [&] {
      seen = seen || animator->currentState() == c.cycleState;
      return false;
    };
    if (c.reloadFirst) {
      // Waits for the shot's own animation to end, since the next line requires the reload to be
      // accepted.
      m.engine.runUntil([&] { return !view.animationRunning; }, 5);
      ASSERT_TRUE(view.Reload());
    }
    m.engine.runUntil(watch, 4);
    EXPECT_TRUE(seen) << c.cycleState;
  }
}

namespace {
struct ScreenBox {
  float x0, y0, x1, y1;
};
// Takes the smallest and largest x and y of the four corners, so the result does not depend on the
// order of the corners.
ScreenBox screenBox(plat::GameObject& o) {
  auto c = o.getComponent<plat::RectTransform>()->worldCorners();
  ScreenBox b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (plat::Vec3 p : c) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}
// The comparisons are strict, so boxes that merely share an edge do not overlap: 0 to 10 and 10 to
// 20 are apart.
bool overlap(const ScreenBox& a, const ScreenBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
// Gives 0 for a point inside the box. For a box from 0 to 10 on both axes and the point (13, 14),
// dx is 3 and dy is 4, so the distance is 5.
float distanceTo(const ScreenBox& b, plat::Vec2 p) {
  float dx = std::max({b.x0 - p.x, 0.f, p.x - b.x1}), dy = std::max({b.y0 - p.y, 0.f, p.y - b.y1});
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

// On a wide, a 16:9 and a 4:3 screen: the edge markers' ring never runs under the zoom or fire
// button, and the alert banner stays off the scope's round opening.
TEST_F(ShippedContent, EdgeMarkersAndTheAlertBannerLeaveTheControlsAndTheScopeClear) {
  mountain();
  GameRunner* runner = world.findObjectsOfType<GameRunner>().front();
  ControlCamera* view = world.findObjectsOfType<ControlCamera>().front();
  plat::GameObject& canvasObject = *runner->canvas;
  auto& canvas = *canvasObject.getComponent<plat::Canvas>();
  plat::Transform& root = canvasObject.transform();
  plat::GameObject& fire = *view->fireButtons;
  fire.setActive(true);
  // Half the marker's width in canvas units; it is multiplied by the canvas scale in the loop to
  // get pixels.
  float markerHalf =
      content->findTemplateRoot("MainTargetMarker")->getComponent<plat::RectTransform>()->size().x / 2;
  plat::GameObject& fireButton = root.find("FireButtons/Fire")->object();
  for (plat::Vec2 screen : {plat::Vec2{1920, 1080}, plat::Vec2{1440, 1080}, plat::Vec2{2340, 1080}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
    // Layout follows the screen size, so it is applied again in each round before any box is
    // measured.
    canvas.fitToScreen(screen);
    canvasObject.getComponent<plat::RectTransform>()->applyLayout();
    float scale = canvas.scaleFactor();
    ScreenBox controls[] = {screenBox(*view->zoomButton), screenBox(fireButton)};
    ScreenBox ring = screenBox(fire);
    plat::Vec2 centre{(ring.x0 + ring.x1) / 2, (ring.y0 + ring.y1) / 2};
    // Tries 72 places around the ring, 5 degrees apart, with the marker taken as an upright square
    // at each.
    for (int a = 0; a < 360; a += 5) {
      float rad = float(a) * plat::mathf::kDeg2Rad;
      // scopeRadious is in canvas units too and needs the same scale as the marker, or the ring
      // would be tested at the wrong size on the other screens.
      plat::Vec2 at = centre + plat::Vec2{std::cos(rad), std::sin(rad)} * (view->scopeRadious * scale);
      float h = markerHalf * scale;
      ScreenBox marker{at.x - h, at.y - h, at.x + h, at.y + h};
      for (const ScreenBox& c : controls) EXPECT_FALSE(overlap(marker, c)) << "marker at " << a << " degrees";
    }
    ScreenBox banner = screenBox(root.find("TargetHighStatus")->object());
    // The opening is a circle around the middle of the screen with a radius of 0.45 of the shorter
    // side: 486 pixels on 1920 x 1080.
    float opening = 0.45f * std::min(screen.x, screen.y);
    EXPECT_GE(distanceTo(banner, screen / 2), opening) << "the banner covers the scope";
    for (const ScreenBox& c : controls) EXPECT_FALSE(overlap(banner, c));
  }
}

// Through the scope a player tells people apart: every named target wears his own coat, the
// bodyguards one black suit with a shirt and tie, and the civilians several different clothes.
TEST_F(ShippedContent, NamedTargetsBodyguardsAndCiviliansAreDressedApart) {
  mountain();
  // A person's dress is judged by the material on his chest; a chest without a material counts as
  // "none".
  auto coat = [](Target2& t) {
    auto* r = t.transform().find("Chest")->object().getComponent<plat::Renderer>();
    return r->sharedMaterial() ? r->sharedMaterial()->name() : std::string("none");
  };
  std::set<std::string> targetCoats, guardCoats, civilianCoats, otherCoats;
  int targets = 0, guards = 0, civilians = 0;
  for (Target2* t : world.findObjectsOfType<Target2>()) {
    std::string c = coat(*t);
    switch (t->targStatusInGame) {
      case targetStat::targetPosition::target:
        ++targets;
        targetCoats.insert(c);
        break;
      case targetStat::targetPosition::bodyguard:
        ++guards;
        guardCoats.insert(c);
        EXPECT_TRUE(t->transform().find("Chest/Tie")->object().activeSelf()) << t->object().name();
        break;
      // Whoever is neither a target nor a bodyguard is counted as a civilian.
      default:
        ++civilians;
        civilianCoats.insert(c);
        break;
    }
  }
  EXPECT_EQ(targets, 5);
  // A set drops repeats, so two targets in the same coat would make it smaller than the count of
  // targets.
  EXPECT_EQ(int(targetCoats.size()), targets) << "each named target his own look";
  EXPECT_EQ(guardCoats, std::set<std::string>{"SuitBlack"});
  EXPECT_GE(civilianCoats.size(), 4u);
  for (const std::string& c : targetCoats) {
    // Adds up how often the coat turns up among the other two groups; 0 means that nobody else
    // wears it.
    EXPECT_EQ(guardCoats.count(c) + civilianCoats.count(c), 0u) << c << " is worn by someone else too";
  }
  // The suitcase goes with its man.
  plat::GameObject* caseMan = world.findByName("Men_with_suitcase");
  ASSERT_NE(caseMan, nullptr);
  EXPECT_TRUE(caseMan->transform().find("LowerArmR/Suitcase")->object().activeSelf());
}

TEST(MountainPlay, AShotLampsHeadDropsToTheGround) {
  MountainRun m("killTarget:Frank_Lee,bodyguards:0");
  plat::GameObject& lamp = *m.engine.world().findByName("Lamp1");
  plat::Transform& head = *lamp.transform().find("LampHead");
  // Read before anything runs, so the check after one second compares with the height at which the
  // head was placed.
  float hung = head.position().y;
  m.engine.runFor(1);
  EXPECT_FLOAT_EQ(head.position().y, hung) << "it hangs until shot";
  // Called directly, so the test is about the fall and the light and does not depend on aiming.
  head.object().getComponent<hitLamp>()->destroyLamp();
  m.engine.runFor(2);
  EXPECT_LT(head.position().y, 0.5f);
  EXPECT_FALSE(lamp.transform().find("Light")->object().getComponent<plat::Light>()->isOn());
}

// Each person's two models are lists of the renderers on his own body parts: the far model draws
// the body and what is worn over it, the close one all of that and the shirt and tie; nothing a
// person draws is left out of the close model, and no model holds a collider of its own.
TEST_F(ShippedContent, EveryPersonsModelsListTheRenderersOfHisOwnBody) {
  mountain();
  int people = 0;
  for (myLodGroup* g : world.findObjectsOfType<myLodGroup>()) {
    SCOPED_TRACE(g->object().name());
    ++people;
    // Both model objects must be there before their lists are read below.
    ASSERT_TRUE(g->zoominObject && g->normalObject);
    auto* close = g->zoominObject->getComponent<LodModel>();
    auto* far = g->normalObject->getComponent<LodModel>();
    ASSERT_TRUE(close && far);
    std::set<const plat::Renderer*> closeSet, farSet;
    for (auto& r : close->renderers) closeSet.insert(r.get());
    for (auto& r : far->renderers) farSet.insert(r.get());
    // An unset entry would be in the set as null, so counting null finds it in either list.
    EXPECT_EQ(closeSet.count(nullptr) + farSet.count(nullptr), 0u);
    std::set<const plat::Renderer*> drawn;
    // The argument true brings in inactive objects too, so a part that is hidden at the moment
    // still has to be on the close model's list.
    for (plat::Renderer* r : g->object().getComponentsInChildren<plat::Renderer>(true)) drawn.insert(r);
    EXPECT_EQ(closeSet, drawn) << "the close model draws the whole person";
    std::set<std::string> closeOnly;
    // Leaves what the close model draws and the far one does not. It has to be exactly the shirt
    // and the tie, so any other part dropped from the far model is reported by name.
    for (const plat::Renderer* r : closeSet)
      if (!farSet.count(r)) closeOnly.insert(r->object().name());
    EXPECT_EQ(closeOnly, (std::set<std::string>{"Shirt", "Tie"}));
    for (const plat::Renderer* r : farSet) EXPECT_TRUE(closeSet.count(r));
    // A collider on a model would come and go with the model; the body parts must hold the
    // colliders.
    for (auto* model : {&*g->zoominObject, &*g->normalObject})
      EXPECT_TRUE(model->getComponentsInChildren<plat::Collider>(true).empty()) << model->name();
  }
  EXPECT_GE(people, 10);
}

// Out of the scope's view a person draws nothing, yet the shot and the other people's sight checks
// still meet his body, and a dead body falls and stays on the ground whichever model shows.
TEST(MountainPlay, APersonOutOfViewIsHiddenButKeepsHisBodyAndADeadOneStaysDown) {
  MountainRun m("killTarget:Frank_Lee,bodyguards:0");
  // The test switches the models itself, in place of the view.
  m.engine.world().findObjectsOfType<ControlCamera>().front()->setEnabled(false);
  Target2& t = m.hold("Civilian3", {-3, 0, 84});
  auto& lod = *t.getComponent<myLodGroup>();
  plat::Transform& head = *t.transform().find("Head");
  // Counts the renderers on him that are switched on; with 0 nothing of him is drawn, though the
  // objects stay active.
  auto drawn = [&] {
    int n = 0;
    for (plat::Renderer* r : t.object().getComponentsInChildren<plat::Renderer>()) n += r->enabled();
    return n;
  };
  // Casts a ray of 1 m straight down from half a metre above the head and names what it meets
  // first, ignoring triggers. It follows the head, so it works both standing and lying.
  auto struck = [&] {
    auto hit = plat::Physics::raycast(head.position() + plat::Vec3{0, 0.5f, 0}, {0, -1, 0}, 1,
                                      plat::Layers::DefaultRaycast, plat::TriggerHits::Ignore);
    return hit ? hit->object().name() : std::string("nothing");
  };
  // With this call no renderer is left on, yet the ray must still meet the head: hiding a person
  // may not touch his colliders.
  lod.ShowTargetLod(0);
  EXPECT_EQ(drawn(), 0);
  EXPECT_EQ(struck(), "Head");
  t.dieOperation(1, true, false);
  m.engine.runFor(2.5);
  EXPECT_LT(head.position().y, 0.6f) << "it fell while nothing drew it";
  EXPECT_EQ(struck(), "Head");
  // Drawing him again must not put the body back on its feet, so his height is checked once more
  // after a further second.
  lod.zoomInShowTarget(1);
  EXPECT_GT(drawn(), 11);
  m.engine.runFor(1);
  EXPECT_LT(head.position().y, 0.6f) << "it stays down once drawn";
  EXPECT_GT(head.position().y, -0.1f);
  EXPECT_EQ(struck(), "Head");
}
