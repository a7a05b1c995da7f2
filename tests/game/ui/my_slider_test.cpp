/*
 * Checks a two-state switch whose knob changes side and colour. The state written with
 * SliderStatus(bool) is the one shown, but the stored flag, and so the value read back, is its
 * negation. A tap reaches changeStatus through a button binding, flips the state and raises
 * onChangeEvent, whereas writing the state raises nothing. The fixture builds the switch and
 * counts the events.
 */
#include "game/ui/my_slider.h"

#include "widget_fixture.h"

using namespace plat;
using namespace widget_test;

namespace {

// No test hands these colours to the component, so they have to match the ones it applies by
// itself.
const Color kShowsTrue{0.7075472f, 0.3310289f, 0.3237362f, 1};
const Color kShowsFalse{0.383811f, 0.7075472f, 0.4921769f, 1};

struct SwitchTest : WidgetFixture {
  mySlider* sw = nullptr;
  GameObject* knob = nullptr;
  GameObject* toggle = nullptr;
  int changes = 0;

  // A switch whose background is a button bound to changeStatus in content, with a knob child
  // whose rest position is local x = knobX.
  void makeSwitch(float knobX) {
    GameObject& o = box("Music", {500, 500}, {120, 50});
    toggle = &o;
    sw = &o.addComponent<mySlider>();
    knob = &box("Knob", {0, 0}, {40, 40}, &o);
    auto& rt = *knob->getComponent<RectTransform>();
    // Anchoring at the parent's centre makes x count from the middle, so the other side is the
    // same number with its sign changed.
    rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.setAnchoredPosition({knobX, 0});
    // The knob is drawn over the button, so it must not catch touches meant for it.
    knob->getComponent<Image>()->raycastTarget = false;
    sw->sliderImg = Ref<Image>(knob->getComponent<Image>());
    // The binding names its component and method as strings, so a tap also tests the lookup by
    // name that content relies on.
    CallBinding tapHandler;
    tapHandler.object = Ref<GameObject>(o);
    tapHandler.component = "mySlider";
    tapHandler.method = "changeStatus";
    o.addComponent<Button>().clickBindings.push_back(tapHandler);
    sw->onChangeEvent.add([this] { ++changes; });
    step();
  }
  float knobX() const { return knob->getComponent<RectTransform>()->localPosition().x; }
  Color knobColor() const { return knob->getComponent<Image>()->color; }
};

TEST_F(SwitchTest, WritingTrueThenOneTapShowsBothStatesAndStoresTheirNegation) {
  makeSwitch(30);
  sw->SliderStatus(true);
  // The rest position is taken from the knob itself: true is shown at startPos and false at
  // -startPos.
  EXPECT_EQ(sw->startPos, 30);
  EXPECT_EQ(knobColor(), kShowsTrue);
  EXPECT_FLOAT_EQ(knobX(), 30);
  EXPECT_FALSE(sw->sliderSt);
  EXPECT_FALSE(sw->SliderStatus());
  EXPECT_EQ(changes, 0) << "writing the state is not a change by the player";

  tap(*toggle);
  EXPECT_EQ(knobColor(), kShowsFalse);
  EXPECT_FLOAT_EQ(knobX(), -30);
  EXPECT_TRUE(sw->sliderSt);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(knob->transform().localPosition().z, 0);
}

struct TapCase {
  const char* name;
  bool written;
  int taps;
  bool shown;  // the state the switch shows afterwards
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// Traced for TrueTwoTaps: writing true stores false; the first tap stores true and shows false at
// x = -25; the second stores false and shows true at x = 25, with two changes counted.
const TapCase kTaps[] = {
    {"TrueLeftAlone", true, 0, true},    {"TrueOneTap", true, 1, false},  {"TrueTwoTaps", true, 2, true},
    {"FalseLeftAlone", false, 0, false}, {"FalseOneTap", false, 1, true}, {"FalseThreeTaps", false, 3, true},
};

struct SwitchTaps : SwitchTest, testing::WithParamInterface<TapCase> {};

TEST_P(SwitchTaps, TheStoredStateIsAlwaysTheNegationOfTheShownState) {
  const TapCase& c = GetParam();
  makeSwitch(25);
  sw->SliderStatus(c.written);
  for (int i = 0; i < c.taps; ++i) tap(*toggle);
  EXPECT_EQ(sw->SliderStatus(), !c.shown);
  EXPECT_EQ(knobColor(), c.shown ? kShowsTrue : kShowsFalse);
  EXPECT_FLOAT_EQ(knobX(), c.shown ? 25 : -25);
  EXPECT_EQ(changes, c.taps);
  // The settings screen's round trip: what it wrote reads back negated, toggled by each tap.
  EXPECT_EQ(!sw->SliderStatus(), c.written != (c.taps % 2 == 1));
}

INSTANTIATE_TEST_SUITE_P(Taps, SwitchTaps, testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitchTest, ContentCallsOnTheChangeEventRunBeforeCodeHandlers) {
  makeSwitch(30);
  std::vector<std::string> order;
  // A second switch receives the content call: its tap handler flips it.
  GameObject& other = box("Sound", {900, 500}, {120, 50});
  auto& second = other.addComponent<mySlider>();
  second.onChangeEvent.add([&] { order.push_back("content"); });
  CallBinding call;
  call.object = Ref<GameObject>(other);
  call.component = "mySlider";
  call.method = "changeStatus";
  // The content call goes into the calls list, while add() registers a code handler. One tap on
  // the first switch flips the second, whose own handler records "content", before "code" is
  // recorded.
  sw->onChangeEvent.calls.push_back(call);
  sw->onChangeEvent.add([&] { order.push_back("code"); });
  sw->SliderStatus(true);
  tap(*toggle);
  EXPECT_EQ(order, (std::vector<std::string>{"content", "code"}));
  EXPECT_TRUE(second.sliderSt);
}

// The sign of the rest position is kept as found, so here true is shown at -30 and false at 30.
TEST_F(SwitchTest, AKnobLeftOnTheNegativeSideSwapsTheSides) {
  makeSwitch(-30);
  sw->SliderStatus(true);
  EXPECT_EQ(sw->startPos, -30);
  tap(*toggle);
  EXPECT_FLOAT_EQ(knobX(), 30);
}

// With sliderImg empty there is nothing to move or colour, yet writing and flipping must still
// update the stored flag.
TEST_F(SwitchTest, ASwitchWithoutAKnobStillKeepsItsState) {
  GameObject& o = box("Fps", {500, 500}, {120, 50});
  auto& bare = o.addComponent<mySlider>();
  bare.SliderStatus(true);
  EXPECT_FALSE(bare.SliderStatus());
  bare.changeStatus();
  EXPECT_TRUE(bare.SliderStatus());
}

}  // namespace
