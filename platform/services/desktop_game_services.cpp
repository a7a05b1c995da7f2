/*
 * Signs a player in from a stored identity or from a queued answer to a prompt. Requests wait in
 * one queue and answers in another; beginFrameInput matches them, updates the account and then
 * calls each request's callback. Both routes put the account through the same identity check, and
 * an accepted prompt answer is written out for later silent sign-ins.
 */
#include "platform/services/desktop_game_services.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace plat {
namespace {
// Longer names or ids are not what any sign-in service hands out; refusing them keeps a damaged
// file from reaching the game's texts and the server.
constexpr std::size_t kMaxField = 128;

bool plainText(const nlohmann::json& j) {
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s.empty() || s.size() > kMaxField) return false;
  // The unsigned type matters: where char is signed, the bytes of non-ASCII UTF-8 letters would be
  // negative, fall below 0x20 and be refused.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}
}  // namespace

std::optional<GameServicesAccount> DesktopGameServices::parseIdentity(std::string_view text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // The order of the tests matters: the keys are read only once the value is known to be an object
  // holding both of them. The size of 2 refuses extra keys.
  if (j.is_discarded() || !j.is_object() || j.size() != 2 || !j.contains("displayName") ||
      !j.contains("userId") || !plainText(j["displayName"]) || !plainText(j["userId"]))
    return std::nullopt;
  return GameServicesAccount{j["displayName"].get<std::string>(), j["userId"].get<std::string>()};
}

std::string DesktopGameServices::identityText(const GameServicesAccount& account) {
  return nlohmann::json{{"displayName", account.displayName}, {"userId", account.userId}}.dump() + "\n";
}

void DesktopGameServices::log(const std::string& line) const {
  if (debugLog_) Log::info("game services: " + line);
}

void DesktopGameServices::authenticate(bool prompt, Done done) {
  log(prompt ? "prompted sign-in" : "silent sign-in");
  // Counted until a frame takes an answer for it, so promptOpen stays true for a while after
  // answerPrompt.
  if (prompt) ++waitingPrompt_;
  pending_.push_back({prompt, std::move(done)});
}

void DesktopGameServices::answerPrompt(Answer answer, GameServicesAccount account) {
  answers_.push_back({answer, std::move(account)});
}

void DesktopGameServices::playerAnswer(Answer answer, GameServicesAccount account) {
  if (playerTap_) {
    PlayerAnswer heard{"gameservices",
                       {answer == Answer::Success   ? "success"
                        : answer == Answer::Failure ? "failure"
                                                    : "cancel"}};
    // The name and id follow the word only on success; the other answers are a single word.
    if (answer == Answer::Success)
      heard.words.insert(heard.words.end(), {account.displayName, account.userId});
    if (!playerTap_(heard)) return;
  }
  answerPrompt(answer, std::move(account));
}

void DesktopGameServices::beginFrameInput() {
  // Sign-ins asked up to now; a callback that asks again is answered on a later frame.
  std::deque<Pending> now;
  // Work on a detached queue, so requests added by callbacks cannot extend this loop.
  now.swap(pending_);
  while (!now.empty()) {
    Pending p = std::move(now.front());
    now.pop_front();
    bool ok = false;
    if (!p.prompt) {
      auto text = folder_.path().empty() ? std::nullopt : folder_.readText(kIdentityFile);
      auto found = text ? parseIdentity(*text) : std::nullopt;
      if (found) account_ = std::move(found);
      // Still correct after the move above: a moved-from optional keeps its has_value state.
      ok = found.has_value();
      log(ok ? "signed in silently" : text ? "the identity file is not valid" : "no identity file");
    } else {
      if (answers_.empty()) {
        // Goes back to pending_, not to now, so the loop ends and later silent requests are still
        // served. With two prompts and one answer, the first prompt takes it and the second waits.
        pending_.push_back(std::move(p));
        continue;
      }
      Given g = std::move(answers_.front());
      answers_.pop_front();
      --waitingPrompt_;
      // The dialog's or script's account passes the same check as the file's.
      ok = g.answer == Answer::Success && parseIdentity(identityText(g.account)).has_value();
      if (ok) {
        account_ = g.account;
        // A failed write is only logged: the player is signed in for this run, but the new
        // identity is not stored.
        if (!folder_.path().empty() && !folder_.writeText(kIdentityFile, identityText(g.account)))
          Log::error("game services: cannot write " + std::string(kIdentityFile));
      }
      log(ok ? "signed in" : g.answer == Answer::Cancel ? "sign-in cancelled" : "sign-in failed");
    }
    // Any failed attempt, a cancelled prompt included, also drops an account signed in earlier.
    // This happens before the callback, which therefore sees the final state.
    if (!ok) account_.reset();
    if (p.done) p.done(ok);
  }
}

}  // namespace plat
