#pragma once
// Reminders on a desktop. The schedule lives in the data folder as "notifications.json", a
// readable file written through the folder's safe replace:
//   {"format": "notifications/1", "nextId": 4,
//    "channels": [{"id": ..., "name": ..., "description": ..., "importance": 3}],
//    "scheduled": [{"id": 1, "channel": ..., "title": ..., "text": ..., "fireAt": "2026-03-11T02:00:00Z"}]}
// While the game runs, each frame shows the reminders that have come due (on the engine's wall
// clock) through the presenter and drops them from the schedule. When the presenter cannot show
// them (no D-Bus session), that is logged once and the schedule is kept as it is.
// A file that is not a valid schedule is set aside as "notifications.json.bad" and the schedule
// starts empty.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/notification_presenter.h"
#include "platform/services/notifications.h"
#include "platform/storage/data_folder.h"

namespace plat {

class DesktopNotifications : public Notifications {
 public:
  static constexpr std::string_view kScheduleFile = "notifications.json";
  static constexpr std::string_view kBadFile = "notifications.json.bad";

  // An empty folder path keeps the schedule in memory only.
  DesktopNotifications(std::filesystem::path dataFolder, std::unique_ptr<NotificationPresenter> presenter);

  void registerChannel(const NotificationChannel& channel) override;
  std::int32_t schedule(std::string_view channel, std::string title, std::string text,
                        TimePoint fireAt) override;
  void cancelAll() override;
  std::vector<ScheduledNotification> scheduled() const override { return scheduled_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }

  // Shows what has come due.
  void beginFrameInput() override;

  struct Schedule {
    std::int32_t nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
  };
  static std::string scheduleText(const Schedule& s);
  // nullopt unless the text is exactly a schedule of the form above.
  static std::optional<Schedule> parseSchedule(std::string_view text);

 private:
  void save();

  DataFolder folder_;
  std::unique_ptr<NotificationPresenter> presenter_;
  std::int32_t nextId_ = 1;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  bool presenterDown_ = false;
};

}  // namespace plat
