#pragma once
// Counters for the /metrics page in the Prometheus text format: requests by type and status,
// a latency histogram and store failures.
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace server {

class Metrics {
 public:
  // type: 0..45, or -1 for requests with no known type (transport faults, unknown types).
  void recordRequest(int type, int status, double seconds);
  void recordStoreError() { storeErrors_.fetch_add(1, std::memory_order_relaxed); }

  std::string render() const;

 private:
  static constexpr std::array<double, 12> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                   0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
  mutable std::mutex mutex_;
  std::map<std::pair<int, int>, unsigned long long> requests_;
  std::array<unsigned long long, kBuckets.size() + 1> bucketCounts_{};
  double latencySum_ = 0;
  unsigned long long latencyCount_ = 0;
  std::atomic<unsigned long long> storeErrors_{0};
};

}  // namespace server
