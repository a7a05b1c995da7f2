#pragma once
// The HttpClient on libcurl's multi interface: every exchange runs inside poll() on the calling
// thread, without blocking it. https addresses use TLS with the system's certificate checks;
// redirects are not followed (a redirect could drop the form body), so a 3xx counts as an error.

#include <map>
#include <memory>

#include "platform/net/http_client.h"

namespace plat::net {

struct CurlOptions {
  // Answers longer than this fail as a network failure instead of filling memory.
  std::size_t maxAnswerBytes = 8 * 1024 * 1024;
};

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(CurlOptions options = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  RequestId post(FormRequest request, Completion done) override;
  void poll() override;
  std::size_t inFlight() const override { return transfers_.size() + refused_.size(); }
  void awaitAnswers(std::chrono::milliseconds limit) override;

  // The form body exactly as it goes on the wire: name=value pairs in order, joined with "&",
  // every byte outside A-Z a-z 0-9 - . _ ~ percent-encoded in names and values.
  static std::string encodeForm(const std::vector<FormField>& fields);

 private:
  struct Transfer;
  void* multi_ = nullptr;
  CurlOptions options_;
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  // Requests libcurl would not even start; they fail at the next poll.
  std::vector<std::pair<RequestId, Completion>> refused_;
};

}  // namespace plat::net
