#pragma once
// Game services on a desktop: the account is a small identity file in the data folder
// ("gameservices.json": {"displayName": ..., "userId": ...}).
//   - A silent sign-in succeeds when the file is there and well formed; a missing or bad file is
//     a failed sign-in (a bad file is never trusted and never crashes the game).
//   - A prompted sign-in opens a question to the player: the window's sign-in dialog answers it,
//     a headless run's script answers it (`gameservices success NAME ID | failure | cancel`).
//     Success writes the identity file, so later starts sign in silently.
// Answers arrive from the world's frame, never inside authenticate.

#include <deque>
#include <optional>
#include <string>

#include "platform/services/game_services.h"
#include "platform/services/player_answer.h"
#include "platform/storage/data_folder.h"

namespace plat {

class DesktopGameServices : public GameServices {
 public:
  static constexpr std::string_view kIdentityFile = "gameservices.json";
  enum class Answer { Success, Failure, Cancel };

  // An empty folder path: no identity file (silent sign-ins fail, a success is not kept).
  explicit DesktopGameServices(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {}

  void authenticate(bool prompt, Done done) override;
  bool isAuthenticated() const override { return account_.has_value(); }
  std::string displayName() const override { return account_ ? account_->displayName : std::string(); }
  std::string userId() const override { return account_ ? account_->userId : std::string(); }
  void signOut() override { account_.reset(); }
  void setDebugLog(bool on) override { debugLog_ = on; }
  bool debugLog() const { return debugLog_; }

  // A prompted sign-in waits for the player's answer.
  bool promptOpen() const { return waitingPrompt_ > 0; }
  // The player's answer to the open prompt (the account only with Success). An answer given
  // while no prompt is open is kept for the next one (a script may answer ahead).
  void answerPrompt(Answer answer, GameServicesAccount account = {});
  // The player's answer in the window's sign-in dialog: heard by the player tap, then as
  // answerPrompt (unless the tap keeps it).
  void playerAnswer(Answer answer, GameServicesAccount account = {});
  void setPlayerTap(PlayerAnswerTap tap) { playerTap_ = std::move(tap); }

  // The identity file's account, or nullopt when it is missing or not exactly
  // {"displayName": non-empty text, "userId": non-empty text}.
  static std::optional<GameServicesAccount> parseIdentity(std::string_view text);
  static std::string identityText(const GameServicesAccount& account);

  void beginFrameInput() override;

 private:
  struct Pending {
    bool prompt;
    Done done;
  };
  struct Given {
    Answer answer;
    GameServicesAccount account;
  };
  void log(const std::string& line) const;

  DataFolder folder_;
  std::optional<GameServicesAccount> account_;
  std::deque<Pending> pending_;
  std::deque<Given> answers_;
  int waitingPrompt_ = 0;
  bool debugLog_ = false;
  PlayerAnswerTap playerTap_;
};

}  // namespace plat
