#pragma once
// An image that greys out. The first call records the image's colour as the normal one.

#include <string_view>

#include "platform/ui/graphic.h"

class EnabledImages : public plat::ComponentT<EnabledImages> {
 public:
  static constexpr std::string_view kTypeName = "EnabledImages";

  plat::Color disabledColor = plat::Color::white();
  plat::Color noramlColor = plat::Color::white();
  plat::Ref<plat::Image> image;  // this object's image when left empty

  void Enabled(bool enabled);

  void visitFields(plat::FieldVisitor& v) override {
    v("disabledColor", disabledColor)("noramlColor", noramlColor)("image", image);
  }

 private:
  bool recorded_ = false;
};
