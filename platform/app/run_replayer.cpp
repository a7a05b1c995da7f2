/*
 * Feeds a recording back into a run and compares what the run does with it. The constructor sorts
 * the entries by kind into cursors, and an entry is then used by looking at it with peek() and
 * stepping its cursor. beginFrame() delivers input and screen sizes and moves frame_ on; the later
 * calls of the frame are judged against that number, so it has to come first. Differences go to
 * diverge(), which throws nothing: the run carries on with fallback values until the hook's owner
 * stops it.
 */
#include "platform/app/run_replayer.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/headless/world_hash.h"

namespace plat::app {
namespace {

// Takes the whole word or throws: "12x", an empty word, a leading space and a value too large for
// T are all refused. For floats from_chars also accepts "inf" and "nan", which is why callers test
// std::isfinite as well.
template <typename T>
T number(const std::string& s) {
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) throw RecordingError("\"" + s + "\" is not a number");
  return v;
}

// Reads the recorded clock in the order the run reads it.
class ReplayClock final : public WallClock {
 public:
  // Keeps no position of its own. The replayer holds the cursor and the running total, so it must
  // outlive this clock.
  ReplayClock(RunReplayer& replayer, std::chrono::minutes zone) : replayer_(replayer), zone_(zone) {}
  TimePoint utcNow() const override { return replayer_.takeClockReading(); }
  std::chrono::minutes localOffset(TimePoint) const override { return zone_; }

 private:
  RunReplayer& replayer_;
  std::chrono::minutes zone_;
};

std::string entryText(const RecordingEntry& e) {
  std::string t(1, e.kind);
  for (const std::string& w : e.words) t += " " + escapeWord(w);
  return t;
}

// Needs at least one word; the constructor has already refused a 'q' entry with fewer than two.
PlayerAnswer recordedAnswer(const RecordingEntry& q) {
  return {q.words[0], std::vector<std::string>(q.words.begin() + 1, q.words.end())};
}

std::string answerText(const PlayerAnswer& a) {
  std::string t = a.service;
  for (const std::string& w : a.words) t += " " + w;
  return t;
}

// The same answer, but for a new account's id, which the sign-in dialog draws by chance: the
// replay signs in with the recorded one.
bool sameAnswer(const PlayerAnswer& given, const PlayerAnswer& recorded) {
  if (given.service != recorded.service || given.words.size() != recorded.words.size()) return false;
  // A "gameservices" answer of three words is compared on its first two, as the third is the drawn
  // id. With any other service or length, all the words count.
  std::size_t compared = given.service == "gameservices" && given.words.size() == 3 ? 2 : given.words.size();
  return std::equal(given.words.begin(), given.words.begin() + std::ptrdiff_t(compared),
                    recorded.words.begin());
}

}  // namespace

RunReplayer::RunReplayer(Recording recording) : recording_(std::move(recording)) {
  for (std::size_t i = 0; i < recording_.entries.size(); ++i) {
    const RecordingEntry& e = recording_.entries[i];
    // Every entry's words are checked here, so a damaged file is refused before the run starts.
    std::size_t words = e.kind == 'f' || e.kind == 'c' || e.kind == 's' || e.kind == 'r' || e.kind == 'k' ? 1
                        : e.kind == 'p'                                                                   ? 2
                        : e.kind == 'i' || e.kind == 'a'                                                  ? 5
                                                                                                          : 0;
    // A screen size may carry a safe area; an answer is a service and at least one word.
    bool wordsOk = e.kind == 'w'   ? e.words.size() == 2 || e.words.size() == 6
                   : e.kind == 'q' ? e.words.size() >= 2
                                   : e.words.size() == words;
    if (!wordsOk)
      throw RecordingError(fmt::format("frame {}: \"{}\" has {} words, not {}", e.frame, entryText(e),
                                       e.words.size(),
                                       e.kind == 'w'   ? "2 or 6"
                                       : e.kind == 'q' ? "2 or more"
                                                       : std::to_string(words)));
    // Called for its exception only; the value is parsed again when the entry is used.
    if (e.kind == 'c') number<std::int64_t>(e.words[0]);
    if (e.kind == 'i') {
      // The number is later cast to the enum, so it has to lie between 0 and Focus. A kind added
      // after Focus is refused until this bound moves with it.
      int kind = number<int>(e.words[0]);
      number<int>(e.words[1]);
      if (kind < 0 || kind > int(InputEvent::Kind::Focus) || !std::isfinite(number<float>(e.words[2])) ||
          !std::isfinite(number<float>(e.words[3])))
        throw RecordingError(fmt::format("frame {}: \"{}\" is not an input event", e.frame, entryText(e)));
    }
    // scriptText() joins the commands with line breaks, so a break inside one would turn it into
    // two commands.
    if (e.kind == 's' && e.words[0].find_first_of("\r\n") != std::string::npos)
      throw RecordingError(fmt::format("frame {}: a script command holds a line break", e.frame));
    if (e.kind == 'a') {
      number<net::RequestId>(e.words[0]);
      int outcome = number<int>(e.words[1]);
      if (outcome < 0 || outcome > int(net::Outcome::TimedOut))
        throw RecordingError(fmt::format("frame {}: an unknown answer outcome {}", e.frame, outcome));
      number<int>(e.words[2]);
    }
    // Only the id is read as a number; the digest stays text and is compared as text in posted().
    if (e.kind == 'p') number<net::RequestId>(e.words[0]);
    if (e.kind == 'w') {
      for (const std::string& w : e.words)
        if (!std::isfinite(number<float>(w)))
          throw RecordingError(fmt::format("frame {}: \"{}\" is not a screen size", e.frame, entryText(e)));
      // Width and height must also read as whole numbers of at least 1: "800.5" passes the float
      // test above and is refused here.
      if (number<int>(e.words[0]) < 1 || number<int>(e.words[1]) < 1)
        throw RecordingError(fmt::format("frame {}: \"{}\" is not a screen size", e.frame, entryText(e)));
    }
    if (e.kind == 'q' && e.words[0] != "gameservices" && e.words[0] != "store" && e.words[0] != "advert")
      throw RecordingError(fmt::format("frame {}: \"{}\" answers no service", e.frame, entryText(e)));
    // Indexes are added in file order, so each cursor walks its kind in the order it was recorded.
    cursor(e.kind).at.push_back(i);
  }
  recordedFrames_ = int(cursor('f').at.size());
}

// Goes through the whole list rather than from the cursor, so the text is the same however far the
// run has come.
std::string RunReplayer::scriptText() const {
  std::string text;
  for (std::size_t i : cursor_['s' - 'a'].at) text += recording_.entries[i].words[0] + "\n";
  return text;
}

// Returns the next unused entry without using it up; the caller steps the cursor. The pointer
// stays good because the entries do not change after construction.
const RecordingEntry* RunReplayer::peek(char kind) {
  Cursor& c = cursor(kind);
  return c.done() ? nullptr : &recording_.entries[c.at[c.next]];
}

// Only the first difference is kept, since later ones are often just its consequences. The text is
// stored before the hook runs, so the hook can already read divergence().
void RunReplayer::diverge(const std::string& what) {
  if (!divergence_.empty()) return;
  divergence_ = fmt::format("frame {}: {}", frame_, what);
  if (onDivergence_) onDivergence_(divergence_);
}

std::shared_ptr<WallClock> RunReplayer::clock() {
  return std::make_shared<ReplayClock>(*this, std::chrono::minutes(recording_.header.zoneMinutes));
}

// Entries hold differences, so 1000000 and then 16000 give readings of 1000000 and 1016000. A
// reading that is missing or belongs to another frame leaves the cursor and the total alone and
// repeats the last time.
TimePoint RunReplayer::takeClockReading() {
  const RecordingEntry* e = peek('c');
  if (!e) {
    diverge("the calendar clock is read more often than in the recording");
    return clockReading_;
  }
  if (e->frame != frame_) {
    diverge(fmt::format("the calendar clock is read here; the recording read it next in frame {}", e->frame));
    return clockReading_;
  }
  ++cursor('c').next;
  clockReading_ += std::chrono::microseconds(number<std::int64_t>(e->words[0]));
  return clockReading_;
}

void RunReplayer::applyScreens(RenderSystem& screen) {
  while (const RecordingEntry* w = peek('w')) {
    // frame_ is still the frame before when beginFrame() calls this, so a size recorded under
    // frame 4 takes effect as frame 5 starts. If several are due, the last one wins.
    if (w->frame > frame_) break;
    ++cursor('w').next;
    screen.screenWidth = number<int>(w->words[0]);
    screen.screenHeight = number<int>(w->words[1]);
    // An entry of two words means there is no safe area, so one set earlier has to go.
    screen.safeArea.reset();
    if (w->words.size() == 6)
      screen.safeArea = Rect{number<float>(w->words[2]), number<float>(w->words[3]),
                             number<float>(w->words[4]), number<float>(w->words[5])};
  }
}

void RunReplayer::startScreen(RenderSystem& screen) { applyScreens(screen); }

std::optional<float> RunReplayer::beginFrame(InputSystem& input, RenderSystem& screen) {
  // Input that arrived after the last frame began is seen by this one. It is the recorded
  // device's again, as the desktop's key controls hear it.
  while (const RecordingEntry* e = peek('i')) {
    if (e->frame > frame_) break;
    ++cursor('i').next;
    InputEvent event{InputEvent::Kind(number<int>(e->words[0])), number<int>(e->words[1]),
                     Vec2{number<float>(e->words[2]), number<float>(e->words[3])}, e->words[4]};
    input.queue(std::move(event), true);
  }
  applyScreens(screen);
  const RecordingEntry* f = peek('f');
  if (!f) {
    diverge(fmt::format("the run goes on past the {} frames of the recording", recordedFrames_));
    return std::nullopt;
  }
  ++cursor('f').next;
  // Moved on only after input and screen sizes are delivered. Done earlier, it would let through
  // entries recorded during the frame that is about to start, one frame too soon.
  frame_ = f->frame;
  return number<float>(f->words[0]);
}

std::vector<PlayerAnswer> RunReplayer::playerAnswersDue() {
  // Answered in the frame before, as the player's answers reach their services in the next.
  std::vector<PlayerAnswer> due;
  Cursor& c = cursor('q');
  while (const RecordingEntry* q = peek('q')) {
    // Strictly earlier frames only: an answer recorded in frame 4 is held back until frame_ is 5.
    if (q->frame >= frame_) break;
    // answersGiven_ is a count and c.next an index. After two answers from the dialogs, entries 0
    // and 1 are covered and entry 2 is a divergence, though it is still handed out.
    if (expectDialogAnswers_ && c.next >= answersGiven_)
      diverge(fmt::format("the recording's player answered \"{}\" in frame {}; no dialog of this run did",
                          answerText(recordedAnswer(*q)), q->frame));
    ++c.next;
    due.push_back(recordedAnswer(*q));
  }
  return due;
}

// Matches the dialogs' answers by their own count, apart from the 'q' cursor, which moves only
// when playerAnswersDue() hands an answer to its service.
void RunReplayer::playerAnswered(const PlayerAnswer& answer) {
  Cursor& c = cursor('q');
  if (answersGiven_ >= c.at.size())
    return diverge("the player answers \"" + answerText(answer) +
                   "\" here; the recording has no more answers");
  const RecordingEntry& q = recording_.entries[c.at[answersGiven_]];
  ++answersGiven_;
  PlayerAnswer recorded = recordedAnswer(q);
  if (q.frame != frame_ || !sameAnswer(answer, recorded))
    diverge(fmt::format("the player answers \"{}\" here; the recording's next answer is \"{}\" in frame {}",
                        answerText(answer), answerText(recorded), q.frame));
}

void RunReplayer::afterFrame(const World& world) {
  const RecordingEntry* k = peek('k');
  // The recording decides which frames are checked, not kCheckpointFrames. Call this after each
  // frame: a checkpoint that was passed by stays at the head of its cursor and keeps later ones
  // from being compared.
  if (!k || k->frame != frame_) return;
  ++cursor('k').next;
  std::string now = hashText(headless::worldHash(world));
  if (now != k->words[0]) diverge("the world's fingerprint is " + now + ", the recording's " + k->words[0]);
}

headless::ScriptDriver::Observer RunReplayer::scriptObserver() {
  return {
      [this](std::string_view line) {
        const RecordingEntry* s = peek('s');
        if (!s) return diverge("the script runs a command the recording does not have: " + std::string(line));
        // Commands are paired by position, the run's third with the third recorded, and the cursor
        // moves on even when the frame differs.
        ++cursor('s').next;
        if (s->frame != frame_)
          diverge(fmt::format("\"{}\" begins here; in the recording it began in frame {}", line, s->frame));
      },
      [this](const headless::ScriptDriver::Result& r) {
        const RecordingEntry* reply = peek('r');
        std::string now = (r.ok ? "ok " : "error: ") + r.value;
        if (!reply) return diverge("the script replies \"" + now + "\" where the recording has no reply");
        ++cursor('r').next;
        if (reply->words[0] != now)
          diverge("the reply is \"" + now + "\", the recording's \"" + reply->words[0] + "\"");
      }};
}

void RunReplayer::posted(net::RequestId id, std::uint64_t digest) {
  const RecordingEntry* p = peek('p');
  if (!p) return diverge(fmt::format("server request {} is sent; the recording sent no more", id));
  ++cursor('p').next;
  // Id, digest and frame must all agree, so the same request sent one frame late is a divergence
  // too.
  if (number<net::RequestId>(p->words[0]) != id || p->words[1] != hashText(digest) || p->frame != frame_)
    diverge(fmt::format("server request {} ({}) differs from the recording's {} ({}, frame {})", id,
                        hashText(digest), p->words[0], p->words[1], p->frame));
}

std::vector<std::pair<net::RequestId, net::FormResult>> RunReplayer::answersDue() {
  std::vector<std::pair<net::RequestId, net::FormResult>> due;
  while (const RecordingEntry* a = peek('a')) {
    // Unlike the player's answers, a server answer is due in its own frame: one recorded in frame
    // 4 is returned while frame_ is 4, or at the next call after that.
    if (a->frame > frame_) break;
    ++cursor('a').next;
    net::FormResult r;
    r.outcome = net::Outcome(number<int>(a->words[1]));
    r.status = number<int>(a->words[2]);
    r.body = a->words[3];
    r.error = a->words[4];
    due.emplace_back(number<net::RequestId>(a->words[0]), std::move(r));
  }
  return due;
}

void RunReplayer::unknownAnswer(net::RequestId id) {
  diverge(fmt::format("the recording answers server request {}, which this run did not send", id));
}

// Checks from the broadest difference to the finest and reports just one: a run of another length
// would usually end with another fingerprint too, and the frame count tells more. An earlier
// divergence is left as it stands.
void RunReplayer::finish(int exitCode, std::uint64_t hash) {
  if (!divergence_.empty()) return;
  if (frame_ != recordedFrames_)
    diverge(fmt::format("the run ends after {} frames, the recording after {}", frame_, recordedFrames_));
  else if (exitCode != recording_.end.exitCode)
    diverge(fmt::format("the run ends with exit code {}, the recording with {}", exitCode,
                        recording_.end.exitCode));
  else if (hash != recording_.end.hash)
    diverge("the final fingerprint is " + hashText(hash) + ", the recording's " +
            hashText(recording_.end.hash));
}

}  // namespace plat::app
