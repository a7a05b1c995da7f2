/*
 * Fills the settings screen's controls from a GameSettings value and builds a new one from them
 * when asked. The music, zoom and statistics switches act as soon as they change, through the hub
 * and mission hooks or the overlay on the start scene's root, while GetSettingsWindow collects the
 * values to keep and applies the graphics quality. Filling must come before reading, because the
 * difficulty is only carried between the two calls. Controls and hooks may be absent, and the code
 * tests for them before use.
 */
#include "game/hub/settings_sc.h"

#include <charconv>
#include <cmath>
#include <string>

#include "game/hub/settings_hooks.h"
#include "game/startup/start_scene_links.h"
#include "platform/render/quality.h"
#include "platform/render/stats_overlay.h"
#include "platform/scene/world.h"

namespace {

// The start scene's root object (tagged "MainClass"), which carries the statistics overlay.
plat::GameObject* startRoot() {
  // Root objects of the start scene are preferred; the tag search across the world is used only
  // when that scene or a tagged root in it isn't found.
  plat::World& world = plat::World::current();
  if (plat::Scene* start = world.findScene("StartScean"))
    for (plat::GameObject* root : start->rootObjects())
      if (root->tag() == "MainClass") return root;
  return world.findWithTag("MainClass");
}

bool overlayOn() {
  plat::GameObject* root = startRoot();
  auto* overlay = root ? root->getComponent<plat::StatsOverlay>() : nullptr;
  return overlay && overlay->enabled();
}

// Replaces the handler this screen added earlier, so filling the screen twice acts once.
void rebind(onChangeEventS& event, int& id, plat::Ref<SettingsSc> self, void (SettingsSc::*action)()) {
  // An id of 0 means no handler has been added yet.
  if (id) event.remove(id);
  id = event.add([self, action] {
    if (SettingsSc* s = self.get()) (s->*action)();
  });
}

}  // namespace

void SettingsSc::SetSettingsWindow(const GameSettings& settings) {
  // No control shows the difficulty, so it is held here for GetSettingsWindow to return; otherwise
  // closing the screen would reset it.
  filledDifficulty_ = settings.gameDifficulty;
  if (music) music->SliderStatus(!settings.music);
  if (sound) sound->SliderStatus(!settings.sound);
  if (notifications) notifications->SliderStatus(!settings.notifications);
  if (grapfic) grapfic->setSelectedButton(settings.GraphicSetingsToInt());
  if (sensitivity) {
    // Set silently, so filling the screen doesn't fire the change handler; the number is therefore
    // refreshed by the direct call to setSensetivityText below.
    sensitivity->setValueWithoutNotify(float(settings.sensitivity));
    if (sensitivityHandler_) sensitivity->onValueChanged.remove(sensitivityHandler_);
    sensitivityHandler_ = sensitivity->onValueChanged.add([self = plat::Ref<SettingsSc>(this)](float) {
      if (SettingsSc* s = self.get()) s->setSensetivityText();
    });
  }
  setSensetivityText();
  if (zoomSlider) zoomSlider->SliderStatus(!settings.useZoomSlider);
  // The overlay switch shows what the overlay does now: off on a first opening.
  if (FPSSlider) FPSSlider->SliderStatus(!overlayOn());
  plat::Ref<SettingsSc> self(this);
  if (music) rebind(music->onChangeEvent, musicHandler_, self, &SettingsSc::MuteBeckgroundAudio);
  if (zoomSlider) rebind(zoomSlider->onChangeEvent, zoomHandler_, self, &SettingsSc::SetVisibleZoomSlider);
  if (FPSSlider) rebind(FPSSlider->onChangeEvent, fpsHandler_, self, &SettingsSc::EnableFps);
  if (buttonoogleLogIn) {
    StartSceneLinks* start = StartSceneLinks::find();
    // The sign-in button shows only when the start scene's links exist and report no sign-in at
    // the time they were arranged.
    buttonoogleLogIn->setActive(start && !start->signedInWhenArranged());
  }
}

GameSettings SettingsSc::GetSettingsWindow() {
  // Starts from default settings, so a missing control yields that field's default and not the
  // value the screen was filled with.
  GameSettings out;
  out.gameDifficulty = filledDifficulty_;
  if (music) out.music = music->SliderStatus();
  if (sound) out.sound = sound->SliderStatus();
  if (notifications) out.notifications = notifications->SliderStatus();
  int selected = grapfic ? grapfic->selectedButton() : 0;
  out.graphicSetings = GameSettings::GraphicSetingsToInt(selected);
  // Cuts the fraction just as the label does, so 7.9 is shown and stored as 7.
  if (sensitivity) out.sensitivity = std::int32_t(std::trunc(sensitivity->value()));
  if (zoomSlider) out.useZoomSlider = zoomSlider->SliderStatus();
  SetQuality(selected);
  return out;
}

void SettingsSc::SetQuality(int qualetyI) { plat::Quality::setLevel(qualetyI); }

void SettingsSc::setSensetivityText() {
  if (sensitivityText && sensitivity)
    sensitivityText->setText(std::to_string(std::int64_t(std::trunc(sensitivity->value()))));
}

void SettingsSc::MuteBeckgroundAudio() {
  // The same status is stored as the music setting, so true there means silenced.
  bool mute = music && music->SliderStatus();
  if (HubSettingsHook* hub = HubSettingsHook::current()) hub->MuteBackgroundMusic(mute);
  if (MissionSettingsHook* mission = MissionSettingsHook::current()) mission->MuteBackgroundMusic(mute);
}

void SettingsSc::SetVisibleZoomSlider() {
  // The status is inverted: true hides the mission's slider, and a screen without this switch asks
  // for it to be shown.
  if (MissionSettingsHook* mission = MissionSettingsHook::current())
    mission->SetVisibleZoomSlider(!(zoomSlider && zoomSlider->SliderStatus()));
}

void SettingsSc::EnableFps() {
  plat::GameObject* root = startRoot();
  if (!root) return;
  auto* overlay = root->getComponent<plat::StatsOverlay>();
  // The overlay is created on first use and belongs to the start root, so it outlasts this screen;
  // that is why filling asks the overlay for its state.
  if (!overlay) overlay = &root->addComponent<plat::StatsOverlay>();
  overlay->setEnabled(FPSSlider && FPSSlider->SliderStatus());
}

void SettingsSc::GoolgeLogInClick() {
  if (StartSceneLinks* start = StartSceneLinks::find()) start->promptSignIn();
}

bool SettingsSc::invoke(std::string_view method, std::string_view argument) {
  if (method == "SetQuality") {
    int level = 0;
    auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), level);
    // The whole argument must be a number: "2" is accepted, while "2x" and an empty argument
    // return false and leave the quality alone.
    if (ec != std::errc() || end != argument.data() + argument.size()) return false;
    SetQuality(level);
    return true;
  }
  if (method == "GoolgeLogInClick") return GoolgeLogInClick(), true;
  return false;
}
