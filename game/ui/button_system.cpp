/*
 * Keeps one selected index and repaints the whole group from it. Calls from content and from a
 * button both pass through selectByName, which must parse an index before setSelectedButton
 * colours the images. The start method only settles the initial look.
 */
#include "game/ui/button_system.h"

#include <charconv>

#include "platform/core/log.h"

namespace {
bool parseIndex(std::string_view text, int& out) {
  // std::from_chars accepts no plus sign, so one is dropped: "+2" gives 2, while "2a" fails
  // because parsing must reach the end.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}
}  // namespace

void ButtonSystem::start() {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (int(i) != selectedBut)
      if (plat::Image* image = buttons[i].get()) image->color = normalColor;
  // Only -1 picks the first button; a preset index of 2 stays, and its image keeps the colour it
  // had.
  if (selectedBut == -1 && !buttons.empty()) {
    if (plat::Image* first = buttons[0].get()) first->color = selectedColor;
    selectedBut = 0;
  }
}

void ButtonSystem::setSelectedButton(int index) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (plat::Image* image = buttons[i].get()) image->color = int(i) == index ? selectedColor : normalColor;
  selectedBut = index;
}

void ButtonSystem::setSelectedButton(const plat::Button& button) { selectByName(button.object().name()); }

void ButtonSystem::selectByName(std::string_view name) {
  int index = 0;
  if (!parseIndex(name, index)) {
    plat::Log::error("ButtonSystem on \"" + object().name() + "\": button name \"" + std::string(name) +
                     "\" is not an index");
    return;
  }
  setSelectedButton(index);
}

bool ButtonSystem::invoke(std::string_view method, std::string_view argument) {
  if (method != "setSelectedButton") return false;
  selectByName(argument);
  return true;
}
