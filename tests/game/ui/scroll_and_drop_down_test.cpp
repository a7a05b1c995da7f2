/*
 * Checks a drop-down that reports its clicks to a guide, and a scroll view that returns to a fixed
 * position whenever it is enabled. A click first opens or closes the list and then passes the
 * object's name to the current guide, if there is one. The guide is shared static state, set by a
 * test or by a component on awake, and the fixture clears it afterwards. The scroll tests run the
 * same component both on a directly built view and on a copied template.
 */
#include <string>
#include <utility>
#include <vector>

#include "game/ui/guide_hook.h"
#include "game/ui/my_drop_down.h"
#include "game/ui/my_scroll_rect.h"
#include "widget_fixture.h"

using namespace plat;
using namespace widget_test;

namespace {

// Stands in for the hub: records what the drop-down reports.
struct RecordingGuide : GuideHook {
  std::vector<std::pair<std::string, bool>> calls;
  void ShowNextGuideItem(const std::string& comeFrom, bool showNext) override {
    calls.emplace_back(comeFrom, showNext);
  }
};

// A hub-like component that registers itself as the guide while it lives.
struct HubGuide : ComponentT<HubGuide>, GuideHook {
  static constexpr std::string_view kTypeName = "HubGuide";
  int calls = 0;
  // Naming itself as the owner as well lets the registration end with the component, so destroying
  // the hub leaves no current guide.
  void awake() override { GuideHook::setCurrent(this, this); }
  void ShowNextGuideItem(const std::string&, bool) override { ++calls; }
};

struct DropDownTest : WidgetFixture {
  RecordingGuide guide;
  void TearDown() override {
    // The guide is a member of this fixture, registered without an owning component, so it must be
    // unregistered by hand before the fixture is destroyed and the static pointer dangles.
    GuideHook::setCurrent(nullptr);
    WidgetFixture::TearDown();
  }
  MyDropDown& makeDropDown() {
    GameObject& o = box("ScopeDropDown", {500, 500}, {300, 40});
    auto& d = o.addComponent<MyDropDown>();
    d.addOptions(std::vector<std::string>{"x4", "x8", "x12"});
    return d;
  }
};

TEST_F(DropDownTest, OpeningAndClosingReportTheDropDownsNameToTheGuide) {
  GuideHook::setCurrent(&guide);
  MyDropDown& d = makeDropDown();
  tap(d.object());
  EXPECT_TRUE(d.isExpanded()) << "the standard handling ran first";
  ASSERT_EQ(guide.calls.size(), 1u);
  EXPECT_EQ(guide.calls[0], (std::pair<std::string, bool>{"ScopeDropDown", true}));
  tap(d.object());
  EXPECT_FALSE(d.isExpanded());
  EXPECT_EQ(guide.calls.size(), 2u);
}

TEST_F(DropDownTest, ChoosingAnItemIsNotAClickOnTheDropDown) {
  GuideHook::setCurrent(&guide);
  MyDropDown& d = makeDropDown();
  std::vector<int> changes;
  d.onValueChanged.add([&](int v) { changes.push_back(v); });
  tap(d.object());
  // The list exists only while the drop-down is open, so the item is looked up after the tap.
  // Items count from zero: "Item 2" is the third option, "x12", and reports the value 2.
  GameObject& item = d.object().transform().find("Dropdown List/Item 2")->object();
  tap(item);
  EXPECT_EQ(changes, (std::vector<int>{2}));
  // The one call comes from the tap that opened the list; choosing an item closes it without
  // another report.
  EXPECT_EQ(guide.calls.size(), 1u);
}

TEST_F(DropDownTest, WithoutAGuideTheDropDownStillWorks) {
  MyDropDown& d = makeDropDown();
  tap(d.object());
  EXPECT_TRUE(d.isExpanded());
}

TEST_F(DropDownTest, AGuideThatWasDestroyedIsNoLongerCalled) {
  GameObject& hub = world.createObjectIn(scene, "MainGameRuner");
  HubGuide& h = hub.addComponent<HubGuide>();
  MyDropDown& d = makeDropDown();
  tap(d.object());
  EXPECT_EQ(h.calls, 1);
  world.destroy(hub);
  EXPECT_EQ(GuideHook::current(), nullptr);
  // The list was opened while the hub lived, so this tap closes it, now with no guide to call.
  tap(d.object());  // closes the list; nobody to tell
  EXPECT_FALSE(d.isExpanded());
}

struct ScrollTest : WidgetFixture {
  // A 400 x 300 view over content 1300 high: 1000 units can scroll.
  myScrollRect& makeScroll(GameObject*& view) {
    GameObject& v = box("ShopView", {960, 540}, {400, 300});
    view = &v;
    GameObject& content = world.createObject("Content", &v.transform());
    auto& crt = content.addComponent<RectTransform>();
    crt.setAnchors({0, 1}, {0, 1});
    crt.setPivot({0, 1});
    crt.setSizeDelta({400, 1300});
    // Deactivated before the component is added, so that its first enabling happens only after
    // content has been set.
    v.setActive(false);
    auto& s = v.addComponent<myScrollRect>();
    s.content = Ref<RectTransform>(crt);
    return s;
  }
};

TEST_F(ScrollTest, EveryTimeTheViewIsEnabledItOpensAtPointTwo) {
  GameObject* view = nullptr;
  myScrollRect& s = makeScroll(view);
  view->setActive(true);
  EXPECT_NEAR(s.verticalNormalizedPosition(), 0.2f, 1e-5);
  s.setVerticalNormalizedPosition(1);
  view->setActive(false);
  view->setActive(true);
  EXPECT_NEAR(s.verticalNormalizedPosition(), 0.2f, 1e-5);
  // Switching the component off and on counts as enabling too, so the 0.9 set in between is
  // replaced by 0.2.
  s.setEnabled(false);
  s.setVerticalNormalizedPosition(0.9f);
  s.setEnabled(true);
  EXPECT_NEAR(s.verticalNormalizedPosition(), 0.2f, 1e-5);
  // Position 1 is the top, so 0.2 leaves the content moved up by (1 - 0.2) * 1000 = 800 units.
  EXPECT_NEAR(s.content->anchoredPosition().y, 800, 1e-3);
}

TEST_F(ScrollTest, ACopyOfAScrollViewTemplateOpensAtPointTwoAndStillScrolls) {
  GameObject& tpl = world.createTemplate("ShopWindow");
  tpl.addComponent<RectTransform>().setSizeDelta({400, 300});
  tpl.addComponent<Image>();
  GameObject& content = world.createObject("Content", &tpl.transform());
  auto& crt = content.addComponent<RectTransform>();
  crt.setAnchors({0, 1}, {0, 1});
  crt.setPivot({0, 1});
  crt.setSizeDelta({400, 1300});
  // The template's reference points at its own content; the copy must point at the copied content,
  // or it would scroll the template.
  tpl.addComponent<myScrollRect>().content = Ref<RectTransform>(crt);
  GameObject& copy = world.instantiate(tpl, &canvasObject->transform());
  auto& s = *copy.getComponent<myScrollRect>();
  EXPECT_EQ(s.content.get(), copy.transform().find("Content")->object().getComponent<RectTransform>());
  EXPECT_NEAR(s.verticalNormalizedPosition(), 0.2f, 1e-5);
  // Looking up the base type must find the derived component.
  EXPECT_EQ(copy.getComponent<ScrollRect>(), &s) << "screens can treat it as a scroll view";
}

}  // namespace
