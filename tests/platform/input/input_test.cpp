/*
 * Checks how injected device events turn into the input that game code reads. The driver queues
 * keys, touches, mouse and focus changes for a world, and that world's next step turns them into a
 * snapshot that stays fixed for the frame. The static Input calls read this snapshot, so a test
 * injects first, steps, and then asks. Edges such as down and up last one frame, and events that
 * cannot share a frame are spread over several.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/input/input_driver.h"
#include "platform/scene/world.h"

using namespace plat;

namespace {

constexpr float kDt = 1.f / 60;

// Counts, from a game component's update(), the frames in which the back key went down.
class BackKeyCounter : public ComponentT<BackKeyCounter> {
 public:
  static constexpr std::string_view kTypeName = "BackKeyCounter";
  void update() override {
    // Counts the edge, true for one frame per press, while the next line counts the frames in
    // which the key stays down.
    if (Input::getKeyDown(Key::Back)) ++downFrames;
    if (Input::getKey(Key::Back)) ++heldFrames;
  }
  int downFrames = 0;
  int heldFrames = 0;
};

struct KeyFrame {
  bool held, down, up;
};

class PressTest : public testing::TestWithParam<Key> {};

TEST_P(PressTest, IsDownForExactlyOneFrameAndUpInTheNext) {
  World world;
  world.createScene("Test");
  InputDriver driver(world);
  Key k = GetParam();
  driver.press(k);
  // Nothing changes before the next frame's input step.
  EXPECT_FALSE(Input::getKey(k));
  // A press goes down and up within one gap, yet it must stay visible to the game: the release is
  // held back, so frame 1 shows held and down, frame 2 only up, and frame 3 nothing.
  const KeyFrame expected[] = {{true, true, false}, {false, false, true}, {false, false, false}};
  for (const auto& e : expected) {
    world.step(kDt);
    EXPECT_EQ(Input::getKey(k), e.held);
    EXPECT_EQ(Input::getKeyDown(k), e.down);
    EXPECT_EQ(Input::getKeyUp(k), e.up);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, PressTest,
                         testing::Values(Key::Back, Key::Q, Key::E, Key::Return, Key::Alpha9));

// The two names share one value, which lets a test inject Escape and read Back.
TEST(Input, BackKeyIsEscape) { EXPECT_EQ(Key::Back, Key::Escape); }

TEST(Input, GameCodeSeesAHeldKeyGoDownOnce) {
  World world;
  auto& scene = world.createScene("Test");
  auto& counter = world.createObjectIn(scene, "Counter").addComponent<BackKeyCounter>();
  InputDriver driver(world);
  world.step(kDt);
  driver.keyDown(Key::Escape);
  // Five steps with the key held give five held frames but a single down edge. The frame after
  // keyUp no longer counts as held.
  for (int i = 0; i < 5; ++i) world.step(kDt);
  driver.keyUp(Key::Escape);
  world.step(kDt);
  world.step(kDt);
  EXPECT_EQ(counter.downFrames, 1);
  EXPECT_EQ(counter.heldFrames, 5);
}

TEST(Input, OtherKeysAndRepeatedDownsDoNotAddEdges) {
  World world;
  world.createScene("Test");
  InputDriver driver(world);
  driver.keyDown(Key::Q);
  driver.keyDown(Key::Q);  // a device repeat while held
  world.step(kDt);
  EXPECT_TRUE(Input::getKeyDown(Key::Q));
  EXPECT_FALSE(Input::getKey(Key::E));
  EXPECT_TRUE(Input::anyKeyDown());
  world.step(kDt);
  EXPECT_FALSE(Input::getKeyDown(Key::Q));
  EXPECT_TRUE(Input::getKey(Key::Q));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
}

// One row: what the driver does before a frame, and the touches that frame must report.
struct TouchStep {
  // May be null, meaning that nothing happens on the device before this frame.
  std::function<void(InputDriver&)> inject;
  std::vector<Touch> expected;
};

// Plays the rows against a new world, one frame per row: inject, step, then compare the touches in
// order. An empty expected list demands that no touch is left.
void runTouchScript(const std::vector<TouchStep>& script) {
  World world;
  world.createScene("Test");
  InputDriver driver(world);
  int frame = 0;
  for (const auto& s : script) {
    if (s.inject) s.inject(driver);
    world.step(kDt);
    ++frame;
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Stops the script on a wrong count, since comparing touches by index would then be
    // meaningless.
    ASSERT_EQ(Input::touchCount(), int(s.expected.size()));
    for (std::size_t i = 0; i < s.expected.size(); ++i) {
      Touch t = Input::getTouch(int(i));
      EXPECT_EQ(t.fingerId, s.expected[i].fingerId);
      EXPECT_EQ(t.phase, s.expected[i].phase);
      EXPECT_EQ(t.position, s.expected[i].position);
      EXPECT_EQ(t.deltaPosition, s.expected[i].deltaPosition);
    }
  }
}

using P = TouchPhase;

TEST(Touches, PhasesFollowTheFingerOverFrames) {
  runTouchScript({
      {[](InputDriver& d) {
         d.touchDown(0, {100, 50});
       },
       {{0, P::Began, {100, 50}, {0, 0}}}},
      {nullptr, {{0, P::Stationary, {100, 50}, {0, 0}}}},
      {[](InputDriver& d) {
         d.touchMove(0, {110, 40});
       },
       {{0, P::Moved, {110, 40}, {10, -10}}}},
      // Two moves between frames add up to one movement.
      {[](InputDriver& d) {
         d.touchMove(0, {120, 40});
         // The change is measured from the position of the previous frame, not of the previous
         // move: (125,45) minus (110,40) is (15,5).
         d.touchMove(0, {125, 45});
       },
       {{0, P::Moved, {125, 45}, {15, 5}}}},
      {nullptr, {{0, P::Stationary, {125, 45}, {0, 0}}}},
      {[](InputDriver& d) {
         d.touchUp(0, {125, 45});
       },
       {{0, P::Ended, {125, 45}, {0, 0}}}},
      {nullptr, {}},
  });
}

TEST(Touches, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
  runTouchScript({
      {[](InputDriver& d) {
         d.touchDown(3, {10, 20});
         // One frame cannot show both phases of a finger, so Ended waits for the second frame and
         // the game never misses the tap.
         d.touchUp(3, {10, 20});
       },
       {{3, P::Began, {10, 20}, {0, 0}}}},
      {nullptr, {{3, P::Ended, {10, 20}, {0, 0}}}},
      {nullptr, {}},
  });
}

TEST(Touches, TwoFingersKeepTheOrderTheyWentDownAndGiveLastFramesDistance) {
  runTouchScript({
      {[](InputDriver& d) {
         d.touchDown(1, {100, 100});
         // Finger 0 goes down second and therefore stays at index 1: the order is that of arrival,
         // not of finger id. Finger 1 keeps its place while it is Ended, and only in the following
         // frame does finger 0 move up to index 0.
         d.touchDown(0, {200, 100});
       },
       {{1, P::Began, {100, 100}, {0, 0}}, {0, P::Began, {200, 100}, {0, 0}}}},
      {[](InputDriver& d) {
         d.touchMove(0, {250, 100});
       },
       {{1, P::Stationary, {100, 100}, {0, 0}}, {0, P::Moved, {250, 100}, {50, 0}}}},
      {[](InputDriver& d) {
         d.touchUp(1, {100, 100});
       },
       {{1, P::Ended, {100, 100}, {0, 0}}, {0, P::Stationary, {250, 100}, {0, 0}}}},
      {nullptr, {{0, P::Stationary, {250, 100}, {0, 0}}}},
  });
  // The pinch reads the distance now and one frame ago from position and deltaPosition.
  World world;
  world.createScene("Test");
  InputDriver d(world);
  d.touchDown(0, {100, 100});
  d.touchDown(1, {200, 100});
  world.step(kDt);
  d.touchMove(1, {300, 100});
  world.step(kDt);
  Touch a = Input::getTouch(0), b = Input::getTouch(1);
  EXPECT_FLOAT_EQ(Vec2::distance(a.position, b.position), 200);
  // Subtracting the delta takes finger 1 from 300 back to 200, so the distance grew from 100 to
  // 200 within the frame.
  EXPECT_FLOAT_EQ(Vec2::distance(a.position - a.deltaPosition, b.position - b.deltaPosition), 100);
}

TEST(Touches, CancelAndAFingerDownAgainInTheSameGap) {
  runTouchScript({
      {[](InputDriver& d) {
         d.touchDown(0, {5, 5});
       },
       {{0, P::Began, {5, 5}, {0, 0}}}},
      {[](InputDriver& d) {
         // Cancelling also carries a position, so the delta is (1,0) although the phase is
         // Canceled and not Moved.
         d.touchCancel(0, {6, 5});
         d.touchDown(0, {50, 50});  // the same finger again: a new touch, one frame later
       },
       {{0, P::Canceled, {6, 5}, {1, 0}}}},
      {nullptr, {{0, P::Began, {50, 50}, {0, 0}}}},
  });
}

TEST(Touches, OutOfRangeIndexAndUnknownFingersAreHarmless) {
  World world;
  world.createScene("Test");
  InputDriver d(world);
  d.touchMove(7, {1, 1});
  d.touchUp(8, {1, 1});
  world.step(kDt);
  EXPECT_EQ(Input::touchCount(), 0);
  // An index outside the list gives a default touch with finger 0 at the origin, so callers must
  // check the count to tell it from a real one.
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(-1).position, Vec2::zero());
}

TEST(Mouse, ClickEdgesAndPosition) {
  World world;
  world.createScene("Test");
  InputDriver d(world);
  d.mouseMove({320, 240});
  d.click(MouseButton::Left);
  // The move and click are still queued, so the old position is read until the step.
  EXPECT_EQ(Input::mousePosition(), Vec2::zero());
  world.step(kDt);
  EXPECT_EQ(Input::mousePosition(), Vec2(320, 240));
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButton(0));
  EXPECT_FALSE(Input::getMouseButton(1));
  world.step(kDt);
  EXPECT_FALSE(Input::getMouseButtonDown(0));
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  world.step(kDt);
  EXPECT_FALSE(Input::getMouseButtonUp(0));
  // Button numbers outside the known range read as not pressed.
  EXPECT_FALSE(Input::getMouseButton(99));
  EXPECT_FALSE(Input::getMouseButtonDown(-1));
}

TEST(Input, AWorldWithoutInputReadsAsNoInput) {
  World world;
  world.createScene("Test");
  world.step(kDt);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::getKeyDown(Key::Back));
  EXPECT_FALSE(Input::getMouseButton(0));
  // No driver was made for this world and it has no input system, yet the static calls above still
  // answer with nothing pressed.
  EXPECT_EQ(world.system<InputSystem>(), nullptr);
}

TEST(Input, EachWorldHasItsOwnSnapshot) {
  World a;
  a.createScene("A");
  World b;
  b.createScene("B");
  // The driver is a temporary, gone before the step. The press still arrives, so the queue belongs
  // to the world and not to the driver.
  InputDriver(a).press(Key::Q);
  a.step(kDt);
  EXPECT_TRUE(Input::getKeyDown(Key::Q));
  b.step(kDt);
  // After b steps, the static calls read b's snapshot, where Q was never pressed.
  EXPECT_FALSE(Input::getKeyDown(Key::Q));
}

}  // namespace

namespace {
class FocusListener : public plat::ComponentT<FocusListener> {
 public:
  static constexpr std::string_view kTypeName = "FocusListener";
  void onApplicationFocus(bool focused) override { seen.push_back(focused); }
  std::vector<bool> seen;
};
}  // namespace

TEST(Input, TheDevicesFocusReachesComponentsAtTheNextFramesInputStep) {
  plat::World world;
  auto& listener = world.createObjectIn(world.createScene("Test"), "Listener").addComponent<FocusListener>();
  plat::InputDriver driver(world);
  driver.focus(false);
  EXPECT_TRUE(listener.seen.empty());
  // The step between the two changes delivers the loss of focus on its own, before the return is
  // queued.
  world.step(1.f / 60);
  driver.focus(true);
  world.step(1.f / 60);
  EXPECT_EQ(listener.seen, (std::vector<bool>{false, true}));
}
