/*
 * Checks two components that grey out interface elements. One switches a button and recolours its
 * image and optional label; the other recolours an image and later restores the colour it captured
 * on its first call. Both work on an explicitly referenced image or, when that is left empty, on
 * the one found on their own object.
 */
#include "game/ui/button_disable_color.h"
#include "game/ui/enabled_images.h"
#include "widget_fixture.h"

using namespace plat;
using namespace widget_test;

namespace {

const Color kNormal{0.9f, 0.9f, 0.9f, 1};
const Color kGrey{0.4f, 0.4f, 0.4f, 1};
const Color kTextNormal{1, 1, 0, 1};
const Color kTextGrey{0.5f, 0.5f, 0.5f, 1};

struct GreyingTest : WidgetFixture {};

struct EnableCase {
  const char* name;
  bool enable;
  bool withLabel;
  bool referencesSet;  // false: the component finds its image and button itself
};
void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

const EnableCase kEnables[] = {
    {"Enabled", true, true, true},
    {"Disabled", false, true, true},
    {"DisabledWithoutLabel", false, false, true},
    {"DisabledFindsItsOwnImageAndButton", false, true, false},
    {"EnabledFindsItsOwnImageAndButton", true, false, false},
};

struct ButtonGreying : GreyingTest, testing::WithParamInterface<EnableCase> {};

TEST_P(ButtonGreying, EnableColoursAndSwitchesTheButton) {
  const EnableCase& c = GetParam();
  GameObject& o = box("BuyButton", {500, 500}, {200, 80});
  auto& button = o.addComponent<Button>();
  int clicks = 0;
  button.onClick.add([&] { ++clicks; });
  auto& grey = o.addComponent<ButtonDisableColor>();
  grey.normalColor = kNormal;
  grey.disableColor = kGrey;
  grey.TextNormalColor = kTextNormal;
  grey.TextDisableColor = kTextGrey;
  Text* text = nullptr;
  // Without a label buttonText stays empty, and enabling must still handle the image and the
  // button.
  if (c.withLabel) {
    text = &label("Price", o, "500");
    grey.buttonText = Ref<Text>(text);
  }
  if (c.referencesSet) {
    grey.image = Ref<Image>(o.getComponent<Image>());
    grey.button = Ref<Button>(button);
  }
  // The opposite state goes first, so the call under test is a real change whatever state the
  // component started in.
  grey.enable(!c.enable);
  grey.enable(c.enable);
  EXPECT_EQ(grey.enable(), c.enable);
  EXPECT_EQ(grey.enableStatus, c.enable);
  EXPECT_EQ(o.getComponent<Image>()->color, c.enable ? kNormal : kGrey);
  if (text) {
    EXPECT_EQ(text->color, c.enable ? kTextNormal : kTextGrey);
  }
  EXPECT_EQ(button.interactable(), c.enable);
  // A tap through the event system shows that the disabled button really ignores input, beyond
  // what its flag says.
  tap(o);
  EXPECT_EQ(clicks, c.enable ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Enable, ButtonGreying, testing::ValuesIn(kEnables),
                         [](const auto& info) { return std::string(info.param.name); });

// The first call stores the current colour as normal. Capturing again on the second Enabled(false)
// would store grey, and Enabled(true) could then no longer bring the normal colour back.
TEST_F(GreyingTest, AnImageRemembersItsColourOnTheFirstCallOnly) {
  GameObject& o = box("SpinGoldenBar", {500, 500}, {100, 100});
  Image& image = *o.getComponent<Image>();
  image.color = kNormal;
  auto& e = o.addComponent<EnabledImages>();  // image left empty: found on the object
  e.disabledColor = kGrey;
  e.Enabled(false);
  EXPECT_EQ(e.noramlColor, kNormal);
  EXPECT_EQ(image.color, kGrey);
  e.Enabled(false);  // the grey colour is not taken as the normal one
  e.Enabled(true);
  EXPECT_EQ(image.color, kNormal);
  // A colour painted on the image after the first call is not adopted: enabling overwrites the red
  // with the captured kNormal.
  image.color = Color::red();
  e.Enabled(true);
  EXPECT_EQ(image.color, kNormal);
}

// An explicit reference wins over the image on the component's own object, so the holder stays
// white while its child turns grey.
TEST_F(GreyingTest, AnImageReferencedElsewhereIsTheOneGreyed) {
  GameObject& o = box("Holder", {500, 500}, {100, 100});
  GameObject& bar = box("Bar", {50, 50}, {20, 20}, &o);
  bar.getComponent<Image>()->color = kNormal;
  auto& e = o.addComponent<EnabledImages>();
  e.image = Ref<Image>(bar.getComponent<Image>());
  e.disabledColor = kGrey;
  e.Enabled(false);
  EXPECT_EQ(bar.getComponent<Image>()->color, kGrey);
  EXPECT_EQ(o.getComponent<Image>()->color, Color::white());
}

}  // namespace
