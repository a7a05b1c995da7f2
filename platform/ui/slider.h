#pragma once
// A slider: a value between a minimum and a maximum, set by pressing or dragging along it. The
// fill and the handle follow the value.

#include "platform/ui/selectable.h"

namespace plat {

class Slider : public ComponentT<Slider, Selectable> {
 public:
  static constexpr std::string_view kTypeName = "Slider";
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  plat::Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); tells onValueChanged when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * n); }

  unsigned pointerEvents() const override { return Down | Up | BeginDrag | Drag; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void start() override { updateVisuals(); }
  void visitFields(FieldVisitor& v) override {
    Selectable::visitFields(v);
    v("minValue", minValue)("maxValue", maxValue)("wholeNumbers", wholeNumbers)("value", value_)(
        "fillRect", fillRect)("handleRect", handleRect);
  }

 private:
  float clampValue(float v) const;
  void setFromPointer(Vec2 screen);
  void updateVisuals();
  float value_ = 0;
};

}  // namespace plat
