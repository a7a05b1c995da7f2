#pragma once
// A button that greys out: enable colours its image and label and switches its click handling.

#include <string_view>

#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class ButtonDisableColor : public plat::ComponentT<ButtonDisableColor> {
 public:
  static constexpr std::string_view kTypeName = "ButtonDisableColor";

  plat::Color normalColor = plat::Color::white();
  plat::Color disableColor = plat::Color::white();
  plat::Color TextDisableColor = plat::Color::white();
  plat::Color TextNormalColor = plat::Color::white();
  plat::Ref<plat::Image> image;    // this object's image when left empty
  plat::Ref<plat::Button> button;  // this object's button when left empty
  bool enableStatus = false;
  plat::Ref<plat::Text> buttonText;  // may be absent

  bool enable() const { return enableStatus; }
  void enable(bool v);

  void visitFields(plat::FieldVisitor& v) override {
    v("normalColor", normalColor)("disableColor", disableColor)("TextDisableColor", TextDisableColor)(
        "TextNormalColor", TextNormalColor)("image", image)("button", button)("enableStatus", enableStatus)(
        "buttonText", buttonText);
  }
};
