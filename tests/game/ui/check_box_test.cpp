/*
 * Checks a tick box with two looks, done and failed, and the objective line that drives such a
 * box. Both looks share one stored value and differ in the background colour and in which mark is
 * shown. The line passes its state on to a child box that it finds by name on first use, and
 * remembers which look was written last. Tests start from the opposite state where they can, so
 * that a call which does nothing is noticed.
 */
#include "game/ui/check_box.h"

#include "game/ui/custom_check_box.h"
#include "widget_fixture.h"

using namespace plat;
using namespace widget_test;

namespace {

// Three clearly different colours, so that a background shows which field it was taken from.
const Color kEmpty{0.2f, 0.2f, 0.2f, 1};
const Color kDone{0, 0.8f, 0, 1};
const Color kFailed{0.8f, 0, 0, 1};

struct CheckBoxTest : WidgetFixture {
  // A check box named `name` with a tick "Arrow" and, when asked, a failed mark "Faild".
  CheckBox& makeBox(GameObject& parent, const std::string& name, bool withFailedMark) {
    GameObject& o = box(name, {20, 20}, {40, 40}, &parent);
    auto& cb = o.addComponent<CheckBox>();
    cb.backgroundCheckBox = Ref<Image>(o.getComponent<Image>());
    cb.arrow = Ref<GameObject>(box("Arrow", {20, 20}, {30, 30}, &o));
    // Without the mark the reference stays empty, and the box has to work with its tick and
    // background alone.
    if (withFailedMark) cb.faild = Ref<GameObject>(box("Faild", {20, 20}, {30, 30}, &o));
    cb.startColor = kEmpty;
    cb.checkedColor = kDone;
    cb.checkedColorRead = kFailed;
    return cb;
  }
};

struct LookCase {
  const char* name;
  bool failedLook;  // written through ActiveCheckBoxRead
  bool value;
  bool withFailedMark;
  Color background;
  bool tickShown;
  bool failedShown;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

// The value picks the background: the look's own colour for true, the start colour for false. The
// tick follows the value in the done look, but the failed mark is shown in the failed look even
// for false.
const LookCase kLooks[] = {
    {"DoneTrue", false, true, true, kDone, true, false},
    {"DoneFalse", false, false, true, kEmpty, false, false},
    {"FailedTrue", true, true, true, kFailed, false, true},
    {"FailedFalseStillShowsTheMark", true, false, true, kEmpty, false, true},
    {"DoneWithoutMark", false, true, false, kDone, true, false},
    {"FailedWithoutMark", true, true, false, kFailed, false, false},
};

struct CheckBoxLooks : CheckBoxTest, testing::WithParamInterface<LookCase> {};

TEST_P(CheckBoxLooks, BackgroundTickAndFailedMarkFollowTheLookWritten) {
  const LookCase& c = GetParam();
  CheckBox& cb = makeBox(*canvasObject, "Box", c.withFailedMark);
  // Start from the opposite look so that every element has to change.
  if (c.failedLook)
    cb.ActiveCheckBox(!c.value);
  else
    cb.ActiveCheckBoxRead(!c.value);
  if (c.failedLook)
    cb.ActiveCheckBoxRead(c.value);
  else
    cb.ActiveCheckBox(c.value);
  EXPECT_EQ(cb.active, c.value);
  // Both getters read the same stored value, whichever look was written, so they cannot tell a
  // done box from a failed one.
  EXPECT_EQ(cb.ActiveCheckBox(), c.value);
  EXPECT_EQ(cb.ActiveCheckBoxRead(), c.value);
  EXPECT_EQ(cb.backgroundCheckBox->color, c.background);
  EXPECT_EQ(cb.arrow->activeSelf(), c.tickShown);
  // The mark can only be asked when it exists; the cases without it check that writing a look does
  // not need it.
  if (c.withFailedMark) {
    EXPECT_EQ(cb.faild->activeSelf(), c.failedShown);
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, CheckBoxLooks, testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

struct ObjectiveCase {
  const char* name;
  bool failed;  // shown through checkBoxToRead
  bool value;
  bool redGreen;
  bool tickShown, failedShown;
  Color background;
};
void PrintTo(const ObjectiveCase& c, std::ostream* os) { *os << c.name; }

// redGreen is true after a write through checkBox and false after one through checkBoxToRead,
// whatever the value was.
const ObjectiveCase kObjectives[] = {
    {"Ticked", false, true, true, true, false, kDone},
    {"NotYetDone", false, false, true, false, false, kEmpty},
    {"Failed", true, true, false, false, true, kFailed},
    {"FailedFalse", true, false, false, false, true, kEmpty},
};

struct ObjectiveLines : CheckBoxTest, testing::WithParamInterface<ObjectiveCase> {};

TEST_P(ObjectiveLines, TickedAndFailedStatesReachTheChildCheckBox) {
  const ObjectiveCase& c = GetParam();
  GameObject& line = box("ObjectiveLine", {300, 500}, {600, 60});
  auto& objective = line.addComponent<CustomCheckBox>();
  objective.missionText = Ref<Text>(label("MissionText", line));
  // The line has no link to this box. The name "CustomCheckBox" is what the lookup goes by, so it
  // must not change.
  CheckBox& cb = makeBox(line, "CustomCheckBox", true);  // found by name on first use
  // Set to the opposite of what is expected, so the check below passes only if the call writes it.
  objective.checkBoxStatRedGreen = !c.redGreen;
  if (c.failed)
    objective.checkBoxToRead(c.value);
  else
    objective.checkBox(c.value);
  EXPECT_EQ(objective.checkBoxIc.get(), &cb);
  EXPECT_EQ(objective.checkboxStatus, c.value);
  EXPECT_EQ(objective.checkBox(), c.value);
  EXPECT_EQ(objective.checkBoxToRead(), c.value);
  EXPECT_EQ(objective.checkBoxStatRedGreen, c.redGreen);
  EXPECT_EQ(cb.active, c.value);
  EXPECT_EQ(cb.arrow->activeSelf(), c.tickShown);
  EXPECT_EQ(cb.faild->activeSelf(), c.failedShown);
  EXPECT_EQ(cb.backgroundCheckBox->color, c.background);
}

INSTANTIATE_TEST_SUITE_P(States, ObjectiveLines, testing::ValuesIn(kObjectives),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckBoxTest, AnObjectiveLineKeepsItsPatternApartFromItsText) {
  GameObject& line = box("ObjectiveLine", {300, 500}, {600, 60});
  auto& objective = line.addComponent<CustomCheckBox>();
  objective.missionText = Ref<Text>(label("MissionText", line));
  // The pattern is only stored and does not reach the label. Filling in {0} is left to the caller,
  // who can start from the same pattern each time the number changes.
  objective.textPo("Kill {0} bodyguards");
  objective.text("Kill 3 bodyguards");
  EXPECT_EQ(objective.textPo(), "Kill {0} bodyguards");
  EXPECT_EQ(objective.text(), "Kill 3 bodyguards");
  EXPECT_EQ(objective.missionText->text(), "Kill 3 bodyguards");
}

// The status belongs to the line and not to the box, so it must survive when there is neither a
// box nor a mission text to show it.
TEST_F(CheckBoxTest, AnObjectiveLineWithoutACheckBoxStillKeepsItsStatus) {
  GameObject& line = box("ObjectiveLine", {300, 500}, {600, 60});
  auto& objective = line.addComponent<CustomCheckBox>();
  objective.checkBox(true);
  EXPECT_TRUE(objective.checkBox());
  EXPECT_TRUE(objective.checkBoxStatRedGreen);
  // A check box named otherwise is not the line's box.
  makeBox(line, "Other", true);
  objective.checkBoxToRead(false);
  // The child named "Other" is passed over, so the link stays empty while the line's own status
  // still changes.
  EXPECT_FALSE(objective.checkBoxIc);
  EXPECT_FALSE(objective.checkBoxStatRedGreen);
}

}  // namespace
