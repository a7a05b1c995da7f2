// The test client that game code is tested with: it must behave like the real one as seen from
// the game (completions only from poll, any order, time-outs on the world's real clock).
#include "platform/net/fake_http_client.h"

#include <gtest/gtest.h>

#include "platform/net/http_await.h"
#include "platform/net/http_system.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace plat::net {
namespace {

using namespace std::chrono_literals;

TEST(FakeHttpClient, AnswersInAnyOrderAtTheNextPoll) {
  Clock clock;
  FakeHttpClient client(clock);
  std::vector<std::string> got;
  // Turns a result into one string, the body when ok and the outcome's name otherwise, so a single
  // list records both what arrived and in which order.
  auto keep = [&](FormResult r) {
    got.push_back(r.ok() ? r.body : std::string("failed:") + outcomeName(r.outcome));
  };
  RequestId a = client.post({"http://x/", {{"n", "a"}}}, keep);
  RequestId b = client.post({"http://x/", {{"n", "b"}}}, keep);
  RequestId c = client.post({"http://x/", {{"n", "c"}}}, keep);
  ASSERT_EQ(client.pending().size(), 3u);
  EXPECT_EQ(FakeHttpClient::field(client.pending()[1].request, "n"), "b");

  // c is settled before a although a was posted first, so the order expected below is that of
  // settling, not of posting.
  EXPECT_TRUE(client.answer(c, "C"));
  EXPECT_TRUE(client.fail(a));
  EXPECT_TRUE(got.empty());  // nothing before the poll
  client.poll();
  EXPECT_EQ(got, (std::vector<std::string>{"C", "failed:network failure"}));
  EXPECT_FALSE(client.answer(c, "again"));  // settled requests cannot be settled twice
  // A 500 still settles the request, but its result is not ok, so keep records the outcome's name
  // instead of the empty body.
  EXPECT_TRUE(client.answer(b, "", 500));
  client.poll();
  EXPECT_EQ(got.back(), "failed:HTTP error status");
  EXPECT_EQ(client.inFlight(), 0u);
  // sent() keeps counting requests after they are settled, unlike inFlight() and pending().
  EXPECT_EQ(client.sent().size(), 3u);
}

TEST(FakeHttpClient, TimesOutOnTheRealClockEvenWhileGameTimeIsStopped) {
  World world;
  // The cast holds because the HttpSystem was built with a FakeHttpClient in this same expression.
  // Sharing the world's clock is what lets world.step move the time-outs on.
  auto& fake = static_cast<FakeHttpClient&>(
      world.addSystem<HttpSystem>(std::make_unique<FakeHttpClient>(world.clock())).client());
  world.clock().scale = 0;
  std::optional<FormResult> got;
  fake.post({"http://x/", {}, 1000ms}, [&](FormResult r) { got = std::move(r); });
  for (int i = 0; i < 50; ++i) world.step(1.f / 60);  // 0.83 s
  EXPECT_FALSE(got);
  // 70 steps make 1.17 s, past the 1000 ms limit; the first 50 stopped short of it.
  for (int i = 0; i < 20; ++i) world.step(1.f / 60);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->outcome, Outcome::TimedOut);
}

class Asker : public ComponentT<Asker> {
 public:
  static constexpr std::string_view kTypeName = "Asker";
  std::optional<FormResult> got;
  void start() override { startRoutine(ask()); }
  Routine ask() {
    FormRequest request{"http://x/", {{"q", "1"}}};
    // The routine is suspended here until a poll delivers the result, so got stays empty while the
    // request is pending.
    got = co_await postForm(HttpSystem::of(*object().world()).client(), std::move(request));
  }
};

TEST(FakeHttpClient, AnAwaitingRoutineResumesInTheFrameOfTheAnswer) {
  World world;
  auto& fake = static_cast<FakeHttpClient&>(
      world.addSystem<HttpSystem>(std::make_unique<FakeHttpClient>(world.clock())).client());
  auto& scene = world.createScene("Test");
  auto& asker = world.createObjectIn(scene, "Asker").addComponent<Asker>();
  world.step(1.f / 60);
  world.step(1.f / 60);
  ASSERT_EQ(fake.pending().size(), 1u);
  EXPECT_FALSE(asker.got);
  // No direct poll is needed: the next world.step delivers the answer and runs the rest of ask().
  fake.answer(fake.pending()[0].id, "ok");
  world.step(1.f / 60);
  ASSERT_TRUE(asker.got);
  EXPECT_EQ(asker.got->body, "ok");
}

TEST(FakeHttpClient, AnAnswerForADestroyedAskerIsHarmless) {
  World world;
  auto& fake = static_cast<FakeHttpClient&>(
      world.addSystem<HttpSystem>(std::make_unique<FakeHttpClient>(world.clock())).client());
  auto& scene = world.createScene("Test");
  auto& o = world.createObjectIn(scene, "Asker");
  o.addComponent<Asker>();
  world.step(1.f / 60);
  ASSERT_EQ(fake.pending().size(), 1u);
  world.destroy(o);
  world.step(1.f / 60);
  // Destroying the asker does not withdraw its request: it is still listed as pending and has to
  // be answered before inFlight() drops to zero.
  fake.answer(fake.pending()[0].id, "ok");
  world.step(1.f / 60);  // the routine ended with its object; the answer goes nowhere
  EXPECT_EQ(fake.inFlight(), 0u);
}

}  // namespace
}  // namespace plat::net
