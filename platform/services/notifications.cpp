/*
 * Gives a world without reminders a recording implementation, and numbers that implementation's
 * reminders from 1. Cancelling does not reset the counter, so an old id is not handed out again.
 */
#include "platform/services/notifications.h"

#include "platform/services/recording_notifications.h"

namespace plat {

Notifications& Notifications::of(World& world) {
  if (auto* n = world.system<Notifications>()) return *n;
  return world.addSystem<RecordingNotifications>();
}

std::int32_t RecordingNotifications::schedule(std::string_view channel, std::string title, std::string text,
                                              TimePoint fireAt) {
  std::int32_t id = nextId_++;
  scheduled_.push_back({id, std::string(channel), std::move(title), std::move(text), fireAt});
  return id;
}

}  // namespace plat
