#pragma once
// A drop-down list: a caption showing the chosen option, and a list of options that opens on a
// tap. Setting the value tells onValueChanged only when the value really changes.

#include <string>
#include <vector>

#include "platform/ui/selectable.h"

namespace plat {

class Text;

class Dropdown : public ComponentT<Dropdown, Selectable> {
 public:
  static constexpr std::string_view kTypeName = "Dropdown";
  struct Option {
    std::string text;
    std::string image;  // picture name, may be empty
    void visitFields(FieldVisitor& v) { v("text", text)("image", image); }
  };

  Ref<Text> captionText;
  plat::Event<int> onValueChanged;

  const std::vector<Option>& options() const { return options_; }
  void clearOptions();
  void addOptions(std::vector<Option> options);
  void addOptions(const std::vector<std::string>& texts);
  int value() const { return value_; }
  void setValue(int v);
  void setValueWithoutNotify(int v);

  bool isExpanded() const { return bool(list_); }
  // Opens the list: a child "Dropdown List" with one button per option, "Item 0", "Item 1", ...
  void show();
  void hide();
  GameObject* list() const { return list_.get(); }

  unsigned pointerEvents() const override { return Down | Up | Click; }
  // Opens or closes the list; classes that derive call this first and then add their own work.
  void onPointerClick(const PointerEvent& e) override;
  void start() override { refreshCaption(); }
  void onDisable() override;
  void visitFields(FieldVisitor& v) override {
    Selectable::visitFields(v);
    v("options", options_)("value", value_)("captionText", captionText);
  }

 private:
  int clampIndex(int v) const;
  void refreshCaption();
  std::vector<Option> options_;
  int value_ = 0;
  Ref<GameObject> list_;
};

}  // namespace plat
