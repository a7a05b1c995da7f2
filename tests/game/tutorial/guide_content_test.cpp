// The tutorial as the shipped hub scene sets it up: the steps' stations are stations the box can
// mark and the garage camera can open, the list stays under the 40 steps that are always saved,
// its last two steps are never completed in the hub (so PLAY leaves the tutorial on its last
// step), and the templates hold the children the tutorial fills.

#include <gtest/gtest.h>

#include <set>

#include "apps/sniper/components.h"
#include "game/tutorial/guide.h"
#include "game/ui/widget_tree.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"

using namespace plat;
using Kind = InfoOfButtonToClick::guideItemToshow;

namespace {

struct ShippedHub : testing::Test {
  headless::Engine engine;
  Content* content = nullptr;
  Guide* guide = nullptr;
  void SetUp() override {
    registerAllComponents();
    engine.world().makeCurrent();
    content = &Content::load(engine.world(), SNIPER_REPO_CONTENT);
    Scene& s = engine.world().createScene("MainGarage");
    content->buildScene("MainGarage", s);
    guide = engine.world().findByPath("Guide")->getComponent<Guide>();
    ASSERT_NE(guide, nullptr);
  }
};

}  // namespace

TEST_F(ShippedHub, EveryBoxMarksAStationTheCameraCanOpen) {
  std::set<std::string> stations;
  for (const auto& s : guide->StatinsToShovGuide) {
    ASSERT_TRUE(s);
    EXPECT_NE(s->getComponent<BoxCollider>(), nullptr) << s->name() << " cannot be tapped";
    stations.insert(s->name());
  }
  int boxes = 0;
  for (const InfoOfButtonToClick& step : guide->infoOfButtonToClicks)
    if (step.showGuideItem == Kind::box) {
      ++boxes;
      EXPECT_TRUE(step.root) << step.buttonToClick << ": a station's box opens its group of steps";
      EXPECT_TRUE(stations.count(step.buttonToClick)) << step.buttonToClick;
    }
  EXPECT_EQ(boxes, 5);
}

TEST_F(ShippedHub, TheStepsAreAlwaysSavedAndEndOnTwoTheHubNeverCompletes) {
  const auto& steps = guide->infoOfButtonToClicks;
  ASSERT_EQ(steps.size(), 26u);
  EXPECT_LT(steps.size(), 40u);
  EXPECT_EQ(steps[23].buttonToClick, "PlayButton");
  std::set<std::string> reported;
  for (std::size_t i = 0; i + 2 < steps.size(); ++i) reported.insert(steps[i].buttonToClick);
  for (std::size_t i = steps.size() - 2; i < steps.size(); ++i) {
    EXPECT_FALSE(reported.count(steps[i].buttonToClick)) << steps[i].buttonToClick;
    EXPECT_NE(steps[i].showGuideItem, Kind::arrow) << "a missing control would skip it";
    EXPECT_NE(steps[i].showGuideItem, Kind::box);
  }
  for (const auto& step : steps) EXPECT_NE(step.buttonToClick, "BackButtonDailyBonus");
  EXPECT_EQ(guide->backButton.buttonToClick, "BackButton");
  EXPECT_EQ(guide->backButton.showGuideItem, Kind::arrow);
}

TEST_F(ShippedHub, TheTemplatesHoldWhatTheTutorialFills) {
  struct Case {
    const Ref<GameObject>* tpl;
    std::vector<const char*> children;
  } cases[] = {
      {&guide->InfoWindow, {"InfoText", "InfoTextFull", "OkBt"}},
      {&guide->InfoWindowMidle, {"InfoText", "InfoTextFull", "OkBt"}},
      {&guide->PrivacyWindow, {"OKButton"}},
      {&guide->boxGUide, {"EdgeArrow"}},
      {&guide->arrowGUide, {"Arrow"}},
      {&guide->TouchAndMoveOnScreen, {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(*c.tpl);
    for (const char* child : c.children)
      EXPECT_NE(widgets::findChild(**c.tpl, child), nullptr) << (*c.tpl)->name() << " has no " << child;
  }
  EXPECT_TRUE(guide->canvasItemShowOn);
  EXPECT_EQ(guide->canvasItemShowOn->name(), "SafeScreenArea");
  EXPECT_NE(widgets::findChild(*guide->canvasItemShowOn, "MainPanel"), nullptr);
}
