// The hub against the real server: the record's currencies and level on screen, carried mission
// awards counting up and reaching the server, the back key's question and the quit that waits
// for the save, focus loss, the level display, the daily streak and the bought bonus.

#include <filesystem>

#include "game/hub/shop_bonuses.h"
#include "game/profile/data.h"
#include "game/profile/formater.h"
#include "game/profile/save_and_load_data.h"
#include "game/profile/time_format.h"
#include "game/ui/cancel_script.h"
#include "platform/audio/audio_system.h"
#include "platform/render/quality.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "tests/game/hub/hub_fixture.h"

using namespace hub_testing;

namespace {

std::string textAt(plat::World& w, std::string_view path) {
  plat::GameObject* o = w.findByPath(path);
  auto* t = o ? o->getComponent<plat::Text>() : nullptr;
  return t ? t->text() : "<none>";
}

// Knows a single bonus, DoubleMoney, and answers nullopt for every other name. It registers itself
// when it awakes, but a later setCurrent call replaces it, so a test that opens the hub afterwards
// has to register it again.
class TwoHourBonus : public plat::ComponentT<TwoHourBonus>, public ShopBonuses {
 public:
  static constexpr std::string_view kTypeName = "TwoHourBonus";
  void awake() override { ShopBonuses::setCurrent(this, this); }
  std::optional<std::int32_t> bonusHours(const std::string& name) const override {
    return name == "DoubleMoney" ? std::optional(2) : std::nullopt;
  }
  const plat::Sprite* bonusImage(const std::string&) const override { return nullptr; }
};

}  // namespace

// The hub must show the record's values and place offers by the record's finished missions,
// whatever flags the board held before.
TEST_F(HubTest, AFreshAccountShowsItsMoneyGoldAndLevelAndTheFirstOpenOffers) {
  signInGuest();
  // Offer 1 is marked finished only on the board, while the record names 0 and 3. The placed list
  // below has 1 in it and lacks 0 and 3, which proves the flags were rewritten from the record.
  board->offers[1].finisfed = true;  // the board's flags are the hub's to set
  channel->uDat.missionFinished = "0;3";
  MainGameRuner& hub = openHub();
  EXPECT_EQ(hub.money, 1000);
  EXPECT_EQ(hub.gold, 100);
  EXPECT_EQ(hub.playerLevel, 1);
  EXPECT_EQ(textAt(world(), "MainCanvas/SafeScreenArea/TopRow/Money"), Formater::moneyFormat(1000));
  EXPECT_EQ(textAt(world(), "MainCanvas/SafeScreenArea/TopRow/Gold"), Formater::moneyFormat(100));
  EXPECT_EQ(textAt(world(), "MainCanvas/SafeScreenArea/TopRow/PlayerLevel"), "1");
  EXPECT_EQ(textAt(world(), "MainCanvas/SafeScreenArea/TopRow/PlayerName"), *channel->uDat.userN);
  EXPECT_EQ(board->placed, (std::vector<int>{1, 2, 4, 5, 6, 7}));
  EXPECT_TRUE(hub.rotateEnable);
  EXPECT_TRUE(hub.canSelectObject());
}

// Follows 250 money and 120 points from the static carry-over through the start's save, the queued
// count and a save in mid-count. The server must hold the full sums throughout, while the hub's
// own fields lag behind.
TEST_F(HubTest, CarriedMoneyAndPointsCountUpOneAfterAnotherOnceTheLoadingScreenEndsAndReachTheServerWhole) {
  signInGuest();
  StaticValue::ernedMoney = 250;
  StaticValue::playerLevelXp = 120;
  StaticValue::gameSet = GameSettings{};
  // With false the loading screen's end is not signalled, so the test can look at the waiting
  // state first and release the count itself through StartAllAinmations.
  MainGameRuner& hub = openHub(false);
  EXPECT_FALSE(hub.rotateEnable) << "input waits for the loading screen";
  engine.runFor(3);
  EXPECT_EQ(hub.money, 1000) << "awards wait for the loading screen";
  // The carry-over is emptied although the money still reads 1000: the hub has taken the award
  // over, so another hub start could not pay it a second time.
  EXPECT_EQ(StaticValue::ernedMoney, 0);
  EXPECT_TRUE(std::filesystem::exists(engine.dataFolder().path() / SaveAndLoadData::kFileName));
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"CountFinishedMissions"}));
  // The awards are the player's before they count up: the start's save sends them whole.
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kMoney), "1250");
  EXPECT_EQ(playerColumn(serverRows(), kXp), "120");

  hub.StartAllAinmations();
  // 250 comes in ten steps of 25, so the count is under way but unfinished here. The two bounds
  // below depend on this timing.
  engine.runFor(1.1);  // the pack's lead, then the first steps
  EXPECT_GT(hub.money, 1000);
  EXPECT_LT(hub.money, 1250);
  EXPECT_EQ(hub.playerLevelXp, 0) << "points wait for the money";
  // The device's focus goes in the middle of the count: the save still sends the whole awards.
  hub.onApplicationFocus(false);
  ASSERT_TRUE(settle());
  // The hub still shows less than 1250 while the server row already reads 1250, so the save must
  // add the part not yet counted to the displayed sum.
  EXPECT_LT(hub.money, 1250);
  EXPECT_EQ(playerColumn(serverRows(), kMoney), "1250");
  EXPECT_EQ(playerColumn(serverRows(), kXp), "120");
  // Leaves time for the rest of the money and then for the points, which come as 15 steps of 8.
  engine.runFor(2.5);
  EXPECT_EQ(hub.money, 1250);
  EXPECT_EQ(hub.playerLevelXp, 120);
  // A last look at the server after the count: the awards must not have been added again on top of
  // the sums saved earlier.
  ASSERT_TRUE(settle());
  std::string rows = serverRows();
  EXPECT_EQ(playerColumn(rows, kMoney), "1250");
  EXPECT_EQ(playerColumn(rows, kXp), "120");
  EXPECT_EQ(playerColumn(rows, kGold), "100");
}

// Answers the dialog twice: No must give the input back and leave the game running, Yes must save
// locally, send the main data and quit only after the server has answered.
TEST_F(HubTest, TheBackKeyAsksBeforeQuittingAndTheQuitWaitsForTheSave) {
  signInGuest();
  MainGameRuner& hub = openHub();
  plat::InputDriver input(world());
  // Looks the dialog up anew on each call, because an answer destroys the clone and a kept pointer
  // would dangle.
  auto dialog = [&] { return world().findByPath("MainCanvas/SafeScreenArea/ConfirmDialog(Clone)"); };

  input.press(plat::Key::Back);
  engine.step();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->getComponent<CancelScript>()->setTitle(), "Are you sure you want to quit the game?");
  EXPECT_FALSE(hub.rotateEnable);
  world()
      .findByPath("MainCanvas/SafeScreenArea/ConfirmDialog(Clone)/No")
      ->getComponent<plat::Button>()
      ->press();
  // The closing takes effect over the next frames, so the lookup is made only after they have run.
  engine.steps(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_TRUE(hub.rotateEnable);
  EXPECT_FALSE(plat::Application::quitRequested());

  // The save's answer comes late; the quit waits for it.
  hub.money = 4321;
  // The limit has to exceed the 800 ms delay set below; otherwise the save would time out and this
  // would test the failure path instead.
  SaveDataC::requestTimeout = 3s;
  rig.proxy.slowBy = 800ms;
  // Only the main data message is slowed, so the measured wait belongs to the quit's own save.
  rig.proxy.setFault(e2e::Fault::Slow, int(TransportData::dataTrasport::UpdateMainDat));
  input.press(plat::Key::Back);
  engine.step();
  // Measured on the steady clock, since the proxy delays the answer in real time and not in the
  // engine's stepped time.
  auto pressed = std::chrono::steady_clock::now();
  world()
      .findByPath("MainCanvas/SafeScreenArea/ConfirmDialog(Clone)/Yes")
      ->getComponent<plat::Button>()
      ->press();
  // No frame has run since the press, so the file must have been written within the button's
  // handler, before the network answers.
  EXPECT_TRUE(std::filesystem::exists(engine.dataFolder().path() / SaveAndLoadData::kFileName))
      << "the local file is written first";
  EXPECT_FALSE(plat::Application::quitRequested());
  ASSERT_TRUE(pump([] { return plat::Application::quitRequested(); }, 10s, 16ms));
  // The bound lies 100 ms under the delay to leave room for timing jitter, yet far above what a
  // quit without waiting would take.
  EXPECT_GE(std::chrono::steady_clock::now() - pressed, 700ms);
  EXPECT_FALSE(channel->ConnectionErrorStop);
  EXPECT_EQ(playerColumn(serverRows(), kMoney), "4321");
}

// The opposite case to the late but valid answer: here the delay of 3 s is longer than the limit
// of 1 s, so the quit must go ahead without the answer.
TEST_F(HubTest, TheQuitWaitsNoLongerThanTheSavesTimeOut) {
  signInGuest();
  openHub();
  SaveDataC::requestTimeout = 1s;
  rig.proxy.slowBy = 3s;
  rig.proxy.setFault(e2e::Fault::Slow, int(TransportData::dataTrasport::UpdateMainDat));
  plat::InputDriver(world()).press(plat::Key::Back);
  engine.step();
  auto pressed = std::chrono::steady_clock::now();
  world()
      .findByPath("MainCanvas/SafeScreenArea/ConfirmDialog(Clone)/Yes")
      ->getComponent<plat::Button>()
      ->press();
  ASSERT_TRUE(pump([] { return plat::Application::quitRequested(); }, 10s, 16ms));
  auto waited = std::chrono::steady_clock::now() - pressed;
  // The lower bound shows that the quit did wait for about the whole limit, the upper one that it
  // did not hold on until the answer at 3 s.
  EXPECT_GE(waited, 900ms);
  EXPECT_LT(waited, 2500ms);
  EXPECT_TRUE(channel->ConnectionErrorStop)
      << "the late answer counts as a failure, and the save waits in the queue";
}

TEST_F(HubTest, LosingFocusSavesTheMainData) {
  signInGuest();
  MainGameRuner& hub = openHub();
  // Set straight on the hub and not in the record, so the rows below can only match if the save
  // reads the hub's fields.
  hub.money = 1777;
  hub.gold = 55;
  // Goes through the world, which has to pass the event on to the hub, rather than calling the
  // hub's handler directly.
  world().setApplicationFocus(false);
  ASSERT_TRUE(settle());
  std::string rows = serverRows();
  EXPECT_EQ(playerColumn(rows, kMoney), "1777");
  EXPECT_EQ(playerColumn(rows, kGold), "55");
}

// Level, bar and icon are all derived from the points, both at the start and while points are
// being counted up.
TEST_F(HubTest, TheLevelBarAndRankIconFollowThePoints) {
  signInGuest();
  // Level 3 begins after 600 points and spans 600, so 700 points stand 100 into it and the bar is
  // filled to 100/600.
  channel->uDat.xpPoints = 700;
  MainGameRuner& hub = openHub();
  EXPECT_EQ(hub.playerLevel, 3);
  EXPECT_FLOAT_EQ(hub.levelBar->fillAmount(), 100.f / 600.f);
  EXPECT_EQ(textAt(world(), "MainCanvas/SafeScreenArea/TopRow/PlayerLevel"), "3");
  ASSERT_NE(hub.ranksImage->sprite, nullptr);
  EXPECT_EQ(hub.ranksImage->sprite->texture().name(), "3");
  // Points counted up carry the level on; the icon follows.
  hub.addAnimationToQueue({animationsToPlay::Awards::xp, 600, ""});
  engine.runFor(3);
  EXPECT_EQ(hub.playerLevelXp, 1300);
  EXPECT_EQ(hub.playerLevel, 4);
  EXPECT_EQ(hub.ranksImage->sprite->texture().name(), "4");
}

// The fall for missed days and the rise for today are applied together at the start, and once
// only.
TEST_F(HubTest, TheDailyStreakIsCheckedOnceADayAndFallsForMissedDays) {
  signInGuest();
  // Last signed in on the 10th at 18:00 with a streak of 5; the hub opens at noon on the 13th.
  channel->uDat.lastLogInTime = Formater::FormatTime(at(2026, 3, 10, 18));
  channel->uDat.daysPlayingInRow = 5;
  // Must come before the hub opens, because the start already compares the stored sign-in with
  // this clock.
  engine.wallClock().set(at(2026, 3, 13, 12));
  MainGameRuner& hub = openHub();
  EXPECT_EQ(hub.daysOfPlayingInRow, 4) << "two whole days missed, then today counted";
  // Not an exact match, since the clock runs on during the frames the hub takes to open.
  EXPECT_GE(hub.lastLogin, at(2026, 3, 13, 12)) << "the day is moved on";
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kDaysInRow), "4");

  // The rest of the day counts nothing more.
  engine.runFor(12);
  EXPECT_EQ(hub.daysOfPlayingInRow, 4);
}

// The window and the loading screen both hold the input back; the end of one must not release what
// the other still holds.
TEST_F(HubTest, ADailyBonusWindowHoldsTheHubUntilItIsClosed) {
  signInGuest();
  channel->uDat.lastLogInTime = Formater::FormatTime(at(2026, 3, 9, 10));
  channel->uDat.daysPlayingInRow = 1;
  plat::GameObject& window = world().createTemplate("DailyBonusWindow");
  // The button is a child of the template, so the clone brings its own copy, and it is that copy
  // which the test presses.
  plat::GameObject& back = world().createObject("BackButtonDailyBonus", &window.transform());
  back.addComponent<plat::Button>();
  // The window is handed over in the setup callback so that the start finds it when it grants the
  // bonus; by the time openHub returns, the clone is already on screen.
  MainGameRuner& hub = openHub(true, [&](MainGameRuner& h) { h.DailyBonusWindow = &window; });
  plat::GameObject* shown = world().findByPath("MainCanvas/SafeScreenArea/DailyBonusWindow(Clone)");
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(hub.dailyBonusClose);
  EXPECT_FALSE(hub.rotateEnable) << "the loading screen's end does not unlock under the window";
  EXPECT_FALSE(hub.topRow->activeSelf());
  // The streak has risen from 1 to 2 although the window is still open, so the bonus does not
  // depend on closing it.
  EXPECT_EQ(hub.daysOfPlayingInRow, 2);
  world()
      .findByPath("MainCanvas/SafeScreenArea/DailyBonusWindow(Clone)/BackButtonDailyBonus")
      ->getComponent<plat::Button>()
      ->press();
  engine.step();
  EXPECT_EQ(world().findByPath("MainCanvas/SafeScreenArea/DailyBonusWindow(Clone)"), nullptr);
  EXPECT_TRUE(hub.dailyBonusClose);
  EXPECT_TRUE(hub.rotateEnable);
  EXPECT_TRUE(hub.topRow->activeSelf());
}

TEST_F(HubTest, ANewDayBeginningWhileTheHubIsOpenCountsForTheStreak) {
  signInGuest();
  channel->uDat.lastLogInTime = Formater::FormatTime(at(2026, 3, 10, 8));
  channel->uDat.daysPlayingInRow = 2;
  // Six seconds before midnight: the check after 5 s falls at about 23:59:59 and the one after 10
  // s at about 00:00:04. A slower start would push the first check over midnight and break the
  // test.
  engine.wallClock().set(at(2026, 3, 10, 23, 59, 54));
  MainGameRuner& hub = openHub();
  EXPECT_EQ(hub.daysOfPlayingInRow, 2) << "same day: no bonus";
  engine.runFor(5.5);  // the first five-second check, still on the 10th
  EXPECT_EQ(hub.daysOfPlayingInRow, 2);
  engine.runFor(5);  // the next check finds the 11th
  EXPECT_EQ(hub.daysOfPlayingInRow, 3);
  EXPECT_GE(hub.lastLogin, at(2026, 3, 11));
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kDaysInRow), "3");
  // Two more checks on the 11th must leave the streak alone, because lastLogin has moved to the
  // new day.
  engine.runFor(10);
  EXPECT_EQ(hub.daysOfPlayingInRow, 3);
}

// Buys a bonus, moves the wall clock in two jumps to its end, and checks the display, the hub's
// state and the server row at each stage.
TEST_F(HubTest, ATwoHourBonusCountsDownAndClearsItselfOnTheServer) {
  signInGuest();
  // Created in the start scene, apart from the hub's own scene. The pointer stays valid for the
  // second registration after the hub has opened.
  auto& twoHours =
      world().createObjectIn(*world().findScene("StartScean"), "Shop").addComponent<TwoHourBonus>();
  MainGameRuner& hub = openHub();
  // In place of the shipped shop, whose bonuses last 1, 6 and 24 hours.
  ShopBonuses::setCurrent(&twoHours, &twoHours);
  ASSERT_TRUE(hub.lastBuyedBonus("DoubleMoney"));
  hub.UpdateBonus();
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kBonusName), "DoubleMoney");
  plat::GameObject* bonus = world().findByPath("MainCanvas/SafeScreenArea/TopRow/Bonus");
  EXPECT_TRUE(bonus->activeSelf());
  EXPECT_TRUE(hub.bonusBuyed());
  std::string first = textAt(world(), "MainCanvas/SafeScreenArea/TopRow/Bonus/TimeText");
  engine.wallClock().advance(std::chrono::minutes(30));
  // The display is refreshed from time to time and not by the clock jump itself, so a little over
  // five seconds must run before the text can be read.
  engine.runFor(5.1);
  std::string later = textAt(world(), "MainCanvas/SafeScreenArea/TopRow/Bonus/TimeText");
  EXPECT_NE(first, later);
  // 7200 s less the 1800 s jump and the 5 s just run leaves 5395 s. The formatter makes the
  // expected text, so only the number of seconds is tested here.
  EXPECT_EQ(later, TimeFormat::calculateTimeToStrTwoDigits(2 * 3600 - 30 * 60 - 5, false));
  // With the first jump this makes 120 minutes, the whole length of the bonus; the seconds run in
  // between carry it past the end.
  engine.wallClock().advance(std::chrono::minutes(90));
  engine.runFor(5.1);
  EXPECT_FALSE(bonus->activeSelf());
  EXPECT_FALSE(hub.bonusBuyed());
  ASSERT_TRUE(settle());
  EXPECT_EQ(playerColumn(serverRows(), kBonusName), "");
}

// Goes through the refusals one at a time, then checks that everything the mission needs was put
// into the static carry-over before the scene load was asked for.
TEST_F(HubTest, PlayingCarriesTheScopedSelectedRifleAndRefusesWithoutOne) {
  signInGuest();
  MainGameRuner& hub = openHub();
  MisionInfoSc offer;
  offer.ID = 4;
  EXPECT_FALSE(hub.PlayMission(&offer, "Mountain")) << "a new account has no rifle";
  // Selecting the rifle is enough to get past the first refusal. It has not been bought, so what
  // stops the next call is the missing scope.
  hub.selectedGun = hub.findSelectedGun("BoltRifle");
  ASSERT_TRUE(hub.selectedGun);
  EXPECT_FALSE(hub.PlayMission(&offer, "Mountain")) << "no scope fitted";
  // Any scope serves, so the first of the catalogue is taken and the carried name is compared with
  // that same entry.
  hub.findSelectedGun("BoltRifle")->scopeOnGun = hub.loadScope.front();
  hub.findSelectedGun("BoltRifle")->magInGun = hub.loadMag.front();
  EXPECT_TRUE(hub.PlayMission(&offer, "Mountain"));
  ASSERT_TRUE(StaticValue::selectedGun.has_value());
  EXPECT_EQ(StaticValue::selectedGun->gun, "BoltRifle");
  EXPECT_EQ(StaticValue::selectedGun->scope, hub.loadScope.front()->object().name());
  ASSERT_TRUE(StaticValue::selectedGunInfo.has_value());
  EXPECT_EQ(StaticValue::selectedGunInfo->name, hub.selectedGun->info.name);
  ASSERT_TRUE(StaticValue::missionInfo.has_value());
  EXPECT_EQ(StaticValue::missionInfo->ID, 4);
  ASSERT_TRUE(StaticValue::gameSet.has_value());
  EXPECT_EQ(StaticValue::gameSet->sensitivity, 160);
  // The load must be the controller's last call, with the carry-over above already filled.
  EXPECT_EQ(controller->calls.back(), "loadSceen:1:Mountain");
}

// The record links a rifle to its parts by partsId, and a part or rifle counts as owned only when
// its building flag is true. The flag therefore means built, not being built.
TEST_F(HubTest, OwnedItemsAndFittedPartsComeFromTheRecord) {
  signInGuest();
  UserDat& u = channel->uDat;
  // Whatever the new account came with is removed, so the ownership seen below comes only from the
  // rows added here.
  u.partsB.clear();
  u.gunB.clear();
  auto part = [&](std::int32_t id, const char* name, PartsItem::partsType type, bool built) {
    PartsItem p;
    p.partsId = id;
    p.nameParts = name;
    p.type = type;
    p.building = built;
    u.partsB.push_back(p);
  };
  part(7, "ScopeBolt", PartsItem::partsType::scope, true);
  part(8, "BulletTracer", PartsItem::partsType::bullet, true);
  part(9, "BipodLight", PartsItem::partsType::bipod, false);  // still building: not owned
  GunItem bolt;
  bolt.itemName = "BoltRifle";
  // -1 stands for no stored part. For the magazine the hub falls back on the rifle's basic one;
  // for the bipod the place stays empty.
  bolt.mag = -1;
  // Matches the partsId 7 given to ScopeBolt above, as the 8 below matches BulletTracer. A changed
  // id would leave the rifle without that part.
  bolt.scope = 7;
  bolt.bipod = -1;
  bolt.bullets = 8;
  bolt.selectedGun = true;
  bolt.building = true;
  u.gunB.push_back(bolt);
  // Copies the part ids as well, and differs only in name, selection and the building flag, so the
  // flag alone decides that it is not owned.
  GunItem m24 = bolt;
  m24.itemName = "M24";
  m24.selectedGun = false;
  m24.building = false;
  u.gunB.push_back(m24);

  MainGameRuner& hub = openHub();
  // Searches by object name. A name missing from the catalogue is reported as a failure, so it
  // cannot pass for an item that is not owned.
  auto owned = [](const std::vector<plat::Ref<itemInfoComponent>>& catalogue, std::string_view name) {
    for (auto& i : catalogue)
      if (i->object().name() == name) return i->info.bought;
    ADD_FAILURE() << "no item " << name;
    return false;
  };
  EXPECT_TRUE(owned(hub.loadGun, "BoltRifle"));
  EXPECT_FALSE(owned(hub.loadGun, "M24")) << "a rifle still building is not owned";
  EXPECT_TRUE(owned(hub.loadScope, "ScopeBolt"));
  EXPECT_FALSE(owned(hub.loadScope, "ScopeHunter"));
  EXPECT_TRUE(owned(hub.loadMag, "MagBolt5")) << "basic items are always owned";
  EXPECT_FALSE(owned(hub.loadMag, "MagBolt10"));
  EXPECT_FALSE(owned(hub.loadBipod, "BipodLight"));
  ASSERT_TRUE(hub.selectedGun);
  EXPECT_EQ(hub.selectedGun->object().name(), "BoltRifle");
  const itemInfoComponent& fitted = *hub.findSelectedGun("BoltRifle");
  ASSERT_TRUE(fitted.scopeOnGun);
  EXPECT_EQ(fitted.scopeOnGun->object().name(), "ScopeBolt");
  ASSERT_TRUE(fitted.magInGun) << "magazine -1: the rifle's basic magazine";
  EXPECT_EQ(fitted.magInGun->object().name(), "MagBolt5");
  EXPECT_FALSE(fitted.bipodOnGun);
  // The rifle's info takes its bullet type from the fitted part with id 8.
  EXPECT_EQ(hub.selectedGun->info.bulletType, sameInfo::bullet::tracer);
  // Catalogues are sorted by the station level they need.
  for (std::size_t i = 1; i < hub.loadScope.size(); ++i)
    EXPECT_LE(hub.loadScope[i - 1]->info.prchedMechanicLevel, hub.loadScope[i]->info.prchedMechanicLevel);

  // A null offer is accepted: only the rifle and its scope decide whether the mission starts.
  EXPECT_TRUE(hub.PlayMission(nullptr, "Mountain"));
  // Parts travel by object name, and the basic magazine put in for -1 is carried just like a
  // stored part.
  EXPECT_EQ(*StaticValue::selectedGun,
            (StaticValue::CarriedRifle{"BoltRifle", "ScopeBolt", "MagBolt5", "", "BulletTracer"}));
}

// Opens the hub twice: first with nothing carried, so that the file decides, then with carried
// settings, which win over the file except for the difficulty.
TEST_F(HubTest, SettingsComeFromTheLocalFileUnlessAMissionCarriedThem) {
  signInGuest();
  Data file;
  file.sensitivity = 240;
  file.graphicSetings = 1;
  file.sound = true;
  file.gameDifficulty = 2;
  file.dailyMissions = "4,1,2,0,6,3,0";
  SaveAndLoadData::SaveDataSame(engine.dataFolder(), file);
  channel->uDat.lastLogInTime = Formater::FormatTime(at(2026, 3, 10, 8));  // today's set is the file's
  {
    MainGameRuner& hub = openHub();
    EXPECT_EQ(hub.gameSettings.sensitivity, 240);
    EXPECT_EQ(hub.gameSettings.graphicSetings, GameSettings::graphicSet::Low);
    EXPECT_TRUE(hub.gameSettings.sound);
    EXPECT_EQ(hub.gameSettings.gameDifficulty, GameSettings::gameDiffic::Hard);
    ASSERT_TRUE(hub.dailyMissionsC);
    EXPECT_EQ(hub.dailyMissionsC->sMissionsInfoToSave(), "4,1,2,0,6,3,0");
    EXPECT_EQ(plat::Quality::rawLevel(), 1);
    // The first hub has to be gone before the second opens. The block also ends the reference to
    // it, which would otherwise dangle.
    world().unloadScene("MainGarage");
    engine.steps(5);
  }
  GameSettings carried;
  carried.sensitivity = 90;
  StaticValue::gameSet = carried;
  MainGameRuner& hub = openHub();
  EXPECT_EQ(hub.gameSettings.sensitivity, 90);
  EXPECT_EQ(hub.gameSettings.gameDifficulty, GameSettings::gameDiffic::Hard)
      << "the difficulty is the file's";
  // The file held 240, so reading 90 back shows that the start wrote the carried value to disk.
  EXPECT_EQ(SaveAndLoadData::LoadData(engine.dataFolder())->sensitivity, 90) << "and the file takes them";
}

// The reset clears the local file and the hub's lists and then reloads; money and the rest of the
// server record must survive.
TEST_F(HubTest, TheResetDeletesOnlyTheLocalFileAndLoadsTheHubAgain) {
  signInGuest();
  MainGameRuner& hub = openHub();
  hub.SaveData();
  std::filesystem::path local = engine.dataFolder().path() / SaveAndLoadData::kFileName;
  ASSERT_TRUE(std::filesystem::exists(local));
  // Gives the reset something to clear; with no mission finished, the check for eight false flags
  // would pass without any reset.
  hub.allMissions[2].finisfed = true;
  hub.RestartToMainSettings();
  EXPECT_FALSE(std::filesystem::exists(local));
  EXPECT_EQ(hub.SetMissionsInfoFinished(), std::vector<bool>(8, false));
  EXPECT_EQ(hub.BuyedGuns(), std::vector<bool>(hub.loadGun.size(), false));
  // The reference turns empty when the old hub is destroyed. Waiting for that as well as for a
  // current hub keeps the old one from being taken for the new.
  plat::Ref<MainGameRuner> before = &hub;
  ASSERT_TRUE(pump([&] { return !before && MainGameRuner::self() != nullptr; }));
  engine.step();
  EXPECT_EQ(MainGameRuner::self()->money, 1000) << "the record itself is kept";
  EXPECT_NE(world().findScene("StartScean"), nullptr);
}

TEST_F(HubTest, SoundsPlayOnlyWhileNotSilencedAndButtonSoundsRestForAFifthOfASecond) {
  signInGuest();
  MainGameRuner& hub = openHub();
  plat::AudioSystem& audio = plat::AudioSystem::of(world());
  EXPECT_FALSE(audio.find(plat::AudioEventKind::Play, "GarageMusic").empty()) << "the music starts";
  audio.clearLog();
  // Two presses in the same frame and a third 0.1 s later give one sound, as all fall within the
  // rest of 0.2 s.
  hub.PlayPressButtonAudio();
  hub.PlayPressButtonAudio();
  engine.runFor(0.1);
  hub.PlayPressButtonAudio();
  EXPECT_EQ(audio.find(plat::AudioEventKind::OneShot, "PressButton").size(), 1u);
  engine.runFor(0.15);
  // 0.25 s after the first press but only 0.15 s after the third: it sounds, so a refused press
  // does not start the rest anew.
  hub.PlayPressButtonAudio();
  EXPECT_EQ(audio.find(plat::AudioEventKind::OneShot, "PressButton").size(), 2u);

  // 30 gold comes as 15 steps of 2, hence the 15 coins counted below.
  hub.addAnimationToQueue({animationsToPlay::Awards::gold, 30, ""});
  engine.runFor(2.5);
  EXPECT_EQ(hub.gold, 130);
  EXPECT_EQ(audio.find(plat::AudioEventKind::OneShot, "Coins").size(), 15u) << "a coin for each step";

  hub.gameSettings.sound = true;  // silenced
  audio.clearLog();
  hub.PlayCoinsSound();
  hub.PlayStartBuildingSound();
  // Lets the button's rest run out, so the silence that follows can only come from the sound
  // switch.
  engine.runFor(0.3);
  hub.PlayPressButtonAudio();
  EXPECT_TRUE(audio.find(plat::AudioEventKind::OneShot).empty());
  hub.MuteBackgroundMusic(true);
  EXPECT_FALSE(audio.find(plat::AudioEventKind::Mute).empty());
}

TEST_F(HubTest, TheSafePanelFollowsTheDevicesSafeArea) {
  signInGuest();
  openHub();
  // The anchors are fractions of the 1920 x 1080 screen: 1800/1920 = 0.9375 across and 1000/1080,
  // about 0.926, upwards.
  plat::Screen::setSafeArea({0, 0, 1800, 1000});
  engine.step();
  auto* rt = world().findByPath("MainCanvas/SafeScreenArea")->getComponent<plat::RectTransform>();
  EXPECT_FLOAT_EQ(rt->anchorMax().x, 1800.f / 1920.f);
  EXPECT_FLOAT_EQ(rt->anchorMax().y, 1000.f / 1080.f);
  // The panel must also grow back when the area is whole again, with the hub still open.
  plat::Screen::resetSafeArea();
  engine.step();
  EXPECT_FLOAT_EQ(rt->anchorMax().x, 1);
}
