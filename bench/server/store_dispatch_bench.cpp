// The store side of one request without HTTP: dispatch() of each request type of the load
// benchmark's session on the SQLite store, from one thread. Writes go through the group-commit
// writer as in the server, so each write here also pays its own commit and two thread hand-offs;
// this is the cost of a write when the server is not busy enough to batch.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "server/handlers.h"
#include "server/sqlite_store.h"
#include "server/values.h"

namespace {

struct Account {
  std::string id, main, rifleStation;
};

// The writes grow their account's lists; reads go to an account of their own, so that what they
// read does not depend on which benchmarks ran before.

class Fixture {
 public:
  Fixture() {
    char tmpl[] = "/tmp/sniper-bench-store-XXXXXX";
    dir_ = mkdtemp(tmpl);
    server::SqliteOptions options;
    options.path = dir_ + "/bench.sqlite";
    store_ = server::openSqliteStore(options);
    account_ = signIn("gh1");
    reader_ = signIn("gh2");
  }

  Account signIn(const std::string& guest) {
    Account a;
    a.id = ask(1, guest, guest);
    a.main = field(ask(2, a.id, ""), 11);
    a.rifleStation = field(ask(4, a.main, ""), 2);
    return a;
  }
  ~Fixture() {
    store_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::string ask(int type, std::string owner, std::string payload) {
    server::Request r;
    r.type = type;
    r.owner = std::move(owner);
    r.payload = std::move(payload);
    r.now = 1700000000;
    r.deadline = server::SteadyClock::now() + std::chrono::seconds(3);
    r.rules = &rules_;
    return server::dispatch(r, *store_).text;
  }

  static std::string field(const std::string& text, std::size_t i) {
    auto f = server::splitFields(text);
    return i < f.size() ? std::string(f[i]) : std::string();
  }

  const Account& account() const { return account_; }
  const Account& reader() const { return reader_; }

 private:
  std::string dir_;
  std::unique_ptr<server::Store> store_;
  server::Rules rules_;
  Account account_;
  Account reader_;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_SaveMainData(benchmark::State& state) {
  auto& f = fixture();
  int r = 0;
  for (auto _ : state) f.ask(3, f.account().main, std::to_string(1000 + ++r % 50) + "$100$1$0$0$$0$$1$$");
}

void BM_SaveRifleStation(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) f.ask(5, f.account().main, "1$3/8/2021 10:00:00 AM$0");
}

void BM_AddAndFinishRifleBuild(benchmark::State& state) {
  auto& f = fixture();
  int r = 0;
  for (auto _ : state) {
    std::string q = f.ask(19, "",
                          "R" + std::to_string(++r) + "$NULL$NULL$NULL$NULL$" + f.account().main + "$0$0$" +
                              f.account().rifleStation + "$3/8/2021 10:00:00 AM$0");
    f.ask(21, Fixture::field(q, 1), "");
  }
}

void BM_PostScore(benchmark::State& state) {
  auto& f = fixture();
  int r = 0;
  for (auto _ : state) f.ask(37, f.account().id, std::to_string(++r % 50) + "$100");
}

void BM_ReadMainData(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) f.ask(2, f.reader().id, "");
}

void BM_ReadRifleList(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) f.ask(8, f.reader().main, "");
}

BENCHMARK(BM_SaveMainData)->UseRealTime();
BENCHMARK(BM_SaveRifleStation)->UseRealTime();
BENCHMARK(BM_AddAndFinishRifleBuild)->UseRealTime();
BENCHMARK(BM_PostScore)->UseRealTime();
BENCHMARK(BM_ReadMainData)->UseRealTime();
BENCHMARK(BM_ReadRifleList)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
