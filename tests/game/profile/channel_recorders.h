/*
 * Records the channel's answers as plain strings, so a test can compare the whole sequence in a
 * single check. The start scene can also act on what it receives: with a chain set, each answer
 * sends the requests that depend on it, from the account to the main data, then the stations and
 * lists, then the stations' queues. The hub, mission and shop recorders only write down the call
 * and its text.
 */
#pragma once
// Screens for channel tests: they implement the asker interfaces and write down every call, and
// the start scene can run the load chain the way the start-up screen does.

#include <functional>
#include <string>
#include <vector>

#include "game/profile/channel/channel_askers.h"
#include "game/profile/channel/save_data_c.h"
#include "platform/scene/component.h"

namespace channel_testing {

class RecordingStartScene : public plat::ComponentT<RecordingStartScene>, public StartSceneAsker {
 public:
  static constexpr std::string_view kTypeName = "RecordingStartScene";
  std::vector<std::string> calls;
  std::string newestGuest;
  // When set, each answer of the load chain sends the next requests, as the start-up screen does.
  SaveDataC* chain = nullptr;
  // Counts the answers that complete a load: both stations and every DataLoaded(). The account and
  // main-data answers do not count, since they only lead to further requests.
  int loaded = 0;

  // First link of the chain: the account number in the channel is now known, so it becomes the
  // owner of the main-data request.
  void onSuccessfullyData() override {
    calls.push_back("onSuccessfullyData");
    if (chain)
      chain->GetData(std::to_string(chain->uDat.userId), "", SaveDataC::dataTrasport::getDataMain, this);
  }
  void onSuccessfullyDataLoadMain() override {
    calls.push_back("onSuccessfullyDataLoadMain");
    // The chain ends here if the connection broke or the main key is missing. The check must come
    // before the key is dereferenced on the next line.
    if (!chain || chain->ConnectionErrorStop || !chain->uDat.idMain) return;
    const std::string main = *chain->uDat.idMain;
    // These five requests go out together, without waiting for one another, so their answers may
    // arrive in any order.
    chain->GetData(main, "", SaveDataC::dataTrasport::DataMechanicStation, this);
    chain->GetData(main, "", SaveDataC::dataTrasport::DataPartsStation, this);
    chain->GetData(main, "", SaveDataC::dataTrasport::PartsInfo, this);
    chain->GetData(main, "", SaveDataC::dataTrasport::GunInfo, this);
    chain->SerchData(SaveDataC::dataTrasport::GetFinishedMissions, "", this);
  }
  void onSuccessfullyDataLoadMechanic() override {
    calls.push_back("onSuccessfullyDataLoadMechanic");
    ++loaded;
    // The queue is stored under the station's own id, so it can be asked for only after the
    // station has been read. An empty id ends this branch.
    if (chain && !chain->mechanicStation.MechanicId.empty())
      chain->GetData(chain->mechanicStation.MechanicId, "", SaveDataC::dataTrasport::MechanicQueueInfo, this);
  }
  void onSuccessfullyDataLoadParts() override {
    calls.push_back("onSuccessfullyDataLoadParts");
    ++loaded;
    if (chain && !chain->partsStation.PartsStatId.empty())
      chain->GetData(chain->partsStation.PartsStatId, "", SaveDataC::dataTrasport::PartsQueueInfo, this);
  }
  void DataLoaded() override {
    calls.push_back("DataLoaded");
    ++loaded;
  }
  void NewGhUser(const std::string& name) override {
    calls.push_back("NewGhUser");
    newestGuest = name;
  }
  void ConnectionError() override { calls.push_back("ConnectionError"); }
  void ConnectionBack() override { calls.push_back("ConnectionBack"); }

  // Compares the whole entry, so it suits this class, whose entries are bare call names without
  // any text appended.
  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

// Each entry is the call's name, a colon and the text received. The bool arguments are dropped, so
// a test cannot check them here.
class RecordingHub : public plat::ComponentT<RecordingHub>, public HubAsker {
 public:
  static constexpr std::string_view kTypeName = "RecordingHub";
  std::vector<std::string> calls;
  void ShowFriends(const std::string& rows, bool) override { calls.push_back("ShowFriends:" + rows); }
  void SerchFriends(const std::string& rows, bool) override { calls.push_back("SerchFriends:" + rows); }
  void CheckFriendInvites(bool, const std::string& n) override { calls.push_back("CheckFriendInvites:" + n); }
  void checkInvitedUser(const std::string& t) override { calls.push_back("checkInvitedUser:" + t); }
  void printUsername(const std::string& n) override { calls.push_back("printUsername:" + n); }
};

class RecordingMission : public plat::ComponentT<RecordingMission>, public MissionAsker {
 public:
  static constexpr std::string_view kTypeName = "RecordingMission";
  std::vector<std::string> calls;
  void ShowHighestScore(const std::string& rows) override { calls.push_back("ShowHighestScore:" + rows); }
  void ShowHighestScoreFriends(const std::string& rows) override {
    calls.push_back("ShowHighestScoreFriends:" + rows);
  }
};

class RecordingShop : public plat::ComponentT<RecordingShop>, public ShopAsker {
 public:
  static constexpr std::string_view kTypeName = "RecordingShop";
  std::vector<std::string> calls;
  void ShowInvitedUsers(const std::string& n) override { calls.push_back("ShowInvitedUsers:" + n); }
};

}  // namespace channel_testing
