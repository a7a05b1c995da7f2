// scripts/soak's server half: many simulated players, each a real channel on the game's own libcurl
// client, playing a first sitting against one running game server for minutes: a new guest's
// start-up chain (types 44, 1, 2, 4, 6, 11, 8, 39, 23, 14), then rounds of the saves a session
// makes (3, 5, 37 writes; 8, 2, 36 reads), each player thinking between requests as a person
// would. At the end every player reads its record back, and the money of its last answered save
// must be there: every write the server answered is on the server. Prints one line of figures
// and exits non-zero when a write was lost, a request failed, or the p99 is over the goal.
//
//   soak_server --url URL --key-file FILE [--players N] [--minutes M] [--seed N] [--p99-goal-ms MS]

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/curl_http_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using plat::net::FormResult;

std::vector<std::string> fields(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '$')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

std::string field(const std::string& text, std::size_t i) {
  auto f = fields(text);
  return i < f.size() ? f[i] : std::string();
}

struct Options {
  std::string url;
  std::string key;
  int players = 1000;
  double minutes = 10;
  std::uint64_t seed = 1;
  double p99GoalMs = 10;
};

struct Totals {
  std::vector<double> latencies;
  std::size_t requests = 0, failures = 0, answeredWrites = 0, lostWrites = 0, unchecked = 0;
};

// One player: a script of requests, each sent when the previous one is answered and the player has
// thought a moment.
class Player {
 public:
  Player(int index, const Options& options, std::mt19937_64& random)
      : index_(index), options_(options), random_(random) {}

  bool idle() const { return !waiting_; }
  Clock::time_point nextAt() const { return nextAt_; }
  bool finished() const { return step_ < 0; }
  bool verified() const { return verified_; }

  // The next request of the sitting; after `stopAt` the player reads its record back and stops.
  void send(plat::net::HttpClient& http, Clock::time_point stopAt, Totals& totals) {
    bool stopping = Clock::now() >= stopAt && step_ >= kChainSteps;
    if (stopping && !checking_) {
      checking_ = true;
      post(http, 2, id_, "", totals, [this, &totals](const FormResult& r) {
        // The record's first field is its money: the last answered save's.
        if (!r.ok()) {
          ++totals.unchecked;
        } else if (lastSavedMoney_ && field(r.body, 0) != std::to_string(*lastSavedMoney_)) {
          ++totals.lostWrites;
          std::cerr << "soak: player " << index_ << " saved money " << *lastSavedMoney_ << ", the server has "
                    << field(r.body, 0) << "\n";
        }
        verified_ = r.ok();
        step_ = -1;
      });
      return;
    }
    int s = step_++;
    auto next = [this](const FormResult&) {};
    switch (s) {
      case 0:
        return post(http, 44, "0", "", totals, next);
      case 1:
        guest_ = "soak" + std::to_string(options_.seed) + "p" + std::to_string(index_);
        return post(http, 1, guest_, guest_, totals, [this](const FormResult& r) { id_ = r.body; });
      case 2:
        return post(http, 2, id_, "", totals, [this](const FormResult& r) { main_ = field(r.body, 11); });
      case 3:
        return post(http, 4, main_, "", totals,
                    [this](const FormResult& r) { rifleStation_ = field(r.body, 2); });
      case 4:
        return post(http, 6, main_, "", totals,
                    [this](const FormResult& r) { partsStation_ = field(r.body, 2); });
      case 5:
        return post(http, 11, main_, "", totals, next);
      case 6:
        return post(http, 8, main_, "", totals, next);
      case 7:
        return post(http, 39, id_, "", totals, next);
      case 8:
        return post(http, 23, rifleStation_, "", totals, next);
      case 9:
        return post(http, 14, partsStation_, "", totals, next);
      default:
        break;
    }
    // The session's saves, round after round.
    int round = (s - kChainSteps) / 6;
    switch ((s - kChainSteps) % 6) {
      case 0: {
        int money = 1000 + round;
        return post(http, 3, main_, std::to_string(money) + "$100$" + std::to_string(round) + "$0$0$$0$$1$$",
                    totals, [this, money, &totals](const FormResult& r) {
                      if (!r.ok()) return;
                      lastSavedMoney_ = money;
                      ++totals.answeredWrites;
                    });
      }
      case 1:
        return post(http, 5, main_, "1$3/8/2021 10:00:00 AM$0", totals, [&totals](const FormResult& r) {
          if (r.ok()) ++totals.answeredWrites;
        });
      case 2:
        return post(http, 37, id_, std::to_string(round % 50) + "$" + std::to_string(100 + index_), totals,
                    [&totals](const FormResult& r) {
                      if (r.ok()) ++totals.answeredWrites;
                    });
      case 3:
        return post(http, 8, main_, "", totals, next);
      case 4:
        return post(http, 2, id_, "", totals, next);
      default:
        return post(http, 36, id_, "", totals, next);
    }
  }

 private:
  static constexpr int kChainSteps = 10;

  template <typename Then>
  void post(plat::net::HttpClient& http, int type, const std::string& owner, const std::string& payload,
            Totals& totals, Then then) {
    waiting_ = true;
    auto sent = Clock::now();
    http.post(
        {options_.url,
         {{"reLzTeThvYvTe", options_.key},
          {"lkqp897", owner},
          {"UseDat", payload},
          {"type", std::to_string(type)}},
         std::chrono::milliseconds(5000)},
        [this, sent, then, &totals](FormResult r) {
          totals.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
          ++totals.requests;
          if (!r.ok()) {
            ++totals.failures;
            if (totals.failures <= 5) std::cerr << "soak: a request failed: " << r.error << "\n";
          }
          then(r);
          waiting_ = false;
          // A person takes between half a second and two seconds over each screen.
          nextAt_ = Clock::now() +
                    std::chrono::milliseconds(std::uniform_int_distribution<int>(500, 2000)(random_));
        });
  }

  int index_;
  const Options& options_;
  std::mt19937_64& random_;
  int step_ = 0;
  bool waiting_ = false;
  bool checking_ = false;
  bool verified_ = false;
  Clock::time_point nextAt_ = Clock::now();
  std::string guest_, id_, main_, rifleStation_, partsStation_;
  std::optional<int> lastSavedMoney_;
};

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  std::string keyFile;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--url")
      o.url = v;
    else if (a == "--key-file")
      keyFile = v;
    else if (a == "--players")
      o.players = std::stoi(v);
    else if (a == "--minutes")
      o.minutes = std::stod(v);
    else if (a == "--seed")
      o.seed = std::stoull(v);
    else if (a == "--p99-goal-ms")
      o.p99GoalMs = std::stod(v);
    else
      return std::nullopt;
  }
  std::ifstream in(keyFile);
  std::getline(in, o.key);
  if (o.url.empty() || o.key.empty() || o.players <= 0 || o.minutes <= 0) return std::nullopt;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parse(argc, argv);
  if (!options || argc % 2 == 0) {
    std::cerr << "usage: soak_server --url URL --key-file FILE [--players N] [--minutes M] [--seed N] "
                 "[--p99-goal-ms MS]\n";
    return 2;
  }
  // Each player may hold a connection: raise the descriptor limit as far as the system allows.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  std::mt19937_64 random(options->seed);
  plat::net::CurlHttpClient http;
  std::vector<Player> players;
  players.reserve(std::size_t(options->players));
  for (int i = 0; i < options->players; ++i) players.emplace_back(i, *options, random);
  Totals totals;
  auto start = Clock::now();
  auto stopAt = start + std::chrono::milliseconds(std::int64_t(options->minutes * 60000));
  // After the stop each player finishes its request and reads its record; a bound for the stragglers.
  auto giveUpAt = stopAt + std::chrono::seconds(30);
  while (Clock::now() < giveUpAt) {
    auto now = Clock::now();
    bool all = true;
    for (Player& p : players) {
      if (p.finished()) continue;
      all = false;
      if (p.idle() && p.nextAt() <= now) p.send(http, stopAt, totals);
    }
    if (all) break;
    http.poll();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::size_t unfinished = std::size_t(
      std::count_if(players.begin(), players.end(), [](const Player& p) { return !p.verified(); }));
  std::sort(totals.latencies.begin(), totals.latencies.end());
  auto pct = [&](double p) {
    if (totals.latencies.empty()) return 0.0;
    return totals
        .latencies[std::min(totals.latencies.size() - 1, std::size_t(double(totals.latencies.size()) * p))];
  };
  double p99 = pct(0.99);
  std::printf(
      "soak_server: %d players, %.1f min: %zu requests (%.0f/s), %zu failed, %zu answered writes, %zu lost, "
      "%zu players unchecked; p50 %.2f ms, p99 %.2f ms, max %.2f ms (goal p99 < %.0f ms)\n",
      options->players, seconds / 60, totals.requests, double(totals.requests) / seconds, totals.failures,
      totals.answeredWrites, totals.lostWrites, unfinished, pct(0.5), p99,
      totals.latencies.empty() ? 0 : totals.latencies.back(), options->p99GoalMs);
  bool ok = totals.failures == 0 && totals.lostWrites == 0 && unfinished == 0 && p99 < options->p99GoalMs;
  return ok ? 0 : 1;
}
