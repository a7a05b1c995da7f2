#pragma once
// Marks a runner that takes the carried values (the chosen offer, the settings) at start. A map
// opened without it has no offer: no objectives, no bodyguards, no end by itself.

#include "platform/scene/component.h"

class StaticValueComponent : public plat::ComponentT<StaticValueComponent> {
 public:
  static constexpr std::string_view kTypeName = "StaticValue";
};
