/*
 * Keeps the ordered line of parts being built one after another, where each start follows from the
 * end of the build before it. Items enter through restore or add, plan gives a start to those
 * without one, and remove and completeFinished close the gaps they leave. A start of kMinDateTime
 * means not started. Methods that move starts return the changes by name, so the caller can store
 * them.
 */
#include "game/workshop/build_queue.h"

#include <algorithm>
#include <chrono>

#include "game/profile/date_time.h"
#include "game/workshop/build_timing.h"

plat::TimePoint wholeSeconds(plat::TimePoint t) { return std::chrono::floor<std::chrono::seconds>(t); }

namespace {
plat::TimePoint endOf(const itemInfo& item) {
  return item.startBuild + std::chrono::seconds(item.timeToBuildInSec);
}
}  // namespace

// Replaces the whole queue. Rows whose name find does not resolve are dropped, and of repeated
// names the first after sorting stays, so a started row wins over an unstarted one.
void BuildQueue::restore(const std::vector<Row>& rows, const Finder& find) {
  items_.clear();
  // Rows added in one frame may reach the server in either order; their starts keep the queue's
  // order (planned starts follow it), and rows without a start wait behind in the order received.
  std::vector<Row> ordered = rows;
  std::stable_sort(ordered.begin(), ordered.end(), [](const Row& a, const Row& b) {
    bool aStarted = a.start != kMinDateTime, bStarted = b.start != kMinDateTime;
    if (aStarted != bStarted) return aStarted;
    return aStarted && a.start < b.start;
  });
  for (const Row& row : ordered) {
    itemInfoComponent* item = find ? find(row.name) : nullptr;
    if (!item || contains(row.name)) continue;
    item->info.setTimeStartBuild(row.start);
    if (row.start == kMinDateTime) item->info.startBuildT.clear();
    items_.emplace_back(item);
  }
}

// Empty references are skipped but still counted, so the result is a valid index into items_.
int BuildQueue::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] && items_[i]->object().name() == name) return int(i);
  return -1;
}

std::vector<std::string> BuildQueue::names() const {
  std::vector<std::string> out;
  for (const auto& item : items_)
    if (item) out.push_back(item->object().name());
  return out;
}

bool BuildQueue::add(itemInfoComponent& item, std::size_t capacity) {
  if (items_.size() >= capacity || contains(item.object().name())) return false;
  items_.emplace_back(&item);
  return true;
}

bool BuildQueue::finishedAt(const itemInfo& item, plat::TimePoint now) {
  return item.startBuild != kMinDateTime && buildTiming::isBuilt(item.startBuild, item.timeToBuildInSec, now);
}

// Fills in missing starts only. Example: at 100, a build ending at 140 gives the next one 140; had
// it ended at 80, the next would get 100.
std::vector<BuildQueue::StartChange> BuildQueue::plan(plat::TimePoint now) {
  std::vector<StartChange> changes;
  plat::TimePoint next = wholeSeconds(now);
  for (auto& ref : items_) {
    if (!ref) continue;
    itemInfo& info = ref->info;
    if (info.startBuild == kMinDateTime) {
      info.setTimeStartBuild(next);
      changes.push_back({ref->object().name(), next});
    }
    next = std::max(next, endOf(info));
  }
  return changes;
}

// Sets item i and those behind it end to start, overwriting existing starts, and reports only
// those that moved.
std::vector<BuildQueue::StartChange> BuildQueue::replanFrom(std::size_t i, plat::TimePoint firstStart) {
  std::vector<StartChange> changes;
  plat::TimePoint next = i == 0 ? firstStart : (items_[i - 1] ? endOf(items_[i - 1]->info) : firstStart);
  for (std::size_t j = i; j < items_.size(); ++j) {
    if (!items_[j]) continue;
    itemInfo& info = items_[j]->info;
    if (info.startBuild != next) {
      info.setTimeStartBuild(next);
      changes.push_back({items_[j]->object().name(), next});
    }
    next = endOf(info);
  }
  return changes;
}

void BuildQueue::merge(std::vector<StartChange>& into, std::vector<StartChange> more) {
  for (StartChange& c : more) {
    auto same =
        std::find_if(into.begin(), into.end(), [&](const StartChange& o) { return o.name == c.name; });
    if (same != into.end())
      *same = std::move(c);
    else
      into.push_back(std::move(c));
  }
}

// After a finished head the next build starts when that one ended, not now: ended at 140, seen at
// 200, the next starts at 140. The min keeps that start from lying in the future.
std::vector<BuildQueue::StartChange> BuildQueue::remove(std::size_t i, plat::TimePoint now, bool finished) {
  if (i >= items_.size()) return {};
  plat::TimePoint firstStart = wholeSeconds(now);
  if (i == 0 && finished && items_[0] && items_[0]->info.startBuild != kMinDateTime)
    firstStart = std::min(firstStart, endOf(items_[0]->info));
  items_.erase(items_.begin() + std::ptrdiff_t(i));
  return replanFrom(i, firstStart);
}

BuildQueue::Completion BuildQueue::completeFinished(plat::TimePoint now) {
  Completion out;
  std::erase_if(items_, [](const plat::Ref<itemInfoComponent>& r) { return !r; });
  // The index stays put after a removal because the next item moves into its place. One call can
  // thus finish several: ends at 140, 170 and 220 seen at 200 finish two.
  for (std::size_t i = 0; i < items_.size();) {
    itemInfo& info = items_[i]->info;
    if (info.bought) {
      // Built already (its row outlived the build): it leaves without being recorded again.
      merge(out.changes, remove(i, now, true));
      continue;
    }
    if (i == 0 && finishedAt(info, now)) {
      out.finished.push_back(items_[0]);
      merge(out.changes, remove(0, now, true));
      continue;
    }
    ++i;
  }
  // Rows that finished and left are not reported as changed.
  std::erase_if(out.changes, [&](const StartChange& c) {
    return std::any_of(out.finished.begin(), out.finished.end(), [&](const plat::Ref<itemInfoComponent>& f) {
      return f && f->object().name() == c.name;
    });
  });
  return out;
}
