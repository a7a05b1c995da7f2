#pragma once
// A scroll view that opens scrolled: each time it is enabled it shows the content at vertical
// position 0.2 (0 is the bottom of the content, 1 its top).

#include <string_view>

#include "platform/ui/scroll_rect.h"

class myScrollRect : public plat::ComponentT<myScrollRect, plat::ScrollRect> {
 public:
  static constexpr std::string_view kTypeName = "myScrollRect";
  static constexpr float kOpenPosition = 0.2f;

  void onEnable() override;
};
