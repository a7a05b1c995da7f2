/*
 * Simulates video adverts with a load timer per placement and a queue of viewer answers. A show
 * either occupies the single showing slot or is queued as failed; events go out only from
 * beginFrameInput, which also takes at most one answer per call. The end of a showing restarts
 * that placement's load timer.
 */
#include "platform/services/desktop_adverts.h"

#include "platform/time/clock.h"

namespace plat {
namespace {
constexpr std::string_view kPlacements[] = {"Rewarded_Android", "Interstitial_Android"};
}

void DesktopAdverts::initialize(const std::string& gameId, bool testMode) {
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  // Both placements start loading together: with kLoadSeconds at 3, a start at real time 10 makes
  // them ready at 13.
  for (std::string_view p : kPlacements)
    placements_[std::string(p)].readyAt = Time::realtime() + kLoadSeconds;
}

bool DesktopAdverts::isReady(std::string_view placement) const {
  auto it = placements_.find(placement);
  // One video at a time: while one is showing, even a placement held ready answers false.
  if (!initialized_ || !showing_.empty() || it == placements_.end()) return false;
  if (it->second.held) return *it->second.held;
  return Time::realtime() >= it->second.readyAt;
}

void DesktopAdverts::holdReady(const std::string& placement, std::optional<bool> ready) {
  // Unknown placements are ignored, and before initialize that means all of them, since the map is
  // still empty.
  if (auto it = placements_.find(placement); it != placements_.end()) it->second.held = ready;
}

void DesktopAdverts::show(const std::string& placement) {
  if (!isReady(placement)) {
    failedShows_.push_back(placement);
    return;
  }
  showing_ = placement;
  startReported_ = false;
}

void DesktopAdverts::beginFrameInput() {
  std::deque<std::string> failed;
  failed.swap(failedShows_);
  for (const std::string& p : failed) {
    error.invoke(p);
    finished.invoke(p, AdvertResult::Failed);
  }
  if (showing_.empty()) return;
  if (!startReported_) {
    startReported_ = true;
    started.invoke(showing_);
  }
  // An answer queued ahead ends the video in the same call that reported its start.
  if (answers_.empty()) return;
  AdvertResult result = answers_.front();
  answers_.pop_front();
  // The slot is copied and cleared before finished goes out, so a handler sees nothing showing and
  // may call show again.
  std::string shown = showing_;
  showing_.clear();
  // The next video of the placement loads from now.
  placements_[shown].readyAt = Time::realtime() + kLoadSeconds;
  finished.invoke(shown, result);
}

namespace {
constexpr std::pair<const char*, AdvertResult> kAdvertAnswers[] = {
    {"finish", AdvertResult::Finished}, {"skip", AdvertResult::Skipped}, {"fail", AdvertResult::Failed}};
}  // namespace

const char* DesktopAdverts::answerWord(AdvertResult result) {
  for (const auto& [word, r] : kAdvertAnswers)
    if (r == result) return word;
  return "";
}

std::optional<AdvertResult> DesktopAdverts::answerFromWord(std::string_view word) {
  for (const auto& [w, r] : kAdvertAnswers)
    if (word == w) return r;
  return std::nullopt;
}

void DesktopAdverts::playerAnswer(AdvertResult result) {
  // A tap returning false keeps the answer, so it never reaches the queue.
  if (playerTap_ && !playerTap_({"advert", {answerWord(result)}})) return;
  answer(result);
}

}  // namespace plat
