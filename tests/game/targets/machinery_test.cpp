// The cable car with its stations and riders, building doors, the tower light and the day and
// night lighting, on small maps.

#include <gtest/gtest.h>

#include "game/targets/day_time_light_maps_set.h"
#include "game/targets/gondola.h"
#include "game/targets/gondola_controler.h"
#include "game/targets/gondola_on_ground.h"
#include "game/targets/moution_game_runer.h"
#include "game/targets/open_dor.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "tests/game/targets/map_fixture.h"

namespace {

using mapTest::Map;
using mapTest::Person;
using plat::Vec3;
using Calls = std::vector<std::string>;

constexpr Vec3 kTop{0, 50, 0};
constexpr Vec3 kValley{100, 0, 0};

// Builds a clip from two position keys, one at 0 and one at the clip's length. With equal ends it
// holds the object still, which is how StartDown keeps the cabin in the valley.
plat::AnimClip move(std::string name, float length, Vec3 from, Vec3 to) {
  plat::TransformTrack track{"", {{0, from}, {length, to}}, {}};
  return {std::move(name), length, false, {track}};
}

// Makes one clip without tracks for each state, under the same name. Nothing moves, but the code
// under test can play the states by name and a test can read back which one is current.
plat::AnimatorController statesOnly(std::string name, std::vector<std::string> states) {
  plat::AnimatorController c(name);
  for (auto& s : states) {
    c.clips.push_back({s, 1, false, {}});
    c.states.push_back({s, s, 1});
  }
  return c;
}

// A cable car between a top station at kTop and a valley station at kValley. The cabin's clips
// move it: down in 10 s, up in 35 s (the ride of the arrival mission).
struct GondolaMap : Map {
  // The animators are given the addresses of these controllers, so they are members and not locals
  // of the constructor.
  plat::AnimatorController cabinMoves{"Cabin"};
  plat::AnimatorController doorMoves = statesOnly("Doors", {"Closed", "DoorGondolaOpen", "DoorGondolaClose"});
  plat::AnimatorController wheelMoves = statesOnly("Wheel", {"Still", "GondolaKoloGo", "GondolaKoloCome"});
  plat::AudioClip cable{"Cable", 3};
  // This member hides the base function of the same name, hence the qualified call. It creates the
  // view controller once, and the tests read its flags through the reference.
  ControlCameraStandIn& camera = Map::camera();
  MoutionGameRuner* machinery = nullptr;
  Gondola* cabinTrigger = nullptr;
  GondolaOnGround* valley = nullptr;
  gondolaControler* top = nullptr;
  plat::GameObject* cabin = nullptr;
  plat::GameObject* light = nullptr;

  GondolaMap() {
    cabinMoves.clips = {{"AtTop", 1, true, {}},
                        move("StartDown", 1, kValley, kValley),
                        move("Come", 35, kValley, kTop),
                        move("Go", 10, kTop, kValley)};
    cabinMoves.states = {{"AtTop", "AtTop", 1},
                         {"GondolaStartDown", "StartDown", 1},
                         {"GondolaMoveCome", "Come", 1},
                         {"GondolaMoveGo", "Go", 1}};
    // The cabin has no parent, so the positions in its clips are also its world positions and can
    // be compared with kTop and kValley directly.
    cabin = &object("Cabin", kTop);
    cabin->addComponent<plat::Animator>().setController(&cabinMoves);
    plat::GameObject& doors = object("Doors", kTop, &cabin->transform());
    doors.addComponent<plat::Animator>().setController(&doorMoves);
    plat::GameObject& wheel = object("Wheel", kTop + Vec3{0, 5, 0});
    wheel.addComponent<plat::Animator>().setController(&wheelMoves);
    // A child of the cabin, so the boarding volume travels with it. At the top it spans -1.5 to
    // 1.5 in x and z and 50 to 53 in height, which takes in the body of a person standing at kTop.
    auto& triggerBox = box("GondolaTriger", kTop + Vec3{0, 1.5f, 0}, {3, 3, 3}, true, &cabin->transform());
    cabinTrigger = &triggerBox.object().addComponent<Gondola>();

    // Spans 97 to 103 in x and -3 to 3 in z, wide enough to hold the whole cabin volume when it
    // arrives at kValley.
    auto& valleyBox = box("ValleyStation", kValley + Vec3{0, 1.5f, 0}, {6, 3, 6}, true);
    valley = &valleyBox.object().addComponent<GondolaOnGround>();
    valley->gondola = cabinTrigger;
    // Spans -7.5 to -4.5 in z, while the cabin's volume begins at -1.5. The two do not overlap, so
    // a walker waiting at z = -6 is in the station without being aboard.
    auto& topBox = box("TopStation", kTop + Vec3{0, 1.5f, -6}, {3, 3, 3}, true);
    top = &topBox.object().addComponent<gondolaControler>();
    light = &object("TowerLight", {20, 60, 0});
    light->addComponent<plat::Light>();

    plat::GameObject& m = object("GondolaSystem", {0, 0, 0});
    auto& source = m.addComponent<plat::AudioSource>();
    // Keeps the source quiet at the start, so the sounds a test counts are those the machinery
    // asks for.
    source.setPlayOnAwake(false);
    machinery = &m.addComponent<MoutionGameRuner>();
    // The links run both ways: the machinery knows the doors, cabin, wheel and stations, and the
    // top station and cabin trigger point back at it. They are all set before a test takes its
    // first step.
    machinery->gondolaDoors = &doors;
    machinery->gondola = cabin;
    machinery->gondoloWhile = &wheel;
    machinery->towerLight = light;
    machinery->cableCartSoundSource = &source;
    machinery->cableCartSoundEffect = &cable;
    machinery->gondolaOpenCloseDor = top;
    machinery->gondolaOFMap = valley;
    top->gameRunnerObjects = machinery;
    cabinTrigger->gameRunnerObjects = machinery;
  }
  // Puts a person aboard without the walk through the station: parented to the cabin so the ride
  // carries him, and entered in the trigger's list by hand.
  Person& rider(const std::string& name, int id) {
    Person& p = person(name, kTop, id);
    p.transform().setParent(&cabin->transform(), true);
    cabinTrigger->targetsOnGondola.emplace_back(&p);
    return p;
  }
  std::string_view state(plat::GameObject& o) { return o.getComponent<plat::Animator>()->currentState(); }
};

TEST(Gondola, SuitcaseMissionBringsTheHiddenRiderUpAndLetsHimOff) {
  GondolaMap m;
  Person& suitcase = m.rider("Men_with_suitcase", 3);
  m.steps(1);
  EXPECT_EQ(MoutionGameRuner::self(), m.machinery);
  // Draws the expected arrival time, then seeds again so the machinery draws the same number. This
  // holds as long as the machinery's first draw is from the same range; another draw ahead of it
  // would break the match.
  plat::Random::seed(11);
  const int arrival = plat::Random::range(3, 59);
  plat::Random::seed(11);
  m.machinery->GondolaStartDownMission(true);
  EXPECT_EQ(m.machinery->gondolaComeUpSec, arrival);
  EXPECT_FALSE(suitcase.object().activeSelf());
  // While the rider is hidden the camera is told that the main target is dead; the flag is taken
  // back once he appears.
  EXPECT_TRUE(m.camera.mainTargetDead);
  EXPECT_TRUE(m.valley->gondolaStartDown());
  EXPECT_FALSE(m.machinery->gondolaPosUp);
  // The cabin is moved by its animator, so it needs a step before its new position can be read.
  m.steps(1);
  EXPECT_EQ(m.cabin->transform().position(), kValley);  // waiting in the valley

  // Brackets the arrival. With a draw of 20, the step above and this wait end at 19.92 s, with the
  // rider still hidden; the next 0.2 s end at 20.12 s, with him shown and the ride up begun.
  m.seconds(float(arrival) - 0.1f);
  EXPECT_FALSE(suitcase.object().activeSelf());
  m.seconds(0.2f);
  EXPECT_TRUE(suitcase.object().activeSelf());
  EXPECT_FALSE(m.camera.mainTargetDead);
  EXPECT_EQ(m.camera.mainTargetIconShown, 1);
  EXPECT_EQ(m.state(*m.cabin), "GondolaMoveCome");
  EXPECT_EQ(m.state(*m.machinery->gondoloWhile), "GondolaKoloCome");
  EXPECT_EQ(m.plays(plat::AudioEventKind::OneShot, "Cable").size(), 1u);
  EXPECT_TRUE(suitcase.calls.empty());  // shown in the valley station, which lets him pass

  // The ride up takes 35 s and began shortly before this wait, so the cabin has just arrived at
  // its end.
  m.seconds(35);
  EXPECT_EQ(m.cabin->transform().position(), kTop);
  EXPECT_TRUE(m.machinery->gondolaPosUp);
  EXPECT_FALSE(m.valley->gondolaStartDown());
  // The order matters: he is let off before he is given points to walk to. The log cuts times to
  // whole numbers, so a 0 stands for any delay under a second.
  EXPECT_EQ(suitcase.calls, (Calls{"targetOfGondola 0", "setNextPointToGo 0 1", "setNextPointToGo 0 0"}));
  EXPECT_EQ(suitcase.transform().parent(), nullptr);
  EXPECT_EQ(m.cabinTrigger->targetsOnGondola.size(), 1u);  // the list keeps its members
  EXPECT_FALSE(m.machinery->gondolaDoorsOpen);
  // The doors need about two seconds to open, so they are still shut on arrival and open after
  // this wait.
  m.seconds(2.1f);
  EXPECT_TRUE(m.machinery->gondolaDoorsOpen);
  EXPECT_TRUE(m.top->dorsOpenClose);
  EXPECT_TRUE(m.runner.failed.empty());
}

TEST(Gondola, WithoutTheSuitcaseMissionRidersLeaveTheMapAndFailTheirObjective) {
  GondolaMap m;
  Person& a = m.rider("Men_with_suitcase", 3);
  Person& b = m.rider("Companion", 4);
  // The riders are destroyed in the call below, which would leave the plain references dangling.
  // These handles can still be asked whether the person exists.
  plat::Ref<Person> refA(a), refB(b);
  m.steps(1);
  m.machinery->GondolaStartDownMission(false);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  // The objectives fail in the order the riders were listed.
  EXPECT_EQ(m.runner.failed, (std::vector<int>{3, 4}));
  EXPECT_TRUE(m.cabinTrigger->targetsOnGondola.empty());
  EXPECT_FALSE(m.camera.mainTargetDead);
}

TEST(Gondola, AWalkerOpensTheDoorsBoardsRidesDownAndLeavesTheMap) {
  GondolaMap m;
  // Inside the top station's volume but outside the cabin's, so the first step reaches the
  // station's rule alone: he is told to wait 4 s while the doors open.
  Person& p = m.person("Guard", kTop + Vec3{0, 0, -6}, 7, true);  // in the top station's volume
  plat::Ref<Person> ref(p);
  m.steps(1);
  EXPECT_EQ(p.calls, (Calls{"stopTargetForS 4"}));
  m.seconds(2.1f);
  ASSERT_TRUE(m.machinery->gondolaDoorsOpen);

  // Moved straight from z = -6 to 0, out of the station's volume and into the cabin's. The doors
  // are already open at this point, which the assertion above makes sure of.
  p.transform().setPosition(kTop);  // steps into the cabin
  m.steps(1);
  EXPECT_EQ(p.calls, (Calls{"stopTargetForS 4", "targetOnGondola 2"}));
  EXPECT_EQ(p.transform().parent(), &m.cabin->transform());
  EXPECT_EQ(m.cabinTrigger->targetsOnGondola.size(), 1u);
  m.seconds(2.1f);
  EXPECT_FALSE(m.machinery->gondolaDoorsOpen);
  // Closing the doors and setting off are separate stages: 2.1 s after boarding the doors are shut
  // and the cabin is still up.
  EXPECT_TRUE(m.machinery->gondolaPosUp);
  m.seconds(4);
  EXPECT_FALSE(m.machinery->gondolaPosUp);
  EXPECT_EQ(m.state(*m.cabin), "GondolaMoveGo");
  EXPECT_EQ(m.state(*m.machinery->gondoloWhile), "GondolaKoloGo");
  EXPECT_TRUE(ref);
  // The ride down lasts 10 s and began at some moment in the previous 4 s, so another 10.5 s
  // covers the arrival wherever in that span it started.
  m.seconds(10.5f);  // the cabin reaches the valley station with its rider
  EXPECT_FALSE(ref);
  EXPECT_EQ(m.runner.failed, (std::vector<int>{7}));
}

TEST(Gondola, DeadPeopleAreNotTakenAboardAndTheAwayCabinKeepsWalkersWaiting) {
  GondolaMap m;
  m.steps(1);
  // Runs the door routine directly, so the doors are open with nobody waiting in the station.
  m.machinery->startRoutine(m.machinery->OpenDors());
  m.seconds(2.1f);
  Person& dead = m.person("Dead", kTop, 1);
  // Set before the next step, so the cabin's trigger first meets him as a dead man. He must
  // neither board nor cause the doors to close.
  dead.isDead = true;
  m.steps(1);
  EXPECT_TRUE(m.cabinTrigger->targetsOnGondola.empty());
  EXPECT_TRUE(m.machinery->gondolaDoorsOpen);

  m.machinery->startRoutine(m.machinery->CloseDors());
  m.seconds(2.1f);
  // Just the flag changes; the cabin itself stays where it is. The station must go by the flag,
  // and it tells the walker to wait 300 s instead of the 4 s given when the cabin is up.
  m.machinery->gondolaPosUp = false;  // away in the valley
  Person& walker = m.person("Walker", kTop + Vec3{0, 0, -6}, 2);
  m.steps(1);
  EXPECT_EQ(walker.calls, (Calls{"stopTargetForS 300"}));
}

TEST(TowerLight, BlinksFiveSecondsOffFiveSecondsOn) {
  GondolaMap m;
  m.steps(1);
  // With the first step the checks fall at about 4.92, 5.12, 10.12 and 15.12 s, just before the
  // first change and just after each of the three changes.
  m.seconds(4.9f);
  EXPECT_TRUE(m.light->activeSelf());
  m.seconds(0.2f);
  EXPECT_FALSE(m.light->activeSelf());
  m.seconds(5);
  EXPECT_TRUE(m.light->activeSelf());
  m.seconds(5);
  EXPECT_FALSE(m.light->activeSelf());
}

struct DoorMap : Map {
  plat::AnimatorController moves = statesOnly("Door", {"Shut", "DorAnimaton", "DorClose"});
  OpenDor* door = nullptr;
  plat::GameObject* doorway = nullptr;
  DoorMap() {
    // The volume reaches from -1 to 1 in x, so walkers at -5 and -6 are clear of it and one at 0.5
    // is inside.
    doorway = &box("Doorway", {0, 1, 0}, {2, 2, 2}, true).object();
    doorway->addComponent<plat::Animator>().setController(&moves);
    door = &doorway->addComponent<OpenDor>();
    door->dor = doorway->getComponent<plat::Animator>();
  }
  // A walker whose root (tagged "Target") carries the collider the door sees.
  plat::GameObject& walker(const std::string& name, Vec3 at) {
    plat::GameObject& w = object(name, at);
    w.setTag("Target");
    w.addComponent<plat::BoxCollider>().setSize({0.5f, 1.8f, 0.5f});
    // Kinematic, so walkers stay where a test puts them and do not fall or get pushed apart when
    // two share the doorway.
    w.addComponent<plat::Rigidbody>().setKinematic(true);
    return w;
  }
  std::string_view state() { return doorway->getComponent<plat::Animator>()->currentState(); }
};

TEST(OpenDor, OpensForWalkersAndClosesHalfASecondAfterTheLastHasLeft) {
  DoorMap m;
  plat::GameObject& a = m.walker("A", {-5, 1, 0});
  plat::GameObject& b = m.walker("B", {-6, 1, 0});
  m.steps(1);
  EXPECT_FALSE(m.door->dorOpend);
  a.transform().setPosition({0, 1, 0});
  m.steps(1);
  EXPECT_TRUE(m.door->dorOpend);
  // The flag changes in the step that sees the walker; the animator is given one more before its
  // state is read.
  m.steps(1);
  EXPECT_EQ(m.state(), "DorAnimaton");
  b.transform().setPosition({0.5f, 1, 0});
  m.seconds(1);
  a.transform().setPosition({5, 1, 0});  // A leaves, B still inside
  // Several half-second checks pass in this time. A door that counted any exit as the last one
  // would have closed by now.
  m.seconds(2);
  EXPECT_TRUE(m.door->dorOpend);
  EXPECT_TRUE(m.door->onDorColider);
  b.transform().setPosition({6, 1, 0});
  m.steps(2);
  EXPECT_FALSE(m.door->onDorColider);
  // Longer than two half-second periods, so a full one fits in wherever the check's cycle stood
  // when B left.
  m.seconds(1.05f);  // the next half-second check finds nobody
  EXPECT_FALSE(m.door->dorOpend);
  m.steps(1);
  EXPECT_EQ(m.state(), "DorClose");
}

TEST(OpenDor, APersonRemovedInTheDoorwayDoesNotKeepItOpen) {
  DoorMap m;
  plat::GameObject& a = m.walker("A", {0, 1, 0});
  m.steps(2);
  ASSERT_TRUE(m.door->dorOpend);
  m.world.destroy(a);  // no exit arrives for a destroyed collider
  // With no exit to rely on, the periodic check has to find the doorway empty by itself.
  m.seconds(1.1f);
  EXPECT_FALSE(m.door->dorOpend);
}

TEST(OpenDor, IgnoresWhatIsNotAPerson) {
  DoorMap m;
  plat::GameObject& crate = m.walker("Crate", {0, 1, 0});
  // The crate has the same collider and body as a walker and differs in its tag alone. The tag is
  // changed before the first step, so the door does not meet it as a person.
  crate.setTag("Untagged");
  m.steps(3);
  EXPECT_FALSE(m.door->dorOpend);
}

struct LightingMap : Map {
  plat::Texture dir0{"Dir0"}, dir1{"Dir1"}, col0{"Col0"}, col1{"Col1"}, day{"DayBlur"}, night{"NightBlur"};
  plat::Material defaultSky{"DefaultSky"}, daySky{"DaySky"}, nightSky{"NightSky"};
  plat::GameObject& sun = object("Sun", {0, 100, 0});
  plat::GameObject& nightFx = object("NightPost", {0, 0, 0});
  plat::GameObject& dayFx = object("DayPost", {0, 0, 0});
  // Sits on the runner's own object, and the tests read the chosen scope picture back from the
  // runner. The constructor fills in its fields before a test takes the first step.
  DayTimeLightMapsSet& lighting = runner.object().addComponent<DayTimeLightMapsSet>();
  LightingMap() {
    sun.addComponent<plat::Light>().setIntensity(1.2f);
    // Begins in the daytime arrangement, day effects on and night effects off, so the night test
    // sees both change.
    nightFx.setActive(false);
    // The two lists run in parallel: entry i of each makes up one light map.
    lighting._dir = {&dir0, &dir1};
    lighting._light = {&col0, &col1};
    lighting.sunLight = &sun;
    lighting.SunDirectonNight = {-20, 30, 0};
    lighting.fogColor = {0.05f, 0.05f, 0.1f, 1};
    lighting.fogNormalColor = {0.7f, 0.7f, 0.75f, 1};
    lighting.defaultSkyBox = &defaultSky;
    lighting.mapSkyBox = &daySky;
    lighting.mapSkyBoxNight = &nightSky;
    lighting.nightPostProc = &nightFx;
    lighting.DayPostProc = &dayFx;
    lighting.DayScope = &day;
    lighting.NightScope = &night;
  }
};

TEST(DayTimeLightMapsSet, DayKeepsTheBakedLightingAndGivesTheDayScopePicture) {
  LightingMap m;
  m.steps(1);
  // The first argument chooses the map's sky over the default one, the second night over day.
  m.lighting.setSkyBox(true, false);
  EXPECT_EQ(plat::RenderSettings::skybox(), &m.daySky);
  EXPECT_EQ(m.runner.ScopeBlure, &m.day);
  // The baked lighting is kept by setting no light maps at all, so an empty list is the daytime
  // result.
  EXPECT_TRUE(plat::Lightmaps::current().empty());
  EXPECT_FALSE(m.lighting.lightMapsSeted());
  EXPECT_FLOAT_EQ(m.sun.getComponent<plat::Light>()->intensity(), 1.2f);
  EXPECT_TRUE(m.dayFx.activeSelf());
}

TEST(DayTimeLightMapsSet, NightAppliesItsLightMapsFogSunAndPostProcessingUntilRemoved) {
  LightingMap m;
  m.steps(1);
  m.lighting.setSkyBox(true, true);
  m.lighting.loadNightMaps();
  EXPECT_EQ(plat::RenderSettings::skybox(), &m.nightSky);
  EXPECT_EQ(m.runner.ScopeBlure, &m.night);
  auto maps = plat::Lightmaps::current();
  ASSERT_EQ(maps.size(), 2u);
  // Checks each pair by index, so swapped lists or a shifted index would show.
  EXPECT_EQ(maps[0].direction, &m.dir0);
  EXPECT_EQ(maps[0].color, &m.col0);
  EXPECT_EQ(maps[1].direction, &m.dir1);
  EXPECT_EQ(maps[1].color, &m.col1);
  EXPECT_EQ(plat::RenderSettings::fogColor(), m.lighting.fogColor);
  // Measured as an angle because two quaternions can differ in sign or rounding and still mean the
  // same rotation.
  EXPECT_LT(plat::Quat::angle(m.sun.transform().rotation(), plat::Quat::euler({-20, 30, 0})), 0.01f);
  EXPECT_FLOAT_EQ(m.sun.getComponent<plat::Light>()->intensity(), 0.02f);
  EXPECT_TRUE(m.nightFx.activeSelf());
  EXPECT_FALSE(m.dayFx.activeSelf());
  EXPECT_TRUE(m.lighting.lightMapsSeted());
  m.lighting.setLightMapsSeted(false);  // writing the property does nothing
  EXPECT_TRUE(m.lighting.lightMapsSeted());

  // Removal goes back to the default sky, not to the map's day sky, and to the normal fog colour.
  m.lighting.RemoveLightMaps();
  EXPECT_TRUE(plat::Lightmaps::current().empty());
  EXPECT_EQ(plat::RenderSettings::fogColor(), m.lighting.fogNormalColor);
  EXPECT_EQ(plat::RenderSettings::skybox(), &m.defaultSky);
  EXPECT_FALSE(m.lighting.lightMapsSeted());
}

TEST(DayTimeLightMapsSet, FogAndTheDefaultSky) {
  LightingMap m;
  m.steps(1);
  m.lighting.setFog(true);
  EXPECT_TRUE(plat::RenderSettings::fog());
  EXPECT_EQ(plat::RenderSettings::fogColor(), m.lighting.fogNormalColor);
  m.lighting.setFog(false);
  EXPECT_FALSE(plat::RenderSettings::fog());
  // With the first argument false the night argument has no effect on the sky.
  m.lighting.setSkyBox(false, true);
  EXPECT_EQ(plat::RenderSettings::skybox(), &m.defaultSky);
  // Leaves two direction maps and one colour map. The count follows the direction list, so the
  // second entry is kept with a null colour instead of being dropped or read past the end.
  m.lighting._light.pop_back();  // a colour map missing for an index
  m.lighting.loadNightMaps();
  ASSERT_EQ(plat::Lightmaps::current().size(), 2u);
  EXPECT_EQ(plat::Lightmaps::current()[1].color, nullptr);
}

}  // namespace
