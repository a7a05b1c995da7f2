// The end of a run: score popups, the won window's money with and without the bought bonus, the
// top lists from the server's answers through the channel, the lost window, home and quit acting
// once, and the daily-mission hand-over.
#include <gtest/gtest.h>

#include "game/mission/daily_mission_progress.h"
#include "game/mission/geted_pointst_sc.h"
#include "game/mission/mission_rewards.h"
#include "game/mission/top_score_rows.h"
#include "game/profile/channel/save_data_c.h"
#include "game/profile/find.h"
#include "game/profile/static_value.h"
#include "game/ui/duble_text.h"
#include "platform/net/fake_http_client.h"
#include "platform/net/http_system.h"
#include "platform/ui/selectable.h"
#include "tests/game/mission/play_fixture.h"

namespace {

using T = TransportData::dataTrasport;
using plat::net::FakeHttpClient;

// ---------------------------------------------------------------- popups

struct Popups {
  // The engine owns the world and so the list, which makes the plain pointer below valid for as
  // long as this struct lives.
  plat::headless::Engine engine;
  GetedPointstSc* list = nullptr;
  Popups() {
    auto& s = engine.world().createScene("Test");
    auto& o = engine.world().createObjectIn(s, "PointsTextInfo");
    list = &o.addComponent<GetedPointstSc>();
    list->pointsObject = engine.world().createTemplate("PointsText");
    list->pointsObject->addComponent<plat::Text>();
    engine.step();
  }
  // Texts of the popups on screen, in child order.
  std::vector<std::string> shown() const {
    // Only active children are read, because a popup that has finished stays in the tree switched
    // off. For the same reason made() gives the number of popups ever created, not the number on
    // screen.
    std::vector<std::string> out;
    const plat::Transform& t = list->transform();
    for (int i = 0; i < t.childCount(); ++i)
      if (t.child(i).object().activeSelf())
        out.push_back(t.child(i).object().getComponent<plat::Text>()->text());
    return out;
  }
  int made() const { return list->transform().childCount(); }
};

TEST(ScorePopups, FourWithinASecondShowThreeAndTheFourthIsDropped) {
  Popups p;
  // All four arrive at time 0. A and B show at once, C is counted but waits, and D finds three
  // counted and is dropped.
  for (const char* t : {"A", "B", "C", "D"}) p.list->AddNewPointsText(t);
  EXPECT_EQ(p.list->CountDisplayedText, 3);
  EXPECT_EQ(p.shown(), (std::vector<std::string>{"A", "B"}));
  p.engine.runFor(0.7);
  EXPECT_EQ(p.shown(), (std::vector<std::string>{"A", "B"})) << "the third waits 0.8 s";
  // Now at 0.9 s, past the third popup's wait.
  p.engine.runFor(0.2);
  EXPECT_EQ(p.shown(), (std::vector<std::string>{"A", "B", "C"}));
  p.list->AddNewPointsText("E");  // still three counted: dropped
  p.engine.runFor(0.6);           // 1.5 s: the first is put away
  EXPECT_EQ(p.shown(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(p.list->CountDisplayedText, 2);
  // At 4.5 s all have run out. They are hidden and not destroyed, so the three objects remain for
  // reuse.
  p.engine.runFor(3);
  EXPECT_TRUE(p.shown().empty());
  EXPECT_EQ(p.list->CountDisplayedText, 0);
  EXPECT_EQ(p.made(), 3);
  p.list->AddNewPointsText("F");
  EXPECT_EQ(p.shown(), (std::vector<std::string>{"F"}));
  EXPECT_EQ(p.made(), 3) << "a hidden popup is reused";
  EXPECT_EQ(p.list->transform().child(2).object().getComponent<plat::Text>()->text(), "F")
      << "and moved to the end";
}

TEST(ScorePopups, AShotOnMiniMapShowsTheScoreAndItsPopup) {
  PlayFixture p("getXPoints:1000");
  // No bullet is fired. The points are added and the print call made by hand, so the check covers
  // only the texts.
  p.view().achivedPoints += 40;
  p.view().printScore(40, "Body shot: ");
  EXPECT_EQ(p.view().score->text(), "40 points");
  auto* list = p.world().findObjectOfType<GetedPointstSc>();
  ASSERT_EQ(list->transform().childCount(), 1);
  EXPECT_EQ(list->transform().child(0).object().getComponent<plat::Text>()->text(), "Body shot: 40 points");
}

// ---------------------------------------------------------------- rewards

TEST(MissionRewards, MoneyAndXpWithAndWithoutTheBoughtBonus) {
  // Each case gives the offer's money, the extra bonus, whether the half-again bonus was bought,
  // and the expected results.
  struct Case {
    int money, bonus;
    bool bought;
    int expectMoney;
    std::int64_t xp, expectXp;
  };
  // The extra is added before the half is: (1000 + 250) * 1.5 = 1875, where the other order would
  // give 1750. Fractions are dropped, so 1001 gives 1501 and 7 XP gives 10.
  const Case cases[] = {{1500, 0, true, 2250, 1000, 1500},
                        {1500, 0, false, 1500, 1000, 1000},
                        {1001, 0, true, 1501, 1001, 1501},
                        {1000, 250, true, 1875, 7, 10},
                        {1000, 250, false, 1250, 7, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(missionRewards::wonMoney(c.money, c.bonus, c.bought), c.expectMoney);
    EXPECT_EQ(missionRewards::wonXp(c.xp, c.bought), c.expectXp);
  }
}

// ---------------------------------------------------------------- the end windows on MiniMap

const std::string kKey = "Ab-._~0123456789Ab-._~0123456789Ab-._~0123456789Ab-._~0123456789";

// MiniMap with the start scene's channel on a test HTTP client.
struct EndOfRun {
  // http and channel point into the world held by p. They are filled in by the callback passed to
  // the fixture and must not be used after p is gone.
  FakeHttpClient* http = nullptr;
  SaveDataC* channel = nullptr;
  std::unique_ptr<PlayFixture> p;
  int quits = 0;

  explicit EndOfRun(bool bonusBought, const std::string& offer = "killTarget:Frank_Lee,bodyguards:2") {
    // The statics outlive a test, so they are reset first and then set, all before the fixture
    // builds the world that reads them.
    StaticValue::reset();
    StaticValue::bonusBuyed = bonusBought;
    SaveDataC::serverAddress = "https://game.example/api//GetData.php";
    SaveDataC::chKe = kKey;
    p = std::make_unique<PlayFixture>(
        offer, 10, 4, sameInfo::bullet::normal, GameSettings{}, [this](plat::World& w) {
          auto& sys = w.addSystem<plat::net::HttpSystem>(std::make_unique<FakeHttpClient>(w.clock()));
          http = &static_cast<FakeHttpClient&>(sys.client());
          auto& start = w.createScene("StartScean");
          auto& main = w.createObjectIn(start, "MainClass");
          main.setTag("MainClass");
          channel = &main.addComponent<SaveDataC>();
          // The player's own id. The top-list test uses it to tell which row belongs to the
          // player.
          channel->uDat.userId = 42;
        });
    GameRunner& r = p->runner();
    r.missionInfo->money = 1500;
    r.missionInfo->getXp = 1000;
    r.missionInfo->ID = 17;
    // Assigned after the three edits, so StaticValue's offer carries the same money, XP and ID as
    // the runner's.
    StaticValue::missionInfo = r.missionInfo;
    // Counts how often the run is really left, so a button pressed twice can be shown to act once.
    r.RemoveAllAudioSistemDel.add([this] { ++quits; });
  }
  // Clears what would leak into the next test. The receiver matters most, as a test's handler may
  // refer to that test's local variables.
  ~EndOfRun() {
    StaticValue::reset();
    DailyMissionProgress::receiver() = nullptr;
  }
  GameRunner& runner() { return p->runner(); }
  // Valid only after end() has succeeded, since the window does not exist before. The helpers
  // below all go through it.
  plat::GameObject& window() { return *runner().tempGameOverScrean; }
  std::string text(std::string_view name) {
    plat::Transform* t = find::findChild(name, window().transform());
    return t ? t->object().getComponent<plat::Text>()->text() : "<none>";
  }
  bool active(std::string_view name) {
    return find::findChild(name, window().transform())->object().activeSelf();
  }
  void press(std::string_view name) {
    find::findChild(name, window().transform())->object().getComponent<plat::Button>()->press();
  }
  // Sets a score of 420, ends the run and waits up to 20 seconds for the window, which does not
  // open within the call itself. A failed wait leaves only this helper, not the test.
  void end(bool lost) {
    p->view().achivedPoints = 420;
    runner().GameOver(4, lost);
    ASSERT_TRUE(p->engine->runUntil([&] { return bool(runner().tempGameOverScrean); }, 20));
  }
  // Returns the payloads of pending requests with the given type, so a test can check both how
  // many there are and what they carry.
  std::vector<std::string> requests(T type) {
    std::vector<std::string> out;
    for (const auto& r : http->pending())
      if (*FakeHttpClient::field(r.request, "type") == std::to_string(typeNumber(type)))
        out.push_back(*FakeHttpClient::field(r.request, "UseDat"));
    return out;
  }
  // Answers the first pending request of the type and leaves the loop at once, because answering
  // may change the list being walked. The step afterwards lets the game take in the answer.
  void answer(T type, const std::string& body) {
    for (const auto& r : http->pending())
      if (*FakeHttpClient::field(r.request, "type") == std::to_string(typeNumber(type))) {
        http->answer(r.id, body);
        break;
      }
    p->engine->step();
  }
  // Rows under a content object: name, score, position, tinted.
  std::vector<std::string> rows(std::string_view content) {
    std::vector<std::string> out;
    plat::Transform& c = *find::findChild(content, window().transform());
    for (int i = 0; i < c.childCount(); ++i) {
      plat::Transform& row = c.child(i);
      auto get = [&](const char* n) {
        return find::findChild(n, row)->object().getComponent<plat::Text>()->text();
      };
      // The player's own row is recognised by its tint: the green part of the image colour is
      // below one half.
      bool own = row.object().getComponent<plat::Image>()->color.g < 0.5f;
      out.push_back(get("Pos") + " " + get("PlayeName") + " " + get("Score") + (own ? " own" : ""));
    }
    return out;
  }
};

TEST(WonWindow, MoneyTextsAndWhatHomeCarriesWithAndWithoutTheBonus) {
  // Each pass builds a new run, whose constructor resets the statics, so the second pass does not
  // see the first one's earnings.
  for (bool bought : {false, true}) {
    EndOfRun e(bought);
    e.end(false);
    GameRunner& r = e.runner();
    EXPECT_EQ(r.runResult, GameRunner::runEnd::won);
    EXPECT_EQ(e.text("Score"), "Your score: 420 points");
    EXPECT_EQ(e.text("money"), "Mission reward: 1,500");
    EXPECT_EQ(e.text("Reward"), "+ 0");
    auto* bonus = find::findChild("MoneyBonus", e.window().transform())->object().getComponent<DubleText>();
    // Half of 1500, shown as an offer even when the bonus was not bought. It is added to the sum
    // only when bought, giving 2250.
    EXPECT_EQ(bonus->text, "750");
    EXPECT_EQ(bonus->crossedLine->activeSelf(), !bought) << "crossed out unless bought";
    EXPECT_EQ(e.text("Sum"), bought ? "Your get: 2,250" : "Your get: 1,500");
    EXPECT_EQ(r.ernedMoney, bought ? 2250 : 1500);
    EXPECT_FLOAT_EQ(plat::Time::scale(), 0) << "game time stops under the window";
    EXPECT_TRUE(e.p->view().onPause);
    EXPECT_FALSE(e.p->view().fireButtons->activeSelf());
    EXPECT_TRUE(e.active("LoadingBar 1"));
    // The payload is the mission's ID and the score, joined by a dollar sign.
    EXPECT_EQ(e.requests(T::InserScoreAndGetTopScores), (std::vector<std::string>{"17$420"}));

    StaticValue::ernedMoney = 100;  // carried from before: kept and added to
    e.press("GoHome");
    e.press("GoHome");
    EXPECT_EQ(StaticValue::ernedMoney, 100 + (bought ? 2250 : 1500)) << "the second press pays nothing";
    EXPECT_EQ(StaticValue::playerLevelXp, bought ? 1500 : 1000);
    EXPECT_EQ(StaticValue::missionInfo->getXp, bought ? 1500 : 1000) << "the offer keeps the raised XP";
    EXPECT_TRUE(StaticValue::missionInfo->finisfed);
    EXPECT_EQ(e.quits, 1);
  }
}

TEST(WonWindow, TopListRowsComeFromTheServersAnswersAndOddRowsAreSkipped) {
  EndOfRun e(false);
  e.end(false);
  // Six pieces, three of them valid. Places are counted after the odd ones are skipped, so Bob is
  // third and not sixth. Eve's id 42 matches the player's, which marks her row as own, and the
  // tags in her name are shown as plain text.
  e.answer(T::InserScoreAndGetTopScores, "900$Ann$1002;bad row;700$<b>Eve</b>$42;1$Odd$Name$9;;600$Bob$7");
  EXPECT_FALSE(e.active("LoadingBar 1"));
  EXPECT_EQ(e.rows("Content"), (std::vector<std::string>{"1 Ann 900", "2 <b>Eve</b> 700 own", "3 Bob 600"}));
  EXPECT_TRUE(e.active("Scroll View"));
  EXPECT_FALSE(e.active("Scroll ViewFriend"));

  // Switching away and back before any answer must not send a second request. Only the views
  // change.
  e.press("FriendButton");
  e.press("AllButton");
  e.press("FriendButton");
  EXPECT_EQ(e.requests(T::GetTopScoresFriends), (std::vector<std::string>{"17"})) << "asked once";
  EXPECT_TRUE(e.active("Scroll ViewFriend"));
  EXPECT_FALSE(e.active("Scroll View"));
  EXPECT_TRUE(e.active("LoadingBar 1"));
  e.answer(T::GetTopScoresFriends, "");
  EXPECT_TRUE(e.rows("ContentFriend").empty()) << "an empty answer shows nothing";
  EXPECT_FALSE(e.active("LoadingBar 1"));
}

TEST(TopScoreRows, RowsNeedExactlyThreeFields) {
  struct Case {
    const char* answer;
    std::size_t rows;
  };
  // Two dollar signs make a valid row even if a field is empty, as in "1$$2". One or three make it
  // invalid, and empty pieces around semicolons are skipped.
  const Case cases[] = {{"", 0},       {"1$a$2", 1}, {"1$a$2;3$b$4", 2}, {"1$a", 0},        {"1$a$b$2", 0},
                        {"1$a$2;", 1}, {";;", 0},    {"1$$2", 1},        {"x;1$a$2;y$z", 1}};
  for (const Case& c : cases) EXPECT_EQ(parseTopScoreRows(c.answer).size(), c.rows) << c.answer;
  auto r = parseTopScoreRows("500$Ann$1002");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].score, "500");
  EXPECT_EQ(r[0].playerName, "Ann");
  EXPECT_EQ(r[0].userId, "1002");
}

TEST(LostWindow, ShowsTheScoreAndNothingEarnedAndQuitsOnce) {
  // The bonus is bought here on purpose: even then a lost run must pay nothing.
  EndOfRun e(true);
  // Earnings and XP from before are set so the test can see them cleared to zero, whereas a won
  // run adds to the earlier money.
  StaticValue::ernedMoney = 300;
  StaticValue::playerLevelXp = 50;
  e.end(true);
  EXPECT_EQ(e.runner().runResult, GameRunner::runEnd::lost);
  EXPECT_EQ(e.text("Score"), "Your score: 420 points");
  // The lost window writes plain numbers followed by the word money, without the thousands comma
  // of the won window.
  EXPECT_EQ(e.text("money"), "Mission reward: 1500 money");
  EXPECT_EQ(e.text("Reward"), "+ 0");
  EXPECT_EQ(e.text("Sum"), "Your get: 0 money");
  EXPECT_EQ(StaticValue::ernedMoney, 0);
  EXPECT_EQ(StaticValue::playerLevelXp, 0);
  EXPECT_FALSE(StaticValue::missionInfo->finisfed);
  EXPECT_TRUE(e.requests(T::InserScoreAndGetTopScores).empty()) << "a lost run posts no score";
  e.press("Quit");
  e.press("Quit");
  EXPECT_EQ(e.quits, 1);
}

TEST(DailyMissions, AWonRunGoingHomeHandsItsFactsOnOnce) {
  EndOfRun e(false);
  std::vector<WonRunFacts> got;
  DailyMissionProgress::receiver() = [&](const WonRunFacts& f) { got.push_back(f); };
  // Facts are set before the run ends. One guard is marked dead directly, so the count handed over
  // must come from the guards' own state.
  e.runner().countHeadShots = 2;
  e.runner().allBodyGuards[0]->isDead = true;
  e.end(false);
  EXPECT_TRUE(got.empty()) << "nothing before home";
  // Facts are passed on when going home, not when the window opens, and the second press must not
  // pass them on again.
  e.press("GoHome");
  e.press("GoHome");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].score, 420);
  EXPECT_EQ(got[0].headShots, 2);
  EXPECT_EQ(got[0].deadBodyGuards, 1);
  EXPECT_EQ(got[0].bulletType, sameInfo::bullet::normal);
}

TEST(DailyMissions, WhichGoalTypesAWonRunAdvances) {
  // A run that fails the scope and bullet goals but passes the first-gun goal. The facts are
  // turned round further down to test the other side.
  WonRunFacts f;
  f.score = 150;
  f.deadBodyGuards = 3;
  f.noZoom = false;
  f.headShots = 1;
  f.bulletType = sameInfo::bullet::tracer;
  f.rifleFamilies = {sameInfo::magCopatible::m24, sameInfo::magCopatible::BoltRifle};
  using D = dailyMissionType;
  struct Case {
    D type;
    int info;
    bool advances;
  };
  // Limits are inclusive: a score of 150 meets a goal of 150 but not 151, and three dead guards
  // meet three but not four.
  const Case cases[] = {{D::finsihNumMissions, 0, true},       {D::richPoints, 150, true},
                        {D::richPoints, 151, false},           {D::killNumOfBodyGuards, 3, true},
                        {D::killNumOfBodyGuards, 4, false},    {D::notUseScopeNumOfMissions, 0, false},
                        {D::getHeadShotsNum, 2, false},        {D::getHeadShotsNum, 1, true},
                        {D::useNormalBulletsNumMis, 0, false}, {D::useFirstGunNumMis, 0, true}};
  for (const Case& c : cases) EXPECT_EQ(dailyMissionAdvances(c.type, c.info, f), c.advances) << int(c.type);
  // Each of the three changes flips one yes-or-no goal: no matching rifle family, normal bullets,
  // and no zoom used.
  f.rifleFamilies = {sameInfo::magCopatible::M4};
  f.bulletType = sameInfo::bullet::normal;
  f.noZoom = true;
  EXPECT_FALSE(dailyMissionAdvances(D::useFirstGunNumMis, 0, f));
  EXPECT_TRUE(dailyMissionAdvances(D::useNormalBulletsNumMis, 0, f));
  EXPECT_TRUE(dailyMissionAdvances(D::notUseScopeNumOfMissions, 0, f));
}

}  // namespace
