#pragma once
// What a finished, cancelled or moved build does to the player record and the server, in one place
// for the bench and the hub's pass over finished builds.

#include <chrono>
#include <vector>

#include "game/workshop/build_queue.h"

class SaveDataC;

namespace buildRecords {

// The template is built: owned, no build start, no scope fitted on it.
void markTemplateBuilt(itemInfoComponent& item);
// Records the finished item as built and drops its queue row on the server.
void SetItemBuildedAndDropQueue(SaveDataC& channel, const itemInfoComponent& item);
// Tells the server the new starts of rows that moved up.
void sendStartChanges(SaveDataC& channel, bool rifleStation,
                      const std::vector<BuildQueue::StartChange>& changes);
// Finishes the rows of the queue whose build has run out: each is marked built and recorded, the
// rows behind move up and their new starts are sent. Returns the finished templates.
std::vector<plat::Ref<itemInfoComponent>> completeFinishedBuilds(SaveDataC* channel, BuildQueue& queue,
                                                                 bool rifleStation, plat::TimePoint now);

}  // namespace buildRecords
