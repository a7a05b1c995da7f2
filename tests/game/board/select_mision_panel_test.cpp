/*
 * Checks which title an offer gets from its objectives and what the mission panel shows and asks
 * of the hub. The title cases call the static FindAndPrintTitle with no scene at all. The panel
 * cases place three offers, open the board and step to second 1, after which a touch on
 * pictureAt(i) opens the panel of offer i. What a button did is read from the recording hub's
 * calls and played lists, so some tests clear calls once the panel is open. Blink times are
 * measured on the world's clock from the press.
 */
#include "board_fixture.h"

namespace board_test {
namespace {

using Kind = MissionInfo::missions;
using Name = TargetsNames::name;

// The name ends up in the googletest case name through the generator below, so it must be unique
// in the table and hold no spaces or dashes.
struct TitleCase {
  const char* name;
  std::vector<MissionInfo> missions;
  const char* title;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

// The winning objective stands first in some rows and second in others, so taking the first
// objective would fail: TargetAfterPoints has getXPoints at index 0 and killTarget at index 1, and
// must still give "Kill Sergej Dolivio".
const TitleCase kTitles[] = {
    {"TargetFirst",
     {objective(Kind::killTarget, 0, Name::Bob_Usoru), objective(Kind::killAllBodyGuards)},
     "Kill Bob Usoru"},
    {"TargetAfterBodyguards",
     {objective(Kind::killAllBodyGuards), objective(Kind::killTarget, 0, Name::Isamu_Shiu)},
     "Kill Isamu Shiu"},
    {"TargetAfterPoints",
     {objective(Kind::getXPoints, 200), objective(Kind::killTarget, 0, Name::Sergej_Dolivio)},
     "Kill Sergej Dolivio"},
    {"BodyguardsAfterPoints",
     {objective(Kind::getXPoints, 200), objective(Kind::killAllBodyGuards)},
     "Kill all bodyguards"},
    {"PointsWithAnExtra", {objective(Kind::getXPoints, 300), objective(Kind::kilInTime, 40)}, "Score points"},
    {"OnlyAnExtraKeepsTheOffersTitle", {objective(Kind::kilInTime, 40)}, "the offer's own"},
    {"NoObjectives", {}, "the offer's own"},
};

struct TitleCases : testing::TestWithParam<TitleCase> {};

TEST_P(TitleCases, TheTargetWinsWhereverItStandsThenBodyguardsThenPoints) {
  MisionInfoSc offer;
  // Set before the call so that a title left alone can be told from one that was built: a lone
  // kilInTime, or an empty list, must hand this text back.
  offer.title = "the offer's own";
  offer.missions = GetParam().missions;
  EXPECT_EQ(SelectMisionSript::FindAndPrintTitle(offer), GetParam().title);
}
INSTANTIATE_TEST_SUITE_P(Board, TitleCases, testing::ValuesIn(kTitles),
                         [](const auto& info) { return std::string(info.param.name); });

// One night offer on the board: bodyguards, points and a time limit; odd experience points.
struct PanelTest : BoardFixture {
  void SetUp() override {
    BoardFixture::SetUp();
    std::vector<MisionInfoSc> list = offers(3);
    // A reference into list, so the edits have to come before list is moved into place() below.
    MisionInfoSc& o = list[1];
    o.money = 2450;
    o.getXp = 451;
    o.DayOrNight = false;
    o.BodyGuardsOnMap = 7;
    o.missions = {objective(Kind::killAllBodyGuards), objective(Kind::getXPoints, 300),
                  objective(Kind::kilInTime, 75)};
    o.mainMissionCount = 2;
    o.GetTitle();
    list[2].missions = {objective(Kind::getXPoints, 500)};  // no picture for points in this content
    place(std::move(list));
    openBoard();
    stepUntil(1);
  }
  // Dereferences without a check: call it with the panel open, on a child that carries a
  // DubleText.
  DubleText& duble(std::string_view name) { return *panelChild(name).getComponent<DubleText>(); }
};

TEST_F(PanelTest, ThePanelShowsTheOffersObjectivesRewardAndTimeOfDay) {
  touchDrag(pictureAt(1));
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panelText("Title"), "Kill all bodyguards");
  // The 7 comes from BodyGuardsOnMap, the 300 from the points objective, and the 75 seconds are
  // written as minutes and seconds: 60 + 15 gives 01:15.
  EXPECT_EQ(panelText("TextMision"),
            "- Kill 7 bodyguards (men in black suit)\n- Get 300 points\n- Kill target in 01:15\n");
  EXPECT_EQ(panelText("Money"), "2,450");
  EXPECT_EQ(panelText("PlayerGetXp"), "451");
  EXPECT_EQ(panelText("Time"), "Night");
  EXPECT_EQ(panelChild("TimeIcon").getComponent<Image>()->sprite, board->nightIcon);
  GameObject& mission = panelChild("MisionImg");
  GameObject& map = panelChild("MapImage");
  EXPECT_TRUE(mission.activeSelf());
  ASSERT_NE(mission.getComponent<Image>()->sprite, nullptr);
  EXPECT_EQ(mission.getComponent<Image>()->sprite->name(), "Map");
  ASSERT_NE(map.getComponent<Image>()->sprite, nullptr);
  EXPECT_EQ(map.getComponent<Image>()->sprite->name(), "MountainNight");
}

TEST_F(PanelTest, ADayOfferShowsTheDayIconAndAMissingPictureIsHidden) {
  // Offer 2 has points as its sole objective, so it yields the title "Score points" and no mission
  // picture.
  touchDrag(pictureAt(2));
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panelText("Title"), "Score points");
  EXPECT_EQ(panelText("Time"), "Day");
  EXPECT_EQ(panelChild("TimeIcon").getComponent<Image>()->sprite, board->dayIcon);
  EXPECT_FALSE(panelChild("MisionImg").activeSelf()) << "no \"HouseMap\" and no \"Sign\" in this content";
  EXPECT_TRUE(panelChild("MapImage").activeSelf());
}

struct BonusCase {
  const char* name;
  bool bought;
};
void PrintTo(const BonusCase& c, std::ostream* os) { *os << c.name; }
// PanelTest already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
struct BonusCases : PanelTest, testing::WithParamInterface<BonusCase> {};

// The scene's names are crossed over: "MoneyBonus" shows half the experience points (rounded
// toward zero) and "xpBonus" half the money; both are struck through until the bonus is bought.
TEST_P(BonusCases, TheTwoBonusHalvesAreCrossedOutUnlessTheBonusIsBought) {
  hub->bonus = GetParam().bought;
  touchDrag(pictureAt(1));
  ASSERT_NE(panel(), nullptr);
  DubleText& money = duble("MoneyBonus");
  DubleText& xp = duble("xpBonus");
  // 451 / 2 is 225 in whole numbers, and 2450 / 2 is 1225, which is shown with its thousands
  // comma.
  EXPECT_EQ(money.text, "225");
  EXPECT_EQ(money.firstText->text(), "225");
  EXPECT_EQ(money.secundText->text(), "225");
  EXPECT_EQ(xp.text, "1,225");
  EXPECT_EQ(money.crossedLine->activeSelf(), !GetParam().bought);
  EXPECT_EQ(xp.crossedLine->activeSelf(), !GetParam().bought);
}
INSTANTIATE_TEST_SUITE_P(Board, BonusCases,
                         testing::Values(BonusCase{"NotBought", false}, BonusCase{"Bought", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, AcceptedPlayStartsTheOfferOnMountainWithoutAnError) {
  hub->acceptPlay = true;
  touchDrag(pictureAt(1));
  const MisionInfoSc* offer = shownOffer();
  ASSERT_NE(offer, nullptr);
  // Opening the panel has already recorded a guide call; clearing here leaves just what the press
  // causes, in order.
  hub->calls.clear();
  tapUi(panelChild("PlayButton"));
  EXPECT_EQ(hub->calls, (std::vector<std::string>{"guide PlayButton", "SaveGuideInfo 0",
                                                  "PlayMission Mountain", "SaveMainDat"}));
  ASSERT_EQ(hub->played.size(), 1u);
  EXPECT_EQ(hub->played[0], offer) << "the offer of the selected picture";
  // Compared by address: the hub is handed the element inside allMissions and not a copy, so that
  // vector must not reallocate while an offer is in use.
  EXPECT_EQ(hub->played[0], &(*holder->allMissions)[1]);
  EXPECT_FALSE(board->errorMesageB);
  EXPECT_EQ(countOnCanvas("BoardErrorMessage(Clone)"), 0);
}

TEST_F(PanelTest, TheBonusButtonOpensTheShopAtItsBonus) {
  touchDrag(pictureAt(0));
  hub->calls.clear();
  tapUi(panelChild("BonusButton"));
  EXPECT_EQ(hub->calls, std::vector<std::string>{"OpenSefOnBonus"});
}

// Refused: the error blinks on 0.8 s, on 0.6 s, then off 0.4 s / on 0.6 s twice and off 0.4 s,
// and is gone 3.8 s after the press. A second press while it is there adds none.
TEST_F(PanelTest, RefusedPlayBlinksOneErrorOnItsTimelineAndRemovesItAfter38Seconds) {
  touchDrag(pictureAt(1));
  GameObject& play = panelChild("PlayButton");
  hub->calls.clear();
  tapUi(play);
  ASSERT_EQ(hub->played.size(), 1u);
  EXPECT_EQ(hub->calls.back(), "SaveMainDat") << "saved also when refused";
  // A Ref turns false once its object is destroyed, so it can still be tested at the end, where a
  // raw pointer would dangle.
  Ref<GameObject> message = board->errorMesageB;
  ASSERT_TRUE(message);
  EXPECT_EQ(message->parentObject(), safe);
  EXPECT_EQ(widgets::findChild(*message, "tError")->getComponent<Text>()->text(),
            "Select gun or put scope on gun!");
  // The press landed on the frame before the lift; the routine started with it.
  double pressed = world.clock().time - 1.0 / 60;

  struct Sample {
    double at;
    bool shown;
  };
  // The switches fall at 1.4 (off), 1.8 (on), 2.4 (off), 2.8 (on) and 3.4 (off), with the end at
  // 0.8 + 0.6 + 0.4 + 0.6 + 0.4 + 0.6 + 0.4 = 3.8. Samples stay 0.1 s away from these times, so a
  // frame of rounding cannot change a result.
  const Sample kSamples[] = {{0.1, true},  {0.7, true}, {0.9, true},  {1.3, true},  {1.5, false},
                             {1.7, false}, {1.9, true}, {2.3, true},  {2.5, false}, {2.7, false},
                             {2.9, true},  {3.3, true}, {3.5, false}, {3.7, false}};
  bool pressedAgain = false;
  for (const Sample& s : kSamples) {
    stepUntil(pressed + s.at);
    // Pressed while the message is shown. Had the press restarted the blinking, the message would
    // stay on until about 2.3 s and the sample at 1.5 s would fail.
    if (!pressedAgain && s.at >= 0.9) {
      tapUi(play);
      pressedAgain = true;
      EXPECT_EQ(hub->played.size(), 2u) << "the hub is asked again";
      EXPECT_EQ(board->errorMesageB, message) << "the same message";
    }
    ASSERT_TRUE(message) << s.at;
    EXPECT_EQ(message->activeSelf(), s.shown) << "at " << s.at << " s";
    EXPECT_EQ(countOnCanvas("BoardErrorMessage(Clone)"), 1) << s.at;
  }
  stepUntil(pressed + 3.85);
  EXPECT_FALSE(message) << "destroyed after 3.8 s";
  EXPECT_EQ(countOnCanvas("BoardErrorMessage(Clone)"), 0);
  EXPECT_NE(panel(), nullptr) << "the panel stays";
}

TEST_F(PanelTest, CancelAlsoTakesTheErrorAway) {
  touchDrag(pictureAt(1));
  tapUi(panelChild("PlayButton"));
  Ref<GameObject> message = board->errorMesageB;
  ASSERT_TRUE(message);
  tapUi(panelChild("Cancel"));
  EXPECT_FALSE(message);
  // Longer than the 3.8 s timeline, so a blink routine that outlived its message would have run to
  // its end by now.
  stepUntil(world.clock().time + 4);
  EXPECT_EQ(countOnCanvas("BoardErrorMessage(Clone)"), 0);
}

}  // namespace
}  // namespace board_test
