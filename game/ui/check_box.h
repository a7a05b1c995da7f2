#pragma once
// A check box: a background, a tick and an optional failed mark. Written through
// ActiveCheckBox it shows "done" (tick, done colour) or "empty"; written through
// ActiveCheckBoxRead it shows the failed look (failed mark, failed colour when true).

#include <string_view>

#include "platform/ui/graphic.h"

class CheckBox : public plat::ComponentT<CheckBox> {
 public:
  static constexpr std::string_view kTypeName = "CheckBox";

  plat::Ref<plat::Image> backgroundCheckBox;
  plat::Ref<plat::GameObject> arrow;  // the tick
  plat::Ref<plat::GameObject> faild;  // the failed mark; may be absent
  bool active = false;
  plat::Color startColor = plat::Color::white();        // empty
  plat::Color checkedColor = plat::Color::white();      // done
  plat::Color checkedColorRead = plat::Color::white();  // failed

  bool ActiveCheckBox() const { return active; }
  // Done look: background checkedColor (v) or startColor, tick shown exactly when v, no failed mark.
  void ActiveCheckBox(bool v);
  bool ActiveCheckBoxRead() const { return active; }
  // Failed look: background checkedColorRead (v) or startColor, no tick, the failed mark shown.
  void ActiveCheckBoxRead(bool v);

  void visitFields(plat::FieldVisitor& v) override {
    v("backgroundCheckBox", backgroundCheckBox)("arrow", arrow)("faild", faild)("active", active)(
        "startColor", startColor)("checkedColor", checkedColor)("checkedColorRead", checkedColorRead);
  }
};
