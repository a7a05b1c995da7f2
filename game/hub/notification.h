#pragma once
// The game's local reminders on the device's notification service: one channel, reminders
// scheduled a number of seconds from now, and cancelling all of them. The hub reschedules them
// at every start (MainGameRuner::RescheduleNotifications); the workshop bench schedules its own
// when a build or upgrade starts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/notifications.h"

class Notification {
 public:
  struct staackIds {
    std::int32_t id = 0;
    plat::ScheduledNotification notification;
  };
  // Every reminder scheduled in this run, in order.
  static inline std::vector<staackIds> liIDs;

  static constexpr std::string_view kChannelId = "default_channel";
  static plat::NotificationChannel channel() {
    return {std::string(kChannelId), "Default Channel", "For Generic notifications", 3};
  }

  // On the current world's service, due `time` seconds from now (a time already passed is due at
  // once).
  static void sendNotification(std::int64_t time, const std::string& title, const std::string& text);
  static void RemoveAllNotifications();
};
