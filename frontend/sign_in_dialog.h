#pragma once
// The desktop game services' sign-in prompt in the window: while a prompted sign-in waits, a
// small dialog over everything asks for the player's name, with OK and Cancel. OK signs in as that
// name (the services keep it in the identity file for later silent sign-ins); Cancel refuses.
// It is made of the engine's own interface objects, in a scene of its own, so a click reaches it
// through the same event system as the game's buttons.

#include <string>

#include "platform/core/ref.h"
#include "platform/scene/world.h"
#include "platform/services/desktop_game_services.h"
#include "platform/ui/input_field.h"

namespace frontend {

class SignInDialog {
 public:
  static constexpr const char* kSceneName = "SignInDialog";

  SignInDialog(plat::World& world, plat::DesktopGameServices& services)
      : world_(world), services_(services) {}
  ~SignInDialog() { close(); }
  SignInDialog(const SignInDialog&) = delete;
  SignInDialog& operator=(const SignInDialog&) = delete;

  // Once a frame: opens the dialog while a prompt waits, closes it once the prompt is answered.
  void update();
  bool isOpen() const { return bool(root_); }

 private:
  void open();
  void close();
  void answer(bool ok);

  plat::World& world_;
  plat::DesktopGameServices& services_;
  plat::Ref<plat::GameObject> root_;
  plat::Ref<plat::InputField> name_;
  bool answered_ = false;
};

}  // namespace frontend
