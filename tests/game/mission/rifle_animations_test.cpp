// Rifle families: when the rifle may act again after a shot or a reload, the bolt's cycle, the
// single-bullet reload and the half-automatic's quick reload, timed from the clips' lengths.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/mission/bolt_rifles_animatio_n_sc.h"
#include "game/mission/bullet_bolt_rifle.h"
#include "game/mission/half_automatic_gun.h"
#include "game/mission/main_animations_script.h"
#include "tests/game/targets/map_fixture.h"

namespace {

// One simulated step, 10 ms. A wait ends on the first frame at or past its time, so a measured
// moment can come up to one frame late, and most checks below allow kFrame for that.
constexpr float kFrame = 0.01f;

// The rifle as the animation component sees it: bullet counts, sounds played and the moments the
// view controller was told an action ended.
class Rifle final : public plat::ComponentT<Rifle>, public AnimatedRifle {
 public:
  static constexpr std::string_view kTypeName = "TestRifle";
  int bulletsInGun = 5;
  int maxBulletsInGun = 5;
  int shown = 0;
  std::vector<std::pair<std::string, double>> sounds;

  void ShowGui() override { ++shown; }
  // Keeps the clip's name with the game time at which it was asked for, which soundAt() later
  // compares with the moment of the trigger pull.
  void playSound(plat::AudioClip* clip) override { sounds.emplace_back(clip->name(), plat::Time::time()); }
  int getBulletsInGun() const override { return bulletsInGun; }
  int getMaxBulletsInGun() const override { return maxBulletsInGun; }
};

// Every expected time in these tests is built from these clip lengths, so changing one here
// changes sums such as 0.8 + 0.5 below. Each state carries its clip's own name and runs at speed
// 1.
plat::AnimatorController handsController() {
  plat::AnimatorController c("Hands");
  c.parameters = {{"Reload", plat::AnimParamType::Int}};
  const std::pair<const char*, float> clips[] = {{"metarig|StartAnim", 1.5f},    {"metarig|Fire", 0.8f},
                                                 {"metarig|Reload", 2.0f},       {"metarig|Load", 0.9f},
                                                 {"metarig|Open", 0.6f},         {"metarig|Close", 0.7f},
                                                 {"metarig|ReloadFullMag", 1.2f}};
  for (auto [name, length] : clips) {
    c.clips.push_back({name, length, false, {}});
    c.states.push_back({name, name, 1});
  }
  return c;
}

// One rifle on its own small map. The member order matters: object and rifle are references
// initialised from map, and the animator is given the address of controller, so all of them must
// live together in this struct.
struct Hands {
  mapTest::Map map;
  plat::AnimatorController controller = handsController();
  plat::AudioClip fire{"Shot", 1}, reload{"Push", 0.3f}, load{"Bolt", 0.5f}, open{"Open", 0.3f},
      close{"Close", 0.3f}, full{"Mag", 1}, opening{"Draw", 1};
  plat::GameObject& object = map.object("Hands", {0, 0, 0});
  Rifle& rifle = object.addComponent<Rifle>();
  MainAnimationsScript* anim = nullptr;

  template <class Family>
  Family& add() {
    // The Animator is added before the family, and one frame runs before the rifle is handed back.
    // Clips that a test assigns afterwards, such as loadSound or openSound, are therefore set
    // after that first frame.
    object.addComponent<plat::Animator>().setController(&controller);
    auto& f = object.addComponent<Family>();
    f.fireSound = &fire;
    f.FireSoundStart = 0.2f;
    f.reloadSound = &reload;
    f.startAnimSound = &opening;
    f.startAnimSoundStart = 0.4f;
    anim = &f;
    map.world.step(kFrame);
    return f;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) map.world.step(kFrame);
  }
  // Game seconds until the rifle may act again and was told so.
  double untilReady() {
    const double start = map.now();
    // Being free to act is not enough: ShowGui() must also be called again after this point. Call
    // untilReady() while the action is still running, or the call it waits for has already been
    // counted. After 2000 frames (20 s) it gives up, so a rifle that never gets ready fails the
    // time check instead of hanging.
    const int before = rifle.shown;
    for (int i = 0; i < 2000 && !(anim->getCanPlayAnimation() && rifle.shown > before); ++i) frames(1);
    return map.now() - start;
  }
  // Here nth counts from 0 and drops only when the name matches, since && skips the decrement
  // otherwise. With nth = 1 the first match is passed over and the second returned. A sound that
  // was not played gives -1.
  double soundAt(const std::string& name, int nth = 0) const {
    for (auto& [n, t] : rifle.sounds)
      if (n == name && nth-- == 0) return t;
    return -1;
  }
  int soundCount(const std::string& name) const {
    int n = 0;
    for (auto& s : rifle.sounds) n += s.first == name;
    return n;
  }
  std::string_view state() { return object.getComponent<plat::Animator>()->currentState(); }
};

struct FamilyCase {
  const char* family;
  // A factory rather than a rifle, so that each case builds its family on a fresh Hands with no
  // state left from the case before.
  std::function<MainAnimationsScript&(Hands&)> make;
  double fireToReady;
  double fireSound;  // after the trigger pull
};

// The plain rifle waits for the 0.8 s fire clip plus 0.5 s. The bolt families wait 1.3 s and then
// the 0.9 s load clip. The half-automatic is free after 0.3 s, before its fire clip would have
// ended. Four families play the shot at FireSoundStart (0.2 s), the bolt action at the pull
// itself.
const FamilyCase kFamilies[] = {
    {"plain", [](Hands& h) -> MainAnimationsScript& { return h.add<MainAnimationsScript>(); }, 0.8 + 0.5,
     0.2},
    {"plain, fire at speed 2",
     [](Hands& h) -> MainAnimationsScript& {
       auto& a = h.add<MainAnimationsScript>();
       // Set after the rifle is built, so the speed has to be read when the shot is played. It
       // halves the clip's 0.8 s to 0.4 s but leaves the 0.5 s pause as it is.
       a.Fire.speed = 2;
       return a;
     },
     0.4 + 0.5, 0.2},
    {"bolt action", [](Hands& h) -> MainAnimationsScript& { return h.add<BoltRiflesAnimatioNSc>(); },
     1.3 + 0.9, 0},
    {"single-bullet bolt", [](Hands& h) -> MainAnimationsScript& { return h.add<BulletBoltRifle>(); },
     1.3 + 0.9, 0.2},
    {"half-automatic", [](Hands& h) -> MainAnimationsScript& { return h.add<HalfAutomaticGun>(); }, 0.3, 0.2},
};

TEST(RifleAnimations, FireToReadyPerFamily) {
  for (const FamilyCase& c : kFamilies) {
    Hands h;
    MainAnimationsScript& a = c.make(h);
    const double pulled = h.map.now();
    a.FireAnimation();
    EXPECT_NEAR(h.untilReady(), c.fireToReady, kFrame + 1e-6) << c.family;
    EXPECT_NEAR(h.soundAt("Shot") - pulled, c.fireSound, kFrame + 1e-6) << c.family;
    // The name of the running state must be cleared once the cycle ends.
    EXPECT_TRUE(a.curentState.empty()) << c.family;
    // Ready for a second shot, which cycles the same way.
    a.FireAnimation();
    EXPECT_NEAR(h.untilReady(), c.fireToReady, kFrame + 1e-6) << c.family << ", second shot";
  }
}

TEST(RifleAnimations, BoltIsWorkedAfterTheShot) {
  Hands h;
  auto& bolt = h.add<BoltRiflesAnimatioNSc>();
  bolt.loadSound = &h.load;
  const double pulled = h.map.now();
  bolt.FireAnimation();
  EXPECT_FALSE(bolt.getCanPlayAnimation());
  h.frames(125);  // 1.25 s
  EXPECT_NE(h.state(), "metarig|Load");
  // Now 1.35 s after the pull, just past the 1.3 s at which the bolt starts. The two checks around
  // this line pin the change to a 0.1 s window.
  h.frames(10);
  EXPECT_EQ(h.state(), "metarig|Load");
  EXPECT_FALSE(bolt.getCanPlayAnimation());
  h.untilReady();
  EXPECT_NEAR(h.soundAt("Shot") - pulled, 0, 1e-6);
  // The bolt's sound comes 0.34 s into the load clip, 1.64 s after the pull.
  EXPECT_NEAR(h.soundAt("Bolt") - pulled, 1.3 + 0.34, kFrame + 1e-6);
  // The end is reported once for the whole cycle, not a second time between the shot and the bolt.
  EXPECT_EQ(h.rifle.shown, 1);
}

TEST(RifleAnimations, SingleBulletReloadOpensPushesEachMissingBulletAndCloses) {
  struct Case {
    int inMagazine;
    int pushes;
  };
  // The rifle holds 5, so the pushes are 5 minus what is left: 2 in the magazine means 3 pushes.
  for (Case c : {Case{2, 3}, Case{4, 1}, Case{0, 5}}) {
    Hands h;
    auto& rifle = h.add<BulletBoltRifle>();
    rifle.openSound = &h.open;
    rifle.closeSound = &h.close;
    rifle.startCloseSound = 0.1f;
    h.rifle.bulletsInGun = c.inMagazine;
    const double started = h.map.now();
    rifle.ReloadAnimation();
    EXPECT_FALSE(rifle.getCanPlayAnimation());
    EXPECT_EQ(rifle.bulletsToLoad, c.pushes);
    h.frames(1);
    EXPECT_EQ(h.state(), "metarig|Open");
    auto* animator = h.object.getComponent<plat::Animator>();
    EXPECT_EQ(animator->getInteger("Reload"), 1);
    // Pushes follow each other 0.25 s before the 2.0 s clip would end, so every 1.75 s. With 3
    // pushes the sounds fall at 1.75, 3.5 and 5.25 s, the closing sound at 5.35 s, and the rifle
    // is ready at 5.25 + 0.6 + 0.7 = 6.55 s.
    const double push = 2.0 - 0.25;
    h.untilReady();
    // Each wait ends on the first frame that reaches it, so each may end up to a frame late.
    EXPECT_NEAR(h.map.now() - started, c.pushes * push + 0.6 + 0.7, (c.pushes + 2) * kFrame) << c.inMagazine;
    EXPECT_EQ(h.soundCount("Push"), c.pushes);
    for (int i = 0; i < c.pushes; ++i)
      EXPECT_NEAR(h.soundAt("Push", i) - started, (i + 1) * push, (i + 1) * kFrame + 1e-6);
    EXPECT_NEAR(h.soundAt("Close") - started, c.pushes * push + 0.1, (c.pushes + 1) * kFrame + 1e-6);
    EXPECT_EQ(animator->getInteger("Reload"), 3);
    EXPECT_TRUE(rifle.curentState.empty());
    // The announced time counts whole clips, so 3 pushes give 7.3 s, more than the 6.55 s measured
    // above. Nothing here adds bullets to the test rifle, so it still sees the same number
    // missing.
    EXPECT_NEAR(rifle.GetReloadTime(), 0.6 + 2.0 * c.pushes + 0.7, 1e-5);
  }
}

TEST(RifleAnimations, ReloadStatesAndTimesPerFamily) {
  struct Case {
    const char* family;
    int inMagazine;
    const char* state;
    double ready;
  };
  const Case cases[] = {
      {"plain", 0, "metarig|Reload", 2.5},
      {"plain", 3, "metarig|Reload", 2.5},
      {"half-automatic", 0, "metarig|Reload", 2.5},
      {"half-automatic", 3, "metarig|ReloadFullMag", 1.7},  // the quick one, with bullets left
  };
  for (const Case& c : cases) {
    Hands h;
    // The cast gives both branches a common type; without it the conditional would join references
    // to two different classes.
    MainAnimationsScript& a = std::string(c.family) == "plain"
                                  ? static_cast<MainAnimationsScript&>(h.add<MainAnimationsScript>())
                                  : h.add<HalfAutomaticGun>();
    a.reloadSoundStart = 0.5f;
    if (auto* half = dynamic_cast<HalfAutomaticGun*>(&a)) half->reloadFullMagSound = &h.full;
    h.rifle.bulletsInGun = c.inMagazine;
    const double started = h.map.now();
    a.ReloadAnimation();
    EXPECT_FALSE(a.getCanPlayAnimation());
    h.frames(1);
    EXPECT_EQ(h.state(), c.state) << c.family << " " << c.inMagazine;
    // One frame has already passed for the state check, so it is taken off the expected time: 2.0
    // + 0.5 for the full reload, 1.2 + 0.5 for the quick one.
    EXPECT_NEAR(h.untilReady(), c.ready - kFrame, kFrame + 1e-6) << c.family << " " << c.inMagazine;
    const bool quick = std::string(c.state) == "metarig|ReloadFullMag";
    EXPECT_EQ(h.soundCount("Push"), quick ? 0 : 1);
    EXPECT_EQ(h.soundCount("Mag"), quick ? 1 : 0);
    if (!quick) {
      EXPECT_NEAR(h.soundAt("Push") - started, 0.5, kFrame + 1e-6);
    }
  }
}

TEST(RifleAnimations, OpeningTimeAndSoundAndTheSoundRelease) {
  Hands h;
  auto& a = h.add<BoltRiflesAnimatioNSc>();
  a.loadSound = &h.load;
  EXPECT_FLOAT_EQ(a.GetStartAnimTime(), 1.5f);
  EXPECT_FLOAT_EQ(a.GetReloadTime(), 2.0f);
  // A clip the controller does not have counts as zero seconds long.
  EXPECT_FLOAT_EQ(a.getAnimationTime({"metarig|Missing", 1}), 0);
  const double started = h.map.now();
  a.StartAnimationAnimation();
  h.frames(60);
  EXPECT_NEAR(h.soundAt("Draw") - started, 0.4, kFrame + 1e-6);
  // Set-up gave the runner the release of this rifle's sounds.
  ASSERT_EQ(h.map.runner.RemoveAllAudioSistemDel.size(), 1u);
  h.map.runner.RemoveAllAudioSistemDel.invoke();
  for (auto* clip : {&h.fire, &h.reload, &h.opening, &h.load})
    EXPECT_FALSE(clip->isDataLoaded()) << clip->name();
  // This clip was never given to the rifle, so the release must leave it loaded. It also shows
  // that clips start out loaded, which gives the checks above their meaning.
  EXPECT_TRUE(h.full.isDataLoaded());
}

}  // namespace
