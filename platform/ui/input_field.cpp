/*
 * Copies the screen keyboard's text into the field while it is focused. activate() opens the
 * keyboard and update() passes its text through setText(). An edit ends either with Done, which
 * fires onEndEdit and then onSubmit, or through deactivate(), which fires onEndEdit alone.
 */
#include "platform/ui/input_field.h"

#include "platform/input/screen_keyboard.h"
#include "platform/ui/graphic.h"

namespace plat {

// The limit counts bytes: with a limit of 2, "aé" takes three bytes and is cut to "a", since the
// cut would split the second letter.
std::string InputField::limited(std::string t) const {
  if (characterLimit > 0 && t.size() > std::size_t(characterLimit)) {
    // Cut on a character boundary: never inside a UTF-8 sequence.
    std::size_t cut = std::size_t(characterLimit);
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
    t.resize(cut);
  }
  return t;
}

void InputField::setText(std::string t) {
  t = limited(std::move(t));
  if (t == text_) return;
  text_ = std::move(t);
  refresh();
  onValueChanged.invoke(text_);
}

void InputField::refresh() {
  if (Text* t = textComponent.get()) t->setText(text_);
  if (GameObject* p = placeholder.get()) p->setActive(text_.empty());
}

void InputField::activate() {
  if (!isInteractable() || focused_) return;
  focused_ = true;
  keyboard_ = Ref<ScreenKeyboard>(ScreenKeyboard::open(text_));
}

void InputField::deactivate() {
  if (!focused_) return;
  // Cleared before onEndEdit, so a listener that calls deactivate() again returns at once.
  focused_ = false;
  if (ScreenKeyboard* k = keyboard_.get()) k->close();
  keyboard_.reset();
  onEndEdit.invoke(text_);
}

void InputField::onDisable() {
  Selectable::onDisable();
  deactivate();
}

void InputField::update() {
  if (!focused_) return;
  ScreenKeyboard* k = keyboard_.get();
  if (!k) {
    deactivate();
    return;
  }
  if (limited(k->text()) != text_) setText(k->text());
  if (k->status() == ScreenKeyboard::Status::Done && !k->active()) {
    focused_ = false;
    keyboard_.reset();
    onEndEdit.invoke(text_);
    onSubmit.invoke(text_);
  } else if (k->status() == ScreenKeyboard::Status::Canceled && !k->active()) {
    deactivate();
  }
}

}  // namespace plat
