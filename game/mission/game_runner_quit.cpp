// GameRunner: the pause menu's quit, asked first in the mission's confirmation dialog.

#include "game/mission/control_camera.h"
#include "game/mission/game_runner.h"
#include "game/ui/cancel_script.h"
#include "platform/scene/world.h"

namespace {
constexpr plat::Color kQuitTitleColor{0.8490566f, 0.8490566f, 0.8490566f, 1};

void showPauseMenu(const plat::Ref<ControlCamera>& view, bool shown) {
  if (ControlCamera* c = view.get())
    if (plat::GameObject* menu = c->pauseMenu.get()) menu->setActive(shown);
}
}  // namespace

// Without a dialog template there is nothing to ask with, so the run quits at once.
void GameRunner::QuitGameSettingBut() {
  if (!warrningMessage) {
    Quit();
    return;
  }
  plat::GameObject& dialog = plat::instantiate(*warrningMessage, canvas ? &canvas->transform() : nullptr);
  plat::Ref<ControlCamera> v = dynamic_cast<ControlCamera*>(view());
  showPauseMenu(v, false);
  auto* message = dialog.getComponent<CancelScript>();
  // A dialog lacking its script could not be answered, so it is destroyed and the pause menu comes
  // back; otherwise the player would be left with neither.
  if (!message) {
    plat::destroy(dialog);
    showPauseMenu(v, true);
    return;
  }
  message->setColor(kQuitTitleColor);
  message->NoButtonText("Cancel");
  message->SetWarningMessage(
      "Are you sure you want to quit the game?",
      [me = plat::Ref<GameRunner>(this)] {
        // The reference is checked on the press because the runner may be gone by the time the
        // dialog is answered.
        if (GameRunner* r = me.get()) r->Quit();
      },
      [v] { showPauseMenu(v, true); });
}
