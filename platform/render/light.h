#pragma once
// A light: kind, intensity and colour; it points along its transform's forward axis and is
// switched with the component or its object.

#include <array>
#include <span>
#include <string_view>

#include "platform/scene/component.h"

namespace plat {

enum class LightType { Directional, Point, Spot };
inline std::span<const std::string_view> enumNames(LightType) {
  static constexpr std::array<std::string_view, 3> kNames{"Directional", "Point", "Spot"};
  return kNames;
}

class Light : public ComponentT<Light> {
 public:
  static constexpr std::string_view kTypeName = "Light";

  LightType type() const { return type_; }
  void setType(LightType t) { type_ = t; }
  float intensity() const { return intensity_; }
  void setIntensity(float v) { intensity_ = v < 0 ? 0 : v; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float range() const { return range_; }
  void setRange(float r) { range_ = r; }
  float spotAngle() const { return spotAngle_; }
  void setSpotAngle(float deg) { spotAngle_ = deg; }
  // True when it lights the scene: enabled on an active object.
  bool isOn() const { return isActiveAndEnabled(); }

  void visitFields(FieldVisitor& v) override {
    v("type", type_)("intensity", intensity_)("color", color_)("range", range_)("spotAngle", spotAngle_);
  }

 private:
  LightType type_ = LightType::Directional;
  float intensity_ = 1;
  Color color_ = Color::white();
  float range_ = 10;
  float spotAngle_ = 30;
};

}  // namespace plat
