// Faults in the middle of the scenarios: each one must show the error window, keep the failed
// requests waiting, and after the reconnect replay them so that the server ends with exactly the
// rows of a run without faults.
#include <gtest/gtest.h>

#include "tests/e2e/story.h"

namespace e2e {
namespace {

std::string rowsAfter(std::vector<FaultPoint> plan, int* faults) {
  Rig rig;
  Story story(rig, std::move(plan));
  story.run();
  *faults = story.faultsSeen();
  return rig.backend.snapshot();
}

TEST(ChannelFaults, FaultsMidScenarioEndWithTheRowsOfAFaultFreeRun) {
  int none = 0, seen = 0;
  std::string clean = rowsAfter({}, &none);
  const std::vector<FaultPoint> plan = {
      {"startup", Fault::Garbage, typeNumber(T::newUser)},  // an answer that does not read
      {"build", Fault::Slow, typeNumber(T::AddGunQueue)},   // stored, answered too late
      {"cancel", Fault::Status500, typeNumber(T::DropMechanicQueueAndGun)},
      {"upgraded", Fault::Status500},
      {"shop", Fault::Slow, typeNumber(T::AddParts)},
      {"fit", Fault::Status500, typeNumber(T::UpdateGun)},
      {"partial", Fault::None, -1, true},  // the server is down
      {"build2", Fault::Garbage, typeNumber(T::AddGunQueue)},
      {"score", Fault::Status500},  // the screen gets its list late
      {"accept", Fault::None, -1, true},
  };
  std::string faulty = rowsAfter(plan, &seen);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(seen, static_cast<int>(plan.size()));
  for (const char* row : {"|M3|", "|M6|", "|Scope8x|", "|O'Brien__|", "|17|420|", "|rifle|2|"})
    EXPECT_NE(clean.find(row), std::string::npos) << row << " in\n" << clean;
  EXPECT_EQ(faulty, clean);
}

}  // namespace
}  // namespace e2e
