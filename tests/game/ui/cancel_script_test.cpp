/*
 * Checks the dialog window with either one button, "OK", or two, "Yes" and "No". Each test builds
 * a template, copies it under the canvas as a screen would, and then gives the copy its title and
 * actions. There are two ways of use: a SetWarningMessage call ties actions to the buttons and
 * closes the dialog after the tap, while handlers added straight to the buttons leave the closing
 * to the caller. Closing destroys the window, so the tests hold it through a Ref that turns false.
 */
#include "game/ui/cancel_script.h"

#include "game/ui/widget_tree.h"
#include "platform/scene/world.h"
#include "widget_fixture.h"

using namespace plat;
using namespace widget_test;

namespace {

struct DialogTest : WidgetFixture {
  // A dialog template as the scene content makes it: a title, and either "Yes" and "No" or "OK",
  // each button with a label child "Text".
  GameObject& dialogTemplate(bool twoButtons) {
    GameObject& tpl = world.createTemplate(twoButtons ? "SafetyWindow" : "InfoWindow");
    auto& rt = tpl.addComponent<RectTransform>();
    rt.setSizeDelta({800, 400});
    tpl.addComponent<Image>();
    auto& dialog = tpl.addComponent<CancelScript>();
    dialog.title = Ref<Text>(label("Title", tpl, "?"));
    auto addButton = [&](const char* name, Vec2 at) -> GameObject& {
      GameObject& b = box(name, at, {300, 100}, &tpl);
      b.addComponent<Button>();
      label("Text", b, name);
      return b;
    };
    // The elements are linked here by hand, as scene content would do it. The one-button form
    // leaves No and NoText empty, which the dialog has to cope with.
    if (twoButtons) {
      GameObject& yes = addButton("Yes", {200, 100});
      GameObject& no = addButton("No", {600, 100});
      dialog.Ok = Ref<Image>(yes.getComponent<Image>());
      dialog.No = Ref<Image>(no.getComponent<Image>());
      dialog.YesText = Ref<Text>(yes.transform().find("Text")->object().getComponent<Text>());
      dialog.NoText = Ref<Text>(no.transform().find("Text")->object().getComponent<Text>());
    } else {
      GameObject& ok = addButton("OK", {400, 100});
      dialog.Ok = Ref<Image>(ok.getComponent<Image>());
      dialog.YesText = Ref<Text>(ok.transform().find("Text")->object().getComponent<Text>());
    }
    return tpl;
  }
  // The screen's way: copy the template under the canvas.
  CancelScript& open(bool twoButtons) {
    // The template itself stays off the screen; only the copy is shown and tapped.
    GameObject& copy = world.instantiate(dialogTemplate(twoButtons), &canvasObject->transform());
    step();
    return *copy.getComponent<CancelScript>();
  }
  // The result is dereferenced unchecked, so the name must exist below the dialog.
  GameObject& child(CancelScript& d, const char* name) { return *widgets::findChild(d.object(), name); }
};

struct FormCase {
  const char* name;
  bool twoButtons;
  bool withDecline;
  const char* tapped;
  int confirmRuns, declineRuns;
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

// In the last case no decline action is given, yet "No" must still close the dialog.
const FormCase kForms[] = {
    {"OneButtonOk", false, false, "OK", 1, 0},
    {"TwoButtonYes", true, true, "Yes", 1, 0},
    {"TwoButtonNo", true, true, "No", 0, 1},
    {"TwoButtonNoWithoutAction", true, false, "No", 0, 0},
};

struct DialogForms : DialogTest, testing::WithParamInterface<FormCase> {};

TEST_P(DialogForms, TheTappedButtonRunsItsActionOnceAndClosesTheDialog) {
  const FormCase& c = GetParam();
  CancelScript& dialog = open(c.twoButtons);
  int confirms = 0, declines = 0;
  // The short form looks for "OK" and the long one for "Yes" and "No", so the call has to match
  // the template that was opened.
  if (!c.twoButtons)
    dialog.SetWarningMessageShort("Not enough gold", [&] { ++confirms; });
  else if (c.withDecline)
    dialog.SetWarningMessage(
        "Quit the mission?", [&] { ++confirms; }, [&] { ++declines; });
  else
    dialog.SetWarningMessage("Quit the mission?", [&] { ++confirms; });
  EXPECT_EQ(dialog.setTitle(), c.twoButtons ? "Quit the mission?" : "Not enough gold");
  EXPECT_EQ(dialog.title->text(), dialog.setTitle());

  // The Ref can still be asked after the window is destroyed, which the plain reference to the
  // dialog cannot.
  Ref<GameObject> window(dialog.object());
  // The point is worked out before the first tap, since the button is gone by the second.
  Vec2 at = centerOf(child(dialog, c.tapped));
  tap(at);
  EXPECT_EQ(confirms, c.confirmRuns);
  EXPECT_EQ(declines, c.declineRuns);
  EXPECT_FALSE(window) << "closing destroys the dialog";
  tap(at);  // nothing is left to answer a second tap
  EXPECT_EQ(confirms, c.confirmRuns);
  EXPECT_EQ(declines, c.declineRuns);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, DialogForms, testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// Each property is one name with two forms: with an argument it writes, without one it reads.
TEST_F(DialogTest, PropertiesReadAndWriteTheTitleButtonsAndLabels) {
  CancelScript& dialog = open(true);
  const Color grey{0.8490566f, 0.8490566f, 0.8490566f, 1};
  dialog.setColor(grey);
  dialog.NoButtonText("Cancel");
  dialog.YesButtonText("Quit");
  dialog.OkbuttonColor(Color::green());
  dialog.NoButtonColor(Color::red());
  dialog.setTitle("Leave?");
  EXPECT_EQ(dialog.setColor(), grey);
  EXPECT_EQ(dialog.title->color, grey);
  // Reading through the copy's own children shows that the links were moved to the copy and do not
  // still point at the template.
  EXPECT_EQ(child(dialog, "No").transform().find("Text")->object().getComponent<Text>()->text(), "Cancel");
  EXPECT_EQ(child(dialog, "Yes").transform().find("Text")->object().getComponent<Text>()->text(), "Quit");
  EXPECT_EQ(dialog.NoButtonText(), "Cancel");
  EXPECT_EQ(dialog.YesButtonText(), "Quit");
  EXPECT_EQ(child(dialog, "Yes").getComponent<Image>()->color, Color::green());
  EXPECT_EQ(child(dialog, "No").getComponent<Image>()->color, Color::red());
  EXPECT_EQ(dialog.OkbuttonColor(), Color::green());
  EXPECT_EQ(dialog.NoButtonColor(), Color::red());
  EXPECT_EQ(dialog.setTitle(), "Leave?");
}

// A missing label reads as empty text and a missing button image as the clear colour, so callers
// can use the same properties on both forms.
TEST_F(DialogTest, AOneButtonTemplateWithoutDeclineElementsReadsEmpty) {
  CancelScript& dialog = open(false);
  dialog.NoButtonText("Cancel");  // no such label: ignored
  EXPECT_EQ(dialog.NoButtonText(), "");
  EXPECT_EQ(dialog.NoButtonColor(), Color::clear());
}

TEST_F(DialogTest, HandlerStyleLeavesClosingToTheCaller) {
  CancelScript& dialog = open(true);
  dialog.setTitle("Skip the build for 12 gold?");
  Ref<GameObject> window(dialog.object());
  int skips = 0, declines = 0;
  // No SetWarningMessage call is made here, so this handler is all that a tap on "Yes" runs.
  child(dialog, "Yes").getComponent<Button>()->onClick.add([&] {
    ++skips;
    // The handler closes the window only on its second run: the first tap leaves skips at 1 and
    // the window open, the second makes it 2 and closes it.
    if (skips == 2) window->getComponent<CancelScript>()->CloseWindow();
  });
  child(dialog, "No").getComponent<Button>()->onClick.add([&] { ++declines; });
  GameObject& yes = child(dialog, "Yes");
  tap(yes);
  EXPECT_EQ(skips, 1);
  EXPECT_TRUE(window) << "the dialog closes only when the caller's handler closes it";
  tap(yes);
  EXPECT_EQ(skips, 2);
  EXPECT_FALSE(window);
  EXPECT_EQ(declines, 0);
}

TEST_F(DialogTest, ContentCanBindCloseWindowToAButton) {
  CancelScript& dialog = open(true);
  Ref<GameObject> window(dialog.object());
  // The binding names the component and the method as text, so renaming CloseWindow in the code
  // would also need a change in the content.
  CallBinding close;
  close.object = window;
  close.component = "CancelScript";
  close.method = "CloseWindow";
  child(dialog, "No").getComponent<Button>()->clickBindings.push_back(close);
  tap(child(dialog, "No"));
  EXPECT_FALSE(window);
  EXPECT_TRUE(errors.empty());
}

// The dialog closes itself after an action, so here the closing is asked for twice: first inside
// the action, then by the dialog.
TEST_F(DialogTest, AnActionThatClosesTheDialogItselfIsNotClosedTwice) {
  CancelScript& dialog = open(true);
  Ref<GameObject> window(dialog.object());
  int runs = 0;
  dialog.SetWarningMessage("Sell?", [&] {
    ++runs;
    window->getComponent<CancelScript>()->CloseWindow();
  });
  tap(child(dialog, "Yes"));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(window);
  step(2);  // the end of frame frees it once
}

TEST_F(DialogTest, AFormWhoseButtonIsMissingReportsItAndStaysOpen) {
  CancelScript& dialog = open(true);  // has "Yes" and "No" but no "OK"
  Ref<GameObject> window(dialog.object());
  int runs = 0;
  // The title is set although the button is missing, and the failure is reported as one error that
  // names "OK" instead of stopping the game.
  dialog.SetWarningMessageShort("Saved", [&] { ++runs; });
  EXPECT_EQ(dialog.setTitle(), "Saved");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"OK\""), std::string::npos);
  // The short form ties its action to "OK" alone, so "Yes" has nothing to run and the window
  // stays.
  tap(child(dialog, "Yes"));
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(window);
}

}  // namespace
