#pragma once
// An HttpClient for tests of game code: requests wait until the test answers or fails them, in any
// order, and the answers are delivered at the next poll like real ones. A request still waiting
// when its time-out has passed on the world's real (unscaled) clock fails as timed out.

#include <optional>
#include <string_view>

#include "platform/net/http_client.h"
#include "platform/time/clock.h"

namespace plat::net {

class FakeHttpClient : public HttpClient {
 public:
  struct Pending {
    RequestId id = 0;
    FormRequest request;
    double sentAt = 0;  // real clock
  };

  explicit FakeHttpClient(const Clock& clock) : clock_(clock) {}

  RequestId post(FormRequest request, Completion done) override;
  void poll() override;
  std::size_t inFlight() const override { return waiting_.size() + ready_.size(); }

  // Requests neither answered nor failed yet, in the order they were posted.
  std::vector<Pending> pending() const;
  // Every request ever posted, in order.
  const std::vector<FormRequest>& sent() const { return sent_; }

  // Settle a pending request; the completion runs at the next poll. False when `id` is not pending.
  bool answer(RequestId id, std::string body, int status = 200);
  bool fail(RequestId id, Outcome outcome = Outcome::NetworkError);

  // The value of a request's field, if it has that field.
  static std::optional<std::string> field(const FormRequest& request, std::string_view name);

 private:
  struct Waiting {
    Pending pending;
    Completion done;
  };
  bool settle(RequestId id, FormResult result);

  const Clock& clock_;
  RequestId nextId_ = 1;
  std::vector<Waiting> waiting_;
  std::vector<std::pair<Completion, FormResult>> ready_;
  std::vector<FormRequest> sent_;
};

}  // namespace plat::net
