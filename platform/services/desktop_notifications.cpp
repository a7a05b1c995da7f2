/*
 * Keeps reminders and their channels in memory, mirrors them to a JSON file and hands due ones to
 * a presenter. The constructor restores the file's contents, and each change rewrites the whole
 * file through save. Reading is all or nothing: one bad field rejects the entire schedule.
 * beginFrameInput compares fire times with the wall clock, so reminders that fell due while the
 * program was not running come up once frames run again.
 */
#include "platform/services/desktop_notifications.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace plat {
namespace {

using nlohmann::json;

// Texts longer than this are not reminders the game makes; refusing them keeps a damaged file
// from reaching the desktop.
constexpr std::size_t kMaxText = 1024;

std::string isoText(TimePoint t) {
  // Fractions of a second are dropped, so a reminder read back may be due up to a second earlier
  // than the one scheduled.
  auto s = std::chrono::floor<std::chrono::seconds>(t);
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", std::chrono::sys_seconds(s));
}

std::optional<TimePoint> parseIso(const std::string& s) {
  int y, mo, d, h, mi, se;
  char z = 0;
  // The fixed length refuses trailing text, which sscanf would ignore. "2024-03-05T07:08:09Z" has
  // 20 characters and fills all seven fields, the last being the Z.
  if (s.size() != 20 ||
      std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &z) != 7 || z != 'Z')
    return std::nullopt;
  std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month(unsigned(mo)),
                                  std::chrono::day(unsigned(d))};
  // The calendar check refuses dates such as 30 February. The tests below zero are needed because
  // %2d also accepts a sign, as in "-1".
  if (!day.ok() || h > 23 || mi > 59 || se > 59 || h < 0 || mi < 0 || se < 0) return std::nullopt;
  return TimePoint(std::chrono::sys_days(day)) + std::chrono::hours(h) + std::chrono::minutes(mi) +
         std::chrono::seconds(se);
}

bool text(const json& j, std::string_view key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().size() > kMaxText) return false;
  out = it->get<std::string>();
  return true;
}

bool int32(const json& j, std::string_view key, std::int32_t& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return false;
  auto v = it->get<std::int64_t>();
  // Checked at 64 bits before narrowing, so 2147483648 is refused instead of wrapping to a
  // negative number.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = std::int32_t(v);
  return true;
}

bool exactKeys(const json& j, std::initializer_list<std::string_view> keys) {
  // Equal size plus every listed key present means there are no extra keys, provided the list has
  // no repeats.
  if (!j.is_object() || j.size() != keys.size()) return false;
  return std::all_of(keys.begin(), keys.end(), [&](std::string_view k) { return j.contains(k); });
}

}  // namespace

std::string DesktopNotifications::scheduleText(const Schedule& s) {
  json channels = json::array(), scheduled = json::array();
  for (const auto& c : s.channels)
    channels.push_back(
        {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
  for (const auto& n : s.scheduled)
    scheduled.push_back({{"id", n.id},
                         {"channel", n.channel},
                         {"title", n.title},
                         {"text", n.text},
                         {"fireAt", isoText(n.fireAt)}});
  json doc = {
      {"format", "notifications/1"}, {"nextId", s.nextId}, {"channels", channels}, {"scheduled", scheduled}};
  return doc.dump(1) + "\n";
}

std::optional<DesktopNotifications::Schedule> DesktopNotifications::parseSchedule(std::string_view textIn) {
  json doc = json::parse(textIn, nullptr, false);
  // exactKeys must come before the lookups: it proves that doc is an object and that the keys
  // exist.
  if (doc.is_discarded() || !exactKeys(doc, {"format", "nextId", "channels", "scheduled"}) ||
      doc["format"] != "notifications/1" || !doc["channels"].is_array() || !doc["scheduled"].is_array())
    return std::nullopt;
  Schedule s;
  if (!int32(doc, "nextId", s.nextId) || s.nextId < 1) return std::nullopt;
  for (const json& c : doc["channels"]) {
    NotificationChannel ch;
    if (!exactKeys(c, {"id", "name", "description", "importance"}) || !text(c, "id", ch.id) ||
        !text(c, "name", ch.name) || !text(c, "description", ch.description) ||
        !int32(c, "importance", ch.importance))
      return std::nullopt;
    s.channels.push_back(std::move(ch));
  }
  for (const json& n : doc["scheduled"]) {
    ScheduledNotification sn;
    std::string at;
    if (!exactKeys(n, {"id", "channel", "title", "text", "fireAt"}) || !int32(n, "id", sn.id) ||
        !text(n, "channel", sn.channel) || !text(n, "title", sn.title) || !text(n, "text", sn.text) ||
        !text(n, "fireAt", at))
      return std::nullopt;
    auto t = parseIso(at);
    // Stored ids must lie below nextId, or schedule would hand one out again: with nextId 5, id 4
    // is accepted and id 5 rejects the file.
    if (!t || sn.id >= s.nextId) return std::nullopt;
    sn.fireAt = *t;
    s.scheduled.push_back(std::move(sn));
  }
  return s;
}

DesktopNotifications::DesktopNotifications(std::filesystem::path dataFolder,
                                           std::unique_ptr<NotificationPresenter> presenter)
    : folder_(std::move(dataFolder)), presenter_(std::move(presenter)) {
  // A missing file is a normal first start and leaves the schedule empty without a log line.
  if (folder_.path().empty() || !folder_.hasEntry(kScheduleFile)) return;
  auto textRead = folder_.readText(kScheduleFile);
  auto s = textRead ? parseSchedule(*textRead) : std::nullopt;
  if (!s) {
    // Moved away before anything else is saved, because the next save writes to the same name and
    // would replace the damaged contents.
    auto aside = folder_.moveAside(kScheduleFile, kBadFile);
    Log::error("notifications: the schedule file is not valid; " +
               (aside ? "kept aside as " + *aside : std::string("it could not be set aside")) +
               ", starting with none");
    return;
  }
  nextId_ = s->nextId;
  channels_ = std::move(s->channels);
  scheduled_ = std::move(s->scheduled);
}

void DesktopNotifications::save() {
  // Without a folder the schedule lives in memory only and ends with the process.
  if (folder_.path().empty()) return;
  if (!folder_.writeText(kScheduleFile, scheduleText({nextId_, channels_, scheduled_})))
    Log::error("notifications: cannot write " + std::string(kScheduleFile));
}

void DesktopNotifications::registerChannel(const NotificationChannel& channel) {
  auto it =
      std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  if (it != channels_.end()) {
    // Registering an identical channel again costs no file write, so a game may do it at every
    // start. A changed one replaces the entry with the same id.
    if (*it == channel) return;
    *it = channel;
  } else {
    channels_.push_back(channel);
  }
  save();
}

std::int32_t DesktopNotifications::schedule(std::string_view channel, std::string title, std::string textIn,
                                            TimePoint fireAt) {
  std::int32_t id = nextId_;
  nextId_ = nextId_ == INT32_MAX ? 1 : nextId_ + 1;
  scheduled_.push_back({id, std::string(channel), std::move(title), std::move(textIn), fireAt});
  // Written before the id is returned, so the reminder is already on file, if the write succeeded,
  // when the caller learns its id.
  save();
  return id;
}

void DesktopNotifications::cancelAll() {
  if (scheduled_.empty()) return;
  scheduled_.clear();
  save();
}

void DesktopNotifications::beginFrameInput() {
  if (scheduled_.empty() || presenterDown_ || !presenter_) return;
  TimePoint now = WallClock::now();
  bool changed = false;
  // The list is in the order of scheduling, not of fire time, so a reminder that is not yet due
  // does not end the scan.
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->fireAt > now) {
      ++it;
      continue;
    }
    std::string why;
    if (!presenter_->show(it->title, it->text, why)) {
      // One failure stops further attempts, since the flag is tested at the top of each call. This
      // reminder and those after it stay in the list.
      presenterDown_ = true;
      Log::info("notifications: reminders cannot be shown (" + why + "); the schedule is kept");
      break;
    }
    // erase returns the element after the removed one, so the loop must not advance here as well.
    it = scheduled_.erase(it);
    changed = true;
  }
  // One write covers all reminders shown in this pass, including those shown before a failure
  // broke the loop.
  if (changed) save();
}

}  // namespace plat
