#pragma once
// Video adverts on a desktop: each placement the game uses loads a "video" in a few seconds of real
// time after the service starts and after every showing; showing one waits for the viewer's
// answer: the window's advert view plays a short video the player may skip, a headless run's
// script answers with `advert finish | skip | fail`. A script may also hold a placement ready or
// not ready (`advert ready PLACEMENT yes | no | auto`). Answers given while nothing is shown are
// kept for the next showing.

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/services/adverts.h"
#include "platform/services/player_answer.h"

namespace plat {

class DesktopAdverts : public Adverts {
 public:
  static constexpr double kLoadSeconds = 3;
  // How long the window's video lasts before it counts as watched.
  static constexpr double kVideoSeconds = 5;

  void initialize(const std::string& gameId, bool testMode) override;
  bool initialized() const override { return initialized_; }
  bool isReady(std::string_view placement) const override;
  void show(const std::string& placement) override;

  // The placement being shown, or empty.
  const std::string& showing() const { return showing_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  void answer(AdvertResult result) { answers_.push_back(result); }
  // The viewer's answer in the window's advert video: heard by the player tap, then as answer
  // (unless the tap keeps it).
  void playerAnswer(AdvertResult result);
  void setPlayerTap(PlayerAnswerTap tap) { playerTap_ = std::move(tap); }
  // The answer as a script spells it ("finish", "skip", "fail"), and back.
  static const char* answerWord(AdvertResult result);
  static std::optional<AdvertResult> answerFromWord(std::string_view word);
  // nullopt: ready by the load time again.
  void holdReady(const std::string& placement, std::optional<bool> ready);

  void beginFrameInput() override;

 private:
  struct Placement {
    double readyAt = 0;
    std::optional<bool> held;
  };

  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  std::map<std::string, Placement, std::less<>> placements_;
  std::string showing_;
  bool startReported_ = false;
  std::deque<AdvertResult> answers_;
  std::deque<std::string> failedShows_;
  PlayerAnswerTap playerTap_;
};

}  // namespace plat
