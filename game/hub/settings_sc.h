#pragma once
// The settings screen: switches for music, sound, reminders, the zoom control and the statistics
// overlay, a button group for the graphics level, a sensitivity slider and a game-services sign-in.
// It fills itself from a GameSettings and builds a new one when it closes; music, the zoom slider,
// the overlay and the graphics level change at once. The hub's settings menu and the mission's
// pause menu both open it.
//
// A switch shows the negation of what it stores (mySlider), so each setting is written in negated
// and read back as stored: a switch left alone gives back the value it was filled with.

#include <string_view>

#include "game/profile/game_settings.h"
#include "game/ui/button_system.h"
#include "game/ui/my_slider.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

class SettingsSc : public plat::ComponentT<SettingsSc> {
 public:
  static constexpr std::string_view kTypeName = "SettingsSc";

  plat::Ref<mySlider> music, sound, notifications, zoomSlider, FPSSlider;
  plat::Ref<ButtonSystem> grapfic;  // buttons "0" VeryLow … "3" Heigh
  plat::Ref<plat::Slider> sensitivity;
  plat::Ref<plat::Text> sensitivityText;
  plat::Ref<plat::GameObject> buttonoogleLogIn;

  void SetSettingsWindow(const GameSettings& settings);
  // The settings as the screen shows them. The difficulty is not on the screen: it stays what the
  // settings the screen was filled from held. Applies the selected graphics level.
  GameSettings GetSettingsWindow();
  void SetQuality(int qualetyI);
  void setSensetivityText();
  // The music switch's state mutes or unmutes the background music of the hub or the mission.
  void MuteBeckgroundAudio();
  // In a mission: the zoom slider shows exactly when the switch says zoom by slider.
  void SetVisibleZoomSlider();
  // The statistics overlay on the start scene's root, on exactly when the switch stores true.
  void EnableFps();
  // A prompted game-services sign-in; the start controller takes its answer.
  void GoolgeLogInClick();

  // Content bindings: "SetQuality" (argument: the level), "GoolgeLogInClick".
  bool invoke(std::string_view method, std::string_view argument) override;
  void visitFields(plat::FieldVisitor& v) override {
    v("music", music)("sound", sound)("notifications", notifications)("zoomSlider", zoomSlider)(
        "FPSSlider", FPSSlider)("grapfic", grapfic)("sensitivity", sensitivity)(
        "sensitivityText", sensitivityText)("buttonoogleLogIn", buttonoogleLogIn);
  }

 private:
  GameSettings::gameDiffic filledDifficulty_ = GameSettings::gameDiffic::Easy;
  int musicHandler_ = 0, zoomHandler_ = 0, fpsHandler_ = 0, sensitivityHandler_ = 0;
};
