// The connection caps: who is admitted, which idle connection makes room, and that a busy one is
// never pushed out.
#include "server/connection_table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace server::testing {
namespace {

struct Probe : ConnectionTable::Member {
  void evict() override { evicted = true; }
  bool evicted = false;
};

// A table and the connections it was asked to admit, by name ("a1": peer a, first connection).
class Tables {
 public:
  Tables(std::size_t total, std::size_t perPeer) : table(total, perPeer) {}
  // Answers whether `name` was admitted.
  bool open(const std::string& name) {
    auto probe = std::make_shared<Probe>();
    auto id = table.admit(name.substr(0, 1), probe);
    if (id == 0) return false;
    probes[name] = probe;
    ids[name] = id;
    return true;
  }
  // The names pushed out so far, in the order they were opened.
  std::vector<std::string> evicted() const {
    std::vector<std::string> out;
    for (auto& [name, p] : probes) {
      if (p->evicted) out.push_back(name);
    }
    return out;
  }
  ConnectionTable table;
  std::map<std::string, std::shared_ptr<Probe>> probes;
  std::map<std::string, ConnectionTable::Id> ids;
};

TEST(ConnectionTable, IdleConnectionsMakeRoomOldestFirstAndTheSamePeersFirst) {
  using Names = std::vector<std::string>;
  struct C {
    const char* what;
    std::size_t total, perPeer;
    Names open, busy, last;  // opened in order; then these start requests; then `last` opens
    bool admitted;
    Names evicted;
  };
  for (const C& c : std::vector<C>{
           {"under the caps", 4, 3, {"a1", "b1"}, {}, {"a2"}, true, {}},
           {"the peer's cap pushes out its oldest idle", 9, 2, {"a1", "a2", "b1"}, {}, {"a3"}, true, {"a1"}},
           {"a busy one is skipped", 9, 2, {"a1", "a2"}, {"a1"}, {"a3"}, true, {"a2"}},
           {"the peer has nothing idle", 9, 2, {"a1", "a2", "b1"}, {"a1", "a2"}, {"a3"}, false, {}},
           {"another peer is still admitted", 9, 2, {"a1", "a2"}, {"a1", "a2"}, {"b1"}, true, {}},
           {"the total cap pushes out anyone's oldest idle",
            3,
            3,
            {"a1", "b1", "a2"},
            {},
            {"c1"},
            true,
            {"a1"}},
           {"the total cap skips busy ones", 3, 3, {"a1", "b1", "a2"}, {"a1"}, {"c1"}, true, {"b1"}},
           {"everything busy", 2, 2, {"a1", "b1"}, {"a1", "b1"}, {"c1"}, false, {}},
           {"both caps at once: one goes", 3, 2, {"b1", "a1", "a2"}, {}, {"a3"}, true, {"a1"}},
           {"one peer at both caps", 2, 2, {"a1", "a2"}, {}, {"a3"}, true, {"a1"}},
           {"a cap of one", 1, 1, {"a1"}, {}, {"a2"}, true, {"a1"}},
       }) {
    Tables t(c.total, c.perPeer);
    for (const auto& n : c.open) ASSERT_TRUE(t.open(n)) << c.what << ": " << n;
    for (const auto& n : c.busy) ASSERT_TRUE(t.table.busy(t.ids[n])) << c.what;
    EXPECT_EQ(t.open(c.last[0]), c.admitted) << c.what;
    EXPECT_EQ(t.evicted(), c.evicted) << c.what;
    EXPECT_LE(t.table.size(), c.total) << c.what;
    EXPECT_EQ(t.table.evictions(), c.evicted.size()) << c.what;
  }
}

TEST(ConnectionTable, PushedOutConnectionsAreGoneForGood) {
  Tables t(9, 1);
  ASSERT_TRUE(t.open("a1"));
  ASSERT_TRUE(t.open("a2"));  // pushes out a1
  EXPECT_TRUE(t.probes["a1"]->evicted);
  EXPECT_FALSE(t.table.busy(t.ids["a1"]));  // its late request finds it closed
  t.table.remove(t.ids["a1"]);              // and its own close changes nothing
  EXPECT_EQ(t.table.size(), 1u);
  // A connection idle again after a request is the first to go.
  ASSERT_TRUE(t.table.busy(t.ids["a2"]));
  EXPECT_FALSE(t.open("a3"));
  t.table.idle(t.ids["a2"]);
  EXPECT_TRUE(t.open("a3"));
  EXPECT_TRUE(t.probes["a2"]->evicted);
  // Closed connections free their places.
  t.table.remove(t.ids["a3"]);
  EXPECT_EQ(t.table.size(), 0u);
  EXPECT_TRUE(t.open("a4"));
  EXPECT_FALSE(t.probes["a4"]->evicted);
}

}  // namespace
}  // namespace server::testing
