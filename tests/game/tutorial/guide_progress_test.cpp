// The tutorial's progress on the server: each step reached is saved, a restart resumes there,
// the mission's zoom choice finishes it (saved even past the limit), and past 40 steps only a
// forced save is sent.

#include "game/profile/static_value.h"
#include "tests/game/tutorial/guide_fixture.h"

using namespace guide_testing;
using hub_testing::playerColumn;

namespace {

constexpr int kGuideColumn = 10;

class GuideProgressTest : public GuideTest {
 protected:
  std::string savedSteps() {
    EXPECT_TRUE(pump([&] { return !guide->savePending(); }));
    EXPECT_TRUE(settle());
    return playerColumn(serverRows(), kGuideColumn);
  }
  // The game started again: the record read back from the server, the hub opened anew.
  void restart() {
    world().unloadScene("MainGarage");
    engine.steps(3);
    channel->uDat.guideFinished = -1;
    channel->GetData(std::to_string(channel->uDat.userId), "", TransportData::dataTrasport::getDataMain,
                     startScene);
    ASSERT_TRUE(settle());
    open();
  }
  // A rifle with a scope selected, so that PLAY starts the mission.
  void armHub() {
    ASSERT_FALSE(hub->loadGun.empty());
    ASSERT_FALSE(hub->loadScope.empty());
    hub->selectedGun = hub->loadGun.front();
    hub->selectedGun->scopeOnGun = hub->loadScope.front();
  }
};

}  // namespace

TEST_F(GuideProgressTest, EachStepReachedIsSavedAndARestartResumesThere) {
  open();
  EXPECT_EQ(savedSteps(), "0");
  passTheIntroduction();
  EXPECT_EQ(savedSteps(), "3");
  tapStation("BenchWeaponCreft");
  ASSERT_TRUE(tap("SetButton"));
  EXPECT_EQ(savedSteps(), "5");

  restart();
  EXPECT_EQ(guide->finsihedGuideNum, 5);
  EXPECT_EQ(onCanvas("PrivacyWindow(Clone)"), nullptr);
  EXPECT_EQ(boxOn(), "BenchWeaponCreft") << "in the garage the step is reached through its station";
  tapStation("BenchWeaponCreft");
  EXPECT_EQ(arrowOn(), "Queue1");
}

TEST_F(GuideProgressTest, BackFromTheMissionTheZoomChoiceFinishesTheTutorial) {
  for (bool zoomChosen : {true, false}) {
    SCOPED_TRACE(zoomChosen ? "zoom choice made" : "zoom choice not made");
    StaticValue::reset();
    channel->uDat.guideFinished = 23;
    open();
    ASSERT_EQ(guide->finsihedGuideNum, 23);
    armHub();
    hub->ShowNextGuideItem("PlayButton", true);
    ASSERT_TRUE(hub->PlayMission(nullptr, "Mountain"));
    EXPECT_TRUE(StaticValue::guideZoom) << "the mission is told to offer the zoom choice";
    EXPECT_EQ(savedSteps(), "24");
    // The mission clears the flag when the player makes the choice.
    if (zoomChosen) StaticValue::guideZoom = false;
    restart();
    if (zoomChosen) {
      EXPECT_TRUE(guide->CheckIfGuideFinished());
      EXPECT_EQ(savedSteps(), "26");
      hub->ShowNextGuideItem("", true);
      EXPECT_EQ(guide->arrowOnScreen.get(), nullptr);
      EXPECT_EQ(guide->infoWindowOnScreen.get(), nullptr);
    } else {
      EXPECT_EQ(guide->finsihedGuideNum, 24);
      EXPECT_TRUE(guide->OnLastGideItem());
      EXPECT_EQ(savedSteps(), "24");
    }
    world().unloadScene("MainGarage");
    engine.steps(3);
  }
}

TEST_F(GuideProgressTest, PastFortyStepsOnlyAForcedSaveIsSent) {
  channel->uDat.guideFinished = 45;
  open([](MainGameRuner&) {
    Guide* g = plat::World::current().findByPath("Guide")->getComponent<Guide>();
    g->infoOfButtonToClicks.resize(50);
    for (std::size_t i = 0; i < 50; ++i) {
      g->infoOfButtonToClicks[i].buttonToClick = "Step" + std::to_string(i);
      g->infoOfButtonToClicks[i].showGuideItem = InfoOfButtonToClick::guideItemToshow::none;
    }
  });
  ASSERT_EQ(guide->finsihedGuideNum, 45);
  hub->ShowNextGuideItem("Step45", true);
  hub->SaveGuideInfo(false);
  EXPECT_EQ(savedSteps(), "0") << "nothing sent past 40 steps";
  hub->SaveGuideInfo(true);
  EXPECT_EQ(savedSteps(), "46");
}

TEST_F(GuideProgressTest, AStoredCountBeyondTheStepsFinishesTheTutorial) {
  channel->uDat.guideFinished = 30;
  open();
  EXPECT_TRUE(guide->CheckIfGuideFinished());
  EXPECT_EQ(onCanvas("PrivacyWindow(Clone)"), nullptr);
  EXPECT_TRUE(hub->rotateEnable);
  EXPECT_TRUE(hub->canSelectObject_);
}
