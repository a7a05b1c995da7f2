/*
 * Holds posted requests in memory until they are settled by hand or run out of time. Settling
 * moves a request from waiting_ to ready_, and only poll() runs completions, so answer() and
 * fail() never call back into the code under test. Time-outs are noticed in poll() alone.
 */
#include "platform/net/fake_http_client.h"

#include <algorithm>

namespace plat::net {

RequestId FakeHttpClient::post(FormRequest request, Completion done) {
  RequestId id = nextId_++;
  sent_.push_back(request);
  waiting_.push_back(Waiting{Pending{id, std::move(request), clock_.realtime}, std::move(done)});
  return id;
}

std::vector<FakeHttpClient::Pending> FakeHttpClient::pending() const {
  std::vector<Pending> out;
  out.reserve(waiting_.size());
  for (const Waiting& w : waiting_) out.push_back(w.pending);
  return out;
}

bool FakeHttpClient::settle(RequestId id, FormResult result) {
  auto it =
      std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.pending.id == id; });
  if (it == waiting_.end()) return false;
  ready_.emplace_back(std::move(it->done), std::move(result));
  waiting_.erase(it);
  return true;
}

bool FakeHttpClient::answer(RequestId id, std::string body, int status) {
  FormResult r;
  r.status = status;
  if (status >= 200 && status <= 299) {
    r.outcome = Outcome::Answered;
    r.body = std::move(body);
  } else {
    r.outcome = Outcome::HttpError;
    r.error = "HTTP status " + std::to_string(status);
  }
  return settle(id, std::move(r));
}

bool FakeHttpClient::fail(RequestId id, Outcome outcome) {
  FormResult r;
  // A failure cannot carry the outcome of a success, so Answered is turned into NetworkError.
  r.outcome = outcome == Outcome::Answered ? Outcome::NetworkError : outcome;
  r.error = outcomeName(r.outcome);
  return settle(id, std::move(r));
}

void FakeHttpClient::poll() {
  double now = clock_.realtime;
  for (std::size_t i = 0; i < waiting_.size();) {
    const Pending& p = waiting_[i].pending;
    double limit = std::chrono::duration<double>(p.request.timeout).count();
    // A request sent at 10.0 with a 5000 ms time-out fails at the first poll at 15.0 or later.
    // fail() erases entry i and the next one slides into its place, so i stays put.
    if (now - p.sentAt >= limit) {
      fail(p.id, Outcome::TimedOut);
    } else {
      ++i;
    }
  }
  // Emptied before the completions run, so whatever they settle waits for the next poll.
  auto ready = std::move(ready_);
  ready_.clear();
  for (auto& [done, result] : ready)
    if (done) done(std::move(result));
}

std::optional<std::string> FakeHttpClient::field(const FormRequest& request, std::string_view name) {
  for (const FormField& f : request.fields)
    if (f.name == name) return f.value;
  return std::nullopt;
}

}  // namespace plat::net
