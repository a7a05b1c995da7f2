// The pause menu of a Mountain mission: its Settings opens the settings screen filled from the
// run's settings, whose changes act at once and hold for the rest of the run and the way home;
// its Quit asks first, cancel brings the pause menu back and yes goes home with nothing paid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/sniper/components.h"
#include "apps/sniper/play_setup.h"
#include "game/hub/settings_sc.h"
#include "game/mission/control_camera.h"
#include "game/mission/game_runner.h"
#include "game/mission/mission_links.h"
#include "game/mission/scope.h"
#include "game/profile/static_value.h"
#include "game/ui/cancel_script.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"
#include "platform/headless/script_driver.h"
#include "platform/time/clock.h"

namespace {

// The start scene's scene switching, as the runner finds it.
class RecordingSwitch : public plat::ComponentT<RecordingSwitch>, public MissionSceneSwitch {
 public:
  static constexpr std::string_view kTypeName = "RecordingSwitch";
  // Calls in the order they came, as text, so that a test can check both what was asked for and
  // that nothing else was.
  std::vector<std::string> calls;
  void restartScene(std::string_view name, float) override {
    calls.push_back("restart:" + std::string(name));
  }
  // Scene 2 with Mountain to unload is kept as "loadSceen:2:Mountain"; no scene is really
  // switched.
  void loadSceen(int scene, std::string_view unload) override {
    calls.push_back("loadSceen:" + std::to_string(scene) + ":" + std::string(unload));
  }
};

class MissionSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // Component types are registered before any scene is built from content. StaticValue is static
    // and outlives a test, so it is reset here and again in TearDown.
    registerAllComponents();
    StaticValue::reset();
    plat::World& w = engine.world();
    plat::Scene& start = w.createScene("StartScean");
    // The recorder sits in a scene of its own beside the mission, and it must exist before the
    // mission is set up and played.
    sceneSwitch = &w.createObjectIn(start, "StartRoot").addComponent<RecordingSwitch>();
    std::string error;
    play::PlayOptions options;
    options.offer = play::parseOfferSpec("killTarget:Frank_Lee", error);
    // Differs from the 100 set later, so the new value cannot be mistaken for the old one.
    options.settings.sensitivity = 160;
    options.settings.useZoomSlider = true;  // pinch: the slider starts hidden
    options.settings.gameDifficulty = GameSettings::gameDiffic::Normal;
    // The scene builder below captures this pointer, so the content has to be loaded into the
    // world first.
    plat::Content* content = &plat::Content::load(w, SNIPER_REPO_CONTENT);
    play::setUpMission(engine, options, "Mountain",
                       [content](plat::World&, plat::Scene& s) { content->buildScene("Mountain", s); });
    engine.runFor(4);  // the opening has played and the zoom button is up
  }
  void TearDown() override { StaticValue::reset(); }

  std::string run(const std::string& line) { return driver.reply(line); }
  // A failed ASSERT leaves just this helper, not the test that called it, so later lines of the
  // test still run. The same holds for pause().
  void tap(const std::string& path) { ASSERT_EQ(run("tap " + path), "ok") << path; }
  bool exists(const std::string& path) { return run("exists " + path) == "ok true"; }
  GameRunner& runner() { return *engine.world().findObjectOfType<GameRunner>(); }
  ControlCamera& view() { return *engine.world().findObjectOfType<ControlCamera>(); }
  // Into the scope, then the pause button among the fire controls.
  void pause() {
    // The tests pause more than once, and the view may already be in the scope from the last time.
    if (!view().onFirescrean) tap("**/zoomButton");
    tap("**/PauseButton");
    ASSERT_TRUE(exists("**/PauseMenu(Clone)"));
    EXPECT_EQ(plat::Time::scale(), 0);
  }

  // Built by a lambda that is called on the spot, because the seed has to be in the config when
  // the engine is constructed.
  plat::headless::Engine engine{[] {
    plat::headless::EngineConfig c;
    c.seed = 5;
    return c;
  }()};
  // Must stay declared after engine: members are initialised in order of declaration, and the
  // driver is bound to the engine.
  plat::headless::ScriptDriver driver{engine};
  // Points at a component in the engine's world and is not owned here.
  RecordingSwitch* sceneSwitch = nullptr;
};

}  // namespace

TEST_F(MissionSettings, ThePauseMenusSettingsActAtOnceAndHoldForTheRestOfTheRun) {
  ASSERT_NE(view().zoomSlider, nullptr);
  // Kept as a pointer so that the same object is looked at before and after the switch is tapped.
  plat::GameObject* slider = &view().zoomSlider->object();
  EXPECT_FALSE(slider->activeSelf()) << "pinch zoom: no slider";
  pause();
  tap("**/PauseMenu(Clone)/Settings");
  ASSERT_TRUE(exists("**/MissionSettingsWindow(Clone)"));
  EXPECT_FALSE(exists("**/PauseMenu(Clone)"));
  SettingsSc& screen = *engine.world().findByName("MissionSettingsWindow(Clone)")->getComponent<SettingsSc>();
  // The switch being on means pinch zoom, so the tap below turns it off and brings the zoom slider
  // out.
  EXPECT_TRUE(screen.zoomSlider->SliderStatus()) << "filled from the run's settings";

  tap("**/MissionSettingsWindow(Clone)/zoomSlider");
  EXPECT_TRUE(slider->activeSelf()) << "zoom by slider shows it at once";
  tap("**/MissionSettingsWindow(Clone)/music");
  ASSERT_NE(runner().backgroundAudioSource, nullptr);
  EXPECT_TRUE(runner().backgroundAudioSource->mute());
  tap("**/MissionSettingsWindow(Clone)/sound");
  // The driver answers with the value the slider ended up at.
  ASSERT_EQ(run("slider **/MissionSettingsWindow(Clone)/sensitivity 100"), "ok 100");
  tap("**/MissionSettingsWindow(Clone)/bBack");
  EXPECT_FALSE(exists("**/MissionSettingsWindow(Clone)"));
  EXPECT_TRUE(exists("**/PauseMenu(Clone)")) << "back to the pause menu";

  ASSERT_TRUE(runner().gameSettings);
  const GameSettings& g = *runner().gameSettings;
  // These two fields read as off switches: after one tap they are true, while the music source is
  // muted and CanPlaySound is false.
  EXPECT_TRUE(g.music);
  EXPECT_TRUE(g.sound);
  EXPECT_FALSE(g.useZoomSlider);
  EXPECT_EQ(g.sensitivity, 100);
  // Not touched on the screen, so it must come through the other changes as it was.
  EXPECT_EQ(g.gameDifficulty, GameSettings::gameDiffic::Normal);
  EXPECT_FALSE(runner().CanPlaySound());

  tap("**/PauseMenu(Clone)/Resume");
  EXPECT_EQ(plat::Time::scale(), 1);
  // The look speeds take the new sensitivity (in the scope: sensitivity / zoom × 6 per screen width).
  ASSERT_NE(view().scope(), nullptr);
  // The zoom is read from the scope instead of being written as a number, so the check holds at
  // whatever zoom the scope has; 1920 is the screen width.
  EXPECT_NEAR(view().scopeMoveSpeedCalX, 100.f / view().scope()->curentZoom * 6 / 1920, 1e-6);
  // Opened again, the screen shows the run's new settings.
  pause();
  tap("**/PauseMenu(Clone)/Settings");
  // Looked up anew, since the first window is gone and the earlier reference must not be used any
  // more.
  SettingsSc& again = *engine.world().findByName("MissionSettingsWindow(Clone)")->getComponent<SettingsSc>();
  EXPECT_TRUE(again.music->SliderStatus());
  EXPECT_EQ(again.sensitivity->value(), 100);
}

TEST_F(MissionSettings, QuitAsksFirstCancelGoesBackAndYesGoesHomeWithNothingPaid) {
  pause();
  tap("**/PauseMenu(Clone)/Quit");
  ASSERT_TRUE(exists("**/MissionWarningMessage(Clone)"));
  EXPECT_FALSE(exists("**/PauseMenu(Clone)")) << "the pause menu makes room for the question";
  auto& dialog = *engine.world().findByName("MissionWarningMessage(Clone)")->getComponent<CancelScript>();
  EXPECT_EQ(dialog.setTitle(), "Are you sure you want to quit the game?");
  EXPECT_EQ(dialog.NoButtonText(), "Cancel");
  EXPECT_EQ(dialog.setColor(), (plat::Color{0.8490566f, 0.8490566f, 0.8490566f, 1}));
  // Opening the question must not start a scene change; that waits for the answer.
  EXPECT_TRUE(sceneSwitch->calls.empty());

  tap("**/MissionWarningMessage(Clone)/No");
  // Lets one frame pass before checking that the dialog is gone and the pause menu is back.
  engine.step();
  EXPECT_FALSE(exists("**/MissionWarningMessage(Clone)"));
  EXPECT_TRUE(exists("**/PauseMenu(Clone)"));
  EXPECT_TRUE(sceneSwitch->calls.empty()) << "cancel stays in the mission";
  // Cancelling returns to the pause menu, not to play, so time still stands.
  EXPECT_EQ(plat::Time::scale(), 0);

  tap("**/PauseMenu(Clone)/Quit");
  tap("**/MissionWarningMessage(Clone)/Yes");
  // Comparing the whole list also proves that quitting asked for one scene change and no restart.
  EXPECT_EQ(sceneSwitch->calls, (std::vector<std::string>{"loadSceen:2:Mountain"}));
  EXPECT_EQ(StaticValue::ernedMoney, 0);
  EXPECT_EQ(StaticValue::playerLevelXp, 0);
  // The run's settings travel home through the static gameSet, so it has to be filled when the
  // scene is left.
  ASSERT_TRUE(StaticValue::gameSet);
  EXPECT_EQ(StaticValue::gameSet->gameDifficulty, GameSettings::gameDiffic::Normal);
  // The time scale is global; left at 0 it would freeze the scene that follows.
  EXPECT_EQ(plat::Time::scale(), 1);
}
