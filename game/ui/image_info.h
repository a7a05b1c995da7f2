#pragma once
// Links a board picture to the mission offer it shows. The offer list is owned by the hub; the
// picture shares the offer so that the board and the hub see the same object.

#include <memory>
#include <string_view>

#include "platform/scene/game_object.h"

class MisionInfoSc;

class ImageInfo : public plat::ComponentT<ImageInfo> {
 public:
  static constexpr std::string_view kTypeName = "ImageInfo";
  std::shared_ptr<MisionInfoSc> info;  // set by the board in code, not by content
};
