#pragma once
// Plays a recorded run again (sniper --replay FILE): the recorded seed, frame times, device input,
// screen sizes, the player's answers in the window's dialogs, server answers and clock readings
// take the place of the devices, the server and the person, while the game runs as it did. Everything the run
// does is compared with the recording as it happens (each frame, request, clock reading, script reply and
// checkpoint); the first difference is the divergence, which stops the run and says where it was and what
// differed.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/recording_file.h"
#include "platform/core/wall_clock.h"
#include "platform/headless/script_driver.h"
#include "platform/input/input_system.h"
#include "platform/net/taped_http_client.h"
#include "platform/render/render_system.h"
#include "platform/services/player_answer.h"

namespace plat::app {

class RunReplayer final : public net::HttpTapeSource {
 public:
  explicit RunReplayer(Recording recording);

  const Recording& recording() const { return recording_; }
  // The script the recorded run played, one command a line (empty when it had none).
  std::string scriptText() const;

  std::shared_ptr<WallClock> clock();
  // The screen the run began with (before anything is built on it).
  void startScreen(RenderSystem& screen);
  // Before a frame: queues the device input of the frame before it and sets its screen size;
  // returns the frame's real time (nullopt, with a divergence, when the recording has no more
  // frames).
  std::optional<float> beginFrame(InputSystem& input, RenderSystem& screen);
  // After beginFrame: the player's answers of the frame before, for their services.
  std::vector<PlayerAnswer> playerAnswersDue();
  // The replayed run's own dialog gave this answer (the replay's windows are built as the
  // window's were): it must be the recording's next, in this frame. Its service gets the
  // recorded one from playerAnswersDue, so the run does not answer twice.
  void playerAnswered(const PlayerAnswer& answer);
  // Every recorded answer must then have been given by the replay's dialogs.
  void expectDialogAnswers() { expectDialogAnswers_ = true; }
  void afterFrame(const World& world);
  int frame() const { return frame_; }
  int recordedFrames() const { return recordedFrames_; }
  headless::ScriptDriver::Observer scriptObserver();

  void posted(net::RequestId id, std::uint64_t digest) override;
  std::vector<std::pair<net::RequestId, net::FormResult>> answersDue() override;
  void unknownAnswer(net::RequestId id) override;

  // The first difference from the recording, "frame N: what"; empty while there is none. The hook
  // hears it once, when it happens (the engine stops the run there).
  const std::string& divergence() const { return divergence_; }
  void setOnDivergence(std::function<void(const std::string&)> hook) { onDivergence_ = std::move(hook); }
  // At the run's end: compares its exit code and fingerprint with the recording's, and the frames.
  void finish(int exitCode, std::uint64_t hash);

  TimePoint takeClockReading();

 private:
  // Entries of one kind in order, and how many have been used.
  struct Cursor {
    std::vector<std::size_t> at;
    std::size_t next = 0;
    bool empty() const { return at.empty(); }
    bool done() const { return next >= at.size(); }
  };
  Cursor& cursor(char kind) { return cursor_[std::size_t(kind - 'a')]; }
  const RecordingEntry* peek(char kind);
  void diverge(const std::string& what);
  void applyScreens(RenderSystem& screen);

  Recording recording_;
  std::array<Cursor, 26> cursor_;
  int frame_ = 0;
  int recordedFrames_ = 0;
  std::size_t answersGiven_ = 0;  // recorded answers the replay's dialogs gave
  bool expectDialogAnswers_ = false;
  TimePoint clockReading_{};
  std::string divergence_;
  std::function<void(const std::string&)> onDivergence_;
};

}  // namespace plat::app
