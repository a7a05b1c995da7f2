#pragma once
// A two-state switch: a knob that sits at +startPos (state true) or -startPos (false) with a
// colour per state. sliderSt always holds the negation of the state shown, and SliderStatus reads
// it: the settings screen writes a setting in and reads the same setting back, so a switch left
// alone returns what it was given and each tap inverts it.

#include <string_view>

#include "game/ui/on_change_event_s.h"
#include "platform/ui/graphic.h"

class mySlider : public plat::ComponentT<mySlider> {
 public:
  static constexpr std::string_view kTypeName = "mySlider";
  static constexpr plat::Color kTrueColor{0.7075472f, 0.3310289f, 0.3237362f, 1};
  static constexpr plat::Color kFalseColor{0.383811f, 0.7075472f, 0.4921769f, 1};

  plat::Ref<plat::Image> sliderImg;  // the knob
  bool sliderSt = false;
  float startPos = 0;  // the knob's local x when the state was last written
  onChangeEventS onChangeEvent;

  bool SliderStatus() const { return sliderSt; }
  // Records the knob's current local x as startPos, then shows v. Write it before the first tap.
  void SliderStatus(bool v);
  // The tap handler: shows the state sliderSt holds, negates sliderSt and raises onChangeEvent.
  void changeStatus();
  // Shows v (knob position and colour); sliderSt becomes !v.
  void changeStatus(bool stat);

  // Content bindings: "changeStatus" (a button's click).
  bool invoke(std::string_view method, std::string_view argument) override;
  void visitFields(plat::FieldVisitor& v) override {
    v("sliderImg", sliderImg)("sliderSt", sliderSt)("startPos", startPos)("onChangeEvent",
                                                                          onChangeEvent.calls);
  }

 private:
  void show(bool stat);
};
