#pragma once
// One line of the mission's objective list: ticked (achieved), failed (shown red), its text and
// the kept unformatted text for later updates.

#include <string>

#include "platform/scene/component.h"
#include "platform/ui/graphic.h"

class ObjectiveCheckRow : public plat::ComponentT<ObjectiveCheckRow> {
 public:
  static constexpr std::string_view kTypeName = "ObjectiveCheckRow";

  plat::Ref<plat::Text> missionText;
  std::string missionTextPO;

  bool checkBox() const { return checked_; }
  void checkBox(bool v) { checked_ = v; }
  bool checkBoxToRead() const { return failed_; }
  void checkBoxToRead(bool v) {
    failed_ = v;
    if (missionText) missionText->color = v ? plat::Color::red() : plat::Color::white();
  }
  void setText(std::string t) {
    if (missionText) missionText->setText(std::move(t));
  }
  std::string text() const { return missionText ? missionText->text() : std::string(); }

  void visitFields(plat::FieldVisitor& v) override {
    v("missionText", missionText)("missionTextPO", missionTextPO)("checked", checked_)("failed", failed_);
  }

 private:
  bool checked_ = false;
  bool failed_ = false;
};
