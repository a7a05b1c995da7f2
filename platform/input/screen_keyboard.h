#pragma once
// The on-screen keyboard. A field opens it with its text; the player types and finishes with done
// or cancels. There is one keyboard per world: opening it again starts a new session on the same
// object, so a reference to it never dangles.

#include <string>

#include "platform/core/ref.h"

namespace plat {

class ScreenKeyboard : public Tracked {
 public:
  enum class Status { Visible, Done, Canceled };

  // Opens the current world's keyboard for a field holding `text`.
  static ScreenKeyboard& open(std::string text);
  // True while the current world's keyboard is shown.
  static bool isVisible();

  Status status() const { return status_; }
  bool active() const { return active_; }
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // Hides the keyboard without changing its status or text.
  void close() { active_ = false; }

  // Called by the input system when the device reports typing, done or cancel.
  void start(std::string text);
  void deviceText(std::string text);
  void deviceDone();
  void deviceCancel();

 private:
  Status status_ = Status::Canceled;
  bool active_ = false;
  std::string text_;
};

}  // namespace plat
