#pragma once
// The confirmation dialog: a title, a confirming and a declining button. A screen copies the
// dialog template under its canvas and either wires it here (SetWarningMessage: the actions run
// and the dialog closes) or adds its own handlers to the "Yes" and "No" children, which then
// close the dialog themselves. Closing destroys the dialog; a dialog is used once.

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class CancelScript : public plat::ComponentT<CancelScript> {
 public:
  static constexpr std::string_view kTypeName = "CancelScript";
  using Action = std::function<void()>;

  plat::Ref<plat::Text> title;
  plat::Ref<plat::Image> Ok;  // the confirming button's background
  plat::Ref<plat::Image> No;  // the declining button's background
  plat::Ref<plat::Text> NoText;
  plat::Ref<plat::Text> YesText;

  // Properties: read without an argument, write with one. An element the template lacks reads
  // as empty (or clear) and ignores writes.
  std::string setTitle() const;
  void setTitle(std::string text);
  plat::Color setColor() const;  // the title's colour
  void setColor(plat::Color c);
  plat::Color OkbuttonColor() const;
  void OkbuttonColor(plat::Color c);
  plat::Color NoButtonColor() const;
  void NoButtonColor(plat::Color c);
  std::string NoButtonText() const;
  void NoButtonText(std::string text);
  std::string YesButtonText() const;
  void YesButtonText(std::string text);

  // One-button form: the child button "OK" runs okButton and closes the dialog.
  void SetWarningMessageShort(std::string text, Action okButton);
  // Two-button form: "Yes" runs okButton and closes; "No" runs NoButton when given and closes.
  void SetWarningMessage(std::string text, Action okButton, Action NoButton = nullptr);
  // Destroys the dialog object.
  void CloseWindow();

  bool invoke(std::string_view method, std::string_view argument) override;
  void visitFields(plat::FieldVisitor& v) override {
    v("title", title)("Ok", Ok)("No", No)("NoText", NoText)("YesText", YesText);
  }

 private:
  // Adds "run the action, then close" to the click handlers of the child button `child`.
  void wireButton(std::string_view child, Action action);
};
