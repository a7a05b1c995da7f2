#pragma once
// An authoring aid: a list of buttons, each with the player camera it drives and the names of the
// player camera's operations to choose from. The camera's module registers those names.

#include <string>
#include <string_view>
#include <vector>

#include "game/ui/named_component_ref.h"
#include "platform/ui/selectable.h"

struct buttonsActions {
  plat::Ref<plat::Button> button;
  widgets::NamedComponentRef somClass{"ControlCamera"};
  std::vector<std::string> methods;  // filled on construction with the player camera's operations

  buttonsActions();
  void visitFields(plat::FieldVisitor& v) {
    v("button", button);
    v.visit("somClass", somClass.field());
    v("methods", methods);
  }

  // The player camera's operation names, registered by the module that defines the camera.
  static void setPlayerCameraOperations(std::vector<std::string> names);
  static const std::vector<std::string>& playerCameraOperations();
};

class AddActionTuButtons : public plat::ComponentT<AddActionTuButtons> {
 public:
  static constexpr std::string_view kTypeName = "AddActionTuButtons";
  std::vector<buttonsActions> buttons;

  void visitFields(plat::FieldVisitor& v) override { v("buttons", buttons); }
};
