#pragma once
// Server exchanges kept on a tape and played back from it, for recorded runs and their replays.
//
// RecordingHttpClient passes every request to a real client and tells the tape what left (a
// digest of the request, never its secret fields) and what came back (the whole answer).
// ReplayHttpClient talks to no server: it checks each request against the tape and delivers the
// taped answer in the frame the recording delivered it. Request ids count from 1 in post order in
// both, as the real client's do, so a tape names requests the same way in both runs.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace plat::net {

// A fingerprint of a request's address and fields; a field whose value is one of `secrets` (the
// server key) counts only as "a secret", so the digest says nothing about it.
std::uint64_t requestDigest(const FormRequest& request, const std::vector<std::string>& secrets);

class HttpTape {
 public:
  virtual ~HttpTape() = default;
  virtual void posted(RequestId id, std::uint64_t digest) = 0;
  virtual void answered(RequestId id, const FormResult& result) = 0;
};

class RecordingHttpClient final : public HttpClient {
 public:
  RecordingHttpClient(std::unique_ptr<HttpClient> inner, HttpTape& tape, std::vector<std::string> secrets)
      : inner_(std::move(inner)), tape_(tape), secrets_(std::move(secrets)) {}
  RequestId post(FormRequest request, Completion done) override;
  void poll() override { inner_->poll(); }
  std::size_t inFlight() const override { return inner_->inFlight(); }
  void awaitAnswers(std::chrono::milliseconds limit) override { inner_->awaitAnswers(limit); }

 private:
  std::unique_ptr<HttpClient> inner_;
  HttpTape& tape_;
  std::vector<std::string> secrets_;
};

// What a replay asks of its tape.
class HttpTapeSource {
 public:
  virtual ~HttpTapeSource() = default;
  // A request left now; the source compares it with the recording.
  virtual void posted(RequestId id, std::uint64_t digest) = 0;
  // The answers the recording delivered in the current frame, in their order.
  virtual std::vector<std::pair<RequestId, FormResult>> answersDue() = 0;
  // A taped answer to a request this run never sent.
  virtual void unknownAnswer(RequestId id) = 0;
};

class ReplayHttpClient final : public HttpClient {
 public:
  ReplayHttpClient(HttpTapeSource& source, std::vector<std::string> secrets)
      : source_(source), secrets_(std::move(secrets)) {}
  RequestId post(FormRequest request, Completion done) override;
  void poll() override;
  std::size_t inFlight() const override { return waiting_.size(); }

 private:
  HttpTapeSource& source_;
  std::vector<std::string> secrets_;
  RequestId nextId_ = 1;
  std::map<RequestId, Completion> waiting_;
};

}  // namespace plat::net
