/*
 * Checks a group of buttons in which the selected one is shown by its image's colour. The fixture
 * builds the group without starting it, so that a test can set the scene's selection first; the
 * first step then runs the start and colours the images. After that a selection arrives as an
 * index, as a button whose name is read as an index, or through a click binding that passes that
 * name as text. Each way is judged by the stored index and by the colours of the images in group
 * order.
 */
#include "game/ui/button_system.h"

#include "widget_fixture.h"

using namespace plat;
using namespace widget_test;

namespace {

const Color kNormal{0.3176471f, 0.3058824f, 0.3098039f, 1};
const Color kSelected{0.3843137f, 0.7058824f, 0.4941176f, 1};
const Color kScene{1, 1, 1, 1};  // the images' colour before the group touches them

// The group and its button objects are shared with the tests and filled by makeGroup, so they are
// null and empty until it is called.
struct ButtonGroupTest : WidgetFixture {
  ButtonSystem* group = nullptr;
  std::vector<GameObject*> buttonObjects;

  // A group of `n` buttons named "0", "1", ... side by side; the group is not started yet.
  void makeGroup(int n, int selectedBut = -1) {
    GameObject& o = box("Graphics", {960, 540}, {1000, 200});
    // The backing image must not catch the taps meant for the buttons on it.
    o.getComponent<Image>()->raycastTarget = false;
    group = &o.addComponent<ButtonSystem>();
    group->selectedBut = selectedBut;
    for (int i = 0; i < n; ++i) {
      GameObject& b = box(std::to_string(i), {100 + 200 * float(i), 100}, {150, 100}, &o);
      b.getComponent<Image>()->color = kScene;
      b.addComponent<Button>();
      // Images are added in the order of their names, so the button named "2" belongs to
      // buttons[2]. Selecting by name depends on this match.
      group->buttons.push_back(Ref<Image>(b.getComponent<Image>()));
      buttonObjects.push_back(&b);
    }
  }
  std::vector<Color> colors() const {
    std::vector<Color> out;
    for (auto& b : group->buttons) out.push_back(b->color);
    return out;
  }
};

TEST_F(ButtonGroupTest, TheColoursAreTheDefaultsOnConstruction) {
  ButtonSystem fresh;
  EXPECT_EQ(fresh.normalColor, kNormal);
  EXPECT_EQ(fresh.selectedColor, kSelected);
  EXPECT_EQ(fresh.selectedBut, -1);
}

struct StartCase {
  const char* name;
  int count;
  int selectedBut;
  int selectedAfter;
  std::vector<Color> colors;
};
// Lets googletest print the case by its name instead of dumping its bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// With -1 the start selects button 0 and colours it. A selection made in the scene, here 2, greys
// the others but leaves its own image white, since the start does not recolour it. An empty group
// has nothing to pick and stays at -1.
const StartCase kStarts[] = {
    {"NothingSelectedPicksTheFirst", 3, -1, 0, {kSelected, kNormal, kNormal}},
    {"ASceneSelectionKeepsItsColour", 3, 2, 2, {kNormal, kNormal, kScene}},
    {"AnEmptyGroupStaysUnselected", 0, -1, -1, {}},
};

struct GroupStart : ButtonGroupTest, testing::WithParamInterface<StartCase> {};

TEST_P(GroupStart, StartingGreysTheOthers) {
  const StartCase& c = GetParam();
  makeGroup(c.count, c.selectedBut);
  // The selection has to be in place before this first step, because the group reads it when it
  // starts.
  step();
  EXPECT_EQ(group->selectedBut, c.selectedAfter);
  EXPECT_EQ(colors(), c.colors);
}

INSTANTIATE_TEST_SUITE_P(Start, GroupStart, testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

struct SelectCase {
  const char* name;
  int index;
  std::vector<Color> colors;
};
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

// An index outside the group matches no image, so all three turn to the normal colour.
const SelectCase kSelects[] = {
    {"First", 0, {kSelected, kNormal, kNormal}},
    {"Third", 2, {kNormal, kNormal, kSelected}},
    {"PastTheEndGreysAll", 3, {kNormal, kNormal, kNormal}},
    {"NegativeGreysAll", -1, {kNormal, kNormal, kNormal}},
};

struct GroupSelect : ButtonGroupTest, testing::WithParamInterface<SelectCase> {};

TEST_P(GroupSelect, SelectingByIndexColoursOneAndStoresTheIndex) {
  const SelectCase& c = GetParam();
  makeGroup(3);
  step();
  // Starting has already selected button 0. Moving to 1 first makes the "First" case show a real
  // change.
  group->setSelectedButton(1);
  group->setSelectedButton(c.index);
  EXPECT_EQ(colors(), c.colors);
  // The index is stored as given, even 3 or -1, so a reader of it must not assume that it names a
  // button.
  EXPECT_EQ(group->selectedButton(), c.index);
  group->selectedButton(1);  // the property selects too
  EXPECT_EQ(colors(), (std::vector<Color>{kNormal, kSelected, kNormal}));
}

INSTANTIATE_TEST_SUITE_P(Select, GroupSelect, testing::ValuesIn(kSelects),
                         [](const auto& info) { return std::string(info.param.name); });

// The button is found through its object's name: "2" is read as the index 2, which is the third
// image.
TEST_F(ButtonGroupTest, AButtonNamedTwoSelectsTheThirdImage) {
  makeGroup(3);
  step();
  group->setSelectedButton(*buttonObjects[2]->getComponent<Button>());
  EXPECT_EQ(group->selectedButton(), 2);
  EXPECT_EQ(colors(), (std::vector<Color>{kNormal, kNormal, kSelected}));
}

TEST_F(ButtonGroupTest, ATapOnABoundButtonSelectsIt) {
  makeGroup(3);
  step();
  for (GameObject* b : buttonObjects) {
    CallBinding select;
    select.object = Ref<GameObject>(group->object());
    select.component = "ButtonSystem";
    select.method = "setSelectedButton";
    // A binding carries its argument as text, so the button's name travels as a string and is
    // turned into an index on the way.
    select.argument = b->name();
    b->getComponent<Button>()->clickBindings.push_back(select);
  }
  tap(*buttonObjects[1]);
  EXPECT_EQ(group->selectedButton(), 1);
  EXPECT_EQ(colors(), (std::vector<Color>{kNormal, kSelected, kNormal}));
  tap(*buttonObjects[2]);
  EXPECT_EQ(group->selectedButton(), 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ButtonGroupTest, AButtonNotNamedByAnIndexChangesNothing) {
  makeGroup(3);
  step();
  // Selecting 1 first tells "nothing changed" apart from a fall back to the starting selection 0.
  group->setSelectedButton(1);
  buttonObjects[2]->setName("Ultra");
  group->setSelectedButton(*buttonObjects[2]->getComponent<Button>());
  EXPECT_EQ(group->selectedButton(), 1);
  EXPECT_EQ(colors(), (std::vector<Color>{kNormal, kSelected, kNormal}));
  ASSERT_EQ(errors.size(), 1u);
  // The message has to contain the bad name, so that the misnamed button can be found.
  EXPECT_NE(errors[0].find("Ultra"), std::string::npos);
}

}  // namespace
