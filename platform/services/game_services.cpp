/*
 * Pairs waiting sign-ins with scripted answers, both in first-in order, when the frame begins.
 * authenticate() only queues, so its callback cannot run inside the call.
 */
#include "platform/services/game_services.h"

namespace plat {

GameServices& GameServices::of(World& world) {
  if (auto* s = world.system<GameServices>()) return *s;
  return world.addSystem<ScriptedGameServices>();
}

void ScriptedGameServices::queueAnswer(Answer answer) { answers_.push_back(answer); }

void ScriptedGameServices::authenticate(bool prompt, Done done) {
  requests_.push_back(prompt);
  pending_.push_back({prompt, std::move(done)});
}

void ScriptedGameServices::beginFrameInput() {
  // Answers reached this frame; a callback may ask again, which waits for a later frame.
  std::deque<Pending> now;
  now.swap(pending_);
  while (!now.empty()) {
    Pending p = std::move(now.front());
    now.pop_front();
    if (answers_.empty() && p.prompt) {
      pending_.push_back(std::move(p));
      continue;
    }
    Answer a = Answer::Failure;
    if (!answers_.empty()) {
      a = answers_.front();
      answers_.pop_front();
    }
    // Any outcome but Success also ends an earlier sign-in. The flag is set before the callback,
    // which therefore sees the new state.
    signedIn_ = a == Answer::Success;
    if (p.done) p.done(signedIn_);
  }
}

}  // namespace plat
