#pragma once
// Awaiting a form post inside a routine:
//
//   Routine Screen::load() {
//     plat::net::FormResult r = co_await plat::net::postForm(client, std::move(request));
//     if (r.ok()) show(r.body);
//   }
//
// The routine continues in the routine pass of the frame whose poll delivered the answer. A routine
// that ends early (its object destroyed) simply never sees the answer; the exchange still finishes.

#include <memory>

#include "platform/net/http_client.h"
#include "platform/time/routine.h"

namespace plat::net {

class PostAwaiter {
 public:
  PostAwaiter(HttpClient& client, FormRequest request) : state_(std::make_shared<State>()) {
    client.post(std::move(request), [s = state_](FormResult r) {
      s->result = std::move(r);
      s->done = true;
    });
  }

  bool await_ready() const noexcept { return state_->done; }
  void await_suspend(Routine::Handle h) {
    waitUntil([s = state_] { return s->done; }).await_suspend(h);
  }
  FormResult await_resume() { return std::move(state_->result); }

 private:
  struct State {
    bool done = false;
    FormResult result;
  };
  std::shared_ptr<State> state_;
};

[[nodiscard]] inline PostAwaiter postForm(HttpClient& client, FormRequest request) {
  return PostAwaiter(client, std::move(request));
}

}  // namespace plat::net
