// The frame model as routines see it: eager start, one resumption per frame at most, game time
// against real time, physics steps.

#include "platform/time/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/world.h"

using namespace plat;

namespace {
constexpr float kDt = 1.f / 60;

struct Runner : ComponentT<Runner> {
  static constexpr std::string_view kTypeName = "Runner";
};

// Members are built in declaration order, so world must stay first: the scene, the object and the
// component are created from it.
struct Fixture : testing::Test {
  World world;
  Scene& scene = world.createScene("Test");
  GameObject& object = world.createObjectIn(scene, "Runner");
  Runner& runner = object.addComponent<Runner>();

  // Steps until pred holds; returns the number of frames taken, or -1 after `limit` frames.
  template <class Pred>
  int framesUntil(Pred pred, int limit = 10000) {
    // The predicate is tested after each step and not before the first, so 1 means the very next
    // frame, and a condition that already holds still costs one step.
    for (int i = 1; i <= limit; ++i) {
      world.step(kDt);
      if (pred()) return i;
    }
    return -1;
  }
};

// The coroutine keeps its own copy of seconds but only a reference to done, so the caller's flag
// must outlive the routine.
Routine waitThenMark(float seconds, bool& done) {
  co_await waitSeconds(seconds);
  done = true;
}
}  // namespace

TEST_F(Fixture, RunsEagerlyUpToTheFirstWait) {
  std::vector<std::string> log;
  // A coroutine lambda reads its captures through the closure object, so the closure is a named
  // local that lives on while the routine may still resume; a temporary would leave the captures
  // dangling.
  auto body = [&]() -> Routine {
    log.push_back("before");
    co_await waitSeconds(10);
    log.push_back("after");
  };
  runner.startRoutine(body());
  EXPECT_EQ(log, (std::vector<std::string>{"before"}));
}

TEST_F(Fixture, WaitsOfZeroOrLessLastOneFrame) {
  for (float t : {0.f, -1.f, 0.0001f}) {
    SCOPED_TRACE(t);
    bool done = false;
    runner.startRoutine(waitThenMark(t, done));
    // Even a wait of zero or less suspends, so the flag is still unset when startRoutine returns.
    EXPECT_FALSE(done);
    EXPECT_EQ(framesUntil([&] { return done; }), 1);
  }
}

TEST_F(Fixture, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
  struct Case {
    float scale;
    bool real;
    int frames;  // -1: never within the limit
  };
  // At scale 0.3 a game wait gains 0.3 / 60 = 0.005 s a frame, so one second takes 200 frames; at
  // scale 0 it gains nothing and runs into the limit of 400.
  const Case cases[] = {
      {1.f, false, 60}, {0.3f, false, 200}, {0.f, false, -1}, {0.f, true, 60}, {0.3f, true, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << (c.real ? " real" : " game"));
    Time::setScale(c.scale);
    bool done = false;
    auto body = [&]() -> Routine {
      if (c.real)
        co_await waitRealSeconds(1);
      else
        co_await waitSeconds(1);
      done = true;
    };
    runner.startRoutine(body());
    int frames = framesUntil([&] { return done; }, 400);
    if (c.frames < 0)
      EXPECT_EQ(frames, -1);
    else
      EXPECT_EQ(frames, c.frames);
    // At scale 0 the routine is still waiting here, and it refers to done and body, which end with
    // this iteration.
    runner.stopAllRoutines();
    world.step(kDt);
  }
}

TEST_F(Fixture, ShortWaitsInALoopNeverCatchUp) {
  // At most one iteration per frame, however short the wait.
  struct Case {
    float wait;
    float dt;
    int framesPer10;
  };
  // A wait lasts whole frames and the excess is dropped: 0.02 s at 60 fps takes two frames, so ten
  // waits take 20, where carrying the excess over would take 12. At 50 fps the same wait is
  // exactly one frame.
  const Case cases[] = {
      {0.002f, 1.f / 60, 10}, {0.02f, 1.f / 60, 20}, {0.02f, 1.f / 50, 10}, {0.022f, 1.f / 60, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wait << " s at " << 1 / c.dt << " fps");
    int steps = 0;
    auto loop = [&]() -> Routine {
      for (;;) {
        co_await waitSeconds(c.wait);
        ++steps;
      }
    };
    runner.startRoutine(loop());
    int frames = 0;
    while (steps < 10 && frames < 1000) {
      int before = steps;
      world.step(c.dt);
      ++frames;
      ASSERT_LE(steps - before, 1);
    }
    EXPECT_EQ(frames, c.framesPer10);
    runner.stopAllRoutines();
    world.step(c.dt);
  }
}

TEST_F(Fixture, RoutinesResumeInTheOrderTheyWereStarted) {
  std::vector<int> order;
  // The id and the wait are parameters, copied into each coroutine, so the three routines can
  // share one closure.
  auto body = [&](int id, float wait) -> Routine {
    co_await waitSeconds(wait);
    order.push_back(id);
  };
  // Different waits that all end in the same frame resume by start order, not by deadline.
  runner.startRoutine(body(1, 0.010f));
  runner.startRoutine(body(2, 0.001f));
  runner.startRoutine(body(3, 0.005f));
  world.step(kDt);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Fixture, ARoutineEndsWithItsObject) {
  for (bool destroyIt : {true, false}) {
    SCOPED_TRACE(destroyIt ? "destroyed" : "deactivated");
    GameObject& o = world.createObjectIn(scene, "Owner");
    Runner& r = o.addComponent<Runner>();
    int ticks = 0;
    auto loop = [&]() -> Routine {
      for (;;) {
        co_await nextFrame();
        ++ticks;
      }
    };
    RoutineHandle h = r.startRoutine(loop());
    world.step(kDt);
    EXPECT_EQ(ticks, 1);
    if (destroyIt)
      world.destroy(o);
    else
      o.setActive(false);
    // The handle reports the end at once, before another frame is stepped.
    EXPECT_FALSE(h.running());
    world.step(kDt);
    world.step(kDt);
    EXPECT_EQ(ticks, 1);
    if (!destroyIt) {
      // Reactivation does not bring the routine back.
      o.setActive(true);
      world.step(kDt);
      EXPECT_EQ(ticks, 1);
    }
  }
}

TEST_F(Fixture, AwaitingAChildRoutineContinuesWhenItEnds) {
  std::vector<std::string> log;
  auto child = [&]() -> Routine {
    log.push_back("child start");
    co_await waitSeconds(0.05f);
    log.push_back("child end");
  };
  auto parent = [&]() -> Routine {
    log.push_back("parent start");
    co_await child();
    log.push_back("parent after child");
    co_await nextFrame();
    log.push_back("parent end");
  };
  RoutineHandle h = runner.startRoutine(parent());
  // The child starts eagerly too: both start lines are logged before startRoutine returns.
  EXPECT_EQ(log.size(), 2u);
  // Four entries take in the child's end and the parent's continuation, so a count of 3 shows that
  // both fall in the same frame, with no extra frame for the hand-over.
  int frames = framesUntil([&] { return log.size() >= 4; });
  EXPECT_EQ(frames, 3);  // 0.05 s at 60 fps
  EXPECT_EQ(log[3], "parent after child");
  world.step(kDt);
  EXPECT_EQ(log.back(), "parent end");
  EXPECT_FALSE(h.running());
}

TEST_F(Fixture, PhysicsStepsPerFrameFollowTheFixedStep) {
  struct Case {
    float fixed;
    float scale;
    int stepsIn60Frames;
  };
  // Sixty frames are one second of real time: 1 / 0.02 = 50 steps, 1 / 0.006 = 166.7 and so 166
  // whole ones, 0.3 / 0.006 = 50 at scale 0.3, and none at scale 0.
  const Case cases[] = {{0.02f, 1, 50}, {0.006f, 1, 166}, {0.006f, 0.3f, 50}, {0.02f, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fixed << " at scale " << c.scale);
    World w({.fixedDelta = c.fixed});
    Time::setScale(c.scale);
    auto before = w.clock().physicsStepCount;
    for (int i = 0; i < 60; ++i) w.step(kDt);
    EXPECT_EQ(w.clock().physicsStepCount - before, c.stepsIn60Frames);
  }
}

namespace {
struct PhysicsProbe : ComponentT<PhysicsProbe> {
  static constexpr std::string_view kTypeName = "PhysicsProbe";
  std::vector<float> deltas;
  std::vector<double> times;
  void fixedUpdate() override {
    deltas.push_back(Time::delta());
    times.push_back(Time::time());
  }
};
}  // namespace

TEST_F(Fixture, InsideAPhysicsStepDeltaIsTheStepAndTimeIsThePhysicsClock) {
  auto& probe = object.addComponent<PhysicsProbe>();
  std::vector<float> routineDeltas;
  auto body = [&]() -> Routine {
    for (int i = 0; i < 3; ++i) {
      co_await nextPhysicsStep();
      routineDeltas.push_back(Time::delta());
    }
  };
  runner.startRoutine(body());
  for (int i = 0; i < 30; ++i) world.step(kDt);
  ASSERT_FALSE(probe.deltas.empty());
  for (float d : probe.deltas) EXPECT_EQ(d, 0.02f);
  // The first step already reads 0.02, not 0: the physics clock has advanced before fixedUpdate
  // runs.
  for (std::size_t i = 0; i < probe.times.size(); ++i)
    EXPECT_NEAR(probe.times[i], 0.02 * double(i + 1), 1e-6);
  EXPECT_EQ(routineDeltas, (std::vector<float>{0.02f, 0.02f, 0.02f}));
  EXPECT_FLOAT_EQ(Time::delta(), kDt);
}

TEST_F(Fixture, WaitUntilIsTestedOncePerFrameFromTheNextFrame) {
  int checks = 0;
  bool flag = false, done = false;
  auto body = [&]() -> Routine {
    co_await waitUntil([&] {
      ++checks;
      return flag;
    });
    done = true;
  };
  runner.startRoutine(body());
  // Unlike the routine's body, the condition is not run by startRoutine itself.
  EXPECT_EQ(checks, 0);
  world.step(kDt);
  world.step(kDt);
  EXPECT_EQ(checks, 2);
  flag = true;
  world.step(kDt);
  EXPECT_TRUE(done);
}

TEST_F(Fixture, AFailingRoutineIsLoggedAndTheWorldGoesOn) {
  std::vector<std::string> errors;
  // The sink writes into a local vector, so it has to be removed before that vector goes away.
  int sink = Log::addSink([&](Log::Level l, std::string_view m) {
    if (l == Log::Level::Error) errors.emplace_back(m);
  });
  auto body = [&]() -> Routine {
    co_await nextFrame();
    throw std::runtime_error("boom");
  };
  runner.startRoutine(body());
  world.step(kDt);
  // A second frame after the throw shows that the world still steps and that the error is logged
  // just once.
  world.step(kDt);
  Log::removeSink(sink);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}
