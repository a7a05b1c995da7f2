#include "platform/services/desktop_adverts.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

class DesktopAdvertsTest : public testing::Test {
 protected:
  void SetUp() override {
    world.makeCurrent();
    ads = &world.addSystem<DesktopAdverts>();
    ads->started.add([this](const std::string& p) { events.push_back("started " + p); });
    ads->error.add([this](const std::string& p) { events.push_back("error " + p); });
    ads->finished.add([this](const std::string& p, AdvertResult r) {
      events.push_back("finished " + p + " " + std::string(advertResultName(r)));
    });
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame count, so a product just below a whole number does
    // not lose a frame; 0.1 s gives 6 frames.
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world.step(1.f / 60);
  }
  World world;
  DesktopAdverts* ads = nullptr;
  std::vector<std::string> events;
};

TEST_F(DesktopAdvertsTest, PlacementsLoadAfterTheStartAndAfterEachShowing) {
  EXPECT_FALSE(ads->isReady("Rewarded_Android")) << "not started";
  ads->initialize("5612801", false);
  EXPECT_EQ(ads->gameId(), "5612801");
  EXPECT_FALSE(ads->testMode());
  // Stops half a second short of the load time; the next run of 1 s ends half a second past it.
  run(DesktopAdverts::kLoadSeconds - 0.5);
  EXPECT_FALSE(ads->isReady("Rewarded_Android"));
  run(1);
  EXPECT_TRUE(ads->isReady("Rewarded_Android"));
  EXPECT_TRUE(ads->isReady("Interstitial_Android"));
  EXPECT_FALSE(ads->isReady("Banner"));
  ads->show("Rewarded_Android");
  EXPECT_FALSE(ads->isReady("Interstitial_Android")) << "one video at a time";
  run(0.1);
  ads->answer(AdvertResult::Finished);
  run(0.1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"started Rewarded_Android", "finished Rewarded_Android Finished"}));
  EXPECT_FALSE(ads->isReady("Rewarded_Android")) << "the next video loads";
  // Only the placement that was shown loads again; the other had merely been blocked by the
  // showing.
  EXPECT_TRUE(ads->isReady("Interstitial_Android"));
  run(DesktopAdverts::kLoadSeconds);
  EXPECT_TRUE(ads->isReady("Rewarded_Android"));
}

TEST_F(DesktopAdvertsTest, AShowingEndsAsTheViewerAnswersAndAnUnreadyOneFails) {
  ads->initialize("g", false);
  run(DesktopAdverts::kLoadSeconds + 0.1);
  for (AdvertResult r : {AdvertResult::Skipped, AdvertResult::Failed}) {
    // Forces the placement ready, so the second round need not wait for the load that the first
    // showing set off.
    ads->holdReady("Rewarded_Android", true);
    ads->show("Rewarded_Android");
    run(1);
    EXPECT_EQ(ads->showing(), "Rewarded_Android") << "waits for the viewer";
    ads->answer(r);
    run(0.1);
    EXPECT_TRUE(ads->showing().empty());
    EXPECT_EQ(events.back(), "finished Rewarded_Android " + std::string(advertResultName(r)));
  }
  events.clear();
  ads->holdReady("Rewarded_Android", false);
  ads->show("Rewarded_Android");
  run(0.1);
  // A show that cannot start still ends with a finished event after its error, so a caller waiting
  // only for finished gets an answer.
  EXPECT_EQ(events, (std::vector<std::string>{"error Rewarded_Android", "finished Rewarded_Android Failed"}));
  // Back to its load time, which ran from the last showing's end.
  ads->holdReady("Rewarded_Android", std::nullopt);
  // The forced state is gone, and the load time since the last showing has not yet passed.
  EXPECT_FALSE(ads->isReady("Rewarded_Android"));
  run(DesktopAdverts::kLoadSeconds);
  EXPECT_TRUE(ads->isReady("Rewarded_Android"));
}

}  // namespace
}  // namespace plat
