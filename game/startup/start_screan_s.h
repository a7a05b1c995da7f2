#pragma once
// The start screen's root: the play control with its glow and the player's name.

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"

class StartScreanS : public plat::ComponentT<StartScreanS> {
 public:
  static constexpr std::string_view kTypeName = "StartScreanS";
  static constexpr std::string_view newUser = "New user";

  plat::Ref<plat::GameObject> playButton;
  plat::Ref<plat::GameObject> playButtonGlow;
  plat::Ref<plat::Text> playerName;

  // The play control and its glow are shown and hidden together.
  void showPlay(bool shown) {
    if (playButton) playButton->setActive(shown);
    if (playButtonGlow) playButtonGlow->setActive(shown);
  }

  void visitFields(plat::FieldVisitor& v) override {
    v("playButton", playButton)("playButtonGlow", playButtonGlow)("playerName", playerName);
  }
};
