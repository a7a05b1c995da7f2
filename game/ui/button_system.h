#pragma once
// A group of mutually exclusive buttons: the selected one shows selectedColor, the others
// normalColor. Buttons of a group are named "0", "1", "2"... so a button can select itself.

#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class ButtonSystem : public plat::ComponentT<ButtonSystem> {
 public:
  static constexpr std::string_view kTypeName = "ButtonSystem";

  std::vector<plat::Ref<plat::Image>> buttons;
  plat::Color normalColor{0.3176471f, 0.3058824f, 0.3098039f, 1};
  plat::Color selectedColor{0.3843137f, 0.7058824f, 0.4941176f, 1};
  int selectedBut = -1;

  // Colours the button at `index` selected and every other one normal, and stores the index; an
  // index outside the group selects nothing and greys every button.
  void setSelectedButton(int index);
  // The same with the index read from the button's object name ("2" selects the third image).
  // A name that is not a decimal number selects nothing new (the error is logged).
  void setSelectedButton(const plat::Button& button);
  int selectedButton() const { return selectedBut; }
  void selectedButton(int index) { setSelectedButton(index); }

  // Greys every button but the selected one; with nothing selected yet, selects the first.
  void start() override;
  // Content bindings: "setSelectedButton" with the index as its argument.
  bool invoke(std::string_view method, std::string_view argument) override;
  void visitFields(plat::FieldVisitor& v) override {
    v("buttons", buttons)("normalColor", normalColor)("selectedColor", selectedColor)("selectedBut",
                                                                                      selectedBut);
  }

 private:
  void selectByName(std::string_view name);
};
