/*
 * Places and tints the knob for a state, and keeps the negated state for the next tap.
 */
#include "game/ui/my_slider.h"

#include "game/ui/widget_tree.h"

void mySlider::show(bool stat) {
  plat::Image* knob = sliderImg.get();
  if (!knob) return;
  widgets::setLocalPosition(knob->object(), {stat ? startPos : -startPos, 0, 0});
  knob->color = stat ? kTrueColor : kFalseColor;
}

void mySlider::SliderStatus(bool v) {
  if (plat::Image* knob = sliderImg.get()) startPos = widgets::localPosition(knob->object()).x;
  changeStatus(v);
}

void mySlider::changeStatus(bool stat) {
  show(stat);
  sliderSt = !stat;
}

void mySlider::changeStatus() {
  // After SliderStatus(true) sliderSt is false, so the first tap shows false and leaves sliderSt
  // true.
  show(sliderSt);
  sliderSt = !sliderSt;
  onChangeEvent.Invoke();
}

bool mySlider::invoke(std::string_view method, std::string_view) {
  if (method != "changeStatus") return false;
  changeStatus();
  return true;
}
