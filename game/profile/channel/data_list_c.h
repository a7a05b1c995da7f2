#pragma once
// One request of the server channel as it is sent and, after a failure, queued for the replay:
// owner text, payload and type, the object that asked (answered only while it still exists) and,
// for insertions, which local items the answer's new ids belong to.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/profile/channel/transport_data.h"
#include "platform/core/ref.h"

// The local rows an insertion was sent for, remembered at send time so that the answer reaches
// them even when other rows were added or removed meanwhile. Index is where the row was; name
// (and for queue rows the start text) confirm that it is still the same row.
struct InsertTarget {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t itemIndex = kNone;  // in gunB or partsB
  std::string itemName;
  std::size_t queueIndex = kNone;  // in the station's queue
  std::string queueName;
  std::string queueStart;
};

class DataListC {
 public:
  std::string ucre;  // owner text, form field "lkqp897"
  std::string dat;   // payload, form field "UseDat"
  TransportData::dataTrasport type = TransportData::dataTrasport::user;
  plat::Ref<plat::Tracked> from;  // the asker; empty when none asked
  InsertTarget target;
  // The server row this write changes ("" for reads, sign-in and insertions of new rows): writes
  // of one row go out one at a time, in the order they were made.
  std::string row;
  std::uint64_t seq = 0;  // the order the channel made it in; 0 until it is lined up

  DataListC() = default;
  DataListC(std::string ucre, std::string dat, TransportData::dataTrasport type,
            plat::Ref<plat::Tracked> from = {})
      : ucre(std::move(ucre)), dat(std::move(dat)), type(type), from(std::move(from)) {}
};
