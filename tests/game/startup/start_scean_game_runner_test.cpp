// The start scene's screens as a player meets them, on the shipped content: the start screen for
// each kind of device, guest names, name entry, the difficulty screen, the sign-in failure window,
// the play control's guard and the advert counter. The server here is a fake that nobody answers
// unless the test does; the load chain against the real server is in tests/e2e.

#include <gtest/gtest.h>

#include "game/profile/save_and_load_data.h"
#include "game/startup/start_screan_s.h"
#include "tests/game/startup/start_rig.h"

using startup_testing::StartRig;
using Answer = plat::ScriptedGameServices::Answer;

namespace {

std::vector<std::string> sentTypes(const plat::net::FakeHttpClient& http) {
  std::vector<std::string> types;
  for (const auto& r : http.sent())
    types.push_back(plat::net::FakeHttpClient::field(r, "type").value_or("?"));
  return types;
}

std::string sentField(const plat::net::FakeHttpClient& http, std::size_t i, const char* name) {
  return plat::net::FakeHttpClient::field(http.sent().at(i), name).value_or("<none>");
}

void storeName(StartRig& rig, std::optional<std::string> name) {
  Data d;
  d.playerName = std::move(name);
  ASSERT_TRUE(SaveAndLoadData::SaveDataSame(rig.engine.dataFolder(), d));
}

constexpr const char* kPlay = "**/StartScreen(Clone)/PlayButton";
constexpr const char* kGuest = "**/StartScreen(Clone)/LoginButtonGuest";
constexpr const char* kSignIn = "**/StartScreen(Clone)/LoginButtonGoogle";

}  // namespace

// What the start screen offers once the silent sign-in has answered, for each kind of device.
TEST(StartScreen, OffersWhatTheDeviceCanDo) {
  struct Case {
    const char* what;
    std::optional<std::string> localName;  // nullopt: no local file
    bool servicesSignIn;
    bool play, guest, signIn;
    std::string shownName;
  };
  const Case cases[] = {
      {"new device", std::nullopt, false, false, true, true, ""},
      {"guest gh7", "gh7", false, true, false, true, "gh7"},
      {"typed name only", "Ann", false, false, false, true, ""},
      {"signed out (no name)", std::string(), false, false, true, true, ""},
      {"game services", std::nullopt, true, true, false, false, "Player"},
      {"game services over guest", "gh7", true, true, false, false, "Player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartRig rig;
    if (c.localName) {
      storeName(rig, c.localName == std::string() ? std::nullopt : c.localName);
    }
    if (c.servicesSignIn) rig.services->queueAnswer(Answer::Success);
    rig.start();
    rig.engine.steps(3);
    EXPECT_EQ(rig.exists(kPlay), c.play);
    EXPECT_EQ(rig.exists("**/StartScreen(Clone)/PlayButtonGlow"), c.play);
    EXPECT_EQ(rig.exists(kGuest), c.guest);
    EXPECT_EQ(rig.exists(kSignIn), c.signIn);
    if (c.play) {
      EXPECT_EQ(rig.text("**/StartScreen(Clone)/PlayerName"), c.shownName);
    }
    EXPECT_EQ(rig.text("**/StartScreen(Clone)/Version"), "test");
    // Only the silent sign-in was asked for, and nothing went to the server.
    EXPECT_EQ(rig.services->requests(), std::vector<bool>{false});
    EXPECT_TRUE(rig.fake->sent().empty());
  }
}

TEST(StartScreen, DebugLogOfGameServicesIsOffUnlessSet) {
  for (bool setting : {false, true}) {
    PlayGamesServices::debugLog = setting;
    StartRig rig;
    rig.start();
    EXPECT_EQ(rig.services->debugLog(), setting);
  }
  PlayGamesServices::debugLog = false;
}

// The guest control asks the server for its newest guest name; the next number becomes this
// device's guest, stored and sent as a new account.
TEST(GuestAccount, TheNextGuestNumberIsStoredAndSent) {
  StartRig rig;
  rig.start();
  ASSERT_EQ(rig.run(std::string("tap ") + kGuest), "ok");
  ASSERT_EQ(rig.fake->sent().size(), 1u);
  EXPECT_EQ(sentField(*rig.fake, 0, "type"), "44");
  EXPECT_EQ(sentField(*rig.fake, 0, "lkqp897"), "0");
  EXPECT_EQ(sentField(*rig.fake, 0, "UseDat"), "");
  rig.fake->answer(rig.fake->pending().front().id, "gh41");
  rig.engine.steps(2);
  auto stored = SaveAndLoadData::LoadData(rig.engine.dataFolder());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->playerName, "gh42");
  ASSERT_EQ(rig.fake->sent().size(), 2u);
  EXPECT_EQ(sentField(*rig.fake, 1, "type"), "1");
  EXPECT_EQ(sentField(*rig.fake, 1, "lkqp897"), "gh42");
  EXPECT_EQ(sentField(*rig.fake, 1, "UseDat"), "gh42");
  // The start screen now offers play as gh42.
  EXPECT_TRUE(rig.exists(kPlay));
  EXPECT_EQ(rig.text("**/StartScreen(Clone)/PlayerName"), "gh42");
  EXPECT_FALSE(rig.exists(kGuest));
}

TEST(GuestAccount, AnAnswerThatIsNoGuestNameMakesNoGuest) {
  for (const char* answer : {"", "gh", "ghx", "gh12x", "x12", "gh-3", "gh 4", "gh99999999999"}) {
    SCOPED_TRACE(answer);
    StartRig rig;
    rig.start();
    rig.runner().NewGhUser(answer);
    EXPECT_FALSE(SaveAndLoadData::LoadData(rig.engine.dataFolder()));
    EXPECT_TRUE(rig.fake->sent().empty());
  }
}

// The play control sends once per half second, however often it is pressed.
TEST(PlayControl, ASecondPressWithinHalfASecondDoesNothing) {
  StartRig rig;
  storeName(rig, "gh7");
  rig.start();
  rig.engine.steps(2);
  ASSERT_EQ(rig.run(std::string("tap ") + kPlay), "ok");
  // The loading screen now covers the control; presses that still reach it are guarded.
  EXPECT_TRUE(rig.exists("**/LoadingScreen(Clone)"));
  EXPECT_EQ(rig.run(std::string("tap ") + kPlay),
            "error: " + std::string(kPlay) + " is covered by Background");
  rig.engine.runFor(0.4);
  rig.runner().checkDataOnStart();
  EXPECT_EQ(sentTypes(*rig.fake), std::vector<std::string>{"1"});
  EXPECT_EQ(sentField(*rig.fake, 0, "lkqp897"), "gh7");
  rig.engine.runFor(0.2);
  rig.runner().checkDataOnStart();
  EXPECT_EQ(sentTypes(*rig.fake), (std::vector<std::string>{"1", "1"}));
}

// Signed in to game services over a guest: the guest is handed to the account (45), the local name
// emptied. Without a guest: the account itself (1).
TEST(PlayControl, SignedInPlayerSignsInWithTheirAccount) {
  for (bool guest : {false, true}) {
    SCOPED_TRACE(guest ? "over a guest" : "no guest");
    StartRig rig;
    if (guest) storeName(rig, "gh7");
    rig.services->setAccount({"Ann$x", "g-17"});
    rig.services->queueAnswer(Answer::Success);
    rig.start();
    rig.engine.steps(3);
    ASSERT_EQ(rig.run(std::string("tap ") + kPlay), "ok");
    ASSERT_EQ(rig.fake->sent().size(), 1u);
    EXPECT_EQ(sentField(*rig.fake, 0, "type"), guest ? "45" : "1");
    EXPECT_EQ(sentField(*rig.fake, 0, "lkqp897"), "g-17");
    // A "$" in a display name cannot split the fields.
    EXPECT_EQ(sentField(*rig.fake, 0, "UseDat"), guest ? "Ann_x$gh7" : "Ann_x");
    if (guest) {
      EXPECT_EQ(SaveAndLoadData::LoadData(rig.engine.dataFolder())->playerName, "");
    }
  }
}

// A take-over whose answer carries no account number signs in with the game-services id before the
// main data is asked for; one that carries it asks the main data of that account.
TEST(PlayControl, TakeOverAnswerWithoutAnAccountSignsInWithTheServicesId) {
  struct Case {
    const char* answer;
    std::vector<std::string> then;
  };
  for (const Case& c : {Case{"57", {"45", "2"}}, Case{"0", {"45", "1"}}, Case{"none", {"45", "1"}}}) {
    SCOPED_TRACE(c.answer);
    StartRig rig;
    storeName(rig, "gh7");
    rig.services->setAccount({"Ann", "g-17"});
    rig.services->queueAnswer(Answer::Success);
    rig.start();
    rig.engine.steps(3);
    rig.channel().uDat.userId = 12;  // the guest's account, from its own sign-in
    ASSERT_EQ(rig.run(std::string("tap ") + kPlay), "ok");
    rig.fake->answer(rig.fake->pending().front().id, c.answer);
    rig.engine.steps(2);
    EXPECT_EQ(sentTypes(*rig.fake), c.then);
    EXPECT_EQ(sentField(*rig.fake, 1, "lkqp897"), c.then[1] == "2" ? "57" : "g-17");
  }
}

// Name entry keeps what the account needs: a name, not this device's own, and no guest name.
TEST(NameEntry, AnswersEachTypedName) {
  struct Case {
    const char* typed;
    const char* error;  // nullptr: accepted, the difficulty screen opens
  };
  const Case cases[] = {
      {"", "Username must not be empty!"},
      {"Ann", "Username is taken!"},
      {"gh5", "Username must not start with gh!"},
      {"ghost", "Username must not start with gh!"},
      {"Bob", nullptr},
      {"ann", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    StartRig rig;
    storeName(rig, "Ann");
    rig.start();
    rig.runner().loginSceanAsGuestB();
    rig.engine.steps(1);
    ASSERT_EQ(rig.run("tap **/NameEntryScreen(Clone)/inUsername"), "ok");
    if (*c.typed) {
      ASSERT_EQ(rig.run(std::string("type ") + c.typed), "ok");
    }
    ASSERT_EQ(rig.run("tap **/NameEntryScreen(Clone)/CreateButton"), "ok");
    if (c.error) {
      EXPECT_TRUE(rig.exists("**/NameEntryScreen(Clone)/tError"));
      EXPECT_EQ(rig.text("**/NameEntryScreen(Clone)/tError"), c.error);
      EXPECT_FALSE(rig.exists("**/DifficultyScreen(Clone)"));
      rig.engine.runFor(0.7);
      EXPECT_TRUE(rig.exists("**/NameEntryScreen(Clone)/tError"));
      rig.engine.runFor(0.15);
      EXPECT_FALSE(rig.exists("**/NameEntryScreen(Clone)/tError"));
    } else {
      rig.engine.steps(1);
      EXPECT_TRUE(rig.exists("**/DifficultyScreen(Clone)"));
      EXPECT_EQ(rig.runner().username, c.typed);
    }
  }
}

// The difficulty screen stores a new local account with the chosen difficulty and sends nothing;
// the start screen comes back, and going back to name entry shows the name typed.
TEST(NameEntry, DifficultyScreenStoresTheLocalAccount) {
  StartRig rig;
  rig.start();
  rig.runner().loginSceanAsGuestB();
  rig.engine.steps(1);
  ASSERT_EQ(rig.run("tap **/NameEntryScreen(Clone)/inUsername"), "ok");
  ASSERT_EQ(rig.run("type Bob"), "ok");
  ASSERT_EQ(rig.run("tap **/NameEntryScreen(Clone)/CreateButton"), "ok");
  rig.engine.steps(1);
  ASSERT_EQ(rig.run("tap **/DifficultyScreen(Clone)/BackButton"), "ok");
  rig.engine.steps(1);
  EXPECT_EQ(rig.run("get **/NameEntryScreen(Clone)/inUsername InputField text"), "ok Bob");
  ASSERT_EQ(rig.run("tap **/NameEntryScreen(Clone)/CreateButton"), "ok");
  rig.engine.steps(1);
  ASSERT_EQ(rig.run("tap **/DifficultyScreen(Clone)/ButtonSelecctSistem/2"), "ok");
  ASSERT_EQ(rig.run("tap **/DifficultyScreen(Clone)/CreateButton"), "ok");
  rig.engine.steps(1);
  auto stored = SaveAndLoadData::LoadData(rig.engine.dataFolder());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->playerName, "Bob");
  EXPECT_EQ(stored->gameDifficulty, 2);
  EXPECT_EQ(stored->graphicSetings, 2);
  EXPECT_TRUE(rig.fake->sent().empty());
  EXPECT_TRUE(rig.exists("**/StartScreen(Clone)"));
  EXPECT_FALSE(rig.exists("**/DifficultyScreen(Clone)"));
  EXPECT_EQ(rig.runner().lastScrean, 0);
}

// Back from name entry is the login screen; back from there the start screen. Log out writes a
// default local file: no name.
TEST(LoginScreen, BackAndLogOut) {
  StartRig rig;
  storeName(rig, "gh7");
  rig.start();
  rig.runner().loginSceanAsGuestB();
  rig.engine.steps(1);
  ASSERT_EQ(rig.run("tap **/NameEntryScreen(Clone)/BackButton"), "ok");
  rig.engine.steps(1);
  EXPECT_TRUE(rig.exists("**/LoginScreen(Clone)"));
  EXPECT_EQ(rig.runner().lastScrean, 1);
  // With an account on the device the log-out control shows and the group moves aside.
  EXPECT_TRUE(rig.exists("**/LoginScreen(Clone)/bLogOut"));
  EXPECT_EQ(rig.run("get **/LoginScreen(Clone)/ButtonGroup RectTransform anchoredPosition"), "ok 120,0");
  ASSERT_EQ(rig.run("tap **/LoginScreen(Clone)/bLogOut"), "ok");
  rig.engine.steps(1);
  auto stored = SaveAndLoadData::LoadData(rig.engine.dataFolder());
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, Data{});
  EXPECT_FALSE(rig.exists("**/LoginScreen(Clone)/bLogOut"));
  EXPECT_EQ(rig.run("get **/LoginScreen(Clone)/ButtonGroup RectTransform anchoredPosition"), "ok -307,0");
  ASSERT_EQ(rig.run("tap **/LoginScreen(Clone)/BackButton"), "ok");
  rig.engine.steps(1);
  EXPECT_TRUE(rig.exists("**/StartScreen(Clone)"));
  EXPECT_FALSE(rig.exists("**/LoginScreen(Clone)"));
  EXPECT_TRUE(rig.exists(kGuest));
}

// A refused prompted sign-in shows its own window; the connection stays online.
TEST(SignInFailure, ShowsItsWindowAndLeavesTheChannelOnline) {
  StartRig rig;
  rig.start();
  rig.engine.steps(2);
  ASSERT_EQ(rig.run(std::string("tap ") + kSignIn), "ok");
  rig.services->queueAnswer(Answer::Failure);
  rig.engine.steps(2);
  EXPECT_TRUE(rig.exists("**/SignInFailureWindow(Clone)"));
  EXPECT_EQ(rig.text("**/SignInFailureWindow(Clone)/Message"), "Could not sign in to game services.");
  EXPECT_FALSE(rig.channel().ConnectionErrorStop);
  ASSERT_EQ(rig.run("tap **/SignInFailureWindow(Clone)/RecconectButton"), "ok");
  rig.engine.steps(1);
  EXPECT_FALSE(rig.exists("**/SignInFailureWindow(Clone)"));
  // A prompted sign-in that succeeds offers play with the account's name.
  ASSERT_EQ(rig.run(std::string("tap ") + kSignIn), "ok");
  rig.services->queueAnswer(Answer::Success);
  rig.engine.steps(2);
  EXPECT_TRUE(rig.exists(kPlay));
  EXPECT_EQ(rig.text("**/StartScreen(Clone)/PlayerName"), "Player");
  EXPECT_EQ(rig.services->requests(), (std::vector<bool>{false, true, true}));
}

// The login screen's game-services control goes straight to the hub only after a load of this run;
// before one it asks for the prompted sign-in.
TEST(LoginScreen, SignInControlBeforeAnyLoadAsksForTheSignIn) {
  StartRig rig;
  rig.start();
  rig.runner().LoginButton();
  rig.engine.steps(1);
  ASSERT_EQ(rig.run("tap **/LoginScreen(Clone)/ButtonGroup/bSignInGoogle"), "ok");
  rig.engine.steps(1);
  EXPECT_EQ(rig.services->requests(), (std::vector<bool>{false, true}));
  EXPECT_FALSE(rig.exists("**/LoadingScreen(Clone)"));
  EXPECT_EQ(rig.engine.world().findScene("MainGarage"), nullptr);
}

// Adverts follow the 1st, 4th, 7th ... finished mission of a run.
TEST(Adverts, EveryThirdMissionFromTheFirst) {
  StartRig rig;
  rig.start();
  rig.engine.log().clear();
  std::vector<int> adverts;
  for (int mission = 1; mission <= 7; ++mission) {
    rig.runner().CountFinishedMissions();
    if (rig.engine.log().contains("Play Add")) adverts.push_back(mission);
    rig.engine.log().clear();
  }
  EXPECT_EQ(adverts, (std::vector<int>{1, 4, 7}));
}

// A request that fails between scenes, when no scene has a panel for the window, shows it as soon
// as the next scene is up: here the hub, whose input it locks; the reconnect's answer unlocks it.
TEST(ConnectionErrorWindow, AFailureBetweenScenesShowsInTheNextScene) {
  StartRig rig;
  storeName(rig, "gh7");
  rig.start();
  rig.runner().loadSceen(0, "");
  rig.engine.step();
  ASSERT_EQ(rig.hub(), nullptr);
  rig.runner().logedIn = true;
  rig.channel().GetData("gh7", "gh7", TransportData::dataTrasport::newUser, &rig.runner());
  rig.engine.step();
  ASSERT_TRUE(rig.fake->fail(rig.fake->pending().back().id));
  rig.engine.step();
  EXPECT_TRUE(rig.channel().ConnectionErrorStop);
  EXPECT_FALSE(rig.exists("**/ConnectionErrorWindow(Clone)"));
  ASSERT_TRUE(rig.engine.runUntil([&] { return rig.exists("**/ConnectionErrorWindow(Clone)"); }, 3));
  ASSERT_NE(rig.hub(), nullptr);
  EXPECT_EQ(rig.find("**/ConnectionErrorWindow(Clone)")->transform().parent(),
            &rig.hub()->canvas->transform());
  EXPECT_EQ(rig.hub()->lockCalls, std::vector<bool>{true});
  // The hold of the loading screen ends over the window, which then takes the touch.
  ASSERT_TRUE(rig.engine.runUntil([&] { return rig.hub()->animationsStarted == 1; }, 3));
  ASSERT_EQ(rig.run("tap **/ConnectionErrorWindow(Clone)/RecconectButton"), "ok");
  ASSERT_EQ(rig.fake->pending().size(), 1u);
  EXPECT_EQ(plat::net::FakeHttpClient::field(rig.fake->pending().back().request, "type"), "0");
  rig.fake->answer(rig.fake->pending().back().id, "");
  rig.engine.steps(2);
  EXPECT_FALSE(rig.exists("**/ConnectionErrorWindow(Clone)"));
  EXPECT_EQ(rig.hub()->lockCalls, (std::vector<bool>{true, false}));
}
