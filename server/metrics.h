#pragma once
// Counters for the /metrics page in the Prometheus text format: requests by type and status,
// a latency histogram, store failures and the client connections. Recording takes no lock: every request
// thread adds to relaxed atomic counters, and the page reads them one by one.
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "server/protocol.h"

namespace server {

class Metrics {
 public:
  // type: 0..45, or -1 for requests with no known type (transport faults, unknown types).
  void recordRequest(int type, int status, double seconds);
  void recordStoreError() { storeErrors_.fetch_add(1, std::memory_order_relaxed); }
  // A new connection closed at once because the connection caps were reached.
  void recordConnectionRefused() { connectionsRefused_.fetch_add(1, std::memory_order_relaxed); }
  // Connections open now, and how many idle ones were closed to make room, as the page is made.
  void setConnections(std::size_t open, std::size_t evicted) {
    connectionsOpen_.store(open, std::memory_order_relaxed);
    connectionsEvicted_.store(evicted, std::memory_order_relaxed);
  }

  std::string render() const;

 private:
  using Counter = std::atomic<unsigned long long>;
  static constexpr std::array<double, 12> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                   0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
  // The statuses the server answers with; any other is counted under a lock.
  static constexpr std::array<int, 11> kStatuses{200, 400, 403, 404, 405, 408, 413, 415, 431, 500, 503};

  std::array<std::array<Counter, kStatuses.size()>, kTypeCount + 1> requests_{};  // [type + 1][status]
  mutable std::mutex otherMutex_;
  std::map<std::pair<int, int>, unsigned long long> otherRequests_;
  std::array<Counter, kBuckets.size() + 1> bucketCounts_{};
  Counter latencySumMicros_{0};
  Counter latencyCount_{0};
  Counter storeErrors_{0};
  Counter connectionsRefused_{0};
  Counter connectionsOpen_{0};
  Counter connectionsEvicted_{0};
};

}  // namespace server
