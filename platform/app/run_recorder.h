#pragma once
// Keeps what makes a run as it goes (sniper --record FILE): its seed, frame times, device input
// (with the screen's size), the player's answers in the window's own dialogs, script commands and
// their replies, server answers and the calendar clock's readings, with the
// world's fingerprint every kCheckpointFrames frames, so that RunReplayer can play it again
// without a server or a person. The server key is never written: requests are kept as digests
// that leave it out.

#include <chrono>
#include <memory>
#include <string>

#include "platform/app/recording_file.h"
#include "platform/core/wall_clock.h"
#include "platform/headless/script_driver.h"
#include "platform/input/input_system.h"
#include "platform/net/taped_http_client.h"
#include "platform/render/render_system.h"
#include "platform/services/player_answer.h"

namespace plat::app {

inline constexpr int kCheckpointFrames = 60;
// The data folder's files a run reads as game state (never the key or the server's files).
inline constexpr const char* kRecordedFiles[] = {"play.vesk", "gameservices.json", "notifications.json"};

class RunRecorder final : public net::HttpTape {
 public:
  RunRecorder(const std::string& path, const RecordingHeader& header);

  // The calendar clock the run reads: the system's, each reading kept.
  std::shared_ptr<WallClock> clock();
  void input(const InputEvent& event);
  // Before a frame: the screen's size and safe area, when they changed since the last frame.
  void screen(const RenderSystem& screen);
  void playerAnswer(const PlayerAnswer& answer);
  void frame(float realDt) { writer_.frame(realDt); }
  // After a frame: the checkpoint when one is due.
  void afterFrame(const World& world);
  headless::ScriptDriver::Observer scriptObserver();
  void posted(net::RequestId id, std::uint64_t digest) override;
  void answered(net::RequestId id, const net::FormResult& result) override;
  void finish(int exitCode, std::uint64_t hash, bool worldOnly) { writer_.end({exitCode, hash, worldOnly}); }

 private:
  RecordingWriter writer_;
  std::chrono::minutes zone_;
  std::vector<std::string> screen_;  // the last size written
};

}  // namespace plat::app
