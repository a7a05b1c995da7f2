/*
 * Sends touches and mouse clicks through a stepped world and checks which interface component
 * reacts, and in what order. The tests place boxes and buttons at known positions, feed the
 * fixture's input, and step the world so that the events are delivered before the result is read.
 * Click counters and string logs record what arrived.
 */
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace plat;
using namespace plat::ui_test;

using EventsTest = UiFixture;

// Boxes are centred on their positions: Below spans 400 to 600 and Above 450 to 650, so (560, 560)
// lies in both and (420, 420) only in the first.
TEST_F(EventsTest, ATapHitsTheTopmostButton) {
  int below = 0, above = 0;
  button("Below", {500, 500}, {200, 200}, below);
  button("Above", {550, 550}, {200, 200}, above);
  tap({560, 560});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  tap({420, 420});  // only the lower one is there
  EXPECT_EQ(below, 1);
  tap({1500, 1000});  // nothing
  EXPECT_EQ(above + below, 2);
}

TEST_F(EventsTest, ACanvasWithAHigherSortingOrderIsHitFirst) {
  int back = 0, front = 0;
  GameObject& top = world.createObjectIn(scene, "Popup");
  top.addComponent<RectTransform>();
  top.addComponent<Canvas>().sortingOrder = 5;
  button("Front", {500, 500}, {100, 100}, front, &top);
  button("Back", {500, 500}, {100, 100}, back);  // later sibling on the lower canvas
  tap({500, 500});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
}

TEST_F(EventsTest, ButtonsThatCannotBeUsedDoNotClick) {
  struct Case {
    const char* why;
    std::function<void(Button&, GameObject&)> disable;
  };
  const Case cases[] = {
      {"not interactable", [](Button& b, GameObject&) { b.setInteractable(false); }},
      {"component disabled", [](Button& b, GameObject&) { b.setEnabled(false); }},
      {"group not interactable",
       [](Button&, GameObject& g) { g.addComponent<CanvasGroup>().interactable = false; }},
      {"group blocks no raycasts",
       [](Button&, GameObject& g) { g.addComponent<CanvasGroup>().blocksRaycasts = false; }},
      {"object hidden", [](Button& b, GameObject&) { b.object().setActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    int clicks = 0;
    GameObject& group = box("Group", {300, 300}, {400, 400});
    // With its image out of hit testing, the group cannot take the tap itself.
    group.getComponent<Image>()->raycastTarget = false;
    // The position counts from the group's corner at (100, 100), which puts the button's centre at
    // (300, 300) on screen, where the tap goes.
    Button& b = button("B", {200, 200}, {100, 100}, clicks, &group);
    c.disable(b, group);
    tap({300, 300});
    EXPECT_EQ(clicks, 0);
    // The next case builds its group in the same place, so this one has to go first.
    world.destroy(group);
  }
}

TEST_F(EventsTest, AReleaseOutsideTheButtonIsNoClick) {
  int clicks = 0;
  Button& b = button("B", {500, 500}, {100, 100}, clicks);
  input.touchDown(0, {500, 500});
  step();
  EXPECT_TRUE(b.isPressed());
  input.touchMove(0, {505, 505});
  step();
  // The release itself is what leaves the button, which spans 450 to 550; no move outside comes
  // before it.
  input.touchUp(0, {900, 900});
  step();
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(clicks, 0);
}

namespace {
struct DragLog : ComponentT<DragLog, PointerHandler> {
  static constexpr std::string_view kTypeName = "DragLog";
  std::vector<std::string> events;
  unsigned pointerEvents() const override { return Down | Up | BeginDrag | Drag | EndDrag; }
  void onPointerDown(const PointerEvent&) override { events.push_back("down"); }
  void onPointerUp(const PointerEvent&) override { events.push_back("up"); }
  void onBeginDrag(const PointerEvent&) override { events.push_back("begin"); }
  void onDrag(const PointerEvent& e) override { events.push_back("drag " + std::to_string(int(e.delta.x))); }
  void onEndDrag(const PointerEvent&) override { events.push_back("end"); }
};
}  // namespace

TEST_F(EventsTest, ADragBeginsPastTheThresholdAndEnds) {
  GameObject& view = box("RifleView", {960, 540}, {800, 600});
  auto& log = view.addComponent<DragLog>();
  input.touchDown(3, {900, 500});
  step();
  input.touchMove(3, {905, 500});  // under the threshold
  step();
  input.touchMove(3, {930, 500});
  step();
  input.touchMove(3, {960, 500});
  step();
  input.touchUp(3, {960, 500});
  step();
  // The move from 900 to 905 logs nothing. The next one passes the threshold, and its delta counts
  // from the last position, 930 - 905 = 25, not from the press. On release, up comes before end.
  EXPECT_EQ(log.events, (std::vector<std::string>{"down", "begin", "drag 25", "drag 30", "up", "end"}));
  // The touch stays visible to game code while it is over the interface.
  EXPECT_FALSE(UiSystem::of(world).isPointerOverUi(3));
}

TEST_F(EventsTest, TheMouseIsAPointerToo) {
  int clicks = 0;
  button("B", {500, 500}, {100, 100}, clicks);
  input.mouseMove({510, 490});
  input.click(MouseButton::Left);
  step(3);
  EXPECT_EQ(clicks, 1);
}

namespace {
struct Target : ComponentT<Target> {
  static constexpr std::string_view kTypeName = "Target";
  std::vector<std::string>* log = nullptr;
  // Returns true only for the one method it handles; log must be set before such a call.
  bool invoke(std::string_view method, std::string_view arg) override {
    if (method != "PlayMission") return false;
    log->push_back("bound " + std::string(arg));
    return true;
  }
};
}  // namespace

TEST_F(EventsTest, ContentBindingsRunBeforeCodeHandlers) {
  std::vector<std::string> log;
  GameObject& hub = world.createObjectIn(scene, "Hub");
  hub.addComponent<Target>().log = &log;
  int clicks = 0;
  Button& b = button("Play", {500, 500}, {100, 100}, clicks);
  // The binding names its receiver by object, component type name and method, so the second string
  // has to match Target's kTypeName; the last one arrives as arg.
  b.clickBindings.push_back({Ref<GameObject>(hub), "Target", "PlayMission", "Mountain"});
  b.onClick.add([&] { log.push_back("code"); });
  tap({500, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"bound Mountain", "code"}));
}
