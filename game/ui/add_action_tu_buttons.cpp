/*
 * Keeps one list of operation names for the whole program, which each buttonsActions copies when
 * constructed, so names set later do not reach existing entries.
 */
#include "game/ui/add_action_tu_buttons.h"

namespace {
std::vector<std::string>& operations() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

buttonsActions::buttonsActions() : methods(operations()) {}

void buttonsActions::setPlayerCameraOperations(std::vector<std::string> names) {
  operations() = std::move(names);
}

const std::vector<std::string>& buttonsActions::playerCameraOperations() { return operations(); }
