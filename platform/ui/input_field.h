#pragma once
// A text field. A tap focuses it and opens the on-screen keyboard; typing shows in the field and
// "done" ends the edit (onEndEdit, onSubmit). The text is shown as it is, without markup.

#include <string>

#include "platform/ui/selectable.h"

namespace plat {

class Text;
class ScreenKeyboard;

class InputField : public ComponentT<InputField, Selectable> {
 public:
  static constexpr std::string_view kTypeName = "InputField";
  Ref<Text> textComponent;
  Ref<GameObject> placeholder;
  int characterLimit = 0;  // 0: no limit
  plat::Event<const std::string&> onValueChanged;
  plat::Event<const std::string&> onEndEdit;
  plat::Event<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  void setText(std::string t);
  bool isFocused() const { return focused_; }
  void activate();    // focus and open the keyboard
  void deactivate();  // end the edit without submitting

  unsigned pointerEvents() const override { return Down | Up | Click; }
  void onPointerClick(const PointerEvent&) override { activate(); }
  void update() override;
  void start() override { refresh(); }
  void onDisable() override;
  void visitFields(FieldVisitor& v) override {
    Selectable::visitFields(v);
    v("text", text_)("textComponent", textComponent)("placeholder", placeholder)("characterLimit",
                                                                                 characterLimit);
  }

 private:
  void refresh();
  std::string limited(std::string t) const;
  std::string text_;
  bool focused_ = false;
  Ref<ScreenKeyboard> keyboard_;
};

}  // namespace plat
