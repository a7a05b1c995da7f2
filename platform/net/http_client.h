#pragma once
// The HTTP form client the game talks to its server with. A request is one POST of an
// application/x-www-form-urlencoded form whose fields keep their order and are all
// percent-encoded; the answer body comes back as text. Completions are delivered only from
// poll(), which the world's HttpSystem calls once per frame on the main thread, so game code never
// sees another thread. Answers arrive in whatever order the exchanges finish.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat::net {

struct FormField {
  std::string name;
  std::string value;
};

inline constexpr std::chrono::milliseconds kDefaultTimeout{5000};

struct FormRequest {
  std::string url;  // http:// or https://
  std::vector<FormField> fields;
  std::chrono::milliseconds timeout = kDefaultTimeout;
};

enum class Outcome {
  Answered,      // a 2xx status; body holds the answer
  HttpError,     // any other status
  NetworkError,  // no HTTP answer: refused, reset, name or TLS failure...
  TimedOut,      // the whole exchange took longer than the request's time-out
};

struct FormResult {
  Outcome outcome = Outcome::NetworkError;
  int status = 0;     // the HTTP status when one arrived
  std::string body;   // the answer text (Answered only)
  std::string error;  // a short reason for logs; never the request's fields

  bool ok() const { return outcome == Outcome::Answered; }
};

const char* outcomeName(Outcome outcome);

using RequestId = std::uint64_t;
using Completion = std::function<void(FormResult)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts the exchange and returns at once. `done` runs later, from poll(), exactly once, unless
  // the client is destroyed first.
  virtual RequestId post(FormRequest request, Completion done) = 0;
  // Advances the exchanges and runs the completions of those that ended.
  virtual void poll() = 0;
  // Exchanges started and not yet completed.
  virtual std::size_t inFlight() const = 0;
  // Blocks until every exchange in flight has its answer in hand (the next poll() delivers it) or
  // `limit` has passed. A client without a transport of its own returns at once.
  virtual void awaitAnswers(std::chrono::milliseconds limit) { (void)limit; }
};

}  // namespace plat::net
