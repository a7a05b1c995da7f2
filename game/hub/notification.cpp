/*
 * Turns a delay in seconds into a wall-clock due time, registers the channel before scheduling on
 * it, and records each reminder in a list that cancelling leaves untouched, so an entry there may
 * no longer be pending.
 */
#include "game/hub/notification.h"

#include <chrono>

#include "platform/core/wall_clock.h"
#include "platform/scene/world.h"

void Notification::sendNotification(std::int64_t time, const std::string& title, const std::string& text) {
  plat::Notifications& service = plat::Notifications::of(plat::World::current());
  service.registerChannel(channel());
  plat::TimePoint at = plat::WallClock::now() + std::chrono::seconds(time);
  std::int32_t id = service.schedule(kChannelId, title, text, at);
  liIDs.push_back({id, {id, std::string(kChannelId), title, text, at}});
}

void Notification::RemoveAllNotifications() { plat::Notifications::of(plat::World::current()).cancelAll(); }
