#pragma once
// One station's build queue as the bench and the hub both see it: catalogue templates in queue
// order, the first being built and the others waiting with planned starts. Every change that
// moves rows up gives them their new starts and reports them, so that the server's queue rows
// can follow. Starts are whole seconds, as the server's date-time text keeps them.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/workshop/item_info_component.h"
#include "platform/core/wall_clock.h"

class BuildQueue {
 public:
  struct StartChange {
    std::string name;  // object name of the catalogue template
    plat::TimePoint start;
    bool operator==(const StartChange&) const = default;
  };
  // A queue row as the station record restores it: the item's object name and its stored start.
  struct Row {
    std::string name;
    plat::TimePoint start;
  };
  using Finder = std::function<itemInfoComponent*(const std::string& name)>;

  // Restoring after start-up: each row's start goes onto its catalogue template and the found
  // templates, in row order, become the queue; names without a template are dropped.
  void restore(const std::vector<Row>& rows, const Finder& find);

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  itemInfoComponent* at(std::size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
  itemInfoComponent* first() const { return at(0); }
  // Position of the item of that object name, or -1.
  int indexOf(std::string_view name) const;
  bool contains(std::string_view name) const { return indexOf(name) >= 0; }
  std::vector<std::string> names() const;

  // Appends the item unless the queue already holds `capacity` items or one of the same name.
  bool add(itemInfoComponent& item, std::size_t capacity);
  // Every row without a start gets one: the first now, each waiting row when the one ahead of
  // it ends. Rows that have a start keep it. Returns the rows given a start.
  std::vector<StartChange> plan(plat::TimePoint now);
  // Removes row i; the rows behind move up. The row that becomes first starts now, or, when the
  // removed row left because it had finished, at the moment it finished; each waiting row behind
  // starts when the one ahead ends. Returns the rows whose start changed.
  std::vector<StartChange> remove(std::size_t i, plat::TimePoint now, bool finished);

  // Whether the item's build has run out at `now`; an item without a start has not started.
  static bool finishedAt(const itemInfo& item, plat::TimePoint now);

  // The first rows whose builds have run out at `now`, removed in order with the rows behind
  // moving up; and the rows whose template is already built (built elsewhere), dropped without
  // being reported as finished again.
  struct Completion {
    std::vector<plat::Ref<itemInfoComponent>> finished;
    std::vector<StartChange> changes;
  };
  Completion completeFinished(plat::TimePoint now);

 private:
  std::vector<StartChange> replanFrom(std::size_t i, plat::TimePoint firstStart);
  static void merge(std::vector<StartChange>& into, std::vector<StartChange> more);

  std::vector<plat::Ref<itemInfoComponent>> items_;
};

// Whole seconds of the wall clock, as starts are stored.
plat::TimePoint wholeSeconds(plat::TimePoint t);
