#pragma once
// A drop-down list that, after its standard click handling, tells the tutorial (through the hub)
// that the player used it, so the guide can advance when the player opens the list.

#include <string_view>

#include "platform/ui/dropdown.h"

class MyDropDown : public plat::ComponentT<MyDropDown, plat::Dropdown> {
 public:
  static constexpr std::string_view kTypeName = "MyDropDown";

  void onPointerClick(const plat::PointerEvent& e) override;
};
