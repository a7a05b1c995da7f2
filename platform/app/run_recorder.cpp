/*
 * Turns the events of a run into tape entries, each a one-letter kind with a list of words, which
 * go through a single RecordingWriter. An event is written the moment it is reported, so the order
 * of calls is the order on the tape. Screen sizes and checkpoints are the exceptions: a size is
 * dropped when it repeats the last one, and a checkpoint waits for its frame count.
 */
#include "platform/app/run_recorder.h"

#include <fmt/format.h>

#include "platform/headless/world_hash.h"

namespace plat::app {
namespace {

// The system clock; every reading goes on the tape as microseconds since the previous one (the
// first since the epoch). The local offset stays the one the run started with, so a replay on a
// machine in another time zone reads the same local times.
class TapedSystemClock final : public WallClock {
 public:
  TapedSystemClock(RecordingWriter& writer, std::chrono::minutes zone) : writer_(writer), zone_(zone) {}
  TimePoint utcNow() const override {
    TimePoint t = system_.utcNow();
    // Readings of 1000000 and then 1016000 are written as 1000000 and 16000. The replay adds them
    // up again, so losing one entry would shift the readings after it.
    writer_.entry('c', {fmt::format("{}", (t - last_).count())});
    last_ = t;
    return t;
  }
  std::chrono::minutes localOffset(TimePoint) const override { return zone_; }

 private:
  SystemWallClock system_;
  RecordingWriter& writer_;
  std::chrono::minutes zone_;
  mutable TimePoint last_{};
};

}  // namespace

RunRecorder::RunRecorder(const std::string& path, const RecordingHeader& header)
    : writer_(path, header), zone_(header.zoneMinutes) {}

// The clock holds a reference to writer_, so it must not be read once this recorder is gone.
std::shared_ptr<WallClock> RunRecorder::clock() { return std::make_shared<TapedSystemClock>(writer_, zone_); }

void RunRecorder::input(const InputEvent& e) {
  // The kind goes out as its enum number, so reordering InputEvent::Kind would change what
  // existing recordings mean.
  writer_.entry('i', {fmt::format("{}", int(e.kind)), fmt::format("{}", e.id),
                      fmt::format("{}", e.position.x), fmt::format("{}", e.position.y), e.text});
}

namespace {
std::vector<std::string> screenWords(const RenderSystem& screen) {
  std::vector<std::string> words{fmt::format("{}", screen.screenWidth),
                                 fmt::format("{}", screen.screenHeight)};
  if (const auto& a = screen.safeArea)
    for (float v : {a->x, a->y, a->width, a->height}) words.push_back(fmt::format("{}", v));
  return words;
}
}  // namespace

void RunRecorder::screen(const RenderSystem& screen) {
  std::vector<std::string> words = screenWords(screen);
  // screen_ starts empty and a size has at least two words, so the first call gets written.
  if (words == screen_) return;
  writer_.entry('w', words);
  screen_ = std::move(words);
}

void RunRecorder::playerAnswer(const PlayerAnswer& answer) {
  std::vector<std::string> words{answer.service};
  words.insert(words.end(), answer.words.begin(), answer.words.end());
  writer_.entry('q', words);
}

void RunRecorder::afterFrame(const World& world) {
  if (writer_.frameCount() % kCheckpointFrames == 0)
    writer_.entry('k', {hashText(headless::worldHash(world))});
}

headless::ScriptDriver::Observer RunRecorder::scriptObserver() {
  return {[this](std::string_view line) { writer_.entry('s', {line}); },
          [this](const headless::ScriptDriver::Result& r) {
            // RunReplayer compares the whole text, so its prefixes must stay the same as these.
            writer_.entry('r', {(r.ok ? "ok " : "error: ") + r.value});
          }};
}

void RunRecorder::posted(net::RequestId id, std::uint64_t digest) {
  writer_.entry('p', {fmt::format("{}", id), hashText(digest)});
}

void RunRecorder::answered(net::RequestId id, const net::FormResult& r) {
  writer_.entry('a', {fmt::format("{}", id), fmt::format("{}", int(r.outcome)), fmt::format("{}", r.status),
                      r.body, r.error});
}

}  // namespace plat::app
