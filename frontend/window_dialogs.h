#pragma once
// The window's own dialogs for the desktop services (the sign-in prompt, the purchase
// confirmation, the advert video), brought up to date once a frame after the world's step. A
// replay of a window's run builds them too, without a window: the world then holds what it held on
// screen, a recorded click lands on what it landed on, and the answers they give are checked
// against the recorded ones.

#include "frontend/service_windows.h"
#include "frontend/sign_in_dialog.h"
#include "platform/app/app_engine.h"

namespace frontend {

class WindowDialogs {
 public:
  explicit WindowDialogs(plat::app::AppEngine& engine)
      : signIn_(engine.world(), engine.gameServices()),
        services_(engine.world(), engine.store(), engine.adverts()) {}

  // With the frame's real time.
  void update(float dt) {
    signIn_.update();
    services_.update(dt);
  }

 private:
  SignInDialog signIn_;
  ServiceWindows services_;
};

}  // namespace frontend
