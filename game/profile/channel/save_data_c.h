#pragma once
// The server channel: every request to the game server goes through this one component on the
// start scene's root object ("MainClass"), which stays loaded for the whole run, so the player
// record, the two station records and the queue of failed requests survive every scene change.
//
// A request is one form post (access key, owner, payload, type) awaited by a routine of this
// component; its answer updates the records and goes to the object that asked, if that object
// still exists. A failed request (HTTP error status, network failure, time-out, an answer that
// does not read) shows the connection-error window, sets ConnectionErrorStop and waits in
// queueDataTo; the reconnect request (type user) replays the queue and then tells the start scene
// that the connection is back. While broken, saves, deletes and updates join the queue instead
// of being sent; searches for a screen are not sent at all.
//
// The server applies requests in the order they reach it, and several may be in flight at once,
// so two writes of the same row (the main data, one station, one rifle, one queue row, ...) go out
// one at a time: the next leaves when the one before is answered or has failed into the queue.
// Writes of different rows still overlap. A drop or move of a queue row, or a change of a rifle,
// whose insertion is still unanswered waits for that answer and then uses the id it gave.
//
// The access key and request bodies never reach a log: failures are logged by type and reason only.

#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/profile/channel/channel_askers.h"
#include "game/profile/channel/data_list_c.h"
#include "game/profile/channel/transport_data.h"
#include "game/profile/user_dat.h"
#include "game/workshop/stations.h"
#include "platform/net/http_client.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

class SaveDataC : public plat::ComponentT<SaveDataC> {
 public:
  static constexpr std::string_view kTypeName = "SaveDataC";
  using dataTrasport = TransportData::dataTrasport;

  // Settings of the game, set at start-up from its configuration. The key is 64 printable ASCII
  // characters; the address is the endpoint (…/GetData.php), and should be https since the key and
  // the account data travel in every request.
  static inline std::string chKe;
  static constexpr std::string_view chKeSe = "reLzTeThvYvTe";
  static inline std::string serverAddress;
  static inline std::chrono::milliseconds requestTimeout{5000};

  UserDat uDat;
  MechanicStation mechanicStation;
  PartsStation partsStation;
  // The start-scene controller (a StartSceneAsker); learnt from the first GetData it makes.
  plat::Ref<plat::Tracked> startSceen;
  std::vector<DataListC> queueDataTo;
  // The connection-error state; the start scene reads it here.
  bool ConnectionErrorStop = false;

  // Sends exactly these texts, even while broken: the sign-in and load chain, and the replay.
  void GetData(std::string uCre, std::string dat, dataTrasport type, plat::Tracked* from);
  // Insertions and whole-record saves; owner and payload come from the records (see the .cpp).
  virtual void SaveData(dataTrasport type, const std::string& datToSave = "");
  void DeleteData(dataTrasport type, const std::string& dataToRemoe);
  void UpdateData(dataTrasport type, const std::string& itemToUpdate = "", const std::string& data = "");
  // A query whose answer goes to `from`; owner is the account number. Not sent while broken.
  void SerchData(dataTrasport type, const std::string& data, plat::Tracked* from);

  void setStartSceen(plat::Tracked* controller) { startSceen = controller; }

  // The endpoint under a configured server address: "http://host:8080/" gives
  // "http://host:8080//GetData.php" (the double slash is the form the server has always been given).
  static std::string endpointUnder(std::string_view serverBase);

 private:
  // A write of one row waiting for the one before it, or in flight.
  struct Lined {
    DataListC entry;
    bool inFlight = false;
  };
  // An insertion not yet answered, and the writes of its new rows that wait for the ids.
  struct Unanswered {
    dataTrasport type;
    InsertTarget target;
    std::vector<DataListC> dependents;
  };

  void send(DataListC entry);
  plat::Routine exchange(DataListC entry);
  void finish(const DataListC& entry, plat::net::FormResult result);
  void failureRoutine(const DataListC& entry, std::string_view reason);
  void DoWithData(const DataListC& entry, const std::string& dat);
  void replayQueue();
  // Saves, deletes and updates: sent when online, queued while broken.
  void sendOrQueue(DataListC entry);
  void enqueue(DataListC entry);
  // Puts a write of a row in line and sends whatever may go now.
  void line(DataListC entry);
  void pumpLineup();
  bool blocked(std::list<Lined>::const_iterator at) const;
  std::uint64_t nextSeq() { return ++lastSeq_; }
  Unanswered* unansweredQueueAdd(dataTrasport addType, const std::string& name, const std::string& start);
  Unanswered* unansweredGunAdd(const std::string& name);
  void releaseDependents(Unanswered& insert, const std::vector<std::string>& fields);
  template <class Station>
  void queueRowWrite(Station& station, dataTrasport type, dataTrasport addType, const std::string& name,
                     const std::string* buildTime);
  void applyInsertAnswer(const DataListC& entry, const std::string& dat);
  std::string ownerMain() const { return uDat.idMain.value_or(""); }
  std::string ownerUser() const { return std::to_string(uDat.userId); }
  StartSceneAsker* startScene() const;
  plat::net::HttpClient& client();

  std::list<Lined> lineup_;                         // in the order the writes were made
  std::map<std::uint64_t, Unanswered> unanswered_;  // by the insertion's seq
  std::uint64_t lastSeq_ = 0;
  bool pumping_ = false, repump_ = false;
};

void registerChannelComponents(plat::ComponentRegistry& registry);
