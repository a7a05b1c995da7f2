/*
 * Reads and writes the dialog's look through optional element references and wires its buttons by
 * child name. Both warning-message forms set the title, then hand each action to wireButton, whose
 * click handler runs the action and ends in CloseWindow. Content can reach the same closing path
 * by name through invoke.
 */
#include "game/ui/cancel_script.h"

#include "game/ui/widget_tree.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"

std::string CancelScript::setTitle() const { return title ? title->text() : std::string(); }
void CancelScript::setTitle(std::string text) {
  if (title) title->setText(std::move(text));
}
plat::Color CancelScript::setColor() const { return title ? title->color : plat::Color::clear(); }
void CancelScript::setColor(plat::Color c) {
  if (title) title->color = c;
}
plat::Color CancelScript::OkbuttonColor() const { return Ok ? Ok->color : plat::Color::clear(); }
void CancelScript::OkbuttonColor(plat::Color c) {
  if (Ok) Ok->color = c;
}
plat::Color CancelScript::NoButtonColor() const { return No ? No->color : plat::Color::clear(); }
void CancelScript::NoButtonColor(plat::Color c) {
  if (No) No->color = c;
}
std::string CancelScript::NoButtonText() const { return NoText ? NoText->text() : std::string(); }
void CancelScript::NoButtonText(std::string text) {
  if (NoText) NoText->setText(std::move(text));
}
std::string CancelScript::YesButtonText() const { return YesText ? YesText->text() : std::string(); }
void CancelScript::YesButtonText(std::string text) {
  if (YesText) YesText->setText(std::move(text));
}

void CancelScript::SetWarningMessageShort(std::string text, Action okButton) {
  setTitle(std::move(text));
  wireButton("OK", std::move(okButton));
}

void CancelScript::SetWarningMessage(std::string text, Action okButton, Action NoButton) {
  setTitle(std::move(text));
  wireButton("Yes", std::move(okButton));
  // An empty NoButton is wired all the same, so declining without an action still closes the
  // dialog.
  wireButton("No", std::move(NoButton));
}

// Each call adds a further handler and removes none, so wiring the same button twice would run
// both actions on one click.
void CancelScript::wireButton(std::string_view child, Action action) {
  plat::Button* button = widgets::findChildComponent<plat::Button>(object(), child);
  if (!button) {
    // A template without the button cannot be answered that way; the caller's other paths
    // (the back key, its own close) still work, so report it and go on.
    plat::Log::error("CancelScript on \"" + object().name() + "\": no button \"" + std::string(child) + "\"");
    return;
  }
  // The handler captures a reference that can read null, because a raw this would dangle once the
  // action had destroyed the dialog.
  plat::Ref<CancelScript> self(this);
  button->onClick.add([self, action = std::move(action)] {
    if (action) action();
    // The action may already have closed the dialog (or left the screen that held it).
    if (CancelScript* dialog = self.get()) dialog->CloseWindow();
  });
}

void CancelScript::CloseWindow() {
  // A dialog that is already gone stops here, before its object is asked for a world.
  if (!alive()) return;
  if (plat::World* world = object().world()) world->destroy(object());
}

bool CancelScript::invoke(std::string_view method, std::string_view) {
  if (method == "CloseWindow") {
    CloseWindow();
    return true;
  }
  return false;
}
