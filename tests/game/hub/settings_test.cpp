// The hub's settings menu and screen against the real server, tapped through the event system: each
// control acts at once and again after the hub starts over from the local file, the difficulty
// stays, music comes back on, the sign-in control only while signed out, the sign-out, and the
// graphics level applied as the engine's quality level.

#include <array>

#include "game/hub/settings_sc.h"
#include "game/profile/save_and_load_data.h"
#include "platform/audio/audio_source.h"
#include "platform/headless/script_driver.h"
#include "platform/render/quality.h"
#include "platform/render/stats_overlay.h"
#include "platform/ui/graphic.h"
#include "tests/game/hub/hub_fixture.h"

using namespace hub_testing;

namespace {

// The tests append a control's name to this path to tap it, and exists(kScreen) is how they tell
// an open screen from a closed one.
constexpr const char* kScreen = "MainCanvas/SafeScreenArea/SettingsScreen(Clone)";

// Taps and queries go through text commands to the script driver, while music(), overlay() and
// screen() look at the live components, so a test can compare what a control shows with what it
// did.
class SettingsTest : public HubTest {
 protected:
  std::string run(const std::string& line) { return driver.reply(line); }
  // The fatal assertion leaves only this helper, as gtest does in a sub-function: the test is
  // marked failed but its next line still runs. The path is printed because the reply alone does
  // not say which control was meant.
  void tap(const std::string& path) { ASSERT_EQ(run("tap " + path), "ok") << path; }
  // Any reply other than exactly "ok true" counts as absent.
  bool exists(const std::string& path) { return run("exists " + path) == "ok true"; }
  // Through the settings button and the small menu.
  void openScreen() {
    // The button opens a small menu first; its entry then creates the screen and closes the menu,
    // which the last check confirms.
    tap("MainCanvas/SafeScreenArea/SettingsButtonGroup/SettingsButton");
    ASSERT_TRUE(exists("MainCanvas/SafeScreenArea/SettingsMenu(Clone)"));
    tap("MainCanvas/SafeScreenArea/SettingsMenu(Clone)/SettingsButttonMeni");
    ASSERT_TRUE(exists(kScreen));
    EXPECT_FALSE(exists("MainCanvas/SafeScreenArea/SettingsMenu(Clone)"));
  }
  void close() {
    tap(std::string(kScreen) + "/bBack");
    // The screen is looked for only after two steps, which give its removal time to take effect.
    engine.steps(2);
    ASSERT_FALSE(exists(kScreen));
  }
  // Needs the screen open, since the lookup is dereferenced directly. Do not keep the reference
  // past close().
  SettingsSc& screen() { return *world().findByPath(kScreen)->getComponent<SettingsSc>(); }
  plat::AudioSource& music() {
    // Looked up anew on each call, so that after restartHub() it finds the new hub's source and
    // not the unloaded one.
    return *world().findByPath("HubRunner/BeckgroundMusic")->getComponent<plat::AudioSource>();
  }
  // Null is a valid answer: the first test relies on it to see that no overlay exists until the
  // statistics switch is tapped.
  plat::StatsOverlay* overlay() {
    return world().findByPath("StartRoot")->getComponent<plat::StatsOverlay>();
  }
  // The hub again from the local file, as the next start of the game has it.
  MainGameRuner& restartHub() {
    // The old scene has to be gone before the next one opens, otherwise paths such as the screen's
    // could still lead to the old objects.
    world().unloadScene("MainGarage");
    engine.steps(2);
    return openHub();
  }

  plat::headless::ScriptDriver driver{engine};
};

}  // namespace

TEST_F(SettingsTest, EachControlActsAtOnceAndHoldsAfterTheHubStartsAgain) {
  signInGuest();
  // Hard is set here because the screen is later expected to give the difficulty back unchanged.
  MainGameRuner& hub =
      openHub(true, [](MainGameRuner& h) { h.gameSettings.gameDifficulty = GameSettings::gameDiffic::Hard; });
  EXPECT_FALSE(music().mute());
  openScreen();
  EXPECT_FALSE(hub.canSelectObject()) << "the screen holds the hub's input";

  tap(std::string(kScreen) + "/music");
  EXPECT_TRUE(music().mute()) << "music off mutes at once";
  // A missing component, not merely a disabled one, is the starting state.
  EXPECT_EQ(overlay(), nullptr) << "the statistics switch starts off";
  tap(std::string(kScreen) + "/FPSSlider");
  ASSERT_NE(overlay(), nullptr);
  EXPECT_TRUE(overlay()->enabled());
  EXPECT_TRUE(plat::StatsOverlay::shown());
  tap(std::string(kScreen) + "/grapfic/1");
  EXPECT_EQ(plat::Quality::rawLevel(), 1);
  // The fraction is cut off, not rounded: the slider itself reports 157.9, while the text, the
  // stored setting and the file all hold 157.
  ASSERT_EQ(run(std::string("slider ") + kScreen + "/sensitivity 157.9"), "ok 157.9");
  EXPECT_EQ(run(std::string("text ") + kScreen + "/sensitivityText"), "ok 157");
  // One tap flips each switch. The checks below expect sound and notifications to end true and the
  // zoom setting to end false.
  for (const char* sw : {"sound", "notifications", "zoomSlider"}) tap(std::string(kScreen) + "/" + sw);
  close();

  const GameSettings& g = hub.gameSettings;
  // The flag is true after the tap that muted the source, so true means music off.
  // MusicBackOnUnmutes shows the opposite case.
  EXPECT_TRUE(g.music);
  EXPECT_TRUE(g.sound);
  EXPECT_TRUE(g.notifications);
  EXPECT_FALSE(g.useZoomSlider);
  EXPECT_EQ(g.graphicSetings, GameSettings::graphicSet::Low);
  EXPECT_EQ(g.sensitivity, 157);
  EXPECT_EQ(g.gameDifficulty, GameSettings::gameDiffic::Hard) << "the screen keeps the difficulty";
  // Input is checked only after a further 0.2 s, not directly after the screen has gone.
  engine.runFor(0.2);
  EXPECT_TRUE(hub.canSelectObject());

  // Read straight from the data folder, so this proves that closing the screen wrote the file and
  // not just the hub's copy.
  auto file = SaveAndLoadData::LoadData(engine.dataFolder());
  ASSERT_TRUE(file);
  EXPECT_EQ((std::array{file->music, file->sound, file->notifications, file->zoomSlider}),
            (std::array{true, true, true, false}));
  // The file keeps plain numbers: 1 for Low, the button tapped above, and 2 for Hard.
  EXPECT_EQ(file->graphicSetings, 1);
  EXPECT_EQ(file->sensitivity, 157);
  EXPECT_EQ(file->gameDifficulty, 2);

  // The quality level outlives the hub scene, so it is moved to 3 first. Finding 1 again then
  // proves that the new hub applied the stored level.
  plat::Quality::setLevel(3);
  MainGameRuner& again = restartHub();
  EXPECT_TRUE(music().mute()) << "the music stays off";
  EXPECT_EQ(plat::Quality::rawLevel(), 1);
  EXPECT_EQ(again.gameSettings.sensitivity, 157);
  EXPECT_TRUE(again.gameSettings.sound);
  EXPECT_FALSE(again.gameSettings.useZoomSlider);
  // The screen shows what was stored: closing it untouched changes nothing.
  openScreen();
  close();
  EXPECT_TRUE(again.gameSettings.music);
  EXPECT_TRUE(again.gameSettings.notifications);
  EXPECT_EQ(again.gameSettings.graphicSetings, GameSettings::graphicSet::Low);
  EXPECT_EQ(again.gameSettings.gameDifficulty, GameSettings::gameDiffic::Hard);
}

// Filled and closed without a touch, the screen gives back what it was given, difficulty included.
TEST_F(SettingsTest, OpenedAndClosedUntouchedTheSettingsStayAsTheyWere) {
  signInGuest();
  MainGameRuner& hub = openHub();
  // The two sets differ in the zoom flag, graphics level, sensitivity (90 and 300) and difficulty,
  // so a screen that showed fixed values for these could not pass both rounds.
  GameSettings a;
  a.music = true;
  a.notifications = true;
  a.graphicSetings = GameSettings::graphicSet::Heigh;
  a.sensitivity = 90;
  a.useZoomSlider = false;
  a.gameDifficulty = GameSettings::gameDiffic::Normal;
  GameSettings b;
  b.sound = true;
  b.graphicSetings = GameSettings::graphicSet::VeryLow;
  b.sensitivity = 300;
  b.useZoomSlider = true;
  b.gameDifficulty = GameSettings::gameDiffic::Hard;
  for (const GameSettings& given : {a, b}) {
    // Assigned before opening, because the screen is filled from the hub's settings when it opens.
    hub.gameSettings = given;
    openScreen();
    close();
    const GameSettings& got = hub.gameSettings;
    EXPECT_EQ((std::array{got.music, got.sound, got.notifications, got.useZoomSlider}),
              (std::array{given.music, given.sound, given.notifications, given.useZoomSlider}));
    EXPECT_EQ(got.graphicSetings, given.graphicSetings);
    EXPECT_EQ(got.sensitivity, given.sensitivity);
    EXPECT_EQ(got.gameDifficulty, given.gameDifficulty);
    // The next round taps the settings button again, so the hub gets time to take input back.
    engine.runFor(0.2);
  }
}

TEST_F(SettingsTest, MusicBackOnUnmutes) {
  signInGuest();
  MainGameRuner& hub = openHub();
  openScreen();
  tap(std::string(kScreen) + "/music");
  ASSERT_TRUE(music().mute());
  tap(std::string(kScreen) + "/music");
  EXPECT_FALSE(music().mute());
  close();
  // Two taps bring the flag back to false, which stands for music playing.
  EXPECT_FALSE(hub.gameSettings.music);
}

TEST_F(SettingsTest, TheSignInControlShowsOnlyWhileSignedOutAndAsksTheStartScene) {
  signInGuest();
  openHub();
  openScreen();
  EXPECT_FALSE(exists(std::string(kScreen) + "/buttonoogleLogIn"));
  close();
  engine.runFor(0.2);
  // Changed while the screen is closed, so the second opening has to read the sign-in state
  // afresh.
  controller->signedIn = false;
  openScreen();
  ASSERT_TRUE(exists(std::string(kScreen) + "/buttonoogleLogIn"));
  tap(std::string(kScreen) + "/buttonoogleLogIn");
  // Comparing the whole list also proves that opening and closing the screen asked the controller
  // for nothing.
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"promptSignIn"}));
}

TEST_F(SettingsTest, LogOutReturnsToTheStartScreen) {
  signInGuest();
  openHub();
  openScreen();
  tap(std::string(kScreen) + "/bLogout");
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"loadSceen:3:"}));
}

// A level outside the buttons is stored as VeryLow and still applied as given.
TEST_F(SettingsTest, AGraphicsIndexIsAppliedAsTheQualityLevelAndStoredWithinTheKnownLevels) {
  signInGuest();
  MainGameRuner& hub = openHub();
  struct Case {
    int index;
    GameSettings::graphicSet stored;
  };
  for (Case c : {Case{3, GameSettings::graphicSet::Heigh}, Case{0, GameSettings::graphicSet::VeryLow},
                 Case{5, GameSettings::graphicSet::VeryLow}}) {
    openScreen();
    // Set on the control itself, because index 5 has no button to tap. It reaches the engine as 5
    // but is stored as VeryLow, while 3 is stored as Heigh.
    screen().grapfic->setSelectedButton(c.index);
    close();
    EXPECT_EQ(plat::Quality::rawLevel(), c.index);
    EXPECT_EQ(hub.gameSettings.graphicSetings, c.stored) << c.index;
    engine.runFor(0.2);
  }
}

TEST_F(SettingsTest, TheMenuClosesFromTheBackControlAndGivesTheInputBack) {
  signInGuest();
  MainGameRuner& hub = openHub();
  tap("MainCanvas/SafeScreenArea/SettingsButtonGroup/SettingsButton");
  ASSERT_TRUE(exists("MainCanvas/SafeScreenArea/SettingsMenu(Clone)"));
  EXPECT_FALSE(hub.canSelectObject());
  // The button group and the back control swap places: the group is hidden while the menu is open,
  // and the back control goes once the menu closes.
  EXPECT_FALSE(exists("MainCanvas/SafeScreenArea/SettingsButtonGroup"));
  tap("MainCanvas/SafeScreenArea/MainPanel/BackButton");
  EXPECT_FALSE(exists("MainCanvas/SafeScreenArea/SettingsMenu(Clone)"));
  EXPECT_TRUE(exists("MainCanvas/SafeScreenArea/SettingsButtonGroup"));
  EXPECT_FALSE(exists("MainCanvas/SafeScreenArea/MainPanel/BackButton"));
  EXPECT_TRUE(hub.canSelectObject());
}
