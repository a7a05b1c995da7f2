/*
 * Loads animator controllers from JSON and checks both the data and the errors. One fixture file
 * is read field by field and then played in a world without rendering, where its tracks move child
 * objects. A table of faulty documents goes through animatorFromJson, each with the piece of
 * message it must produce. The last test checks that file problems end in the same exception type.
 */
#include "platform/anim/controller_json.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/scene/world.h"

using namespace plat;

namespace {

// ANIM_FIXTURES must be defined for the build as a string holding the fixture folder.
const std::string kFixture = std::string(ANIM_FIXTURES) + "/cable_car.anim.json";

TEST(AnimatorJson, ReadsTheFixture) {
  auto c = loadAnimatorFile(kFixture);
  EXPECT_EQ(c->name(), "CableCar");
  ASSERT_EQ(c->parameters.size(), 4u);
  EXPECT_EQ(c->parameters[0].type, AnimParamType::Trigger);
  // Each default is read into the member that fits the parameter's type.
  EXPECT_TRUE(c->parameters[1].defaultBool);
  EXPECT_FLOAT_EQ(c->parameters[2].defaultFloat, 1.5f);
  EXPECT_EQ(c->parameters[3].defaultInt, 2);
  EXPECT_FLOAT_EQ(c->clipLength("Ride"), 10);
  EXPECT_TRUE(c->findClip("Waiting")->loop);
  EXPECT_EQ(c->states[2].speed, 2);
  ASSERT_EQ(c->transitions.size(), 2u);
  // exitTime is optional: absent here, while the second transition holds 1, the end of the clip.
  EXPECT_FALSE(c->transitions[0].exitTime);
  EXPECT_FLOAT_EQ(c->transitions[0].duration, 0.25f);
  EXPECT_FLOAT_EQ(*c->transitions[1].exitTime, 1);
  EXPECT_EQ(c->defaultState, "Wait");
}

TEST(AnimatorJson, TransformTracksMoveTheCabinHeadless) {
  auto c = loadAnimatorFile(kFixture);
  World world;
  auto& scene = world.createScene("Test");
  auto& station = world.createObjectIn(scene, "CableCar");
  // Cabin hangs below the station and Door below Cabin, so the positions compared later are local
  // to each parent.
  auto& cabin = world.createObject("Cabin", &station.transform());
  auto& door = world.createObject("Door", &cabin.transform());
  auto& a = station.addComponent<Animator>();
  a.setController(c.get());
  world.step(0.5f);
  EXPECT_EQ(a.currentState(), "Wait");
  EXPECT_EQ(cabin.transform().localPosition(), Vec3::zero());
  a.setTrigger("Go");
  world.step(0.25f);  // enters Ride at 0
  EXPECT_EQ(a.currentState(), "Ride");
  // Twenty steps of 0.25 s are half the ride, so the cabin is halfway to z 100 and has turned 45
  // of its 90 degrees.
  for (int i = 0; i < 20; ++i) world.step(0.25f);  // 5 s of the 10 s ride
  Vec3 p = cabin.transform().localPosition();
  EXPECT_NEAR(p.y, 10, 1e-3f);
  EXPECT_NEAR(p.z, 50, 1e-3f);
  EXPECT_NEAR(cabin.transform().localEulerAngles().y, 45, 1e-2f);
  EXPECT_EQ(door.transform().localPosition(), Vec3(1, 0, 0));
  // The second half brings the clip to its end, where the exit time of 1 leads on to Arrived.
  for (int i = 0; i < 20; ++i) world.step(0.25f);
  EXPECT_EQ(a.currentState(), "Arrived");
  // The last pose of the ride stays when the next state has no tracks.
  EXPECT_NEAR(cabin.transform().localPosition().z, 100, 1e-3f);
  EXPECT_NEAR(cabin.transform().localEulerAngles().y, 90, 1e-2f);
}

struct BadDoc {
  const char* json;
  const char* message;
};

class AnimatorJsonErrors : public testing::TestWithParam<BadDoc> {};

TEST_P(AnimatorJsonErrors, NameTheFileAndThePlace) {
  // Parsing is done outside the try block, so the table entries must be valid JSON. The path
  // passed below is only a label that the error has to repeat.
  auto doc = nlohmann::json::parse(GetParam().json);
  try {
    animatorFromJson(doc, "animators/Bad.anim.json");
    // Reached only when nothing was thrown; an exception of another type escapes the handler and
    // fails the test as well.
    FAIL() << "accepted: " << GetParam().json;
  } catch (const AnimatorLoadError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("animators/Bad.anim.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
}

// Places are given as paths with indices from zero. Values are not converted: 1.5 is refused for
// an int and "2" for a number. The last document also uses an undeclared parameter P, but the
// unknown mode must be what is reported.
INSTANTIATE_TEST_SUITE_P(
    Docs, AnimatorJsonErrors,
    testing::Values(
        BadDoc{R"({"name": "A"})", "missing \"format\""},
        BadDoc{R"({"format": "animator/2", "name": "A"})", "expected \"animator/1\""},
        BadDoc{R"({"format": "animator/1", "name": "A", "layers": []})", "unknown field \"layers\""},
        BadDoc{R"({"format": "animator/1", "name": "A", "parameters": [{"name": "P", "type": "vector"}]})",
               "parameters[0].type: unknown parameter type"},
        BadDoc{
            R"({"format": "animator/1", "name": "A", "parameters": [{"name": "P", "type": "int", "default": 1.5}]})",
            "parameters[0].default: expected a whole number"},
        BadDoc{R"({"format": "animator/1", "name": "A", "clips": [{"name": "C"}]})",
               "clips[0]: missing \"length\""},
        BadDoc{R"({"format": "animator/1", "name": "A", "clips": [{"name": "C", "length": "2"}]})",
               "clips[0].length: expected a number"},
        BadDoc{R"({"format": "animator/1", "name": "A", "clips": [{"name": "C", "length": 1,
                   "tracks": [{"position": [{"time": 0, "value": [1, 2]}]}]}]})",
               "tracks[0].position[0].value: expected [x, y, z]"},
        BadDoc{R"({"format": "animator/1", "name": "A", "states": [{"name": "S", "clip": "Nope"}]})",
               "unknown clip \"Nope\""},
        BadDoc{R"({"format": "animator/1", "name": "A", "states": [{"name": "S"}, {"name": "S"}]})",
               "declared twice"},
        BadDoc{R"({"format": "animator/1", "name": "A", "states": [{"name": "S"}],
                   "transitions": [{"from": "S", "to": "T", "exitTime": 1}]})",
               "unknown target state"},
        BadDoc{R"({"format": "animator/1", "name": "A", "states": [{"name": "S"}],
                   "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "P", "mode": "sometimes"}]}]})",
               "unknown condition mode"}));

TEST(AnimatorJson, UnreadableAndMalformedFiles) {
  EXPECT_THROW(loadAnimatorFile("/nonexistent/none.anim.json"), AnimatorLoadError);
  // This file must exist to exercise the malformed case, since it can be read but is not JSON.
  // Both failures arrive as AnimatorLoadError, so a caller needs one handler.
  EXPECT_THROW(loadAnimatorFile(std::string(ANIM_FIXTURES) + "/../CMakeLists.txt"), AnimatorLoadError);
}

}  // namespace
