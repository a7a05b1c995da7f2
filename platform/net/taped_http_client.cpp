/*
 * Records HTTP exchanges on a tape through a real client, or plays them back with no transport at
 * all. Both clients fingerprint requests with the same digest function, so with the same secrets
 * an unchanged request gives the same digest in either run.
 */
#include "platform/net/taped_http_client.h"

#include <algorithm>

#include "platform/core/fnv_hash.h"

namespace plat::net {

// Fields are hashed in order, so swapping two of them changes the digest.
std::uint64_t requestDigest(const FormRequest& request, const std::vector<std::string>& secrets) {
  FnvHash h;
  h.text(request.url);
  for (const FormField& f : request.fields) {
    h.text(f.name);
    bool secret = !f.value.empty() && std::find(secrets.begin(), secrets.end(), f.value) != secrets.end();
    h.text(secret ? std::string_view("(secret)") : std::string_view(f.value));
  }
  return h.value;
}

RequestId RecordingHttpClient::post(FormRequest request, Completion done) {
  std::uint64_t digest = requestDigest(request, secrets_);
  // The id is known only once the inner client has it; the tape hears of the request first, and
  // of its answer from inside the completion.
  auto id = std::make_shared<RequestId>(0);
  // Relies on the inner post() never running the completion itself: until *id is set below, the
  // answer would be taped under id 0.
  RequestId given = inner_->post(std::move(request), [this, id, done = std::move(done)](FormResult r) {
    tape_.answered(*id, r);
    if (done) done(std::move(r));
  });
  *id = given;
  tape_.posted(given, digest);
  return given;
}

RequestId ReplayHttpClient::post(FormRequest request, Completion done) {
  RequestId id = nextId_++;
  source_.posted(id, requestDigest(request, secrets_));
  waiting_.emplace(id, std::move(done));
  return id;
}

void ReplayHttpClient::poll() {
  std::vector<std::pair<Completion, FormResult>> finished;
  for (auto& [id, result] : source_.answersDue()) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) {
      source_.unknownAnswer(id);
      continue;
    }
    finished.emplace_back(std::move(it->second), std::move(result));
    waiting_.erase(it);
  }
  // Run after the loop because a completion may post again and so change waiting_.
  for (auto& [done, result] : finished)
    if (done) done(std::move(result));
}

}  // namespace plat::net
