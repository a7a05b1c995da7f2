#pragma once
// Searches in the scene-object tree by name or tag, and name helpers for objects made from
// templates. Name and tag comparisons are exact.

#include <string>
#include <string_view>

#include "platform/scene/game_object.h"

class find {
 public:
  // Depth-first below from (from itself is not tested): each child in order, the child when its name
  // is n, else the match in its subtree. nullptr when nothing matches.
  static plat::Transform* findChild(std::string_view n, const plat::Transform& from);
  // The same search comparing tags.
  static plat::Transform* findChildBayTag(std::string_view n, const plat::Transform& from);
  // The first ancestor of from (from its parent up to the root) whose tag is n; from itself is
  // tested only when it has no parent.
  static plat::Transform* findParent(std::string_view n, plat::Transform& from);

  // The part of name before the first "(", the whole name when it has none.
  static std::string getNameWithoutBracket(std::string_view name) {
    return std::string(name.substr(0, name.find('(')));
  }
};
