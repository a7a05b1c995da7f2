/*
 * Runs form posts on one libcurl multi handle, driven by whichever thread calls in. post()
 * prepares an easy handle, files it under its id and starts it; poll() advances the transfers,
 * turns each ended one into a result and runs the completions at the end. Requests that could not
 * be started wait in a list of their own, so they too fail from poll(). The id kept as the easy
 * handle's private pointer leads from a libcurl message back to its transfer.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <stdexcept>

namespace plat::net {

namespace {

// Also called from encodeForm(), which is static and can run before any client exists.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* asMulti(void* p) { return static_cast<CURLM*>(p); }

std::string escaped(CURL* easy, const std::string& text) {
  char* out = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
  if (!out) throw std::bad_alloc();
  std::string result(out);
  curl_free(out);
  return result;
}

}  // namespace

struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Completion done;
  std::string answer;
  std::size_t maxAnswerBytes = 0;
  bool answerTooLong = false;
  char errorText[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it refers to the header list, which libcurl does not copy.
  // By now it must have left the multi handle.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  // Receives the body piece by piece. With a limit of 10 bytes and 8 stored, a piece of 2 fits,
  // while a piece of 3 is refused whole and ends the transfer.
  static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::size_t bytes = size * count;
    if (t->answer.size() + bytes > t->maxAnswerBytes) {
      t->answerTooLong = true;
      return 0;  // makes libcurl end the transfer with a write error
    }
    t->answer.append(data, bytes);
    return bytes;
  }
};

CurlHttpClient::CurlHttpClient(CurlOptions options) : options_(options) {
  globalInit();
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("libcurl multi handle could not be made");
}

// Handles leave the multi handle before they are freed. Completions still outstanding are dropped
// without being called.
CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, t] : transfers_) curl_multi_remove_handle(asMulti(multi_), t->easy);
  transfers_.clear();
  curl_multi_cleanup(asMulti(multi_));
}

// The easy handle serves only the escaping and is released on both paths. Fields a = "x y" and b =
// "1&2" give "a=x%20y&b=1%262".
std::string CurlHttpClient::encodeForm(const std::vector<FormField>& fields) {
  globalInit();
  CURL* easy = curl_easy_init();
  if (!easy) throw std::bad_alloc();
  std::string body;
  try {
    for (const FormField& f : fields) {
      if (!body.empty()) body += '&';
      body += escaped(easy, f.name);
      body += '=';
      body += escaped(easy, f.value);
    }
  } catch (...) {
    curl_easy_cleanup(easy);
    throw;
  }
  curl_easy_cleanup(easy);
  return body;
}

RequestId CurlHttpClient::post(FormRequest request, Completion done) {
  RequestId id = nextId_++;
  auto t = std::make_unique<Transfer>();
  t->done = std::move(done);
  t->maxAnswerBytes = options_.maxAnswerBytes;
  t->easy = curl_easy_init();
  if (!t->easy) {
    refused_.emplace_back(id, std::move(t->done));
    return id;
  }
  CURL* e = t->easy;
  std::string body = encodeForm(request.fields);
  t->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  // No "Expect: 100-continue" round trip before larger bodies.
  t->headers = curl_slist_append(t->headers, "Expect:");
  // One failed option refuses the whole request. The size is set before COPYPOSTFIELDS because
  // libcurl uses it to know how much to copy, and the copy is needed because body ends with this
  // function while the transfer goes on.
  bool set =
      curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK &&
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str()) == CURLE_OK &&
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers) == CURLE_OK &&
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count())) == CURLE_OK &&
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write) == CURLE_OK &&
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()) == CURLE_OK &&
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText) == CURLE_OK;
  if (!set || curl_multi_add_handle(asMulti(multi_), e) != CURLM_OK) {
    refused_.emplace_back(id, std::move(t->done));
    return id;
  }
  curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
  transfers_.emplace(id, std::move(t));
  // Start the exchange now rather than at the next frame's poll: the request leaves in the frame
  // that makes it. No completion runs here (they are delivered from poll() only).
  int running = 0;
  curl_multi_perform(asMulti(multi_), &running);
  return id;
}

// Ended transfers stay in transfers_ until poll() collects them, so the running count, not the
// map, tells when the waiting is over.
void CurlHttpClient::awaitAnswers(std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (!transfers_.empty()) {
    int running = 0;
    curl_multi_perform(asMulti(multi_), &running);
    if (running == 0) return;  // all ended; their messages wait for poll()
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    // Waits at most 100 ms at a time and returns early on socket activity; with 250 ms left and a
    // silent network the waits are about 100, 100 and 50 ms.
    curl_multi_poll(asMulti(multi_), nullptr, 0, int(std::min<std::int64_t>(left.count(), 100)), nullptr);
  }
}

void CurlHttpClient::poll() {
  std::vector<std::pair<Completion, FormResult>> finished;
  for (auto& [id, done] : refused_) {
    FormResult r;
    r.outcome = Outcome::NetworkError;
    r.error = "the request could not be started";
    finished.emplace_back(std::move(done), std::move(r));
  }
  refused_.clear();

  int running = 0;
  curl_multi_perform(asMulti(multi_), &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(asMulti(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* priv = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
    auto id = static_cast<RequestId>(reinterpret_cast<std::uintptr_t>(priv));
    auto it = transfers_.find(id);
    if (it == transfers_.end()) continue;
    Transfer& t = *it->second;
    FormResult r;
    // Copied out now because msg does not survive curl_multi_remove_handle below.
    CURLcode code = msg->data.result;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    if (code == CURLE_OPERATION_TIMEDOUT) {
      r.outcome = Outcome::TimedOut;
      r.error = "no complete answer within the time-out";
    } else if (code != CURLE_OK) {
      r.outcome = Outcome::NetworkError;
      // An oversized answer reaches this branch as a plain write error, so the flag is looked at
      // before libcurl's own text.
      r.error =
          t.answerTooLong ? "answer too long" : (t.errorText[0] ? t.errorText : curl_easy_strerror(code));
    } else if (status < 200 || status > 299) {
      r.outcome = Outcome::HttpError;
      r.error = "HTTP status " + std::to_string(status);
    } else {
      r.outcome = Outcome::Answered;
      r.body = std::move(t.answer);
    }
    curl_multi_remove_handle(asMulti(multi_), t.easy);
    finished.emplace_back(std::move(t.done), std::move(r));
    // Frees the easy handle, which is why it left the multi handle first and why the completion
    // and body were moved out before.
    transfers_.erase(it);
  }
  // Completions run last: they may start new requests.
  for (auto& [done, result] : finished)
    if (done) done(std::move(result));
}

}  // namespace plat::net
