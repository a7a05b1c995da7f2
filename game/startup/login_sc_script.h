#pragma once
// The name-entry screen's root: its texts. The start controller does the screen's work.

#include <string_view>

#include "platform/scene/component.h"
#include "platform/ui/graphic.h"

class LoginScScript : public plat::ComponentT<LoginScScript> {
 public:
  static constexpr std::string_view kTypeName = "LoginScScript";

  plat::Ref<plat::Text> btLoginButton;
  plat::Ref<plat::Text> usernameT;

  void loginScrean() {}

  void visitFields(plat::FieldVisitor& v) override {
    v("btLoginButton", btLoginButton)("usernameT", usernameT);
  }
};
