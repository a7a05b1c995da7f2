// The shared build queue: planned starts, rows moving up after a cancel, a skip or a finish, the
// rows already built elsewhere, and an unstarted row never counting as finished.

#include "game/workshop/build_queue.h"

#include <gtest/gtest.h>

#include <map>

#include "game/profile/date_time.h"
#include "platform/headless/engine.h"
#include "platform/scene/world.h"

namespace {

using namespace std::chrono_literals;

class BuildQueueTest : public ::testing::Test {
 protected:
  // The item belongs to the engine's world and the queue only refers to it, so a test can change
  // the item, or read its start, through the returned reference. The object's name is the one the
  // queue reports in names().
  itemInfoComponent& make(const std::string& name, int seconds) {
    plat::GameObject& o = engine.world().createObject(name);
    auto& c = o.addComponent<itemInfoComponent>();
    c.info.timeToBuildInSec = seconds;
    return c;
  }
  plat::headless::Engine engine;
  // A whole second, so a start that was not cut down to seconds differs from it.
  plat::TimePoint t0 = plat::TimePoint(std::chrono::sys_days{std::chrono::year{2026} / 3 / 10});
};

TEST_F(BuildQueueTest, WaitingRowsArePlannedBehindTheOneAheadAndKeepAStartTheyHave) {
  BuildQueue q;
  auto &a = make("A", 300), &b = make("B", 600), &c = make("C", 120);
  // The second argument is the number of open slots; add() refuses once that many rows are queued.
  ASSERT_TRUE(q.add(a, 3));
  ASSERT_TRUE(q.add(b, 3));
  EXPECT_FALSE(q.add(b, 3)) << "one item of a name";
  ASSERT_TRUE(q.add(c, 3));
  EXPECT_FALSE(q.add(make("D", 1), 3)) << "full";
  // The quarter second must vanish from A's start. B then follows at 300 s and C at 300 + 600 =
  // 900 s. plan() returns the rows whose start it set, three here and none on the second call.
  auto changes = q.plan(t0 + 250ms);
  EXPECT_EQ(a.info.startBuild, t0) << "whole seconds";
  EXPECT_EQ(b.info.startBuild, t0 + 300s);
  EXPECT_EQ(c.info.startBuild, t0 + 900s);
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_TRUE(q.plan(t0 + 10s).empty()) << "planned rows keep their starts";
}

TEST_F(BuildQueueTest, RemovingMovesTheRowsBehindUp) {
  struct Case {
    const char* what;
    std::size_t removed;
    bool finished;
    plat::TimePoint firstStart, secondStart;
  };
  // A (300 s), B (600 s), C (120 s) from t0; the change happens at t0 + 100 s.
  Case cases[] = {
      {"cancelling the first starts the second now", 0, false, t0 + 100s, t0 + 700s},
      {"cancelling a waiting row moves the next behind the first", 1, false, t0, t0 + 300s},
      {"the first finishing early starts the next at its end", 0, true, t0 + 100s, t0 + 700s},
  };
  // Fresh items are made for each case, so no start is carried over from the one before.
  for (const Case& k : cases) {
    BuildQueue q;
    auto &a = make("A", 300), &b = make("B", 600), &c = make("C", 120);
    q.add(a, 3);
    q.add(b, 3);
    q.add(c, 3);
    q.plan(t0);
    // Removing A at 100 s starts B there and C at 100 + 600 = 700 s. Removing the waiting B leaves
    // A at t0 and pulls C from 900 s to A's end at 300 s. Rows behind the removed one therefore
    // have to be planned again even though they already had a start.
    auto changes = q.remove(k.removed, t0 + 100s, k.finished);
    ASSERT_EQ(q.size(), 2u) << k.what;
    EXPECT_EQ(q.at(0)->info.startBuild, k.firstStart) << k.what;
    EXPECT_EQ(q.at(1)->info.startBuild, k.secondStart) << k.what;
    EXPECT_FALSE(changes.empty()) << k.what;
  }
}

TEST_F(BuildQueueTest, AfterAnAbsenceEveryFinishedRowLeavesInOrderAndTheNextKeepsItsPlannedStart) {
  BuildQueue q;
  auto &a = make("A", 300), &b = make("B", 600), &c = make("C", 120);
  q.add(a, 3);
  q.add(b, 3);
  q.add(c, 3);
  q.plan(t0);
  // A ends at 300 s and B at 900 s, so one call must take both out, in queue order. C began at 900
  // s and is one second into its build.
  auto done = q.completeFinished(t0 + 901s);
  ASSERT_EQ(done.finished.size(), 2u);
  EXPECT_EQ(done.finished[0].get(), &a);
  EXPECT_EQ(done.finished[1].get(), &b);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(c.info.startBuild, t0 + 900s);
  EXPECT_TRUE(done.changes.empty()) << "the waiting row had the start it needed";
  EXPECT_TRUE(q.completeFinished(t0 + 1020s).finished.empty()) << "at exactly its duration it still builds";
  // C's 120 s end at 900 + 120 = 1,020 s, and only a time past that counts as finished.
  EXPECT_EQ(q.completeFinished(t0 + 1021s).finished.size(), 1u);
}

TEST_F(BuildQueueTest, AnUnstartedRowIsNotFinishedAndABuiltOneLeavesWithoutBeingFinishedAgain) {
  BuildQueue q;
  auto &a = make("A", 300), &b = make("B", 600);
  // The minimum date stands for a row without a start. "Nope" has no item behind it, so the lookup
  // gives null and the row is dropped.
  q.restore({{"A", kMinDateTime}, {"B", kMinDateTime}, {"Nope", t0}},
            [&](const std::string& n) -> itemInfoComponent* {
              return n == "A" ? &a : n == "B" ? &b : nullptr;
            });
  ASSERT_EQ(q.names(), (std::vector<std::string>{"A", "B"}));
  // Counted from the minimum date any build would seem long over, so an unset start has to be
  // ruled out first.
  EXPECT_FALSE(BuildQueue::finishedAt(a.info, t0));
  EXPECT_TRUE(q.completeFinished(t0).finished.empty());
  a.info.bought = true;  // built by the hub's pass, its row outlived it
  auto done = q.completeFinished(t0);
  // The built row leaves the queue but is not reported, so a caller acting on the finished list
  // does not complete the item twice.
  EXPECT_TRUE(done.finished.empty());
  EXPECT_EQ(q.names(), std::vector<std::string>{"B"});
  EXPECT_EQ(b.info.startBuild, t0) << "it takes the first slot now";
}

}  // namespace

namespace {

TEST_F(BuildQueueTest, RestoredRowsKeepTheOrderOfTheirStartsWhateverOrderTheServerListsThem) {
  BuildQueue q;
  auto &a = make("A", 300), &b = make("B", 600), &c = make("C", 60);
  std::map<std::string, itemInfoComponent*> by{{"A", &a}, {"B", &b}, {"C", &c}};
  // Sorted by start alone, C would come first, as the minimum date is the smallest. Rows without a
  // start must go behind those that have one.
  q.restore({{"C", kMinDateTime}, {"B", t0 + 300s}, {"A", t0}},
            [&](const std::string& n) { return by.count(n) ? by[n] : nullptr; });
  EXPECT_EQ(q.names(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(b.info.startBuild, t0 + 300s);
}

}  // namespace
