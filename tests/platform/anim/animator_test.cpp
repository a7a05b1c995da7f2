/*
 * Drives an Animator through a small person controller and checks its state, time and parameters
 * after each world step. Parameters are set first, and the next step tests the transitions, so
 * most tests follow a set, step, compare pattern. The fixture shares one world, scene and
 * controller within a test, and gtest builds a fresh set for the next one. Later tests cover
 * copying and destroying animators, the name hash, the AimRig weight, the component registry and
 * the list of problems found in a broken controller.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/anim_system.h"
#include "platform/anim/register.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"

using namespace plat;

namespace {

using T = AnimParamType;
using M = AnimConditionMode;

// Shared controller whose oddities are used by the tests: a second Idle clip of length 9 for the
// first-match rule, a state named Empty without a clip, and Shoot and Walk, which leave through an
// exit time.
AnimatorController personController() {
  AnimatorController c("Person");
  c.parameters = {{"Crouch", T::Bool},   {"Dead", T::Bool},     {"Reload", T::Int},
                  {"Forward", T::Float}, {"Shoot", T::Trigger}, {"Turn", T::Float}};
  c.clips = {{"Idle", 2, true, {}},        {"Crouch", 1.5f, true, {}},   {"Die", 1.2f, false, {}},
             {"Reload1", 0.5f, false, {}}, {"Reload2", 0.5f, false, {}}, {"Reload3", 0.75f, false, {}},
             {"Shoot", 0.5f, false, {}},   {"Walk", 1, true, {}},        {"Idle", 9, false, {}}};
  c.states = {{"Idle", "Idle", 1},       {"Crouch", "Crouch", 1},   {"Dead", "Die", 1},
              {"Reload1", "Reload1", 1}, {"Reload2", "Reload2", 1}, {"Reload3", "Reload3", 1},
              {"Shoot", "Shoot", 1},     {"Walk", "Walk", 1},       {"Empty", "", 1}};
  // Fields are source, target, conditions, exit time and blend duration. "*" matches whichever
  // state is current. Exit time is a fraction of the clip: Shoot leaves at its end with no
  // condition, while Walk needs both Forward below 0.1 and the halfway point.
  c.transitions = {
      {"*", "Dead", {{"Dead", M::If, 0}}, {}, 0},
      {"Idle", "Crouch", {{"Crouch", M::If, 0}}, {}, 0.1f},
      {"Crouch", "Idle", {{"Crouch", M::IfNot, 0}}, {}, 0.1f},
      {"Idle", "Reload1", {{"Reload", M::Equals, 1}}, {}, 0},
      {"Reload1", "Reload2", {{"Reload", M::Equals, 2}}, {}, 0},
      {"Reload2", "Reload3", {{"Reload", M::Equals, 3}}, {}, 0},
      {"Reload3", "Idle", {{"Reload", M::Equals, 0}}, {}, 0},
      {"Idle", "Shoot", {{"Shoot", M::If, 0}}, {}, 0},
      {"Shoot", "Idle", {}, 1.f, 0},
      {"Idle", "Walk", {{"Forward", M::Greater, 0.1f}}, {}, 0},
      {"Walk", "Idle", {{"Forward", M::Less, 0.1f}}, 0.5f, 0},
  };
  // A mistake in the table above is reported here, before it can show up as a puzzling state in a
  // test.
  EXPECT_TRUE(c.problems().empty());
  return c;
}

class AnimatorTest : public testing::Test {
 protected:
  Animator& makeAnimator(const AnimatorController& c, std::string name = "Person") {
    auto& o = world.createObjectIn(scene, std::move(name));
    auto& a = o.addComponent<Animator>();
    a.setController(&c);
    return a;
  }
  // 0.125 is exact in binary floating point, so repeated steps add up without rounding and land
  // exactly on exit points such as 0.5.
  void step(int frames = 1, float dt = 0.125f) {
    for (int i = 0; i < frames; ++i) world.step(dt);
  }
  World world;
  Scene& scene = world.createScene("Test");
  AnimatorController person = personController();
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultValues) {
  Animator& a = makeAnimator(person);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_FALSE(a.getBool("Crouch"));
  EXPECT_EQ(a.getInteger("Reload"), 0);
  // A controller without states leaves the current state empty, and neither play nor a step may
  // change that.
  AnimatorController none("None");
  Animator& empty = makeAnimator(none, "Empty");
  EXPECT_EQ(empty.currentState(), "");
  empty.play("Idle");
  step();
  EXPECT_EQ(empty.currentState(), "");
}

TEST_F(AnimatorTest, BoolsDrivePoseTransitions) {
  Animator& a = makeAnimator(person);
  struct Row {
    const char* param;
    bool value;
    const char* state;
  };
  const Row rows[] = {
      {"Crouch", true, "Crouch"}, {"Crouch", true, "Crouch"}, {"Crouch", false, "Idle"},
      {"Crouch", true, "Crouch"}, {"Dead", true, "Dead"},     {"Crouch", false, "Dead"},
  };
  // The repeated first row shows that a value which stays true causes no move. In the last row
  // Crouch turns false, but Dead has no transition out, so the state holds.
  for (const Row& r : rows) {
    a.setBool(r.param, r.value);
    EXPECT_EQ(a.getBool(Animator::hash(r.param)), r.value);
    step();
    EXPECT_EQ(a.currentState(), r.state) << r.param << "=" << r.value;
  }
  // The any-state transition does not re-enter the state it leads to.
  std::int64_t changes = a.stateChanges();
  // Dead is still true, so the condition of the "*" transition holds in each of these frames; a
  // re-entry would raise the counter.
  step(3);
  EXPECT_EQ(a.stateChanges(), changes);
}

TEST_F(AnimatorTest, IntegersDriveAChainOneStepAtATime) {
  Animator& a = makeAnimator(person);
  struct Row {
    int reload;
    const char* state;
  };
  // 3 before 2 does nothing: each link tests its own value.
  const Row rows[] = {{3, "Idle"},    {1, "Reload1"}, {3, "Reload1"},
                      {2, "Reload2"}, {3, "Reload3"}, {0, "Idle"}};
  for (const Row& r : rows) {
    a.setInteger("Reload", r.reload);
    step();
    EXPECT_EQ(a.currentState(), r.state) << "Reload=" << r.reload;
  }
}

TEST_F(AnimatorTest, OneTransitionPerFrame) {
  Animator& a = makeAnimator(person);
  // Idle -> Reload1 and, since Reload1 -> Reload2 needs 2, it stays; with 2 set in the same
  // frame nothing chains past Reload1.
  a.setInteger("Reload", 1);
  step();
  a.setInteger("Reload", 2);
  // Setting a parameter moves nothing by itself; the transition is taken in the step that follows.
  EXPECT_EQ(a.currentState(), "Reload1");
  step();
  EXPECT_EQ(a.currentState(), "Reload2");
}

TEST_F(AnimatorTest, ClipLengthsByExactNameFirstMatchAndZeroWhenMissing) {
  Animator& a = makeAnimator(person);
  struct Row {
    const char* name;
    float length;
  };
  const Row rows[] = {{"Idle", 2}, {"Reload3", 0.75f}, {"Die", 1.2f}, {"idle", 0}, {"Idle ", 0},
                      {"", 0},     {"Run", 0}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(a.clipLength(r.name), r.length) << r.name;
  ASSERT_EQ(a.clips().size(), person.clips.size());
  EXPECT_EQ(a.clips()[2].name, "Die");
  // The list keeps the duplicate Idle clip with length 9, although clipLength("Idle") answers 2
  // from the first one.
  EXPECT_FLOAT_EQ(a.clips()[8].length, 9);
  // With no controller set, the queries must still answer with an empty list and zero.
  Animator unbound;
  EXPECT_TRUE(unbound.clips().empty());
  EXPECT_FLOAT_EQ(unbound.clipLength("Idle"), 0);
}

TEST_F(AnimatorTest, DampedFloatFollowsACriticallyDampedSpring) {
  Animator& a = makeAnimator(person);
  const float dt = 1.f / 60, damp = 0.1f, omega = 2 / damp;
  float previous = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    a.setFloat("Forward", 1, damp, dt);
    float v = a.getFloat("Forward");
    float t = frame * dt;
    // Closed form of a critically damped spring starting at rest. With omega 20 and t 0.1 it gives
    // 1 - 3 * exp(-2), about 0.59. The tolerance of 0.02 leaves room for the frame-by-frame
    // calculation to differ from this curve.
    float exact = 1 - (1 + omega * t) * std::exp(-omega * t);
    EXPECT_NEAR(v, exact, 0.02f) << "t=" << t;
    EXPECT_GE(v, previous);  // rises steadily
    EXPECT_LE(v, 1);         // and never overshoots
    previous = v;
  }
  EXPECT_NEAR(a.getFloat("Forward"), 1, 1e-3f);
  // Back down toward 0 the same way, never below.
  for (int frame = 0; frame < 120; ++frame) {
    a.setFloat("Forward", 0, damp, dt);
    EXPECT_GE(a.getFloat("Forward"), 0);
  }
  EXPECT_NEAR(a.getFloat("Forward"), 0, 1e-4f);
  // No time passing changes nothing; no damping jumps; a plain set stops the motion.
  a.setFloat("Turn", 1, damp, 0);
  EXPECT_FLOAT_EQ(a.getFloat("Turn"), 0);
  a.setFloat("Turn", 0.5f, 0, dt);
  EXPECT_NEAR(a.getFloat("Turn"), 0.5f, 1e-3f);
  a.setFloat("Forward", 0);
  EXPECT_FLOAT_EQ(a.getFloat("Forward"), 0);
}

TEST_F(AnimatorTest, ExitTimeEndsAOneShotStateAndCarriesTheRest) {
  Animator& a = makeAnimator(person);
  a.setTrigger("Shoot");
  // This step enters Shoot at time 0 and adds nothing to it, so the three steps below make 0.375
  // s, or 0.75 of the 0.5 s clip.
  step();
  EXPECT_EQ(a.currentState(), "Shoot");
  EXPECT_FALSE(a.getBool("Shoot"));  // the trigger was used up
  step(3);                           // 0.375 of 0.5
  EXPECT_EQ(a.currentState(), "Shoot");
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.75f);
  // The fourth step reaches exactly 0.5, so there is no remainder and Idle starts at 0.
  step();
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_FLOAT_EQ(a.stateTime(), 0);
  // Speed 2: 0.25 s of game time reach the end; 0.125 s past it carry into the next state.
  a.setSpeed(2);
  a.setTrigger("Shoot");
  // The first step enters Shoot at 0; the second adds 0.125 * 2 = 0.25 s of clip time, half of the
  // clip.
  step();
  step();
  EXPECT_EQ(a.currentState(), "Shoot");
  world.step(0.1875f);  // 0.25 + 0.375 of clip time: 0.125 past the end
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_FLOAT_EQ(a.stateTime(), 0.125f);
}

TEST_F(AnimatorTest, ALoopingStateLeavesOnlyWhenItPassesItsExitPoint) {
  Animator& a = makeAnimator(person);
  a.setFloat("Forward", 1);
  step();
  EXPECT_EQ(a.currentState(), "Walk");
  step(2);  // 0.25 of the 1 s loop
  a.setFloat("Forward", 0);
  step();  // 0.375: not yet at 0.5
  EXPECT_EQ(a.currentState(), "Walk");
  step();  // 0.5 reached
  EXPECT_EQ(a.currentState(), "Idle");
  // Next time the condition comes after the exit point: the state waits for the next loop.
  a.setFloat("Forward", 1);
  // Walk starts again from 0. Its exit point comes round once per loop, at 0.5, 1.5 and so on, and
  // only the frame that passes it tests the condition.
  step();
  step(5);  // 0.625
  a.setFloat("Forward", 0);
  step(6);  // 1.375
  EXPECT_EQ(a.currentState(), "Walk");
  step();  // 1.5: the exit point of the second loop
  EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorTest, PlayKeepsTheTimeOfTheCurrentStateAndPlayFromStartResetsIt) {
  Animator& a = makeAnimator(person);
  step(4);
  EXPECT_FLOAT_EQ(a.stateTime(), 0.5f);
  // Playing the state that is already current is not a restart; playFromStart is the call that
  // rewinds.
  a.play("Idle");
  EXPECT_FLOAT_EQ(a.stateTime(), 0.5f);
  a.playFromStart("Idle");
  EXPECT_FLOAT_EQ(a.stateTime(), 0);
  a.play("Crouch");
  EXPECT_EQ(a.currentState(), "Crouch");
  EXPECT_FLOAT_EQ(a.stateTime(), 0);
  std::vector<std::string> errors;
  // The sink captures the local vector by reference, so it has to be removed before the test
  // returns.
  int sink = Log::addSink([&](Log::Level l, std::string_view m) {
    if (l == Log::Level::Error) errors.emplace_back(m);
  });
  a.play("HitInLeag");
  Log::removeSink(sink);
  EXPECT_EQ(a.currentState(), "Crouch");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("HitInLeag"), std::string::npos);
  // A state without a clip counts as played through at once.
  a.play("Empty");
  // The length is 0 here, so dividing time by length would give NaN; the reported value must be 0.
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
  EXPECT_FLOAT_EQ(a.currentStateLength(), 0);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnoredAndLoggedOnce) {
  Animator& a = makeAnimator(person);
  std::vector<std::string> errors;
  // This sink records messages of every level. Six bad calls are made, but each of the two
  // distinct mistakes is logged once.
  int sink = Log::addSink([&](Log::Level, std::string_view m) { errors.emplace_back(m); });
  for (int i = 0; i < 3; ++i) {
    a.setBool("Missing", true);
    // Crouch is a Bool, so the float is refused and the value stays false.
    a.setFloat("Crouch", 1);
  }
  Log::removeSink(sink);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_FALSE(a.getBool("Missing"));
  EXPECT_FALSE(a.getBool("Crouch"));
  EXPECT_FALSE(a.hasParameter("Missing"));
  EXPECT_TRUE(a.hasParameter("Crouch"));
}

TEST_F(AnimatorTest, SpeedDisableAndInactiveObjects) {
  Animator& a = makeAnimator(person);
  a.setSpeed(0.5f);
  step(2);
  EXPECT_FLOAT_EQ(a.stateTime(), 0.125f);
  // Disabling stops time and transitions but not parameter writes: Crouch is stored now and acted
  // on in the first step after enabling.
  a.setEnabled(false);
  a.setBool("Crouch", true);
  step(2);
  EXPECT_FLOAT_EQ(a.stateTime(), 0.125f);
  EXPECT_EQ(a.currentState(), "Idle");
  a.setEnabled(true);
  step();
  EXPECT_EQ(a.currentState(), "Crouch");
  // An inactive object holds its state in the same way, even though Crouch is now false.
  a.object().setActive(false);
  a.setBool("Crouch", false);
  step();
  EXPECT_EQ(a.currentState(), "Crouch");
}

TEST_F(AnimatorTest, CopiesRunOnTheirOwnAndDestroyedAnimatorsLeaveTheStep) {
  Animator& a = makeAnimator(person);
  a.setBool("Crouch", true);
  step();
  // The copy takes over the running state as well as the controller, and from then on its
  // parameters are separate from those of the source.
  GameObject& copyObj = world.instantiate(a.object());
  Animator& copy = *copyObj.getComponent<Animator>();
  EXPECT_EQ(copy.currentState(), "Crouch");
  copy.setBool("Crouch", false);
  step();
  EXPECT_EQ(copy.currentState(), "Idle");
  EXPECT_EQ(a.currentState(), "Crouch");
  EXPECT_EQ(AnimSystem::of(world).count(), 2u);
  world.destroy(copyObj);
  step();
  EXPECT_EQ(AnimSystem::of(world).count(), 1u);
}

// Sets a parameter from update(), as game code does.
class CrouchOnFrame : public ComponentT<CrouchOnFrame> {
 public:
  static constexpr std::string_view kTypeName = "CrouchOnFrame";
  void update() override {
    // The comparison is for equality, so the parameter is set once, in the third frame.
    if (++frames == 3) getComponent<Animator>()->setBool("Crouch", true);
  }
  int frames = 0;
};

TEST_F(AnimatorTest, ParametersSetInUpdateCountInTheSameFrame) {
  Animator& a = makeAnimator(person);
  auto& driver = a.object().addComponent<CrouchOnFrame>();
  step(2);
  EXPECT_EQ(a.currentState(), "Idle");
  // Animators must be evaluated after component updates within a step; otherwise Crouch would
  // appear one frame late.
  step();
  EXPECT_EQ(driver.frames, 3);
  EXPECT_EQ(a.currentState(), "Crouch");
}

TEST(AnimatorHash, IsThe32BitFnv1aOfTheName) {
  // An empty name leaves the FNV-1a offset basis unchanged. The hash works on bytes, so upper and
  // lower case differ.
  EXPECT_EQ(Animator::hash(""), 2166136261u);
  EXPECT_EQ(Animator::hash("a"), 0xe40c292cu);
  EXPECT_EQ(Animator::hash("foobar"), 0xbf9cf968u);
  EXPECT_NE(Animator::hash("Forward"), Animator::hash("forward"));
}

TEST(AimRig, WeightStaysBetweenZeroAndOne) {
  AimRig rig;
  EXPECT_FLOAT_EQ(rig.weight(), 1);
  rig.setWeight(0);
  EXPECT_FLOAT_EQ(rig.weight(), 0);
  // Values outside the range are clamped rather than refused: 1.5 becomes 1 and -2 becomes 0.
  rig.setWeight(1.5f);
  EXPECT_FLOAT_EQ(rig.weight(), 1);
  rig.setWeight(-2);
  EXPECT_FLOAT_EQ(rig.weight(), 0);
}

TEST(AnimRegistry, ComponentsByContentName) {
  ComponentRegistry registry;
  registerAnimComponents(registry);
  EXPECT_EQ(registry.create("Animator")->typeName(), "Animator");
  EXPECT_EQ(registry.create("AimRig")->typeName(), "AimRig");
}

TEST(ControllerProblems, BrokenReferencesAreReported) {
  AnimatorController c("Broken");
  c.parameters = {{"Open", T::Bool}, {"Count", T::Int}};
  c.clips = {{"A", 1, false, {}}};
  c.states = {{"A", "A", 1}, {"B", "Missing", 1}};
  c.transitions = {{"A", "C", {{"Open", M::If, 0}}, {}, 0},
                   {"X", "A", {{"Open", M::If, 0}}, {}, 0},
                   {"A", "B", {{"Open", M::Greater, 0}}, {}, 0},
                   {"A", "B", {{"Count", M::If, 0}}, {}, 0},
                   {"A", "B", {}, {}, 0},
                   {"A", "B", {{"Nope", M::If, 0}}, {}, 0}};
  c.defaultState = "Z";
  // The eight are the missing clip of B, the unknown target C, the unknown source X, Greater on a
  // Bool, If on an Int, a transition with neither condition nor exit time, the unknown parameter
  // Nope and the unknown default state Z.
  EXPECT_EQ(c.problems().size(), 8u);
}

}  // namespace
