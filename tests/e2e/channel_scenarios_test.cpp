// The scenarios on a healthy connection.
#include <gtest/gtest.h>

#include "tests/e2e/story.h"

namespace e2e {
namespace {

TEST(ChannelScenarios, TheGamePlaysEveryScenarioAgainstTheRealServer) {
  Rig rig;
  Story story(rig, {});
  story.run();
  EXPECT_EQ(story.faultsSeen(), 0);
}

}  // namespace
}  // namespace e2e
