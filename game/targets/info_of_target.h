#pragma once
// The screen panel naming the state of the most alarming person: the status picture and a word.

#include <string>
#include <string_view>

#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"

class infoOfTarget : public plat::ComponentT<infoOfTarget> {
 public:
  static constexpr std::string_view kTypeName = "infoOfTarget";

  plat::Ref<plat::Image> infoImage;
  plat::Ref<plat::Text> infoText;
  bool visible = false;

  // The runner's alert board calls it with the highest-ranked status picture, or none.
  void ShowTargetInfo(const plat::Texture* picture);
  // The panel's word for a status picture's name ("" for a picture it does not know).
  static std::string textFor(std::string_view pictureName);

  void visitFields(plat::FieldVisitor& v) override {
    v("infoImage", infoImage)("infoText", infoText)("visible", visible);
  }

 private:
  void show(bool on);
};
