// The desktop notification service through libnotify.

#include <libnotify/notify.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/services/notification_presenter.h"

namespace plat {
namespace {

// A non-empty address is accepted without checking that a bus answers there. The fallback requires
// a real socket, so an ordinary file named "bus" does not count.
bool sessionBusThere() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Starts the library on the first show() that finds a session. initialised_ becomes true only on
// success, so a failed start is tried again next time and the destructor closes only what was
// opened.
class LibnotifyPresenter final : public NotificationPresenter {
 public:
  explicit LibnotifyPresenter(std::string appName) : appName_(std::move(appName)) {}
  ~LibnotifyPresenter() override {
    if (initialised_) notify_uninit();
  }

  bool show(const std::string& title, const std::string& text, std::string& why) override {
    if (!sessionBusThere()) {
      why = "no D-Bus session";
      return false;
    }
    if (!initialised_ && !(initialised_ = notify_init(appName_.c_str()))) {
      why = "the notification library did not start";
      return false;
    }
    NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    GError* error = nullptr;
    bool shown = notify_notification_show(n, &error);
    // A refusal may leave error null, hence the fallback text. The message is copied into why
    // before the error is freed.
    if (!shown) why = error && error->message ? error->message : "the notification service refused";
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(n));
    return shown;
  }

 private:
  std::string appName_;
  bool initialised_ = false;
};

}  // namespace

std::unique_ptr<NotificationPresenter> makeDesktopPresenter(std::string appName) {
  return std::make_unique<LibnotifyPresenter>(std::move(appName));
}

}  // namespace plat
