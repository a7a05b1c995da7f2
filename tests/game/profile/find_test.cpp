/*
 * Checks lookups in a small object tree by name and by tag, both downwards and upwards. The
 * fixture builds the tree drawn below for each test, repeating "Target" as name and as tag so that
 * the search order decides which object is found. Results are compared by transform address, since
 * names alone could not tell the matches apart.
 */
#include "game/profile/find.h"

#include <gtest/gtest.h>

#include "game/profile/formater.h"
#include "platform/scene/world.h"

using plat::GameObject;

namespace {
// Root
//   A (tag "Box")
//     Target (tag "Target")
//   B
//     C (tag "Target")
//       Target
//   Target
struct FindTest : ::testing::Test {
  // Declaration order matters here: each object below is created from the world, scene or parent
  // initialised before it.
  plat::World world;
  plat::Scene& scene = world.createScene("Test");
  GameObject& root = world.createObjectIn(scene, "Root");
  GameObject& a = make("A", root, "Box");
  GameObject& aTarget = make("Target", a, "Target");
  GameObject& b = make("B", root, "");
  GameObject& c = make("C", b, "Target");
  GameObject& deep = make("Target", c, "");
  GameObject& last = make("Target", root, "");

  GameObject& make(const char* name, GameObject& parent, const char* tag) {
    GameObject& o = world.createObject(name, &parent.transform());
    o.setTag(tag);
    return o;
  }
};
}  // namespace

// From Root the match is the Target under A, not the one directly under Root, because A's whole
// branch is searched before its later siblings. A breadth-first search would return last instead.
TEST_F(FindTest, ChildByNameIsDepthFirstInOrder) {
  EXPECT_EQ(find::findChild("Target", root.transform()), &aTarget.transform());
  EXPECT_EQ(find::findChild("Target", b.transform()), &deep.transform());
  EXPECT_EQ(find::findChild("C", root.transform()), &c.transform());
  EXPECT_EQ(find::findChild("Root", root.transform()), nullptr);  // from itself is not tested
  EXPECT_EQ(find::findChild("target", root.transform()), nullptr);
}

TEST_F(FindTest, ChildByTag) {
  EXPECT_EQ(find::findChildBayTag("Target", root.transform()), &aTarget.transform());
  // C itself carries the tag, so it is found before its child, which matches by name only.
  EXPECT_EQ(find::findChildBayTag("Target", b.transform()), &c.transform());
  EXPECT_EQ(find::findChildBayTag("Box", b.transform()), nullptr);
}

TEST_F(FindTest, ParentByTag) {
  EXPECT_EQ(find::findParent("Target", deep.transform()), &c.transform());
  EXPECT_EQ(find::findParent("Box", aTarget.transform()), &a.transform());
  // A tagged object with a parent is not its own match.
  EXPECT_EQ(find::findParent("Target", c.transform()), nullptr);
  root.setTag("MainClass");
  // The climb goes from deep through C and B before it reaches Root.
  EXPECT_EQ(find::findParent("MainClass", deep.transform()), &root.transform());
  EXPECT_EQ(find::findParent("MainClass", root.transform()), &root.transform());  // no parent: tested itself
  EXPECT_EQ(find::findParent("Box", root.transform()), nullptr);
}

TEST_F(FindTest, DirectChildIndexByTag) {
  EXPECT_EQ(Formater::findItemByTagInChildren("Box", root.transform()), 0);
  // Root's direct children are A, B and last, and none has the tag Target; the tagged objects sit
  // one level lower.
  EXPECT_EQ(Formater::findItemByTagInChildren("Target", root.transform()), -1);  // only direct children
  EXPECT_EQ(Formater::findItemByTagInChildren("Target", a.transform()), 0);
}
