#include "server/metrics.h"

#include <cstdio>

namespace server {

void Metrics::recordRequest(int type, int status, double seconds) {
  std::lock_guard lock(mutex_);
  ++requests_[{type, status}];
  std::size_t i = 0;
  while (i < kBuckets.size() && seconds > kBuckets[i]) ++i;
  ++bucketCounts_[i];
  latencySum_ += seconds;
  ++latencyCount_;
}

std::string Metrics::render() const {
  std::lock_guard lock(mutex_);
  std::string out;
  out += "# HELP sniper_requests_total Requests by request type and HTTP status.\n";
  out += "# TYPE sniper_requests_total counter\n";
  for (const auto& [key, count] : requests_) {
    std::string type = key.first < 0 ? "none" : std::to_string(key.first);
    out += "sniper_requests_total{type=\"" + type + "\",status=\"" + std::to_string(key.second) + "\"} " +
           std::to_string(count) + "\n";
  }
  out += "# HELP sniper_request_seconds Time from the full request to the answer.\n";
  out += "# TYPE sniper_request_seconds histogram\n";
  unsigned long long cumulative = 0;
  char le[32];
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    cumulative += bucketCounts_[i];
    std::snprintf(le, sizeof le, "%g", kBuckets[i]);
    out +=
        std::string("sniper_request_seconds_bucket{le=\"") + le + "\"} " + std::to_string(cumulative) + "\n";
  }
  cumulative += bucketCounts_.back();
  out += "sniper_request_seconds_bucket{le=\"+Inf\"} " + std::to_string(cumulative) + "\n";
  char sum[64];
  std::snprintf(sum, sizeof sum, "%.6f", latencySum_);
  out += std::string("sniper_request_seconds_sum ") + sum + "\n";
  out += "sniper_request_seconds_count " + std::to_string(latencyCount_) + "\n";
  out += "# HELP sniper_store_errors_total Requests that failed because of the store.\n";
  out += "# TYPE sniper_store_errors_total counter\n";
  out += "sniper_store_errors_total " + std::to_string(storeErrors_.load()) + "\n";
  return out;
}

}  // namespace server
