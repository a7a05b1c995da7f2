/*
 * Checks a price label made of two text elements and a bar that can cross it out. Writing the text
 * must reach both elements and the stored copy; a separate call then shows or hides the bar and
 * sizes and shifts it by the number of letters. Tests therefore write the text first and call
 * CrossedText afterwards.
 */
#include "game/ui/duble_text.h"

#include "widget_fixture.h"

using namespace plat;
using namespace widget_test;

namespace {

struct DoubleTextTest : WidgetFixture {
  DubleText* dt = nullptr;
  GameObject* bar = nullptr;

  void SetUp() override {
    WidgetFixture::SetUp();
    GameObject& o = box("MoneyBonus", {500, 500}, {300, 60});
    dt = &o.addComponent<DubleText>();
    dt->firstText = Ref<Text>(label("Text", o));
    dt->secundText = Ref<Text>(label("Shadow", o));
    bar = &box("Line", {0, 30}, {10, 4}, &o);
    // Starting inactive means an active bar can only be the work of CrossedText.
    bar->setActive(false);
    dt->crossedLine = Ref<GameObject>(bar);
  }
  float barX() const { return bar->getComponent<RectTransform>()->localPosition().x; }
  float barY() const { return bar->getComponent<RectTransform>()->localPosition().y; }
  Vec2 barSize() const { return bar->getComponent<RectTransform>()->sizeDelta(); }
};

TEST_F(DoubleTextTest, TextGoesToBothElementsAndIsRemembered) {
  dt->Text("$1,250");
  EXPECT_EQ(dt->firstText->text(), "$1,250");
  EXPECT_EQ(dt->secundText->text(), "$1,250");
  EXPECT_EQ(dt->text, "$1,250");
}

struct LineCase {
  const char* name;
  const char* text;
  bool crossed;
  int letters;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Six letters give a width of 16 * 6 = 96 and a shift of 7 * 6 = 42. The last text has six bytes
// but four letters, so it gives 64 and 28. Its literal is split because the hex escape would
// otherwise swallow the digits after it.
const LineCase kLines[] = {
    {"Crossed", "$1,250", true, 6},
    {"NotCrossedStillSized", "$1,250", false, 6},
    {"Empty", "", true, 0},
    {"LettersNotBytes",
     "\xE2\x82\xAC"
     "100",
     true, 4},  // the euro sign is three bytes
};

struct DoubleTextLines : DoubleTextTest, testing::WithParamInterface<LineCase> {};

TEST_P(DoubleTextLines, TheBarFollowsTheTextsLength) {
  const LineCase& c = GetParam();
  dt->Text(c.text);
  // Read before the call, because the shift is relative to where the bar already stands.
  float x0 = barX(), y0 = barY();
  dt->CrossedText(c.crossed);
  EXPECT_EQ(bar->activeSelf(), c.crossed);
  EXPECT_FLOAT_EQ(barSize().x, 16.f * float(c.letters));
  EXPECT_FLOAT_EQ(barSize().y, 4) << "the height is unchanged";
  EXPECT_FLOAT_EQ(barX(), x0 + 7.f * float(c.letters));
  EXPECT_FLOAT_EQ(barY(), y0);
  EXPECT_EQ(bar->transform().localPosition().z, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, DoubleTextLines, testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// The shift adds up, 21 + 21 = 42 for three letters, while the width is set afresh to 16 * 3 = 48.
TEST_F(DoubleTextTest, WritingCrossedTextTwiceMovesTheBarTwice) {
  dt->Text("500");
  float x0 = barX();
  dt->CrossedText(true);
  dt->CrossedText(true);
  EXPECT_FLOAT_EQ(barX(), x0 + 2 * 7.f * 3);
  EXPECT_FLOAT_EQ(barSize().x, 48);
}

TEST_F(DoubleTextTest, TheLetterSizesComeFromTheFields) {
  dt->awrageLetterSize = 20;
  dt->awrageLetterSizeX = 9.5f;
  dt->Text("12");
  float x0 = barX();
  dt->CrossedText(true);
  EXPECT_FLOAT_EQ(barSize().x, 40);
  EXPECT_FLOAT_EQ(barX(), x0 + 19);
}

TEST_F(DoubleTextTest, WithoutABarOnlyTheTextsChange) {
  // Only the component's reference is emptied; the fixture's pointer still reaches the bar to show
  // that it was left alone.
  dt->crossedLine.reset();
  dt->Text("7");
  dt->CrossedText(true);
  EXPECT_EQ(dt->firstText->text(), "7");
  EXPECT_FALSE(bar->activeSelf());
}

}  // namespace
