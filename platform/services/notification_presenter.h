#pragma once
// What shows a due reminder on the desktop. The desktop notification service (libnotify over the
// session's D-Bus) is the one the program uses.

#include <memory>
#include <string>

namespace plat {

class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  // True when the reminder was handed to the service; otherwise `why` tells why not.
  virtual bool show(const std::string& title, const std::string& text, std::string& why) = 0;
};

// The desktop notification service. Without a D-Bus session (no DBUS_SESSION_BUS_ADDRESS and no
// bus socket in XDG_RUNTIME_DIR) nothing is attempted, so no bus is ever started for the game.
std::unique_ptr<NotificationPresenter> makeDesktopPresenter(std::string appName);

}  // namespace plat
