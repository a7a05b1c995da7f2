#include "game/profile/channel/save_data_c.h"

#include <exception>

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
// types the owner text names that row; for these the payload does (a new item, another player, a
// mission's score), so requests that differ in payload are different rows and all wait.
bool payloadNamesTheRow(dataTrasport type) {
  switch (type) {
    case dataTrasport::AddGun:
    case dataTrasport::AddParts:
    case dataTrasport::AddPartsQueue:
    case dataTrasport::AddGunQueue:
    case dataTrasport::AddFrined:
    case dataTrasport::AcceptFriendReq:
    case dataTrasport::RemoveFriend:
    case dataTrasport::InserScoreAndGetTopScores:
      return true;
    default:
      return false;
  }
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
  sendOrQueue(std::move(entry));
}

void SaveDataC::DeleteData(dataTrasport type, const std::string& dataToRemoe) {
  std::optional<QueueRowRequest> row;
  switch (type) {
    case dataTrasport::DropPartsQueueAndParts:
    case dataTrasport::DropPartsQueue:
      row = partsStation.removeRowRequest(dataToRemoe);
      break;
    case dataTrasport::DropMechanicQueueAndGun:
    case dataTrasport::DropMechanicQueue:
      row = mechanicStation.removeRowRequest(dataToRemoe);
      break;
    case dataTrasport::RemoveFriend:
      row = QueueRowRequest{ownerUser(), dataToRemoe};
      break;
    default:
      return;
  }
  if (row) sendOrQueue(DataListC(row->owner, row->payload, type));
}

void SaveDataC::UpdateData(dataTrasport type, const std::string& itemToUpdate, const std::string& data) {
  DataListC entry({}, {}, type);
  switch (type) {
    case dataTrasport::UpdateGun: {
      const GunItem* gun = uDat.FindRowOfGunGetClass(itemToUpdate);
      if (!gun) return;
      entry.ucre = std::to_string(gun->gunId);
      entry.dat = gun->updateData();
      break;
    }
    case dataTrasport::updateLastSelectedGun: {
      const GunItem* gun = uDat.FindRowOfGunGetClass(itemToUpdate);
      if (!gun) return;
      entry.ucre = ownerMain();
      entry.dat = std::to_string(gun->gunId);
      break;
    }
    case dataTrasport::UpdateQueueParts:
    case dataTrasport::UpdateQueueMechanic: {
      auto row = type == dataTrasport::UpdateQueueParts
                     ? partsStation.updateRowRequest(itemToUpdate, data)
                     : mechanicStation.updateRowRequest(itemToUpdate, data);
      if (!row) return;
      entry.ucre = row->owner;
      entry.dat = row->payload;
      break;
    }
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
  if (ConnectionErrorStop) {
    enqueue(std::move(entry));
  } else {
    send(std::move(entry));
  }
}

void SaveDataC::enqueue(DataListC entry) {
  if (entry.type == dataTrasport::user) return;
  bool byPayload = payloadNamesTheRow(entry.type);
  for (DataListC& waiting : queueDataTo) {
    if (waiting.type == entry.type && waiting.ucre == entry.ucre &&
        (!byPayload || waiting.dat == entry.dat)) {
      waiting = std::move(entry);  // the later state of that row replaces the earlier, in place
      return;
    }
  }
  queueDataTo.push_back(std::move(entry));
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
  finish(entry, std::move(result));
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
  for (DataListC& entry : waiting) send(std::move(entry));
}

void SaveDataC::applyInsertAnswer(const DataListC& entry, const std::string& dat) {
  const InsertTarget& t = entry.target;
  std::vector<std::string> fields = split(dat, kFieldSeparator);
  switch (entry.type) {
    case dataTrasport::AddGun:
    case dataTrasport::AddParts: {
      // The new id, when the answer is one; anything else leaves the item as it is.
      auto id = wholeInteger(dat);
      if (!id || *id <= 0) return;
      if (entry.type == dataTrasport::AddGun) {
        if (auto* gun = resolve(uDat.gunB, t.itemIndex,
                                [&](const GunItem& g) { return g.gunId == 0 && g.itemName == t.itemName; }))
          gun->AddNewId(fields);
      } else if (auto* part = resolve(uDat.partsB, t.itemIndex, [&](const PartsItem& p) {
                   return p.partsId == 0 && p.nameParts == t.itemName;
                 })) {
        part->AddNewId(fields);
      }
      return;
    }
    case dataTrasport::AddGunQueue: {
      // item id$queue id; "0" is the server's "not stored".
      if (textFields::parseInt32(fields[0]) <= 0) return;
      if (auto* gun = resolve(uDat.gunB, t.itemIndex,
                              [&](const GunItem& g) { return g.gunId == 0 && g.itemName == t.itemName; }))
        gun->AddNewId(fields);
      if (auto* row = resolve(mechanicStation.MechanicQueue, t.queueIndex, [&](const MechanicQueue& q) {
            return q.QueueId.empty() && q.name == t.queueName &&
                   Formater::FormatTime(q.startBuild) == t.queueStart;
          }))
        row->AddIDQueue(fields);
      return;
    }
    case dataTrasport::AddPartsQueue: {
      if (textFields::parseInt32(fields[0]) <= 0) return;
      if (auto* part = resolve(uDat.partsB, t.itemIndex, [&](const PartsItem& p) {
            return p.partsId == 0 && p.nameParts == t.itemName;
          }))
        part->AddNewId(fields);
      if (auto* row = resolve(partsStation.partsQueue, t.queueIndex, [&](const PartsQueue& q) {
            return q.QueueId.empty() && q.sitemName == t.queueName &&
                   Formater::FormatTime(q.startBuild) == t.queueStart;
          }))
        row->AddIDQueue(fields);
      return;
    }
    default:
      return;
  }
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
