/*
 * Switches the status panel on or off by whether a picture is given, then fills in its image and
 * the word looked up from the picture's name.
 */
#include "game/targets/info_of_target.h"

#include <array>
#include <utility>

std::string infoOfTarget::textFor(std::string_view pictureName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kTexts{{
      {"Alert", "Alert"},
      {"QuestionMarkpng 1", "Suspicious"},
      {"!", "Suspicious"},
      {"CallBodiguards", "Calling bodyguards"},
  }};
  for (auto& [name, text] : kTexts)
    if (name == pictureName) return std::string(text);
  return {};
}

void infoOfTarget::show(bool on) {
  visible = on;
  object().setActive(on);
}

void infoOfTarget::ShowTargetInfo(const plat::Texture* picture) {
  // The object is switched only when the wanted state differs from `visible`, so a new picture on
  // an open panel leaves its activation alone.
  if (visible && !picture) show(false);
  if (!visible && picture) show(true);
  if (!picture) return;
  if (infoImage) infoImage->sprite = &plat::Sprite::fromTexture(*picture);
  if (infoText) infoText->setText(textFor(picture->name()));
}
