// Window events as the engine's devices: built SDL events, no display needed.

#include <gtest/gtest.h>

#include "frontend/window_input.h"
#include "platform/input/input.h"
#include "platform/input/screen_keyboard.h"
#include "platform/scene/world.h"

using namespace plat;
using frontend::WindowInput;

namespace {

struct WindowInputTest : testing::Test {
  World world;
  Scene& scene = world.createScene("Test");
  InputDriver driver{world};
  WindowInput input{driver};

  void SetUp() override { input.setSizes(800, 600, 800, 600); }
  void step() {
    input.endFrame(world.clock().time);
    world.step(1.f / 60);
  }
  void send(SDL_Event e) { input.handle(e); }
  static SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  static SDL_Event keyEvent(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
  }
  static SDL_Event textEvent(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    return e;
  }
  const Touch* touch(int finger) const {
    for (const Touch& t : Input::touches())
      if (t.fingerId == finger) return &t;
    return nullptr;
  }
};

}  // namespace

TEST_F(WindowInputTest, ALeftDragIsOneFingerWithTheOriginAtTheBottom) {
  send(motion(100, 50));
  send(mouseButton(true, 100, 50));
  step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(touch(0)->position, (Vec2{100, 550}));
  send(motion(160, 30));
  step();
  EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(touch(0)->deltaPosition, (Vec2{60, 20}));
  send(mouseButton(false, 160, 30));
  step();
  EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(Input::mousePosition(), (Vec2{160, 570}));
  EXPECT_FALSE(Input::getMouseButton(MouseButton::Left));  // the left button is the finger only
  // Other buttons stay mouse buttons; moving without a press is no touch.
  send(mouseButton(true, 10, 10, SDL_BUTTON_RIGHT));
  send(motion(20, 20));
  step();
  EXPECT_TRUE(Input::getMouseButtonDown(MouseButton::Right));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowInputTest, HighDensityWindowsScaleToDrawablePixels) {
  input.setSizes(400, 300, 800, 600);
  send(mouseButton(true, 100, 50));
  step();
  EXPECT_EQ(touch(0)->position, (Vec2{200, 500}));
}

// A pinch's first frame has no movement, and a scope takes a zoom step at most every 0.05 s of
// game time: the fingers go down first, and each notch is one spread of its own, paced.
TEST_F(WindowInputTest, EveryWheelNotchIsOneSpreadOfAPinchAboutThePointer) {
  send(motion(400, 300));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  send(wheel);
  step();
  ASSERT_NE(touch(10), nullptr);
  ASSERT_NE(touch(11), nullptr);
  EXPECT_EQ(touch(10)->phase, TouchPhase::Began);
  auto spread = [&] { return Vec2::distance(touch(10)->position, touch(11)->position); };
  EXPECT_EQ(spread(), WindowInput::kPinchStartSpread);
  EXPECT_EQ((touch(10)->position + touch(11)->position) / 2, (Vec2{400, 300}));
  step();
  EXPECT_EQ(touch(10)->phase, TouchPhase::Moved);
  EXPECT_EQ(spread(), WindowInput::kPinchStartSpread + WindowInput::kPinchPerNotch)
      << "away from the player: fingers apart (zoom in)";

  // Three notches toward the player at once: three spreads, each at least the gap after the last.
  wheel.wheel.y = -3;
  send(wheel);
  std::vector<double> moves{world.clock().time};
  float last = spread();
  for (int f = 0; f < 60 && moves.size() < 4; ++f) {
    step();
    if (spread() != last) {
      EXPECT_EQ(spread(), last - WindowInput::kPinchPerNotch);
      last = spread();
      moves.push_back(world.clock().time);
    }
  }
  ASSERT_EQ(moves.size(), 4u);
  for (std::size_t i = 1; i < moves.size(); ++i)
    EXPECT_GE(moves[i] - moves[i - 1], WindowInput::kNotchGapSeconds - 1e-9) << i;
  EXPECT_LE(moves[3] - moves[0], 3 * (WindowInput::kNotchGapSeconds + 2.0 / 60))
      << "and no slower than needed";
  EXPECT_EQ(spread(), WindowInput::kPinchStartSpread - 2 * WindowInput::kPinchPerNotch);

  int frames = 0;
  while (touch(10) && touch(10)->phase != TouchPhase::Ended && frames < 100) {
    step();
    ++frames;
  }
  EXPECT_EQ(frames, WindowInput::kPinchQuietFrames);
  step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowInputTest, ATrackpadsScrollPinchesByWholeNotchesAndAFastSpinIsCapped) {
  send(motion(400, 300));
  SDL_Event scroll{};
  scroll.type = SDL_MOUSEWHEEL;
  scroll.wheel.preciseY = 0.3f;
  for (int i = 0; i < 3; ++i) send(scroll);
  step();
  EXPECT_EQ(Input::touchCount(), 0) << "0.9 of a notch";
  send(scroll);
  step();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(input.waitingNotches(), 1);
  SDL_Event spin{};
  spin.type = SDL_MOUSEWHEEL;
  spin.wheel.y = 40;
  send(spin);
  EXPECT_EQ(input.waitingNotches(), WindowInput::kMaxWaitingNotches);
  spin.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling turns the wheel's sense
  spin.wheel.y = 40;
  send(spin);
  EXPECT_EQ(input.waitingNotches(), -WindowInput::kMaxWaitingNotches);
}

TEST_F(WindowInputTest, RealFingersAreTouchesOfTheirOwn) {
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 987654321;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  send(f);
  f.tfinger.fingerId = 5;
  f.tfinger.x = 0.1f;
  send(f);
  step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(touch(100)->position, (Vec2{400, 450}));
  EXPECT_EQ(touch(101)->position, (Vec2{80, 450}));
  f.type = SDL_FINGERUP;
  f.tfinger.fingerId = 987654321;
  send(f);
  step();
  EXPECT_EQ(touch(100)->phase, TouchPhase::Ended);
  // Mouse events SDL makes up from touches are not a second finger.
  SDL_Event fake = mouseButton(true, 10, 10);
  fake.button.which = SDL_TOUCH_MOUSEID;
  send(fake);
  step();
  EXPECT_EQ(touch(0), nullptr);
}

TEST_F(WindowInputTest, EscapeIsTheBackKeyAndKeysAreKeys) {
  send(keyEvent(true, SDLK_ESCAPE));
  send(keyEvent(true, SDLK_w));
  step();
  EXPECT_TRUE(Input::getKeyDown(Key::Back));
  EXPECT_TRUE(Input::getKey(Key::W));
  send(keyEvent(false, SDLK_ESCAPE));
  step();
  EXPECT_TRUE(Input::getKeyUp(Key::Back));
  EXPECT_EQ(frontend::keyFromSdl(SDLK_7), Key::Alpha7);
  EXPECT_EQ(frontend::keyFromSdl(SDLK_F12), std::nullopt);
}

TEST_F(WindowInputTest, TypingEditsTheOnScreenKeyboardsText) {
  send(textEvent("x"));  // no keyboard open: typing goes nowhere
  ScreenKeyboard& k = ScreenKeyboard::open("Sa");
  step();
  send(textEvent("m"));
  send(textEvent("\xC3\xA9"));  // é, two bytes
  step();
  EXPECT_EQ(k.text(), "Sam\xC3\xA9");
  send(keyEvent(true, SDLK_BACKSPACE));
  step();
  EXPECT_EQ(k.text(), "Sam");
  EXPECT_FALSE(Input::getKey(Key::Backspace));  // the keyboard took it
  send(keyEvent(true, SDLK_RETURN));
  step();
  EXPECT_EQ(k.status(), ScreenKeyboard::Status::Done);
  EXPECT_FALSE(ScreenKeyboard::isVisible());

  ScreenKeyboard::open("Bo");
  step();
  send(keyEvent(true, SDLK_ESCAPE));
  step();
  EXPECT_EQ(k.status(), ScreenKeyboard::Status::Canceled);
  EXPECT_FALSE(Input::getKeyDown(Key::Back));  // closing the keyboard is not the back key
}

// Many notches one way: every one is still a whole spread, the fingers starting a new pinch when
// they cannot go further; and notches while game time stands still are dropped, not kept.
TEST_F(WindowInputTest, ALongSpinRestartsThePinchAndAPauseDropsWaitingNotches) {
  send(motion(400, 300));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  auto spread = [&] { return Vec2::distance(touch(10)->position, touch(11)->position); };
  int spreads = 0, pinches = 0;
  for (int f = 0; f < 500; ++f) {
    if (f % 6 == 0 && f < 300) {  // ten notches a second
      wheel.wheel.y = -1;
      send(wheel);
    }
    step();
    if (!touch(10)) continue;
    if (touch(10)->phase == TouchPhase::Began) ++pinches;
    if (touch(10)->phase == TouchPhase::Moved) {
      ++spreads;
      EXPECT_NEAR(Vec2::distance(touch(10)->position - touch(10)->deltaPosition,
                                 touch(11)->position - touch(11)->deltaPosition) -
                      spread(),
                  WindowInput::kPinchPerNotch, 1e-3)
          << f;
      EXPECT_GE(spread(), WindowInput::kMinPinchSpread);
    }
  }
  EXPECT_EQ(spreads, 50) << "every notch";
  EXPECT_GT(pinches, 1);
  EXPECT_EQ(Input::touchCount(), 0);

  world.clock().scale = 0;  // paused
  wheel.wheel.y = 2;
  send(wheel);
  for (int f = 0; f < WindowInput::kMaxWaitFrames + WindowInput::kPinchQuietFrames + 5; ++f) step();
  EXPECT_EQ(input.waitingNotches(), 0);
  EXPECT_EQ(Input::touchCount(), 0) << "the fingers lifted";
}
