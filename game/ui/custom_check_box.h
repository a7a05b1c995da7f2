#pragma once
// One objective line: its text and a check box. The mission runner shows done objectives through
// checkBox and failed ones through checkBoxToRead; checkBoxStatRedGreen remembers which look was
// written last.

#include <string>
#include <string_view>

#include "game/ui/check_box.h"

class CustomCheckBox : public plat::ComponentT<CustomCheckBox> {
 public:
  static constexpr std::string_view kTypeName = "CustomCheckBox";

  std::string missionTextPO;  // the line's text pattern, kept so the caller can re-format it
  plat::Ref<plat::Text> missionText;
  plat::Ref<CheckBox> checkBoxIc;  // found on first use on the child named "CustomCheckBox"
  bool checkboxStatus = false;
  bool checkBoxStatRedGreen = false;  // true: last written through checkBox

  std::string text() const { return missionText ? missionText->text() : std::string(); }
  void text(std::string t) {
    if (missionText) missionText->setText(std::move(t));
  }
  const std::string& textPo() const { return missionTextPO; }
  void textPo(std::string t) { missionTextPO = std::move(t); }

  bool checkBox() const { return checkboxStatus; }
  void checkBox(bool v);  // the done look
  bool checkBoxToRead() const { return checkboxStatus; }
  void checkBoxToRead(bool v);  // the failed look

  void visitFields(plat::FieldVisitor& v) override {
    v("missionTextPO", missionTextPO)("missionText", missionText)("checkBoxIc", checkBoxIc)(
        "checkboxStatus", checkboxStatus)("checkBoxStatRedGreen", checkBoxStatRedGreen);
  }

 private:
  CheckBox* box();
};
