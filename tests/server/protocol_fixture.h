#pragma once
// A running server on a fresh store, and the seeded accounts the scenarios start from, all made
// through the protocol itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/values.h"
#include "tests/server/harness.h"

namespace server::testing {

struct Account {
  std::string id;    // account number
  std::string main;  // main key
  std::string rifleStation, partsStation;
};

class ProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fresh_.skipReason().empty()) GTEST_SKIP() << fresh_.skipReason();
    server_ = std::make_unique<TestServer>(fresh_.store(), config());
#ifdef SNIPER_TEST_SPREAD
    // Three servers on one database, each with its own connections, taking requests in turn: every
    // scenario's consecutive requests are served by different servers.
    for (int i = 0; i < 2; ++i) {
      peerStores_.push_back(fresh_.reopen());
      server_->addPeer(*peerStores_.back());
    }
#endif
  }
  virtual ServerConfig config() const { return {}; }

  TestServer& srv() { return *server_; }
  std::string ask(int type, std::string_view owner, std::string_view payload = "") {
    return server_->ask(type, owner, payload);
  }
  static std::string field(const std::string& text, std::size_t i) {
    auto f = splitFields(text);
    return i < f.size() ? std::string(f[i]) : std::string();
  }

  Account signIn(const std::string& login, const std::string& name) {
    Account a;
    a.id = ask(1, login, name);
    a.main = field(ask(2, a.id), 11);
    a.rifleStation = field(ask(4, a.main), 2);
    a.partsStation = field(ask(6, a.main), 2);
    return a;
  }

  void setXp(const Account& a, int xp) { ask(3, a.main, "1000$100$" + std::to_string(xp) + "$0$0$$0$$1$$"); }

  // Player A (guest gh42: XP 950, guide 5, streak 2, rifle station level 3, two built parts, a part
  // build queued, a built selected rifle, mission 3 won with 250), Ann (services id G-2, XP 700, a
  // built scope and rifle) and Bob (guest gh40, XP 100).
  void seed() {
    a_ = signIn("gh42", "gh42");
    ask(3, a_.main, "1000$100$950$0$0$$5$3/7/2021 4:05:09 PM$2$$");
    ask(5, a_.main, "3$$0");
    scope_ = ask(13, "", "Scope4x$1$" + a_.main + "$1");
    ap_ = ask(13, "", "AP$2$" + a_.main + "$1");
    std::string q = ask(15, "", "Bipod$3$" + a_.main + "$" + a_.partsStation + "$3/7/2021 4:00:00 PM$0");
    bipod_ = field(q, 0);
    q7_ = field(q, 1);
    rifle_ = ask(10, "", "M1$NULL$" + scope_ + "$NULL$" + ap_ + "$" + a_.main + "$1$1");
    ask(37, a_.id, "3$250");

    ann_ = signIn("G-2", "Ann");
    setXp(ann_, 700);
    annScope_ = ask(13, "", "Scope8x$1$" + ann_.main + "$1");
    annRifle_ = ask(10, "", "M1$NULL$NULL$NULL$NULL$" + ann_.main + "$0$1");

    bob_ = signIn("gh40", "gh40");
    setXp(bob_, 100);
  }

  FreshStore fresh_;
  std::vector<std::unique_ptr<Store>> peerStores_;  // declared before server_, so they outlive it
  std::unique_ptr<TestServer> server_;
  Account a_, ann_, bob_;
  std::string scope_, ap_, bipod_, q7_, rifle_, annScope_, annRifle_;
};

}  // namespace server::testing
