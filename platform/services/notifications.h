#pragma once
// The device's local reminders: register a channel, schedule a titled reminder at an instant,
// cancel every scheduled one. The world holds one implementation as a system; game code reaches
// it with Notifications::of. The desktop keeps its schedule in the data folder and shows due
// reminders while the game runs; tests use the recording one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wall_clock.h"
#include "platform/scene/world.h"

namespace plat {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the service's default importance
  bool operator==(const NotificationChannel&) const = default;
};

struct ScheduledNotification {
  std::int32_t id = 0;
  std::string channel;
  std::string title;
  std::string text;
  TimePoint fireAt;  // UTC
  bool operator==(const ScheduledNotification&) const = default;
};

class Notifications : public WorldSystem {
 public:
  // Registering a channel again replaces its name and description.
  virtual void registerChannel(const NotificationChannel& channel) = 0;
  // The reminder's identifier. A time already passed is due at once.
  virtual std::int32_t schedule(std::string_view channel, std::string title, std::string text,
                                TimePoint fireAt) = 0;
  virtual void cancelAll() = 0;
  // What is still waiting, in the order it was scheduled.
  virtual std::vector<ScheduledNotification> scheduled() const = 0;

  // The world's implementation; a RecordingNotifications when the world has none.
  static Notifications& of(World& world);
};

}  // namespace plat
