// The game's request types over real HTTP, scenario by scenario, on the store under test.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "server/handler_util.h"
#include "tests/server/protocol_fixture.h"

namespace server::testing {
namespace {

// One request and the exact body it must get. Payload fields are joined with '$'; in list answers
// rows are joined with ';'.
struct Case {
  int type;
  std::string owner;
  std::string payload;
  std::string expected;
};

// Cases are sent in order, one at a time, so an earlier one may set up state for a later one. A
// mismatch is recorded and the rest still run.
void expectAnswers(TestServer& srv, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(srv.ask(c.type, c.owner, c.payload), c.expected)
        << "type " << c.type << " owner '" << c.owner << "' payload '" << c.payload << "'";
  }
}

// Keys are exactly 32 lowercase hexadecimal digits; an uppercase digit fails.
bool isKey(const std::string& s) {
  return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// On a fresh store type 44 counts up from gh0. The test then signs in as gh2 without having been
// given that name, as the game does when it adds one to the last answer, gh1.
TEST_F(ProtocolTest, NewGuestLoadChain) {
  EXPECT_EQ(ask(44, "0"), "gh0");
  EXPECT_EQ(ask(44, "0"), "gh1");
  std::string id = ask(1, "gh2", "gh2");
  ASSERT_NE(parseAccount(id), std::nullopt) << id;
  std::string main = ask(2, id);
  // The main row has 13 fields, and number 11, counting from 0, is the main key that the station,
  // part and rifle requests take as owner. The account number serves only to fetch this row and
  // for the requests about the player, such as missions.
  std::string key = field(main, 11);
  EXPECT_TRUE(isKey(key)) << main;
  EXPECT_EQ(main, "1000$100$0$0$0$$0$$1$$$" + key + "$0");
  std::string sr = ask(4, key), sp = ask(6, key);
  EXPECT_EQ(sr, "1$$" + field(sr, 2) + "$0");
  EXPECT_EQ(sp, "1$$" + field(sp, 2) + "$0");
  EXPECT_TRUE(isKey(field(sr, 2)) && isKey(field(sp, 2)) && field(sr, 2) != field(sp, 2));
  // A new account has no parts, rifles, won missions or queued builds, and an empty list is an
  // empty body, not a 0 or an error text.
  expectAnswers(srv(), {{11, key, "", ""},
                        {8, key, "", ""},
                        {39, id, "", ""},
                        {23, field(sr, 2), "", ""},
                        {14, field(sp, 2), "", ""}});
  // Signing in again is the same account with the same rows; the guest counter moved past gh2.
  EXPECT_EQ(ask(1, "gh2", "gh2"), id);
  EXPECT_EQ(ask(2, id), main);
  EXPECT_EQ(ask(4, key), sr);
  EXPECT_EQ(ask(44, "0"), "gh2");
}

// Reads back what seed() wrote. The saved row gains the main key and a last number, a NULL part
// slot comes back as an empty field, and the queued Bipod is listed among the parts with built
// flag 0 while it also stands in the station's queue.
TEST_F(ProtocolTest, ReturningPlayerLoadChain) {
  seed();
  const Account& a = a_;
  expectAnswers(
      srv(),
      {
          {1, "gh42", "gh42", a.id},
          {2, a.id, "", "1000$100$950$0$0$$5$3/7/2021 4:05:09 PM$2$$$" + a.main + "$0"},
          {4, a.main, "", "3$$" + a.rifleStation + "$0"},
          {6, a.main, "", "1$$" + a.partsStation + "$0"},
          {11, a.main, "", scope_ + "$Scope4x$1$1;" + ap_ + "$AP$2$1;" + bipod_ + "$Bipod$3$0"},
          {8, a.main, "", rifle_ + "$M1$$" + scope_ + "$$" + ap_ + "$1$1"},
          {39, a.id, "", "3"},
          {23, a.rifleStation, "", ""},
          {14, a.partsStation, "", bipod_ + "$" + a.partsStation + "$3/7/2021 4:00:00 PM$0$Bipod$3$" + q7_},
      });
}

TEST_F(ProtocolTest, ConcurrentLoadChainGivesTheSameAnswers) {
  seed();
  std::vector<Case> chain = {{1, "gh42", "gh42", a_.id},
                             {4, a_.main, "", "3$$" + a_.rifleStation + "$0"},
                             {6, a_.main, "", "1$$" + a_.partsStation + "$0"},
                             {39, a_.id, "", "3"},
                             {1, "G-2", "Ann", ann_.id}};
  std::vector<std::thread> threads;
  // The results are sized before any thread starts and each thread writes only its own element, so
  // no lock is needed. The comparisons wait until all threads have been joined.
  std::vector<std::string> got(chain.size() * 4);
  for (std::size_t i = 0; i < got.size(); ++i) {
    threads.emplace_back([&, i] {
      // Since 7 and 5 share no factor, the index walks through the whole chain in a mixed order,
      // 0, 2, 4, 1, 3, and the 20 threads send each of the 5 cases four times. The check after the
      // join uses the same formula to find the expected answer.
      const Case& c = chain[(i * 7) % chain.size()];
      got[i] = srv().send(c.type, c.owner, c.payload).body;
    });
  }
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], chain[(i * 7) % chain.size()].expected);
}

// Covers an unknown account, owners that are not account numbers, a well-formed key that belongs
// to nobody, and station keys of the wrong kind. A's parts station does have a queued build, so
// the empty answer of type 23 for it shows that the kind of station is checked too.
TEST_F(ProtocolTest, BrokenChainAnswersNothing) {
  seed();
  expectAnswers(srv(), {{2, "999999", "", ""},
                        {2, "0", "", ""},
                        {2, "abc", "", ""},
                        {2, "", "", ""},
                        {4, "0123456789abcdef0123456789abcdef", "", ""},
                        {23, a_.partsStation, "", ""},
                        {14, a_.rifleStation, "", ""},
                        {8, "nope", "", ""},
                        {11, "", "", ""}});
}

// The login identifies the account and the name is only data on it: a second sign-in with another
// name returns the same id and replaces the name. An empty login gets -1, not an account.
TEST_F(ProtocolTest, ServicesSignInUpdatesTheName) {
  std::string id = ask(1, "G-777", "Sam");
  EXPECT_EQ(ask(1, "G-777", "Sammy"), id);
  EXPECT_EQ(ask(43, id, id), "Sammy");
  EXPECT_EQ(ask(1, "", ""), "-1");
}

TEST_F(ProtocolTest, ServicesAccountTakesOverTheGuest) {
  seed();
  std::string rifles = ask(8, a_.main);
  // Type 45 takes the new display name and the guest login in one payload. The guest's account
  // itself is handed to the services login, so its id, main key, rifles and won missions stay the
  // same; no rows are copied to a new account.
  EXPECT_EQ(ask(45, "G-888", "Dan$gh42"), a_.id);
  EXPECT_EQ(ask(1, "G-888", "Dan"), a_.id);
  EXPECT_EQ(ask(43, a_.id, a_.id), "Dan");
  EXPECT_EQ(ask(8, a_.main), rifles);
  EXPECT_EQ(ask(39, a_.id), "3");
  std::string fresh = ask(1, "gh42", "gh42");
  EXPECT_NE(fresh, a_.id);  // the guest name moved with the take-over
  // An existing services account is never merged with a guest.
  EXPECT_EQ(ask(45, "G-2", "Annie$gh40"), ann_.id);
  EXPECT_EQ(ask(1, "gh40", "gh40"), bob_.id);
  EXPECT_EQ(ask(43, ann_.id, ann_.id), "Annie");
  EXPECT_EQ(ask(45, "G-9", "no guest name"), "-1");
}

// Both halves start threads that race on one piece of state. The set drops duplicates, so its size
// must equal the number of requests for the guest names and must be 1 for the repeated login.
TEST_F(ProtocolTest, ConcurrentGuestsGetDistinctNames) {
  std::vector<std::string> names(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < names.size(); ++i) threads.emplace_back([&, i] { names[i] = ask(44, "0"); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  // Concurrent first sign-ins of one login make one account.
  std::vector<std::string> ids(6);
  threads.clear();
  for (std::size_t i = 0; i < ids.size(); ++i)
    threads.emplace_back([&, i] { ids[i] = ask(1, "gh77", "gh77"); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u);
}

// The game makes its next guest name from the answer of 44 plus one. Every name it can make that way
// is a guest, up to the 64-bit maximum; past it the counter refuses rather than answer a name that
// would sign in as a services account.
TEST_F(ProtocolTest, GuestCounterAtItsBoundaries) {
  struct Step {
    std::string signIn;     // a guest name signed in first
    std::string newest;     // then the answer of 44
    std::string gameMakes;  // the game's next name, which must be a guest
  };
  // The rows cross a change in digit count, the unsigned 32-bit maximum and the last step before
  // the signed 64-bit maximum. They share one store and must stay in ascending order, because the
  // counter also remembers the names that earlier rows signed in.
  for (const Step& s : std::vector<Step>{
           {"gh999999999", "gh999999999", "gh1000000000"},
           {"gh4294967295", "gh4294967295", "gh4294967296"},
           {"gh9223372036854775806", "gh9223372036854775806", "gh9223372036854775807"},
       }) {
    ask(1, s.signIn, s.signIn);
    ASSERT_EQ(ask(44, "0"), s.newest) << s.signIn;
    std::string id = ask(1, s.gameMakes, s.gameMakes);
    ASSERT_NE(parseAccount(id), std::nullopt) << s.gameMakes << ": " << id;
    // A guest: a services sign-in can carry its progress over.
    std::string services = "G-" + s.gameMakes;
    // Getting the same id back proves that the name was filed as a guest: a take-over that found
    // no such guest could not answer this account.
    EXPECT_EQ(ask(45, services, "Dan$" + s.gameMakes), id) << s.gameMakes;
    EXPECT_EQ(ask(1, services, "Dan"), id);
  }
  // The counter now stands at the maximum: 44 answers nothing rather than overflow.
  EXPECT_EQ(ask(44, "0"), "");
  // Asked a second time to show that a refusal leaves the counter where it is and does not wrap it
  // round to a usable number.
  EXPECT_EQ(ask(44, "0"), "");
  // Names past the range are refused, not filed as services accounts.
  for (std::string name : {"gh9223372036854775808", "gh99999999999999999999999"}) {
    EXPECT_EQ(ask(1, name, name), "-1") << name;
  }
}

TEST_F(ProtocolTest, RifleBuildCancelAndSkip) {
  seed();
  const std::string m = a_.main, sr = a_.rifleStation;
  // Fills the 11 fields of type 19: name, four part slots, main key, selected flag, built flag,
  // station key, start time and the gold flag. The answer holds the new rifle's key and then its
  // queue key; later steps need both, since the rifle list uses the first and types 20, 21 and 22
  // the second.
  auto build = [&](const std::string& name, const std::string& start, const std::string& gold) {
    return ask(19, "", name + "$NULL$NULL$NULL$NULL$" + m + "$0$0$" + sr + "$" + start + "$" + gold);
  };
  std::string b1 = build("M2", "3/8/2021 10:00:00 AM", "0");
  std::string r2 = field(b1, 0), q8 = field(b1, 1);
  EXPECT_TRUE(isKey(q8)) << b1;
  // The rifle is listed as soon as it is queued, with built flag 0. The queue row repeats its key
  // and name and ends with the queue key.
  EXPECT_EQ(ask(8, m), rifle_ + "$M1$$" + scope_ + "$$" + ap_ + "$1$1;" + r2 + "$M2$$$$$0$0");
  EXPECT_EQ(ask(23, sr), r2 + "$" + sr + "$3/8/2021 10:00:00 AM$0$M2$" + q8);
  EXPECT_EQ(build("M2", "3/8/2021 10:00:00 AM", "0"), b1);  // a replay answers the same row
  std::string b2 = build("M3", "3/8/2021 11:00:00 AM", "1");
  std::string r3 = field(b2, 0), q9 = field(b2, 1);
  EXPECT_EQ(ask(23, sr), r2 + "$" + sr + "$3/8/2021 10:00:00 AM$0$M2$" + q8 + ";" + r3 + "$" + sr +
                             "$3/8/2021 11:00:00 AM$1$M3$" + q9);
  // Cancel M2: M3 moves up first.
  EXPECT_EQ(ask(22, q9, "3/8/2021 10:20:00 AM"), "");
  EXPECT_EQ(ask(20, q8), "");
  EXPECT_EQ(ask(23, sr), r3 + "$" + sr + "$3/8/2021 10:20:00 AM$1$M3$" + q9);
  // Cancelling removes the unfinished rifle as well as its queue row.
  EXPECT_EQ(ask(8, m).find("$M2$"), std::string::npos);
  // Skip M3 with gold: it is built and leaves the queue.
  EXPECT_EQ(ask(21, q9), "");
  EXPECT_EQ(ask(23, sr), "");
  EXPECT_NE(ask(8, m).find(r3 + "$M3$$$$$0$1"), std::string::npos);
  // Finish by waiting with a second build queued.
  std::string b4 = build("M4", "3/8/2021 12:00:00 PM", "0"), b5 = build("M5", "3/8/2021 12:30:00 PM", "0");
  // The same start change is followed here by type 21 in place of a cancel: M4 leaves the queue
  // but stays in the rifle list as built, while M5 remains queued and unbuilt.
  EXPECT_EQ(ask(22, field(b5, 1), "3/8/2021 1:00:00 PM"), "");
  EXPECT_EQ(ask(21, field(b4, 1)), "");
  EXPECT_EQ(ask(23, sr), field(b5, 0) + "$" + sr + "$3/8/2021 1:00:00 PM$0$M5$" + field(b5, 1));
  std::string rifles = ask(8, m);
  EXPECT_NE(rifles.find(field(b4, 0) + "$M4$$$$$0$1"), std::string::npos);
  EXPECT_NE(rifles.find(field(b5, 0) + "$M5$$$$$0$0"), std::string::npos);

  // No-ops: each leaves the rifles and the queue as they are.
  std::string queue = ask(23, sr);
  build("M6", "3/8/2021 2:00:00 PM", "0");
  build("M7", "3/8/2021 2:10:00 PM", "0");  // the station now holds 3 rows
  // Both snapshots are taken again after M6 and M7 have joined M5, so that the refused requests
  // below are compared with a full station.
  queue = ask(23, sr);
  rifles = ask(8, m);
  // Ends just before the station key, so each row can append its own faulty ending. A refused type
  // 19 answers 0, but 20 and 21 answer an empty body whether or not they did anything, so only the
  // snapshot comparison after the loop shows that they changed nothing.
  std::string base = "M9$NULL$NULL$NULL$NULL$" + m + "$0$0$";
  expectAnswers(
      srv(),
      {
          {20, "", "", ""},
          {20, q7_, "", ""},  // a parts queue key under the rifle type
          {21, q9, "", ""},   // already gone
          {19, "", "M9$NULL$NULL$NULL$NULL$" + m + "$0$0$" + ann_.rifleStation + "$3/8/2021 3:00:00 PM$0",
           "0"},
          {19, "", base + sr + "$3/8/2021 3:00:00 PM", "0"},    // 10 fields
          {19, "", base + sr + "$2021-03-08 10:00$0", "0"},     // not the game's date form
          {19, "", base + sr + "$3/8/2021 3:00:00 PM$0", "0"},  // a fourth row
          {19, "", "M9$" + annScope_ + "$NULL$NULL$NULL$" + m + "$0$0$" + sr + "$3/8/2021 3:00:00 PM$0", "0"},
      });
  EXPECT_EQ(ask(23, sr), queue);
  EXPECT_EQ(ask(8, m), rifles);
}

// Type 21 takes the build out of the queue, so a late cancel with the same queue key must find
// nothing. If it still reached the rifle, a finished item would be lost.
TEST_F(ProtocolTest, CancelAfterFinishKeepsTheBuiltItem) {
  seed();
  std::string b = ask(
      19, "", "M2$NULL$NULL$NULL$NULL$" + a_.main + "$0$0$" + a_.rifleStation + "$3/8/2021 10:00:00 AM$0");
  EXPECT_EQ(ask(21, field(b, 1)), "");
  EXPECT_EQ(ask(20, field(b, 1)), "");
  EXPECT_NE(ask(8, a_.main).find(field(b, 0) + "$M2$$$$$0$1"), std::string::npos);
}

TEST_F(ProtocolTest, PartBuilds) {
  seed();
  const std::string m = a_.main, sp = a_.partsStation;
  // The six fields are name, part kind, main key, station key, start time and gold flag. As with
  // rifles, the answer is the item's key followed by its queue key, and a cancel deletes the
  // unfinished part too.
  std::string b = ask(15, "", "Mag30$0$" + m + "$" + sp + "$3/8/2021 10:00:00 AM$0");
  EXPECT_EQ(ask(16, field(b, 1)), "");
  EXPECT_EQ(ask(11, m).find("Mag30"), std::string::npos);
  // The seven-field form (with the part's built flag) is accepted too.
  std::string b7 = ask(15, "", "Mag30$0$" + m + "$0$" + sp + "$3/8/2021 10:05:00 AM$0");
  EXPECT_TRUE(isKey(field(b7, 1))) << b7;
  EXPECT_EQ(ask(18, field(b7, 1), "3/8/2021 10:07:00 AM"), "");
  EXPECT_NE(ask(14, sp).find("$3/8/2021 10:07:00 AM$0$Mag30$0$" + field(b7, 1)), std::string::npos);
  EXPECT_EQ(ask(17, field(b7, 1)), "");
  EXPECT_NE(ask(11, m).find(field(b7, 0) + "$Mag30$0$1"), std::string::npos);
  // The refused builds have a part kind of 4, a rifle station where a parts station belongs, and a
  // name containing '$', which splits the payload into eight fields. The last row passes a station
  // key where type 16 expects a queue key.
  expectAnswers(srv(), {{15, "", "Mag30$4$" + m + "$" + sp + "$3/8/2021 10:00:00 AM$0", "0"},
                        {15, "", "Mag30$0$" + m + "$" + a_.rifleStation + "$3/8/2021 10:00:00 AM$0", "0"},
                        {15, "", "Mag$30$0$" + m + "$" + sp + "$3/8/2021 10:00:00 AM$0$0", "0"},
                        {16, a_.rifleStation, "", ""}});
}

TEST_F(ProtocolTest, StationUpgrades) {
  seed();
  struct Station {
    int read, save;
    std::string key;
    std::string level;
  };
  // Both kinds of station go through the same steps with their own read and save types. The
  // starting levels, 3 and 1, are what seed() left, so the first save changes the start time only.
  for (const Station& s : {Station{4, 5, a_.rifleStation, "3"}, Station{6, 7, a_.partsStation, "1"}}) {
    SCOPED_TRACE(s.save);
    const std::string m = a_.main, k = s.key;
    ask(s.save, m, s.level + "$3/8/2021 12:00:00 PM$0");
    EXPECT_EQ(ask(s.read, m), s.level + "$3/8/2021 12:00:00 PM$" + k + "$0");
    ask(s.save, m, "4$1/1/0001 12:00:00 AM$1");
    EXPECT_EQ(ask(s.read, m), "4$1/1/0001 12:00:00 AM$" + k + "$1");
    ask(s.save, m, "4$3/9/2021 9:00:00 AM$1");
    // The year may be written as 1 or as 0001, and the text is returned as it was sent, not
    // rewritten to one form.
    ask(s.save, m, "4$1/1/1 12:00:00 AM$0");
    EXPECT_EQ(ask(s.read, m), "4$1/1/1 12:00:00 AM$" + k + "$0");
    ask(s.save, m, "5$1/1/0001 12:00:00 AM$0");
    // A stale lower level keeps the level; start and payment come from the request.
    ask(s.save, m, "2$3/9/2021 9:30:00 AM$1");
    // The save asked for level 2 while 5 was stored: the level stays 5, yet the start time of 9:30
    // and the flag 1 are taken over.
    EXPECT_EQ(ask(s.read, m), "5$3/9/2021 9:30:00 AM$" + k + "$1");
    std::string before = ask(s.read, m);
    // Each text breaks one rule: the level is a plain number, with 0 and 1001 out of range; the
    // date must exist and follow the game's form, without leading zeros or a trailing space; the
    // flag cannot be 2; and there are exactly three fields. The row is read again after each, so a
    // save applied in part would show.
    for (const char* bad : {"x$1/1/0001 12:00:00 AM$0", "5$2021-03-08$0", "5$2/30/2021 1:00:00 PM$0",
                            "5$1/1/0001 12:00:00 AM", "5$1/1/0001 12:00:00 AM$2", "0$$0", "1001$$0",
                            "5$13/1/2021 1:00:00 PM$0", "5$1/1/2021 13:00:00 PM$0", "5$1/1/2021 1:00 PM$0",
                            "5$01/1/2021 1:00:00 PM$0", "5$1/1/2021 1:00:00 PM $0", "+5$$0", "5$$0$"}) {
      EXPECT_EQ(ask(s.save, m, bad), "") << bad;
      EXPECT_EQ(ask(s.read, m), before) << bad;
    }
  }
}

TEST_F(ProtocolTest, MissionScores) {
  seed();
  ask(37, ann_.id, "17$500");
  ask(37, bob_.id, "17$300");
  // Makes A and Ann friends while Bob stays a stranger. That separates the two lists below: saving
  // a score with type 37 answers the ranking of all players, Bob included, while type 38 gives
  // only A and A's friends.
  ask(32, a_.id, ann_.id);
  ask(33, ann_.id, a_.id);
  const std::string a = a_.id, ann = ann_.id, bob = bob_.id;
  std::string top = "500$Ann$" + ann + ";420$gh42$" + a + ";300$gh40$" + bob;
  EXPECT_EQ(ask(37, a, "17$420"), top);
  EXPECT_EQ(ask(38, a, "17"), "500$Ann$" + ann + ";420$gh42$" + a);
  EXPECT_EQ(ask(39, a), "3;17");
  // A lower score is answered with the same ranking, in which A still has 420.
  EXPECT_EQ(ask(37, a, "17$100"), top);  // the best score stays
  // A later equal score ranks after the earlier one.
  Account late = signIn("G-1006", "Late");
  EXPECT_EQ(ask(37, late.id, "17$420"),
            "500$Ann$" + ann + ";420$gh42$" + a + ";420$Late$" + late.id + ";300$gh40$" + bob);
  for (int i = 0; i < 10; ++i) ask(37, signIn("G-x" + std::to_string(i), "P" + std::to_string(i)).id, "17$1");
  // With ten more players, 14 have a score for mission 17, so the 10 rows show that the list is
  // cut.
  EXPECT_EQ(splitFields(ask(37, a, "17$1"), ';').size(), 10u);
  std::string list = ask(38, a, "17");
  expectAnswers(srv(), {{37, a, "17", ""},
                        {37, a, "1000$5", ""},
                        {37, a, "-1$5", ""},
                        {37, a, "17$abc", ""},
                        {38, a, "abc", ""},
                        {38, "0", "17", ""}});
  // Type 39 below checks this and the next line: had either score been stored for A, mission 5
  // would appear between 3 and 17.
  EXPECT_EQ(ask(37, "999999", "5$900"), "");  // an unknown player stores nothing (mission 5 stays empty)
  EXPECT_EQ(ask(37, a, "5$2000000"), "");     // implausible score not stored
  EXPECT_EQ(ask(39, a), "3;17");
  EXPECT_EQ(ask(38, a, "17"), list);
}

TEST_F(ProtocolTest, FriendsAddAcceptRemove) {
  seed();
  const std::string a = a_.id, ann = ann_.id, bob = bob_.id;
  // The search ignores case. A row holds name, XP, a flag for any request or friendship, a flag
  // for an accepted one, the account number, and a flag set when the other side sent the request.
  // Here no relation exists yet, so all three flags are 0.
  EXPECT_EQ(ask(31, a, "an"), "Ann$700$0$0$" + ann + "$0");
  ask(32, a, ann);
  EXPECT_EQ(ask(30, a), "Ann$700$1$0$" + ann + "$0");
  EXPECT_EQ(ask(36, ann), "1");
  EXPECT_EQ(ask(34, ann), "1");
  EXPECT_EQ(ask(36, a), "0");  // outgoing requests do not count
  // The same request seen from Ann's side: only the last flag differs. It keeps its value after
  // she accepts, so the direction of the request is still known for friends.
  EXPECT_EQ(ask(30, ann), "gh42$950$1$0$" + a + "$1");
  EXPECT_EQ(ask(31, a, "ANN"), "Ann$700$1$0$" + ann + "$0");
  ask(33, a, ann);  // one cannot accept one's own request
  EXPECT_EQ(ask(36, ann), "1");
  ask(33, ann, a);
  EXPECT_EQ(ask(36, ann), "0");
  EXPECT_EQ(ask(30, a), "Ann$700$1$1$" + ann + "$0");
  EXPECT_EQ(ask(30, ann), "gh42$950$1$1$" + a + "$1");
  // The last field of the main row, which was 0 before, is 1 now that the friendship is accepted.
  EXPECT_EQ(field(ask(2, a), 12), "1");
  // Type 42 is not a plain comparison of XP: Ann with 700 counts for both 600 and 1200, but not
  // for 2400. Text that is not a number gives 0.
  expectAnswers(srv(), {{42, a, "600", "1"},
                        {42, a, "1200", "1"},
                        {42, a, "2400", "0"},
                        {42, a, "2147483647", "0"},
                        {42, a, "x", "0"},
                        {43, a, ann, "Ann"},
                        {43, a, "999999", ""}});
  // A removal by one side clears the entry from both lists.
  ask(35, a, ann);
  expectAnswers(srv(), {{30, a, "", ""}, {30, ann, "", ""}, {36, ann, "", "0"}});
  // No-ops and idempotency.
  ask(32, a, a);
  ask(32, a, "999999");
  ask(32, a, "abc");
  EXPECT_EQ(ask(30, a), "");
  ask(32, a, bob);
  ask(32, a, bob);
  ask(32, bob, a);  // a crossing request does not turn into a friendship
  // One row with the last flag 0 means that the repeated request added nothing and Bob's crossing
  // one neither accepted the first nor reversed its direction.
  EXPECT_EQ(ask(30, a), "gh40$100$1$0$" + bob + "$0");
  ask(35, a, bob);
  ask(35, a, bob);
  EXPECT_EQ(ask(30, bob), "");
  // A list of ids, as the invitation text carries.
  ask(32, a, ann + ";" + bob);
  EXPECT_EQ(ask(36, ann) + ask(36, bob), "11");
  // List order: incoming requests first, then accepted friends, then outgoing requests.
  Account cid = signIn("G-C", "Cid"), dee = signIn("G-D", "Dee");
  ask(32, cid.id, a);
  ask(33, ann, a);
  ask(32, dee.id, a);
  std::string list = ask(30, a);
  auto rows = splitFields(list, ';');
  ASSERT_EQ(rows.size(), 4u) << list;
  // The two incoming requests may share a second; either order between them is right.
  std::set<std::string> incoming{field(std::string(rows[0]), 0), field(std::string(rows[1]), 0)};
  EXPECT_EQ(incoming, (std::set<std::string>{"Cid", "Dee"}));
  EXPECT_EQ(field(std::string(rows[0]), 5) + field(std::string(rows[1]), 5), "11");
  EXPECT_EQ(field(std::string(rows[2]), 0) + "|" + field(std::string(rows[3]), 0), "Ann|gh40");
}

TEST_F(ProtocolTest, FriendSearchIsLiteral) {
  seed();
  Account off = signIn("G-50", "50%_off");
  // % and _ are wildcards in SQL LIKE and would match other players if passed on as they are; here
  // they find only the name that contains them. An empty text and one of 33 characters, longer
  // than a name can be, find nobody.
  expectAnswers(srv(), {{31, a_.id, "%", "50%_off$0$0$0$" + off.id + "$0"},
                        {31, a_.id, "_", "50%_off$0$0$0$" + off.id + "$0"},
                        {31, a_.id, "a' OR '1'='1", ""},
                        {31, a_.id, "", ""},
                        {31, a_.id, std::string(33, 'a'), ""},
                        {31, a_.id, "gh42", ""}});  // never oneself
  // Exact matches first, then prefix matches, then the rest.
  Account x1 = signIn("G-s1", "xann"), x2 = signIn("G-s2", "Anna");
  EXPECT_EQ(ask(31, bob_.id, "ann"),
            "Ann$700$0$0$" + ann_.id + "$0;Anna$0$0$0$" + x2.id + "$0;xann$0$0$0$" + x1.id + "$0");
}

TEST_F(ProtocolTest, Invitations) {
  seed();
  const std::string a = a_.id, bob = bob_.id;
  EXPECT_EQ(ask(40, bob), "");
  // The owner is the invited player and the payload names the inviter. The first valid inviter is
  // kept, so Ann's number sent later does not replace A's.
  ask(41, bob, a);
  EXPECT_EQ(ask(40, bob), a);
  ask(41, bob, ann_.id);
  EXPECT_EQ(ask(40, bob), a);  // recorded once
  ask(41, ann_.id, ann_.id);
  EXPECT_EQ(ask(40, ann_.id), "");
  // The payload may be a list separated by commas. The unknown 999999 is passed over and the next
  // number is recorded.
  ask(41, ann_.id, "999999," + a);
  EXPECT_EQ(ask(40, ann_.id), a);
  EXPECT_EQ(ask(42, a, "150"), "2");  // Bob and Ann were invited by A
  EXPECT_EQ(ask(42, a, "600"), "1");  // Bob (XP 100) is level 1
  // Invited and a friend as well: still counted once; a friend request not yet accepted is not a
  // friend.
  ask(32, a, ann_.id);
  ask(33, ann_.id, a);
  ask(32, bob, a);
  EXPECT_EQ(ask(42, a, "150"), "2");
  EXPECT_EQ(ask(42, a, "600"), "1");
}

TEST_F(ProtocolTest, ShopItemsAndAssembly) {
  seed();
  const std::string m = a_.main;
  std::string r = ask(10, "", "M6$NULL$NULL$NULL$NULL$" + m + "$0$1");
  // Sending the same item again gives back the same key, so a repeated request does not add a
  // second rifle.
  EXPECT_EQ(ask(10, "", "M6$NULL$NULL$NULL$NULL$" + m + "$0$1"), r);
  std::string rifles = ask(8, m);
  // Cuts off the last row to compare it alone. The row is the key plus 11 characters, the length
  // of "$M6$$$$$0$1", so the start is the list's length minus the key's length and 11.
  EXPECT_EQ(rifles.substr(rifles.size() - (r.size() + 11)), r + "$M6$$$$$0$1");
  std::string s8 = ask(13, "", "Scope8x$1$" + m + "$1");
  EXPECT_EQ(ask(13, "", "Scope8x$1$" + m + "$1"), s8);
  EXPECT_NE(ask(11, m).find(s8 + "$Scope8x$1$1"), std::string::npos);
  // Type 9 sends all four part slots at once. The bullets ap_ are already on the first rifle and
  // stay there, so one part may be fitted to several rifles.
  ask(9, r, "NULL$" + s8 + "$NULL$" + ap_);
  EXPECT_NE(ask(8, m).find(r + "$M6$$" + s8 + "$$" + ap_ + "$0$1"), std::string::npos);
  ask(24, m, r);
  EXPECT_NE(ask(8, m).find(r + "$M6$$" + s8 + "$$" + ap_ + "$1$1"), std::string::npos);
  // Selecting one rifle clears the flag on the one selected before; both rows are checked, since
  // only one may be selected.
  EXPECT_NE(ask(8, m).find(rifle_ + "$M1$$" + scope_ + "$$" + ap_ + "$0$1"), std::string::npos);
  std::string mine = ask(8, m), anns = ask(8, ann_.main);
  for (const Case& c :
       std::vector<Case>{{9, r, "NULL$" + annScope_ + "$NULL$NULL", ""},
                         {9, r, "NULL$" + bipod_ + "$NULL$NULL", ""},
                         {9, r, "NULL$" + ap_ + "$NULL$NULL", ""},  // bullets in the scope slot
                         {9, r, "NULL$x$NULL$NULL", ""},
                         {9, r, "NULL$NULL$NULL", ""},
                         {9, "0", "NULL$NULL$NULL$NULL", ""},
                         {24, m, annRifle_, ""},
                         {24, ann_.main, r, ""},
                         {24, m, "0", ""},
                         {10, "", "M7$NULL$NULL$NULL$NULL$unknownkey$0$1", ""},
                         {10, "", "M7$NULL$" + annScope_ + "$NULL$NULL$" + m + "$0$1", ""},
                         {13, "", "Scope$9$" + m + "$1", ""},
                         {13, "", "Sc;ope$1$" + m + "$1", ""}}) {
    EXPECT_EQ(ask(c.type, c.owner, c.payload), c.expected) << c.payload;
  }
  EXPECT_EQ(ask(8, m), mine);
  EXPECT_EQ(ask(8, ann_.main), anns);
  // 0 means "no part": it clears the slot.
  ask(9, r, "NULL$0$NULL$" + ap_);
  EXPECT_NE(ask(8, m).find(r + "$M6$$$$" + ap_ + "$1$1"), std::string::npos);
}

TEST_F(ProtocolTest, PartialMainDataSaves) {
  seed();
  const std::string m = a_.main;
  // Each type writes its own fields of the main row, counted from 0: 25 sets 4 and 5, 27 sets 6,
  // 28 sets 9 and 10. Type 26 sends its number before its date, but they come back reversed, with
  // the number in field 8 and the date in field 7.
  ask(25, m, "0$3/8/2021 9:00:00 AM");
  ask(25, m, "1$1/1/0001 12:00:00 AM");
  ask(26, m, "3$3/9/2021 8:00:00 AM");
  ask(27, m, "6");
  ask(28, m, "DoubleReward$3/8/2021 9:00:00 AM");
  EXPECT_EQ(ask(2, a_.id),
            "1000$100$950$0$1$1/1/0001 12:00:00 AM$6$3/9/2021 8:00:00 AM$3$DoubleReward$3/8/2021 "
            "9:00:00 AM$" +
                m + "$0");
  ask(28, m, "$");
  // Only the XP of 900 is held back, since 950 is stored; the two currencies in the same request
  // are saved, even though they go down.
  ask(29, m, "100$5$900");  // XP is never lowered
  EXPECT_EQ(ask(2, a_.id), "100$5$950$0$1$1/1/0001 12:00:00 AM$6$3/9/2021 8:00:00 AM$3$$$" + m + "$0");
  // The XP of -7 leaves 950 in place, unlike the currencies, which become 0. The rest of the row
  // is replaced, so the empty fields clear the dates.
  ask(3, m, "-5$-1$-7$0$0$$6$$3$$");  // negative currencies are stored as 0
  EXPECT_EQ(ask(2, a_.id), "0$0$950$0$0$$6$$3$$$" + m + "$0");
  std::string before = ask(2, a_.id);
  // A full save needs exactly 11 fields, and the first two rows have 10 and 12. The others hold a
  // flag of 2, a control character, trailing letters, a number one above the 32-bit maximum, a
  // partial date or a missing field. None may change any part of the row.
  for (const Case& c : std::vector<Case>{{3, m, "1$2$3$0$0$$6$$3$", ""},
                                         {3, m, "1$2$3$0$0$$6$$3$$$", ""},
                                         {3, m, "1$2$3$0$2$$6$$3$$", ""},
                                         {3, m, "1$2$3$0$0$$6$$3$x\x01$", ""},
                                         {3, m, "12x$2$3$0$0$$6$$3$$", ""},
                                         {3, m, "2147483648$2$3$0$0$$6$$3$$", ""},
                                         {25, m, "1", ""},
                                         {25, m, "yes$", ""},
                                         {26, m, "3$3/9/2021", ""},
                                         {27, m, "", ""},
                                         {27, m, " 6", ""},
                                         {28, m, "Bonus", ""},
                                         {29, m, "1$2", ""}}) {
    EXPECT_EQ(ask(c.type, c.owner, c.payload), c.expected) << c.payload;
  }
  EXPECT_EQ(ask(2, a_.id), before);
}

TEST_F(ProtocolTest, UnknownAndUnusedTypesAnswerNothing) {
  seed();
  std::string before = ask(2, a_.id);
  for (const char* type : {"", "abc", "46", "-1", "999", "1 ", "+1", "３"}) {
    // The form body is built by hand because ask() takes the type as an int and could not send an
    // empty text, a trailing space or the full-width digit. The owner is A's real key, so a text
    // wrongly read as a known type would act on real data.
    std::string body = "reLzTeThvYvTe=" + srv().key() + "&lkqp897=" + a_.main + "&UseDat=&type=" + type;
    Reply r = srv().post(body);
    EXPECT_EQ(r.status, 200) << type;
    EXPECT_EQ(r.body, "") << type;
  }
  Reply noType = srv().post("reLzTeThvYvTe=" + srv().key() + "&lkqp897=1");
  EXPECT_EQ(noType.status, 200);
  EXPECT_EQ(noType.body, "");
  // These two types do exist as numbers the client can send, but they too have no effect and an
  // empty answer.
  EXPECT_EQ(ask(12, a_.main, "x$y"), "");
  EXPECT_EQ(ask(0, "0"), "");
  EXPECT_EQ(ask(2, a_.id), before);
}

TEST_F(ProtocolTest, OverlongFieldsGetNeutralAnswers) {
  seed();
  std::string longOwner(129, '1'), longPayload(4097, '1');
  // The refusal depends on the type: -1 for the sign-ins, 0 for the builds and the request count,
  // and an empty body for the reads and saves.
  expectAnswers(srv(), {{1, longOwner, "x", "-1"},
                        {45, longOwner, "x$gh1", "-1"},
                        {19, "", longPayload, "0"},
                        {15, "", longPayload, "0"},
                        {36, longOwner, "", "0"},
                        {2, longOwner, "", ""},
                        {3, a_.main, longPayload, ""}});
}

TEST_F(ProtocolTest, NamesComeBackSanitised) {
  seed();
  struct NameCase {
    std::string sent, shown;
  };
  // '$' and ';' become underscores because they separate fields and rows. Control characters are
  // dropped, outer spaces trimmed, and a name with nothing left becomes Player. The limit is 32
  // characters, not bytes: the é takes two bytes, so that result is 33 bytes long.
  std::vector<NameCase> cases = {{"O'Brien$;\n", "O'Brien__"},
                                 {"  Tab\tName  ", "TabName"},
                                 {"\x01\x7f\xc2\x85", "Player"},
                                 {"", "Player"},
                                 {std::string(40, 'x'), std::string(32, 'x')},
                                 {"\xc3\xa9" + std::string(40, 'e'), "\xc3\xa9" + std::string(31, 'e')},
                                 {"a;b$c", "a_b_c"}};
  int n = 0;
  for (const NameCase& c : cases) {
    std::string id = ask(1, "G-name" + std::to_string(++n), c.sent);
    EXPECT_EQ(ask(43, id, id), c.shown) << c.sent;
  }
  // Rows holding such a name keep their field counts.
  std::string id = ask(1, "G-name1", "O'Brien$;\n");
  ask(32, id, a_.id);
  EXPECT_EQ(splitFields(ask(30, a_.id)).size(), 6u);
  ask(37, id, "3$100");
  std::string top = ask(37, a_.id, "3$1");
  EXPECT_EQ(splitFields(top, ';').size(), 2u) << top;
  for (auto row : splitFields(top, ';')) EXPECT_EQ(splitFields(row).size(), 3u) << top;
}

TEST_F(ProtocolTest, InjectionCorpusChangesNothingElse) {
  seed();
  const std::vector<std::string> corpus = {"' OR '1'='1",
                                           "1; DROP TABLE player; --",
                                           "'); DELETE FROM player; --",
                                           "\" OR \"\"=\"",
                                           "%' --",
                                           "1 UNION SELECT main_key FROM player",
                                           "Robert'); DROP TABLE station;--",
                                           "\\'; SELECT 1; --",
                                           "NULL",
                                           "?",
                                           "$1",
                                           "1' AND sleep(1)--",
                                           "%00",
                                           "' || (SELECT main_key FROM player LIMIT 1) || '"};
  // Joins nearly everything the protocol can read about a player into one text, so that a single
  // comparison finds a change in any of it. It is used for Ann and Bob only, because many of the
  // requests below may rightly change A.
  auto snapshot = [&](const Account& p) {
    std::string s;
    for (int t : {2, 30, 36, 39, 40}) s += ask(t, p.id) + "|";
    for (int t : {4, 6, 8, 11}) s += ask(t, p.main) + "|";
    s += ask(23, p.rifleStation) + "|" + ask(14, p.partsStation) + "|" + ask(43, p.id, p.id);
    return s;
  };
  std::string annBefore = snapshot(ann_), bobBefore = snapshot(bob_);
  const std::string m = a_.main, sr = a_.rifleStation, sp = a_.partsStation;
  // A valid payload for every type; each field in turn (and the owner) is replaced by every corpus text.
  const std::vector<Case> templates = {
      {0, "0", "", ""},
      {1, "G-inj", "Name", ""},
      {2, a_.id, "", ""},
      {3, m, "1$2$950$0$0$$5$$2$Bonus$", ""},
      {4, m, "", ""},
      {5, m, "3$$0", ""},
      {6, m, "", ""},
      {7, m, "1$$0", ""},
      {8, m, "", ""},
      {9, rifle_, "NULL$" + scope_ + "$NULL$" + ap_, ""},
      {10, "", "Gift$NULL$NULL$NULL$NULL$" + m + "$0$1", ""},
      {11, m, "", ""},
      {12, m, "", ""},
      {13, "", "Gift$1$" + m + "$1", ""},
      {14, sp, "", ""},
      {15, "", "Gift$0$" + m + "$" + sp + "$3/8/2021 10:00:00 AM$0", ""},
      {16, "x", "", ""},
      {17, "x", "", ""},
      {18, q7_, "3/7/2021 4:00:00 PM", ""},
      {19, "", "Gift$NULL$NULL$NULL$NULL$" + m + "$0$0$" + sr + "$3/8/2021 10:00:00 AM$0", ""},
      {20, "x", "", ""},
      {21, "x", "", ""},
      {22, "x", "3/7/2021 4:00:00 PM", ""},
      {23, sr, "", ""},
      {24, m, rifle_, ""},
      {25, m, "0$", ""},
      {26, m, "2$", ""},
      {27, m, "5", ""},
      {28, m, "Bonus$", ""},
      {29, m, "1$2$950", ""},
      {30, a_.id, "", ""},
      {31, a_.id, "gh", ""},
      {32, a_.id, bob_.id, ""},
      {33, a_.id, bob_.id, ""},
      {34, a_.id, "", ""},
      {35, a_.id, bob_.id, ""},
      {36, a_.id, "", ""},
      {37, a_.id, "3$250", ""},
      {38, a_.id, "3", ""},
      {39, a_.id, "", ""},
      {40, a_.id, "", ""},
      {41, a_.id, "999999", ""},
      {42, a_.id, "600", ""},
      {43, a_.id, bob_.id, ""},
      {44, "0", "", ""},
      {45, "G-inj2", "Name$gh999", ""}};
  int sent = 0;
  for (const Case& t : templates) {
    auto fields = splitFields(t.payload);
    for (const std::string& evil : corpus) {
      // There is one slot more than there are payload fields, and that last one stands for the
      // owner. A request from A to Bob therefore never goes out whole: either Bob's number or A's
      // is replaced, so Bob's friend list has no valid reason to change.
      for (std::size_t slot = 0; slot <= fields.size(); ++slot) {
        std::string owner = t.owner, payload;
        if (slot == fields.size()) {
          owner = evil;
          payload = t.payload;
        } else {
          for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) payload += '$';
            // The text goes in as it is, without escaping. One that contains '$', such as "$1",
            // also shifts the fields after it, so wrong field counts are tried as well.
            payload += i == slot ? evil : std::string(fields[i]);
          }
        }
        Reply r = srv().send(t.type, owner, payload);
        EXPECT_EQ(r.status, 200) << "type " << t.type << " slot " << slot << " text " << evil;
        ++sent;
      }
    }
  }
  // Guards against loops that run too little to prove anything. The owner slot alone gives 46
  // types times 14 texts, 644 requests, and the payload fields must bring the rest.
  EXPECT_GT(sent, 1000);
  EXPECT_EQ(snapshot(ann_), annBefore);
  EXPECT_EQ(snapshot(bob_), bobBefore);
  // Texts that were stored come back exactly as sent, and the store still works.
  std::string id = ask(1, "1; DROP TABLE player; --", "' OR '1'='1");
  EXPECT_EQ(ask(43, id, id), "' OR '1'='1");
  ask(28, m, "' OR '1'='1$");
  EXPECT_EQ(field(ask(2, a_.id), 9), "' OR '1'='1");
  // Bob's login still leads to the same account, so the player rows survived the texts that try to
  // drop or empty that table.
  EXPECT_EQ(ask(1, "gh40", "gh40"), bob_.id);
}

}  // namespace
}  // namespace server::testing
