#include "game/profile/channel/save_data_c.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "game/profile/format_error.h"
#include "game/profile/formater.h"
#include "game/profile/text_fields.h"
#include "platform/core/log.h"
#include "platform/net/http_await.h"
#include "platform/net/http_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

using textFields::kFieldSeparator;
using textFields::kRowSeparator;
using textFields::safeText;
using textFields::split;
using dataTrasport = TransportData::dataTrasport;

namespace {

// A queued request is replaced by a later failure of the same type for the same row. For most
// types the owner text names that row; for these the payload does (another player, a mission's
// score), so requests that differ in payload are different rows and all wait.
bool payloadNamesTheRow(dataTrasport type) {
  switch (type) {
    case dataTrasport::AddFrined:
    case dataTrasport::AcceptFriendReq:
    case dataTrasport::RemoveFriend:
    case dataTrasport::InserScoreAndGetTopScores:
      return true;
    default:
      return false;
  }
}

// Each insertion makes a row of its own, even when two carry the same text (the same free part
// twice): none replaces another.
bool isInsertion(dataTrasport type) {
  return type == dataTrasport::AddGun || type == dataTrasport::AddParts ||
         type == dataTrasport::AddPartsQueue || type == dataTrasport::AddGunQueue;
}

// The server row a write changes, by what the server does with it. The main-data save and the
// single-column updates of the player all change the one player row, so they share it.
std::string rowOf(dataTrasport type, const std::string& owner, const std::string& payload) {
  switch (type) {
    case dataTrasport::UpdateMainDat:
    case dataTrasport::updatePlayingMachine:
    case dataTrasport::updateDaysOfPlaying:
    case dataTrasport::updateGuideInfo:
    case dataTrasport::updateBuyedBonus:
    case dataTrasport::updateMainDatXp:
      return "player/" + owner;
    case dataTrasport::UpdateMechanicStation:
      return "rifleStation/" + owner;
    case dataTrasport::UpdatePartsStation:
      return "partsStation/" + owner;
    case dataTrasport::UpdateGun:
      return "rifle/" + owner;
    case dataTrasport::updateLastSelectedGun:
      return "selectedRifle/" + owner;
    case dataTrasport::DropPartsQueueAndParts:
    case dataTrasport::DropPartsQueue:
    case dataTrasport::UpdateQueueParts:
      return "partsQueue/" + owner;
    case dataTrasport::DropMechanicQueueAndGun:
    case dataTrasport::DropMechanicQueue:
    case dataTrasport::UpdateQueueMechanic:
      return "rifleQueue/" + owner;
    case dataTrasport::AddFrined:
    case dataTrasport::AcceptFriendReq:
    case dataTrasport::RemoveFriend:
      return "friend/" + owner + "/" + payload;
    case dataTrasport::UpdateInvitedUser:
      return "invited/" + owner;
    default:
      return "";
  }
}

// A save of the whole row: a later one makes an earlier one that has not left pointless.
bool savesWholeRow(dataTrasport type) {
  return type == dataTrasport::UpdateMainDat || type == dataTrasport::UpdateMechanicStation ||
         type == dataTrasport::UpdatePartsStation;
}

// The first row that matches, trying the remembered position first.
template <class Row, class Pred>
Row* resolve(std::vector<Row>& rows, std::size_t index, Pred matches) {
  if (index < rows.size() && matches(rows[index])) return &rows[index];
  for (Row& r : rows)
    if (matches(r)) return &r;
  return nullptr;
}

// A whole answer that is a decimal integer, or nothing.
std::optional<std::int32_t> wholeInteger(const std::string& text) {
  try {
    return textFields::parseInt32(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Rows of a list answer handed one by one to `add`; rows that do not read are skipped, so one
// malformed row neither hides the others nor traps the player in the failure path.
template <class Add>
void eachRow(const std::string& dat, std::size_t minFields, Add add) {
  if (dat.empty()) return;
  for (const std::string& row : split(dat, kRowSeparator)) {
    if (row.empty() || split(row, kFieldSeparator).size() < minFields) continue;
    try {
      add(row);
    } catch (const std::exception&) {
      plat::Log::error("server channel: a malformed list row was skipped");
    }
  }
}

// "$" and ";" cannot appear in a name that travels inside "$"/";"-joined texts.
std::string safeLoginPayload(dataTrasport type, const std::string& dat) {
  if (type == dataTrasport::newUser) return safeText(dat);
  if (type == dataTrasport::googleLogIn) {
    // display name$guest name: the guest name never holds "$", so the last one separates them.
    auto cut = dat.rfind(kFieldSeparator);
    if (cut == std::string::npos) return safeText(dat);
    return safeText(std::string_view(dat).substr(0, cut)) + kFieldSeparator +
           safeText(std::string_view(dat).substr(cut + 1));
  }
  return dat;
}

}  // namespace

std::string SaveDataC::endpointUnder(std::string_view serverBase) {
  std::string address(serverBase);
  if (address.empty() || address.back() != '/') address += '/';
  return address + "/GetData.php";
}

plat::net::HttpClient& SaveDataC::client() { return plat::net::HttpSystem::of(*object().world()).client(); }

StartSceneAsker* SaveDataC::startScene() const { return dynamic_cast<StartSceneAsker*>(startSceen.get()); }

void SaveDataC::GetData(std::string uCre, std::string dat, dataTrasport type, plat::Tracked* from) {
  if (!startSceen && dynamic_cast<StartSceneAsker*>(from)) startSceen = from;
  send(DataListC(std::move(uCre), safeLoginPayload(type, dat), type, from));
}

void SaveDataC::SerchData(dataTrasport type, const std::string& data, plat::Tracked* from) {
  if (ConnectionErrorStop) return;
  std::string payload = type == dataTrasport::SerchFriendList ? safeText(data) : data;
  send(DataListC(ownerUser(), std::move(payload), type, from));
}

void SaveDataC::SaveData(dataTrasport type, const std::string& datToSave) {
  DataListC entry({}, {}, type);
  switch (type) {
    case dataTrasport::UpdateMainDat:
      if (!uDat.dataChanged) return;
      entry.ucre = ownerMain();
      entry.dat = uDat.SaveData();
      uDat.dataChanged = false;  // the save is sent or waits in the queue
      break;
    case dataTrasport::UpdateMechanicStation:
      entry.ucre = ownerMain();
      entry.dat = mechanicStation.SaveData();
      break;
    case dataTrasport::UpdatePartsStation:
      entry.ucre = ownerMain();
      entry.dat = partsStation.SaveData();
      break;
    case dataTrasport::AddGun:
      if (uDat.gunB.empty()) return;
      entry.dat = uDat.gunB.back().InsertData(ownerMain());
      entry.target.itemIndex = uDat.gunB.size() - 1;
      entry.target.itemName = uDat.gunB.back().itemName;
      break;
    case dataTrasport::AddParts:
      if (uDat.partsB.empty()) return;
      entry.dat = uDat.partsB.back().InsertData(ownerMain());
      entry.target.itemIndex = uDat.partsB.size() - 1;
      entry.target.itemName = uDat.partsB.back().nameParts;
      break;
    case dataTrasport::AddPartsQueue: {
      auto& queue = partsStation.partsQueue;
      if (uDat.partsB.empty() || queue.empty()) return;
      entry.dat = queue.back().SaveNewData(uDat.partsB.back(), ownerMain());
      entry.target = {uDat.partsB.size() - 1, uDat.partsB.back().nameParts, queue.size() - 1,
                      queue.back().sitemName, Formater::FormatTime(queue.back().startBuild)};
      break;
    }
    case dataTrasport::AddGunQueue: {
      auto& queue = mechanicStation.MechanicQueue;
      if (uDat.gunB.empty() || queue.empty()) return;
      entry.dat = queue.back().SaveNewData(uDat.gunB.back(), ownerMain());
      entry.target = {uDat.gunB.size() - 1, uDat.gunB.back().itemName, queue.size() - 1, queue.back().name,
                      Formater::FormatTime(queue.back().startBuild)};
      break;
    }
    case dataTrasport::AddFrined:
      entry.ucre = ownerUser();
      entry.dat = datToSave;
      break;
    default:
      return;
  }
  if (isInsertion(type)) {
    entry.seq = nextSeq();
    unanswered_[entry.seq] = Unanswered{type, entry.target, {}};
  }
  sendOrQueue(std::move(entry));
}

template <class Station>
void SaveDataC::queueRowWrite(Station& station, dataTrasport type, dataTrasport addType,
                              const std::string& name, const std::string* buildTime) {
  auto* local = station.FindRowInQueue(name);
  if (local && local->QueueId.empty()) {
    // Its insertion is not answered yet: the write waits for the queue id that answer brings, so
    // that the row is not left behind on the server. Locally it happens now, as always.
    Unanswered* insert = unansweredQueueAdd(addType, name, Formater::FormatTime(local->startBuild));
    DataListC entry({}, {}, type);
    if (buildTime) {
      entry.dat = station.FindRowOfQueueAndUpdate(name, *buildTime)->updateData();
      if (insert) insert->target.queueStart = entry.dat;  // so that the answer still finds the row
    } else {
      station.FindRowToRemoveQueue(name);
    }
    if (insert) insert->dependents.push_back(std::move(entry));
    return;
  }
  auto row = buildTime ? station.updateRowRequest(name, *buildTime) : station.removeRowRequest(name);
  if (row) sendOrQueue(DataListC(row->owner, row->payload, type));
}

void SaveDataC::DeleteData(dataTrasport type, const std::string& dataToRemoe) {
  switch (type) {
    case dataTrasport::DropPartsQueueAndParts:
    case dataTrasport::DropPartsQueue:
      queueRowWrite(partsStation, type, dataTrasport::AddPartsQueue, dataToRemoe, nullptr);
      return;
    case dataTrasport::DropMechanicQueueAndGun:
    case dataTrasport::DropMechanicQueue:
      queueRowWrite(mechanicStation, type, dataTrasport::AddGunQueue, dataToRemoe, nullptr);
      return;
    case dataTrasport::RemoveFriend:
      sendOrQueue(DataListC(ownerUser(), dataToRemoe, type));
      return;
    default:
      return;
  }
}

void SaveDataC::UpdateData(dataTrasport type, const std::string& itemToUpdate, const std::string& data) {
  DataListC entry({}, {}, type);
  switch (type) {
    case dataTrasport::UpdateGun:
    case dataTrasport::updateLastSelectedGun: {
      const GunItem* gun = uDat.FindRowOfGunGetClass(itemToUpdate);
      if (!gun) return;
      bool fit = type == dataTrasport::UpdateGun;
      entry.ucre = fit ? std::to_string(gun->gunId) : ownerMain();
      entry.dat = fit ? gun->updateData() : std::to_string(gun->gunId);
      if (gun->gunId == 0)
        if (Unanswered* insert = unansweredGunAdd(gun->itemName)) {
          insert->dependents.push_back(std::move(entry));  // the rifle's id comes with that answer
          return;
        }
      break;
    }
    case dataTrasport::UpdateQueueParts:
      queueRowWrite(partsStation, type, dataTrasport::AddPartsQueue, itemToUpdate, &data);
      return;
    case dataTrasport::UpdateQueueMechanic:
      queueRowWrite(mechanicStation, type, dataTrasport::AddGunQueue, itemToUpdate, &data);
      return;
    case dataTrasport::updatePlayingMachine:
      entry.ucre = ownerMain();
      entry.dat = uDat.UpdatePlayingMachine();
      break;
    case dataTrasport::updateDaysOfPlaying:
      entry.ucre = ownerMain();
      entry.dat = uDat.UpdateDaysOfPlaying();
      break;
    case dataTrasport::updateGuideInfo:
      entry.ucre = ownerMain();
      entry.dat = uDat.UpdateGuideInfo();
      break;
    case dataTrasport::updateBuyedBonus:
      entry.ucre = ownerMain();
      entry.dat = uDat.UpdateBuyedBonus();
      break;
    case dataTrasport::updateMainDatXp:
      entry.ucre = ownerMain();
      entry.dat = uDat.UpdateMainDat();
      break;
    case dataTrasport::AcceptFriendReq:
    case dataTrasport::UpdateInvitedUser:
      entry.ucre = ownerUser();
      entry.dat = itemToUpdate;
      break;
    default:
      return;
  }
  sendOrQueue(std::move(entry));
}

void SaveDataC::sendOrQueue(DataListC entry) {
  entry.row = rowOf(entry.type, entry.ucre, entry.dat);
  if (!entry.row.empty()) {
    line(std::move(entry));
  } else if (ConnectionErrorStop) {
    enqueue(std::move(entry));
  } else {
    send(std::move(entry));
  }
}

void SaveDataC::enqueue(DataListC entry) {
  if (entry.type == dataTrasport::user) return;
  if (!isInsertion(entry.type)) {
    bool byPayload = payloadNamesTheRow(entry.type);
    for (auto it = queueDataTo.begin(); it != queueDataTo.end(); ++it) {
      if (it->type != entry.type || it->ucre != entry.ucre || (byPayload && it->dat != entry.dat)) continue;
      // The later state of that row replaces the earlier: in place, unless another write of the
      // same row waits after it, which was made before this one and so must go before it.
      bool rowWritesAfter =
          !entry.row.empty() && std::any_of(std::next(it), queueDataTo.end(),
                                            [&](const DataListC& w) { return w.row == entry.row; });
      if (!rowWritesAfter) {
        *it = std::move(entry);
        return;
      }
      queueDataTo.erase(it);
      break;
    }
  }
  queueDataTo.push_back(std::move(entry));
}

void SaveDataC::line(DataListC entry) {
  if (entry.seq == 0) entry.seq = nextSeq();
  if (savesWholeRow(entry.type))
    lineup_.remove_if([&](const Lined& l) {
      return !l.inFlight && l.entry.type == entry.type && l.entry.ucre == entry.ucre;
    });
  lineup_.push_back(Lined{std::move(entry)});
  pumpLineup();
}

// A write waits while a write of its row is in flight or an earlier one of its row still waits.
bool SaveDataC::blocked(std::list<Lined>::const_iterator at) const {
  bool before = true;
  for (auto it = lineup_.begin(); it != lineup_.end(); ++it) {
    if (it == at) {
      before = false;
      continue;
    }
    if (it->entry.row == at->entry.row && (it->inFlight || before)) return true;
  }
  return false;
}

void SaveDataC::pumpLineup() {
  if (pumping_) {
    repump_ = true;  // an exchange ended inside a send: look again once this pass is done
    return;
  }
  pumping_ = true;
  do {
    repump_ = false;
    std::vector<DataListC> go;
    for (auto it = lineup_.begin(); it != lineup_.end();) {
      if (it->inFlight || blocked(it)) {
        ++it;
      } else if (ConnectionErrorStop) {
        // Its turn came while broken: it joins the failed requests, after those of its row.
        enqueue(std::move(it->entry));
        it = lineup_.erase(it);
      } else {
        it->inFlight = true;
        go.push_back(it->entry);
        ++it;
      }
    }
    for (DataListC& entry : go) send(std::move(entry));
  } while (repump_);
  pumping_ = false;
}

SaveDataC::Unanswered* SaveDataC::unansweredQueueAdd(dataTrasport addType, const std::string& name,
                                                     const std::string& start) {
  for (auto& [seq, insert] : unanswered_)
    if (insert.type == addType && insert.target.queueName == name && insert.target.queueStart == start)
      return &insert;
  return nullptr;
}

SaveDataC::Unanswered* SaveDataC::unansweredGunAdd(const std::string& name) {
  for (auto& [seq, insert] : unanswered_)
    if ((insert.type == dataTrasport::AddGun || insert.type == dataTrasport::AddGunQueue) &&
        insert.target.itemName == name)
      return &insert;
  return nullptr;
}

// The insertion's answer is item id$queue id: the waiting writes of its rows take theirs and go.
void SaveDataC::releaseDependents(Unanswered& insert, const std::vector<std::string>& fields) {
  for (DataListC& entry : insert.dependents) {
    if (entry.type == dataTrasport::UpdateGun) {
      entry.ucre = fields[0];
    } else if (entry.type == dataTrasport::updateLastSelectedGun) {
      entry.dat = fields[0];
    } else {
      if (fields.size() < 2 || fields[1].empty()) continue;
      entry.ucre = fields[1];
    }
    sendOrQueue(std::move(entry));
  }
}

void SaveDataC::send(DataListC entry) { startRoutine(exchange(std::move(entry))); }

plat::Routine SaveDataC::exchange(DataListC entry) {
  plat::net::FormRequest request{serverAddress,
                                 {{std::string(chKeSe), chKe},
                                  {"lkqp897", entry.ucre},
                                  {"UseDat", entry.dat},
                                  {"type", std::to_string(typeNumber(entry.type))}},
                                 requestTimeout};
  plat::net::FormResult result = co_await plat::net::postForm(client(), std::move(request));
  if (!entry.row.empty())
    lineup_.remove_if([&](const Lined& l) { return l.inFlight && l.entry.seq == entry.seq; });
  finish(entry, std::move(result));
  pumpLineup();  // the next write of its row, or one freed by the answer
}

void SaveDataC::finish(const DataListC& entry, plat::net::FormResult result) {
  if (!result.ok()) {
    failureRoutine(entry, result.error.empty() ? plat::net::outcomeName(result.outcome) : result.error);
    return;
  }
  try {
    if (entry.type == dataTrasport::user) {
      // The reconnect: every waiting request goes out again, then the window goes. A replayed
      // request that fails again reopens it through the failure routine.
      bool wasBroken = ConnectionErrorStop;
      ConnectionErrorStop = false;
      replayQueue();
      if (wasBroken)
        if (auto* s = startScene()) s->ConnectionBack();
    } else if (ConnectionErrorStop && queueDataTo.empty()) {
      ConnectionErrorStop = false;
      if (auto* s = startScene()) s->ConnectionBack();
    }
    // While requests still wait for the reconnect the state stays broken, but this answer is a
    // real one and is applied.
    DoWithData(entry, result.body);
  } catch (const std::exception&) {
    failureRoutine(entry, "the answer does not read");
  }
}

void SaveDataC::failureRoutine(const DataListC& entry, std::string_view reason) {
  plat::Log::error("server request " + std::to_string(typeNumber(entry.type)) +
                   " failed: " + std::string(reason));
  if (auto* s = startScene()) s->ConnectionError();
  ConnectionErrorStop = true;
  enqueue(entry);
}

void SaveDataC::replayQueue() {
  std::vector<DataListC> waiting = std::move(queueDataTo);
  queueDataTo.clear();
  // Writes of a row go back in line ahead of those made since, which are later states of it.
  std::vector<DataListC> unlined;
  auto front = lineup_.begin();
  for (DataListC& entry : waiting) {
    if (entry.row.empty())
      unlined.push_back(std::move(entry));
    else
      lineup_.insert(front, Lined{std::move(entry)});
  }
  for (DataListC& entry : unlined) send(std::move(entry));
  pumpLineup();
}

void SaveDataC::applyInsertAnswer(const DataListC& entry, const std::string& dat) {
  auto pending = unanswered_.find(entry.seq);
  // Writes that waited for this answer may have moved the row since it was sent.
  const InsertTarget t = pending != unanswered_.end() ? pending->second.target : entry.target;
  std::vector<std::string> fields = split(dat, kFieldSeparator);
  bool stored = false;
  switch (entry.type) {
    case dataTrasport::AddGun:
    case dataTrasport::AddParts: {
      // The new id, when the answer is one; anything else leaves the item as it is.
      auto id = wholeInteger(dat);
      if (!id || *id <= 0) break;
      stored = true;
      if (entry.type == dataTrasport::AddGun) {
        if (auto* gun = resolve(uDat.gunB, t.itemIndex,
                                [&](const GunItem& g) { return g.gunId == 0 && g.itemName == t.itemName; }))
          gun->AddNewId(fields);
      } else if (auto* part = resolve(uDat.partsB, t.itemIndex, [&](const PartsItem& p) {
                   return p.partsId == 0 && p.nameParts == t.itemName;
                 })) {
        part->AddNewId(fields);
      }
      break;
    }
    case dataTrasport::AddGunQueue: {
      // item id$queue id; "0" is the server's "not stored".
      if (textFields::parseInt32(fields[0]) <= 0) break;
      stored = true;
      if (auto* gun = resolve(uDat.gunB, t.itemIndex,
                              [&](const GunItem& g) { return g.gunId == 0 && g.itemName == t.itemName; }))
        gun->AddNewId(fields);
      if (auto* row = resolve(mechanicStation.MechanicQueue, t.queueIndex, [&](const MechanicQueue& q) {
            return q.QueueId.empty() && q.name == t.queueName &&
                   Formater::FormatTime(q.startBuild) == t.queueStart;
          }))
        row->AddIDQueue(fields);
      break;
    }
    case dataTrasport::AddPartsQueue: {
      if (textFields::parseInt32(fields[0]) <= 0) break;
      stored = true;
      if (auto* part = resolve(uDat.partsB, t.itemIndex, [&](const PartsItem& p) {
            return p.partsId == 0 && p.nameParts == t.itemName;
          }))
        part->AddNewId(fields);
      if (auto* row = resolve(partsStation.partsQueue, t.queueIndex, [&](const PartsQueue& q) {
            return q.QueueId.empty() && q.sitemName == t.queueName &&
                   Formater::FormatTime(q.startBuild) == t.queueStart;
          }))
        row->AddIDQueue(fields);
      break;
    }
    default:
      return;
  }
  if (pending == unanswered_.end()) return;
  // Answered: a row the server did not store has nothing left to drop or change.
  Unanswered insert = std::move(pending->second);
  unanswered_.erase(pending);
  if (stored) releaseDependents(insert, fields);
}

void SaveDataC::DoWithData(const DataListC& entry, const std::string& dat) {
  plat::Tracked* from = entry.from.get();  // null when nobody asked or the asker is gone
  auto* start = dynamic_cast<StartSceneAsker*>(from);
  auto* hub = dynamic_cast<HubAsker*>(from);
  auto* mission = dynamic_cast<MissionAsker*>(from);
  auto* shop = dynamic_cast<ShopAsker*>(from);
  switch (entry.type) {
    case dataTrasport::newUser: {
      // Only an account number continues the sign-in; anything else is a failed request.
      auto id = wholeInteger(dat);
      if (!id || *id < 0 || dat.front() == '-')
        throw FormatError("the account answer is not an account number");
      uDat.userId = *id;
      uDat.userN = entry.dat;
      if (start) start->onSuccessfullyData();
      break;
    }
    case dataTrasport::googleLogIn: {
      // The account number is taken when the answer is one, so a first sign-in on this device
      // does not ask for the main data of account 0.
      auto id = wholeInteger(dat);
      if (id && *id > 0 && dat.front() != '-') uDat.userId = *id;
      if (start) start->onSuccessfullyData();
      break;
    }
    case dataTrasport::getDataMain:
      uDat.setDataFromServ(split(dat, kFieldSeparator));
      if (start) start->onSuccessfullyDataLoadMain();
      break;
    case dataTrasport::DataMechanicStation:
      mechanicStation.setDataFromServ(split(dat, kFieldSeparator));
      if (start) start->onSuccessfullyDataLoadMechanic();
      break;
    case dataTrasport::DataPartsStation:
      partsStation.setDataFromServ(split(dat, kFieldSeparator));
      if (start) start->onSuccessfullyDataLoadParts();
      break;
    case dataTrasport::GunInfo:
      // Each list answer is the whole list: it replaces what an earlier load of the account brought.
      uDat.ClearGuns();
      eachRow(dat, 8, [&](const std::string& row) { uDat.AddGuns({row}); });
      if (start) start->DataLoaded();
      break;
    case dataTrasport::PartsInfo:
      uDat.ClearParts();
      eachRow(dat, 4, [&](const std::string& row) { uDat.AddParts({row}); });
      if (start) start->DataLoaded();
      break;
    case dataTrasport::MechanicQueueInfo:
      mechanicStation.MechanicQueue.clear();
      eachRow(dat, 6, [&](const std::string& row) { mechanicStation.AddGunToQueue({row}); });
      if (start) start->DataLoaded();
      break;
    case dataTrasport::PartsQueueInfo:
      partsStation.partsQueue.clear();
      eachRow(dat, 7, [&](const std::string& row) { partsStation.AddPartsToQueue({row}); });
      if (start) start->DataLoaded();
      break;
    case dataTrasport::GetFinishedMissions:
      uDat.missionFinished = dat;
      if (start) start->DataLoaded();
      break;
    case dataTrasport::AddGun:
    case dataTrasport::AddParts:
    case dataTrasport::AddGunQueue:
    case dataTrasport::AddPartsQueue:
      applyInsertAnswer(entry, dat);
      break;
    case dataTrasport::getGuestNewUN:
      if (start) start->NewGhUser(dat);
      break;
    case dataTrasport::frinedListPrint:
      if (hub) hub->ShowFriends(dat, true);
      break;
    case dataTrasport::SerchFriendList:
      if (hub) hub->SerchFriends(dat, true);
      break;
    case dataTrasport::checkFriendInvites:
      if (hub) hub->CheckFriendInvites(true, dat);
      break;
    case dataTrasport::GetInvitedUserFromn:
      if (hub) hub->checkInvitedUser(dat);
      break;
    case dataTrasport::findUserNaFromId:
      if (hub) hub->printUsername(dat);
      break;
    case dataTrasport::InserScoreAndGetTopScores:
      if (mission) mission->ShowHighestScore(dat);
      break;
    case dataTrasport::GetTopScoresFriends:
      if (mission) mission->ShowHighestScoreFriends(dat);
      break;
    case dataTrasport::GetInvitedUserCountLevel:
      if (shop) shop->ShowInvitedUsers(dat);
      break;
    default:
      break;  // the answers of plain writes carry nothing
  }
}

void registerChannelComponents(plat::ComponentRegistry& registry) { registry.add<SaveDataC>(); }
