/*
 * Counts requests in atomic tables and prints them, with the store and connection counters, as
 * Prometheus text. Known pairs of type and status go to a fixed table without a lock, other pairs
 * to a map under otherMutex_, and render() merges the two. Counters are read one after another, so
 * a request recorded meanwhile may show in one line and not yet in another.
 */
#include "server/metrics.h"

#include <algorithm>
#include <cstdio>

namespace server {

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
}  // namespace

void Metrics::recordRequest(int type, int status, double seconds) {
  auto statusAt = std::find(kStatuses.begin(), kStatuses.end(), status);
  // The range check guards the index below: type -1 lands in row 0 and type 0 in row 1.
  if (type >= -1 && type < kTypeCount && statusAt != kStatuses.end()) {
    requests_[static_cast<std::size_t>(type + 1)][static_cast<std::size_t>(statusAt - kStatuses.begin())]
        .fetch_add(1, kRelaxed);
  } else {
    std::lock_guard lock(otherMutex_);
    ++otherRequests_[{type, status}];
  }
  // Finds the first bucket whose bound is not below the time: 0.003 s goes to index 3 (0.005),
  // anything over 2.5 s to the extra last slot.
  std::size_t i = 0;
  while (i < kBuckets.size() && seconds > kBuckets[i]) ++i;
  bucketCounts_[i].fetch_add(1, kRelaxed);
  // Rounded to whole microseconds, so the sum is an integer counter like the others.
  latencySumMicros_.fetch_add(static_cast<unsigned long long>(seconds * 1e6 + 0.5), kRelaxed);
  latencyCount_.fetch_add(1, kRelaxed);
}

std::string Metrics::render() const {
  std::map<std::pair<int, int>, unsigned long long> counts;
  {
    // Copying keeps the lock short: the text is built after it is released.
    std::lock_guard lock(otherMutex_);
    counts = otherRequests_;
  }
  for (std::size_t t = 0; t < requests_.size(); ++t) {
    for (std::size_t s = 0; s < kStatuses.size(); ++s) {
      // Zero counts are left out, so a pair never seen prints no line.
      if (auto n = requests_[t][s].load(kRelaxed)) counts[{static_cast<int>(t) - 1, kStatuses[s]}] += n;
    }
  }
  std::string out;
  out += "# HELP sniper_requests_total Requests by request type and HTTP status.\n";
  out += "# TYPE sniper_requests_total counter\n";
  for (const auto& [key, count] : counts) {
    std::string type = key.first < 0 ? "none" : std::to_string(key.first);
    out += "sniper_requests_total{type=\"" + type + "\",status=\"" + std::to_string(key.second) + "\"} " +
           std::to_string(count) + "\n";
  }
  out += "# HELP sniper_request_seconds Time from the full request to the answer.\n";
  out += "# TYPE sniper_request_seconds histogram\n";
  // Each bucket is stored on its own but the format wants running totals: counts 2, 0, 3 print as
  // 2, 2, 5.
  unsigned long long cumulative = 0;
  char le[32];
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    cumulative += bucketCounts_[i].load(kRelaxed);
    std::snprintf(le, sizeof le, "%g", kBuckets[i]);
    out +=
        std::string("sniper_request_seconds_bucket{le=\"") + le + "\"} " + std::to_string(cumulative) + "\n";
  }
  cumulative += bucketCounts_.back().load(kRelaxed);
  out += "sniper_request_seconds_bucket{le=\"+Inf\"} " + std::to_string(cumulative) + "\n";
  char sum[64];
  std::snprintf(sum, sizeof sum, "%.6f", static_cast<double>(latencySumMicros_.load(kRelaxed)) / 1e6);
  out += std::string("sniper_request_seconds_sum ") + sum + "\n";
  out += "sniper_request_seconds_count " + std::to_string(latencyCount_.load(kRelaxed)) + "\n";
  out += "# HELP sniper_store_errors_total Requests that failed because of the store.\n";
  out += "# TYPE sniper_store_errors_total counter\n";
  out += "sniper_store_errors_total " + std::to_string(storeErrors_.load(kRelaxed)) + "\n";
  out += "# HELP sniper_connections_open Client connections open on the game's endpoint and this page.\n";
  out += "# TYPE sniper_connections_open gauge\n";
  // Only as fresh as the last setConnections() call, so that has to come before render().
  out += "sniper_connections_open " + std::to_string(connectionsOpen_.load(kRelaxed)) + "\n";
  out += "# HELP sniper_connections_evicted_total Idle connections closed to make room for new ones.\n";
  out += "# TYPE sniper_connections_evicted_total counter\n";
  out += "sniper_connections_evicted_total " + std::to_string(connectionsEvicted_.load(kRelaxed)) + "\n";
  out +=
      "# HELP sniper_connections_refused_total New connections closed at once: every one they could "
      "replace was busy.\n";
  out += "# TYPE sniper_connections_refused_total counter\n";
  out += "sniper_connections_refused_total " + std::to_string(connectionsRefused_.load(kRelaxed)) + "\n";
  return out;
}

}  // namespace server
