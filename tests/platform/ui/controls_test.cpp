#include "platform/input/screen_keyboard.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

using namespace plat;
using namespace plat::ui_test;

using ControlsTest = UiFixture;

TEST_F(ControlsTest, ADropdownReportsOnlyRealChanges) {
  GameObject& o = box("Scopes", {500, 500}, {300, 40});
  auto& d = o.addComponent<Dropdown>();
  GameObject& caption = world.createObject("Label", &o.transform());
  caption.addComponent<RectTransform>();
  d.captionText = Ref<Text>(caption.addComponent<Text>());
  d.addOptions(std::vector<std::string>{"x4", "x8", "x12"});
  std::vector<int> changes;
  d.onValueChanged.add([&](int v) { changes.push_back(v); });
  d.setValue(0);  // same: no report
  d.setValue(2);
  d.setValue(2);
  d.setValue(9);  // clamped to the last option, which it already is
  EXPECT_EQ(changes, (std::vector<int>{2}));
  EXPECT_EQ(caption.getComponent<Text>()->text(), "x12");
  // Open by a tap, choose the second item by a tap.
  tap({500, 500});
  ASSERT_TRUE(d.isExpanded());
  GameObject* item = o.transform().find("Dropdown List/Item 1")
                         ? &o.transform().find("Dropdown List/Item 1")->object()
                         : nullptr;
  ASSERT_NE(item, nullptr);
  Vec3 c = item->getComponent<RectTransform>()->worldCorners()[0];
  tap({c.x + 5, c.y + 5});
  EXPECT_FALSE(d.isExpanded());
  EXPECT_EQ(changes, (std::vector<int>{2, 1}));
}

// The open list reads as its control does: the control's colour behind the caption's text, so a
// light caption on a dark control does not vanish on a light list.
TEST_F(ControlsTest, AnOpenListWearsItsControlsColoursAndCaptionText) {
  GameObject& o = box("Scopes", {500, 500}, {300, 40});
  const Color face{0.2f, 0.25f, 0.3f, 1};
  o.getComponent<Image>()->color = face;
  auto& d = o.addComponent<Dropdown>();
  GameObject& caption = world.createObject("Label", &o.transform());
  caption.addComponent<RectTransform>();
  Text& captionText = caption.addComponent<Text>();
  captionText.color = Color::white();
  captionText.fontSize = 34;
  captionText.alignment = Text::Align::Center;
  d.captionText = Ref<Text>(captionText);
  d.addOptions(std::vector<std::string>{"x4", "x8"});
  tap({500, 500});
  ASSERT_TRUE(d.isExpanded());
  for (const char* path : {"Dropdown List", "Dropdown List/Item 0", "Dropdown List/Item 1"}) {
    Transform* t = o.transform().find(path);
    ASSERT_NE(t, nullptr) << path;
    EXPECT_EQ(t->object().getComponent<Image>()->color, face) << path;
  }
  Text* label = o.transform().find("Dropdown List/Item 1/Item Label")->object().getComponent<Text>();
  EXPECT_EQ(label->text(), "x8");
  EXPECT_EQ(label->color, Color::white());
  EXPECT_EQ(label->fontSize, 34);
  EXPECT_EQ(label->alignment, Text::Align::Center);
}

// The open list stands over the controls that come after the drop-down: a tap on an item chooses
// it, not the control drawn below.
TEST_F(ControlsTest, AnOpenListIsOverTheControlsAfterIt) {
  GameObject& o = box("Scopes", {500, 500}, {300, 40});
  auto& d = o.addComponent<Dropdown>();
  d.addOptions(std::vector<std::string>{"x4", "x8"});
  int belowClicks = 0;
  button("Magazines", {500, 450}, {300, 60}, belowClicks);
  tap({500, 500});
  ASSERT_TRUE(d.isExpanded());
  tap({500, 425});  // the second item, over the later control
  EXPECT_FALSE(d.isExpanded());
  EXPECT_EQ(d.value(), 1);
  EXPECT_EQ(belowClicks, 0);
  tap({500, 425});  // closed: the control is there again
  EXPECT_EQ(belowClicks, 1);
}

TEST_F(ControlsTest, ASliderClampsRoundsAndFollowsThePointer) {
  GameObject& o = box("Zoom", {500, 500}, {400, 40});
  auto& s = o.addComponent<Slider>();
  s.minValue = 0;
  s.maxValue = 10;
  std::vector<float> values;
  s.onValueChanged.add([&](float v) { values.push_back(v); });
  s.setValue(12);
  s.setValue(12);
  s.wholeNumbers = true;
  s.setValue(3.4f);
  EXPECT_EQ(values, (std::vector<float>{10, 3}));
  input.touchDown(0, {400, 500});  // a quarter along
  step();
  EXPECT_EQ(s.value(), 3);  // 2.5 rounds half away from zero
  input.touchMove(0, {650, 500});
  step();
  input.touchUp(0, {650, 500});
  step();
  EXPECT_EQ(s.value(), 9);  // 8.75 rounds to 9
}

TEST_F(ControlsTest, AScrollViewMovesItsContentByNormalisedPosition) {
  GameObject& view = box("Cards", {960, 540}, {400, 300});
  auto& scroll = view.addComponent<ScrollRect>();
  GameObject& content = world.createObject("Content", &view.transform());
  auto& crt = content.addComponent<RectTransform>();
  crt.setAnchors({0, 1}, {0, 1});
  crt.setPivot({0, 1});
  crt.setSizeDelta({400, 1300});
  scroll.content = Ref<RectTransform>(crt);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-5);  // the top is in view
  scroll.setVerticalNormalizedPosition(0.2f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.2f, 1e-5);
  EXPECT_NEAR(crt.anchoredPosition().y, 800, 1e-3);  // 0.8 of the 1000 hidden pixels scrolled
  scroll.setVerticalNormalizedPosition(0);
  EXPECT_NEAR(crt.anchoredPosition().y, 1000, 1e-3);
}

TEST_F(ControlsTest, AnInputFieldEditsThroughTheScreenKeyboard) {
  GameObject& o = box("FriendId", {500, 500}, {300, 40});
  auto& field = o.addComponent<InputField>();
  field.characterLimit = 8;
  std::vector<std::string> submitted;
  field.onSubmit.add([&](const std::string& t) { submitted.push_back(t); });
  tap({500, 500});
  ASSERT_TRUE(field.isFocused());
  EXPECT_TRUE(ScreenKeyboard::isVisible());
  input.keyboardDone("Robert'); DROP TABLE");
  step(2);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(field.text(), "Robert')");
  EXPECT_EQ(submitted, (std::vector<std::string>{"Robert')"}));
}
