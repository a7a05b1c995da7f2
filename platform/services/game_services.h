#pragma once
// The device's game-services account: a sign-in without a prompt (silent) or with one, giving a
// display name and a user id. Answers never arrive inside the call: they are delivered from the
// world's frame (beginFrameInput, like the HTTP client's), on the main thread.
//
// The world holds one implementation as a system; game code reaches it with GameServices::of.
// Desktop and test runs use the implementations below; a device build would put its own here.

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/scene/world.h"

namespace plat {

struct GameServicesAccount {
  std::string displayName;
  std::string userId;
};

class GameServices : public WorldSystem {
 public:
  using Done = std::function<void(bool signedIn)>;

  // Starts a sign-in; `done` runs from a later frame, exactly once, unless the world goes first.
  // With prompt false nothing may be asked of the player.
  virtual void authenticate(bool prompt, Done done) = 0;
  virtual bool isAuthenticated() const = 0;
  // Empty before a sign-in succeeded.
  virtual std::string displayName() const = 0;
  virtual std::string userId() const = 0;
  virtual void signOut() = 0;
  // The service's own debug log; off unless a setting asks for it.
  virtual void setDebugLog(bool on) = 0;

  // The world's implementation; a ScriptedGameServices that refuses every sign-in when the
  // world has none (a run without game services).
  static GameServices& of(World& world);
};

// Answers given by a test or a script, in order. Each sign-in takes the next queued answer; with
// none queued, a silent sign-in fails and a prompted one waits until an answer is given.
class ScriptedGameServices : public GameServices {
 public:
  enum class Answer { Success, Failure, Cancel };

  // The account a successful answer signs in to.
  void setAccount(GameServicesAccount account) { account_ = std::move(account); }
  void queueAnswer(Answer answer);

  void authenticate(bool prompt, Done done) override;
  bool isAuthenticated() const override { return signedIn_; }
  std::string displayName() const override { return signedIn_ ? account_.displayName : std::string(); }
  std::string userId() const override { return signedIn_ ? account_.userId : std::string(); }
  void signOut() override { signedIn_ = false; }
  void setDebugLog(bool on) override { debugLog_ = on; }
  bool debugLog() const { return debugLog_; }

  // Sign-ins asked for so far, and whether each prompted.
  const std::vector<bool>& requests() const { return requests_; }
  void beginFrameInput() override;

 private:
  struct Pending {
    bool prompt;
    Done done;
  };
  GameServicesAccount account_{"Player", "1"};
  std::deque<Answer> answers_;
  std::deque<Pending> pending_;
  std::vector<bool> requests_;
  bool signedIn_ = false;
  bool debugLog_ = false;
};

}  // namespace plat
