/*
 * Exercises references that notice the destruction of their target, and events whose listeners may
 * change the list while it is being invoked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/event.h"
#include "platform/core/ref.h"

using namespace plat;

namespace {
struct Thing : Tracked {
  int value = 7;
  // Marks the object as destroyed but leaves its memory alone, so a test can look at the time
  // between destruction and freeing.
  void destroy() { markDestroyed(); }
};
}  // namespace

TEST(Ref, ReadsEmptyOnceTheTargetIsDestroyedEvenBeforeItIsFreed) {
  auto thing = std::make_unique<Thing>();
  Ref<Thing> ref(*thing), copy = ref;
  EXPECT_TRUE(ref);
  EXPECT_EQ(ref->value, 7);
  thing->destroy();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(copy);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_THROW((void)ref->value, MissingReference);
  thing.reset();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(Ref<Thing>());
}

TEST(Ref, CopiedTargetsHaveTheirOwnLifetime) {
  Thing a;
  // The copy must not share the lifetime state of its source, or destroying a would also empty rb.
  Thing b = a;
  Ref<Thing> ra(a), rb(b);
  a.destroy();
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb);
  EXPECT_FALSE(ra == rb);
}

TEST(Event, InvokesInAddOrderAndDefersChangesMadeDuringInvoke) {
  Event<int> e;
  std::vector<int> seen;
  e.add([&](int v) { seen.push_back(v); });
  e.add([&](int v) {
    seen.push_back(v * 10);
    // Added while 1 is being delivered, this listener misses that call, so 100 is absent from the
    // result.
    e.add([&](int v2) { seen.push_back(v2 * 100); });
  });
  e.invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 10}));
  seen.clear();
  e.removeAll();
  e.invoke(2);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(e.empty());
}
