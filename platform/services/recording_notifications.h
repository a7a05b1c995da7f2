#pragma once
// Reminders kept in memory for tests: what is scheduled, the channels, and how often everything
// was cancelled. Nothing is shown.

#include <map>

#include "platform/services/notifications.h"

namespace plat {

class RecordingNotifications : public Notifications {
 public:
  void registerChannel(const NotificationChannel& channel) override { channels_[channel.id] = channel; }
  std::int32_t schedule(std::string_view channel, std::string title, std::string text,
                        TimePoint fireAt) override;
  void cancelAll() override {
    scheduled_.clear();
    ++cancels_;
  }
  std::vector<ScheduledNotification> scheduled() const override { return scheduled_; }

  const std::map<std::string, NotificationChannel, std::less<>>& channels() const { return channels_; }
  int cancels() const { return cancels_; }

 private:
  std::map<std::string, NotificationChannel, std::less<>> channels_;
  std::vector<ScheduledNotification> scheduled_;
  std::int32_t nextId_ = 1;
  int cancels_ = 0;
};

}  // namespace plat
