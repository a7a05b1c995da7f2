// The server channel on the test HTTP client: what goes on the wire, where answers go, and the
// failure, queue and reconnect behaviour.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/profile/channel/save_data_c.h"
#include "game/profile/formater.h"
#include "platform/core/log.h"
#include "platform/net/fake_http_client.h"
#include "platform/net/http_system.h"
#include "platform/scene/world.h"
#include "tests/game/profile/channel_recorders.h"

namespace {

using channel_testing::RecordingHub;
using channel_testing::RecordingMission;
using channel_testing::RecordingShop;
using channel_testing::RecordingStartScene;
using plat::net::FakeHttpClient;
using T = TransportData::dataTrasport;

// SetUp() installs this key, the field test expects it unchanged on the wire, and the log test
// searches every line for it.
const std::string kKey = "Ab-._~0123456789Ab-._~0123456789Ab-._~0123456789Ab-._~0123456789";

// A waiting request reduced to what the tests compare. The default type of -1 equals no real
// request type, so an empty Sent is not taken for one.
struct Sent {
  plat::net::RequestId id = 0;
  int type = -1;
  std::string owner, payload;
};

// Drives the channel without a network. A test calls the channel, looks at what waits in the
// client with pending() or waiting(), then settles it with answer() or fail(). Both of those step
// the world once, which delivers the result to the channel and on to the recorder that asked.
class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Address and key are static members shared by all channels, so they are set again before
    // every test.
    SaveDataC::serverAddress = "https://game.example/api//GetData.php";
    SaveDataC::chKe = kKey;
    // The client runs on the world's clock, so stepping the world is what moves its time-outs
    // forward.
    auto& system = world_.addSystem<plat::net::HttpSystem>(std::make_unique<FakeHttpClient>(world_.clock()));
    fake_ = &static_cast<FakeHttpClient&>(system.client());
    auto& scene = world_.createScene("StartScean");
    channel_ = &world_.createObjectIn(scene, "MainClass").addComponent<SaveDataC>();
    start_ = &world_.createObjectIn(scene, "StartScreen").addComponent<RecordingStartScene>();
    hubObject_ = &world_.createObjectIn(scene, "Hub");
    hub_ = &hubObject_->addComponent<RecordingHub>();
    // The start scene is registered with the channel as well; the tests expect ConnectionError and
    // ConnectionBack there.
    channel_->setStartSceen(start_);
    step();
  }

  void step() { world_.step(1.f / 60); }

  std::vector<Sent> pending() const {
    std::vector<Sent> out;
    for (const auto& p : fake_->pending()) {
      // Every field is dereferenced unchecked, so this relies on each request carrying all of them
      // and on a numeric type.
      out.push_back({p.id, std::stoi(*FakeHttpClient::field(p.request, "type")),
                     *FakeHttpClient::field(p.request, "lkqp897"),
                     *FakeHttpClient::field(p.request, "UseDat")});
    }
    return out;
  }
  // The one waiting request of that type.
  Sent waiting(T type) const {
    std::vector<Sent> found;
    for (const Sent& s : pending())
      if (s.type == typeNumber(type)) found.push_back(s);
    // A function that returns a value cannot use ASSERT, so a wrong count is recorded and an empty
    // Sent returned if nothing was found.
    EXPECT_EQ(found.size(), 1u) << "requests of type " << typeNumber(type);
    return found.empty() ? Sent{} : found.front();
  }
  bool isWaiting(T type) const {
    auto p = pending();
    return std::any_of(p.begin(), p.end(), [&](const Sent& s) { return s.type == typeNumber(type); });
  }
  // Settles the single waiting request of this type. With two of one type waiting, the check in
  // waiting() fails, so tests that send twice must answer in between.
  void answer(T type, const std::string& body, int status = 200) {
    fake_->answer(waiting(type).id, body, status);
    step();
  }
  void fail(T type) {
    fake_->fail(waiting(type).id);
    step();
  }
  // A failed save, then the state the tests start from: broken, one request waiting.
  void breakWithAFailedSave() {
    // Both values are needed: idMain is the owner of the save, and without dataChanged SaveData()
    // sends nothing and there would be no request to fail.
    channel_->uDat.idMain = "M";
    channel_->uDat.dataChanged = true;
    channel_->SaveData(T::UpdateMainDat);
    fail(T::UpdateMainDat);
  }
  // Only sends the probe. The connection counts as restored once the test answers T::user.
  void reconnect() { channel_->GetData("0", "", T::user, start_); }

  // Owns everything the pointers below refer to, so they are valid only as long as it lives.
  plat::World world_;
  FakeHttpClient* fake_ = nullptr;
  SaveDataC* channel_ = nullptr;
  RecordingStartScene* start_ = nullptr;
  plat::GameObject* hubObject_ = nullptr;
  RecordingHub* hub_ = nullptr;
};

TEST_F(ChannelTest, ARequestIsTheFourFieldsInOrderToTheConfiguredAddress) {
  channel_->GetData("gh42", "gh42", T::newUser, start_);
  auto p = fake_->pending();
  ASSERT_EQ(p.size(), 1u);
  const auto& req = p[0].request;
  EXPECT_EQ(req.url, "https://game.example/api//GetData.php");
  EXPECT_EQ(req.timeout, std::chrono::milliseconds(5000));
  ASSERT_EQ(req.fields.size(), 4u);
  EXPECT_EQ(req.fields[0].name, "reLzTeThvYvTe");
  EXPECT_EQ(req.fields[0].value, kKey);
  EXPECT_EQ(req.fields[1].name, "lkqp897");
  EXPECT_EQ(req.fields[1].value, "gh42");
  EXPECT_EQ(req.fields[2].name, "UseDat");
  EXPECT_EQ(req.fields[2].value, "gh42");
  EXPECT_EQ(req.fields[3].name, "type");
  EXPECT_EQ(req.fields[3].value, "1");
}

// With or without a slash at its end, the address is followed by exactly two slashes and the
// script's name.
TEST(ChannelEndpoint, TheEndpointGoesUnderTheConfiguredAddress) {
  EXPECT_EQ(SaveDataC::endpointUnder("http://127.0.0.1:8080/"), "http://127.0.0.1:8080//GetData.php");
  EXPECT_EQ(SaveDataC::endpointUnder("https://game.example/api"), "https://game.example/api//GetData.php");
}

TEST_F(ChannelTest, WritesTakeOwnerAndPayloadFromTheRecords) {
  UserDat& u = channel_->uDat;
  u.idMain = "M";
  u.userId = 1001;
  GunItem gun;
  gun.gunId = 5001;
  gun.itemName = "M1";
  // Minus one marks an empty slot and is sent as NULL. The slots go out in the order mag, scope,
  // bipod, bullets, giving NULL$7001$NULL$7002.
  gun.mag = -1;
  gun.scope = 7001;
  gun.bipod = -1;
  gun.bullets = 7002;
  u.gunB.push_back(gun);
  channel_->mechanicStation.level = 3;

  channel_->UpdateData(T::UpdateGun, "M1");
  channel_->UpdateData(T::updateLastSelectedGun, "M1");
  channel_->UpdateData(T::UpdateGun, "no such rifle");  // nothing is sent for an unknown rifle
  channel_->SaveData(T::UpdateMechanicStation);
  channel_->SaveData(T::AddFrined, "1002");
  channel_->UpdateData(T::AcceptFriendReq, "1003");
  channel_->DeleteData(T::RemoveFriend, "1004");
  channel_->SaveData(T::UpdateMainDat);  // dataChanged is clear: nothing is sent
  channel_->SaveData(T::GunInfo);        // not a save type: nothing is sent

  struct Want {
    T type;
    std::string owner, payload;
  };
  // The owner depends on the kind of write: a fitting belongs to the rifle's id, the selected
  // rifle and the station to the main key, and friend requests to the account number.
  const Want wants[] = {
      {T::UpdateGun, "5001", "NULL$7001$NULL$7002"},
      {T::updateLastSelectedGun, "M", "5001"},
      {T::UpdateMechanicStation, "M", channel_->mechanicStation.SaveData()},
      {T::AddFrined, "1001", "1002"},
      {T::AcceptFriendReq, "1001", "1003"},
      {T::RemoveFriend, "1001", "1004"},
  };
  auto p = pending();
  // The size check also covers the three calls that must send nothing: the unknown rifle, the
  // unchanged main data and the type that is not a save.
  ASSERT_EQ(p.size(), std::size(wants));
  for (std::size_t i = 0; i < p.size(); ++i) {
    EXPECT_EQ(p[i].type, typeNumber(wants[i].type)) << i;
    EXPECT_EQ(p[i].owner, wants[i].owner) << i;
    EXPECT_EQ(p[i].payload, wants[i].payload) << i;
  }

  u.dataChanged = true;
  channel_->SaveData(T::UpdateMainDat);
  EXPECT_EQ(waiting(T::UpdateMainDat).payload, u.SaveData());
  // Sending clears the flag, so a second save without a new change would send nothing.
  EXPECT_FALSE(u.dataChanged);
}

TEST_F(ChannelTest, NamesLoseTheirSeparatorsBeforeTheyAreSent) {
  channel_->GetData("G-7", "Dan$;x", T::newUser, start_);
  // In a take-over the last $ separates the new name from the guest's and must survive; the
  // separators before it become underscores. The apostrophe is no separator and stays.
  channel_->GetData("G-7", "O'B$r;ien$gh42", T::googleLogIn, start_);
  channel_->SerchData(T::SerchFriendList, "an$n;", hub_);
  EXPECT_EQ(waiting(T::newUser).payload, "Dan__x");
  EXPECT_EQ(waiting(T::googleLogIn).payload, "O'B_r_ien$gh42");
  EXPECT_EQ(waiting(T::SerchFriendList).payload, "an_n_");
}

TEST_F(ChannelTest, OnlyTheNewUserAnswerSetsTheAccountAndTheName) {
  channel_->GetData("gh42", "gh42", T::newUser, start_);
  answer(T::newUser, "1001");
  EXPECT_EQ(channel_->uDat.userId, 1001);
  EXPECT_EQ(channel_->uDat.userN, "gh42");
  EXPECT_EQ(start_->count("onSuccessfullyData"), 1);

  breakWithAFailedSave();
  reconnect();
  // The reconnect uses the same GetData() path with "0" as owner, so this checks that its answer
  // does not overwrite the account's name.
  answer(T::user, "");
  EXPECT_EQ(channel_->uDat.userN, "gh42");  // the reconnect keeps the name

  channel_->GetData("G-9", "Sam$gh42", T::googleLogIn, start_);
  // The reconnect replayed the failed save, which is still waiting; it is settled here before the
  // take-over is answered.
  answer(T::UpdateMainDat, "");
  answer(T::googleLogIn, "1005");
  EXPECT_EQ(channel_->uDat.userId, 1005);  // the take-over's account is used for the main data
  EXPECT_EQ(channel_->uDat.userN, "gh42");
  // One for the new user and one for the take-over; the reconnect's answer does not start the
  // load.
  EXPECT_EQ(start_->count("onSuccessfullyData"), 2);
}

TEST_F(ChannelTest, ANewUserAnswerThatIsNoAccountNumberIsAFailure) {
  // Empty, negative, not a number, digits followed by a letter, and a number too large for 32
  // bits.
  for (std::string bad : {"", "-1", "abc", "12x", "99999999999"}) {
    // Set to 7 first, so that a rejected answer that still wrote the account would show.
    channel_->uDat.userId = 7;
    channel_->GetData("gh42", "gh42", T::newUser, start_);
    answer(T::newUser, bad);
    EXPECT_EQ(channel_->uDat.userId, 7) << bad;
    EXPECT_TRUE(channel_->ConnectionErrorStop) << bad;
    ASSERT_EQ(channel_->queueDataTo.size(), 1u) << bad;
    EXPECT_EQ(channel_->queueDataTo[0].type, T::newUser);
    // The channel is shared by all five passes, so queue and state are reset. Without this the
    // queue would not hold exactly one request in the next pass.
    channel_->queueDataTo.clear();
    channel_->ConnectionErrorStop = false;
  }
  EXPECT_EQ(start_->count("onSuccessfullyData"), 0);
  EXPECT_EQ(start_->count("ConnectionError"), 5);
}

TEST_F(ChannelTest, EveryAnswerGoesToItsOwnAskerAndSkipsOneThatIsGone) {
  channel_->uDat.userId = 1001;
  channel_->GetData("M", "", T::DataMechanicStation, start_);
  channel_->SerchData(T::checkFriendInvites, "", hub_);  // the hub asks after the start scene
  channel_->SerchData(T::frinedListPrint, "", hub_);
  answer(T::DataMechanicStation, "3$$SR$0");
  EXPECT_EQ(start_->count("onSuccessfullyDataLoadMechanic"), 1);
  EXPECT_EQ(channel_->mechanicStation.MechanicId, "SR");
  answer(T::checkFriendInvites, "2");
  EXPECT_EQ(hub_->calls, (std::vector<std::string>{"CheckFriendInvites:2"}));

  // The step lets the removal finish before the answer arrives, while the request is still
  // waiting.
  world_.destroy(*hubObject_);
  step();
  answer(T::frinedListPrint, "Ann$700$1$0$1002$1");  // nobody to show it to; nothing breaks
  EXPECT_FALSE(channel_->ConnectionErrorStop);

  auto& mission = world_.createObject("Runner").addComponent<RecordingMission>();
  auto& shop = world_.createObject("Shop").addComponent<RecordingShop>();
  channel_->SerchData(T::InserScoreAndGetTopScores, "17$420", &mission);
  channel_->SerchData(T::GetInvitedUserCountLevel, "600", &shop);
  // Answered in the reverse order of sending, so routing by order of arrival would send the text
  // to the wrong screen.
  answer(T::GetInvitedUserCountLevel, "1");
  answer(T::InserScoreAndGetTopScores, "500$Ann$1002");
  EXPECT_EQ(mission.calls, (std::vector<std::string>{"ShowHighestScore:500$Ann$1002"}));
  EXPECT_EQ(shop.calls, (std::vector<std::string>{"ShowInvitedUsers:1"}));
}

TEST_F(ChannelTest, FailureShowsTheWindowQueuesAndTheReconnectReplaysThenDismisses) {
  breakWithAFailedSave();
  EXPECT_TRUE(channel_->ConnectionErrorStop);
  EXPECT_EQ(start_->calls, (std::vector<std::string>{"ConnectionError"}));
  ASSERT_EQ(channel_->queueDataTo.size(), 1u);
  // Copied, because the queue is emptied by the reconnect before the replay is compared with it.
  const std::string save = channel_->queueDataTo[0].dat;

  reconnect();
  // Queueing the probe would replay it on the next reconnect; the queue must still hold just the
  // save.
  fail(T::user);  // the reconnect itself is never queued
  EXPECT_EQ(channel_->queueDataTo.size(), 1u);
  EXPECT_TRUE(channel_->ConnectionErrorStop);

  reconnect();
  answer(T::user, "");
  EXPECT_FALSE(channel_->ConnectionErrorStop);
  EXPECT_TRUE(channel_->queueDataTo.empty());
  EXPECT_EQ(start_->calls.back(), "ConnectionBack");
  // The replay goes out as part of handling the reconnect's answer, with the owner and payload it
  // had at first.
  Sent replay = waiting(T::UpdateMainDat);
  EXPECT_EQ(replay.owner, "M");
  EXPECT_EQ(replay.payload, save);

  fail(T::UpdateMainDat);  // fails again: the window comes back and the save waits again
  EXPECT_TRUE(channel_->ConnectionErrorStop);
  EXPECT_EQ(start_->calls.back(), "ConnectionError");
  ASSERT_EQ(channel_->queueDataTo.size(), 1u);
  reconnect();
  answer(T::user, "");
  answer(T::UpdateMainDat, "");
  EXPECT_FALSE(channel_->ConnectionErrorStop);
  EXPECT_TRUE(channel_->queueDataTo.empty());
  // Once for each successful reconnect; the failed probe and the answered save add none.
  EXPECT_EQ(start_->count("ConnectionBack"), 2);
}

// Checks which entries replace each other in the queue. Fittings are told apart by the rifle they
// belong to, friend requests also by the other player, since both of those share type and owner.
TEST_F(ChannelTest, WhileBrokenWritesWaitOnePerRowAndSearchesAreNotSent) {
  UserDat& u = channel_->uDat;
  u.userId = 1001;
  for (auto [id, name] : {std::pair{5001, "M1"}, {5003, "M3"}}) {
    GunItem g;
    g.gunId = id;
    g.itemName = name;
    u.gunB.push_back(g);
  }
  breakWithAFailedSave();

  channel_->UpdateData(T::UpdateGun, "M1");
  channel_->UpdateData(T::UpdateGun, "M3");
  // Changed after the first fitting was queued, so the expected payload, built from the record
  // further down, holds only if the later call replaced the earlier one.
  u.gunB[0].scope = 7001;
  channel_->UpdateData(T::UpdateGun, "M1");  // replaces M1's earlier fitting, in place
  u.money = 5;
  u.dataChanged = true;
  channel_->SaveData(T::UpdateMainDat);  // replaces the failed save
  channel_->SaveData(T::AddFrined, "1002");
  channel_->SaveData(T::AddFrined, "1003");  // another player: both wait
  channel_->SerchData(T::frinedListPrint, "", hub_);
  // Nothing is tried while the connection is broken: the writes wait in the queue and the search
  // is not sent.
  EXPECT_TRUE(pending().empty());

  struct Want {
    T type;
    std::string owner, payload;
  };
  // Replaced entries keep their old place: the save is still first though it was written again
  // after the fittings, and M1 stays ahead of M3.
  const Want wants[] = {
      {T::UpdateMainDat, "M", u.SaveData()},
      {T::UpdateGun, "5001", u.gunB[0].updateData()},
      {T::UpdateGun, "5003", u.gunB[1].updateData()},
      {T::AddFrined, "1001", "1002"},
      {T::AddFrined, "1001", "1003"},
  };
  ASSERT_EQ(channel_->queueDataTo.size(), std::size(wants));
  for (std::size_t i = 0; i < std::size(wants); ++i) {
    EXPECT_EQ(channel_->queueDataTo[i].type, wants[i].type) << i;
    EXPECT_EQ(channel_->queueDataTo[i].ucre, wants[i].owner) << i;
    EXPECT_EQ(channel_->queueDataTo[i].dat, wants[i].payload) << i;
  }

  reconnect();
  answer(T::user, "");
  auto p = pending();
  ASSERT_EQ(p.size(), std::size(wants));  // replayed in queue order
  for (std::size_t i = 0; i < p.size(); ++i) {
    EXPECT_EQ(p[i].type, typeNumber(wants[i].type));
    EXPECT_EQ(p[i].owner, wants[i].owner);
  }
  // The search was dropped, not delayed, so nothing reaches the hub even after the reconnect.
  EXPECT_TRUE(hub_->calls.empty());
}

TEST_F(ChannelTest, AnAnswerWhileRequestsWaitIsAppliedButTheStateStaysBroken) {
  channel_->GetData("M", "", T::PartsInfo, start_);
  channel_->GetData("M", "", T::GunInfo, start_);
  fail(T::PartsInfo);
  // The failed parts request is still queued, so this answer fills the rifles but must not
  // announce that the connection is back.
  answer(T::GunInfo, "5001$M1$$7001$$7002$1$1");
  EXPECT_EQ(channel_->uDat.gunB.size(), 1u);
  EXPECT_EQ(start_->count("DataLoaded"), 1);
  EXPECT_TRUE(channel_->ConnectionErrorStop);
  EXPECT_EQ(start_->count("ConnectionBack"), 0);

  // With nothing waiting, any answer means the connection is back.
  channel_->queueDataTo.clear();
  channel_->GetData("M", "", T::GunInfo, start_);
  // An empty body is a valid answer and is enough to show that the server replies.
  answer(T::GunInfo, "");
  EXPECT_FALSE(channel_->ConnectionErrorStop);
  EXPECT_EQ(start_->count("ConnectionBack"), 1);
}

// The queued request must keep its asker as well as its text; otherwise the replay would fill the
// station but the load chain would stop there.
TEST_F(ChannelTest, AReplayedRequestStillAnswersItsAsker) {
  channel_->GetData("M", "", T::DataPartsStation, start_);
  fail(T::DataPartsStation);
  reconnect();
  answer(T::user, "");
  answer(T::DataPartsStation, "1$$SP$0");
  EXPECT_EQ(channel_->partsStation.PartsStatId, "SP");
  EXPECT_EQ(start_->count("onSuccessfullyDataLoadParts"), 1);
}

TEST_F(ChannelTest, ATimedOutRequestFailsOnTheRealClock) {
  channel_->GetData("1001", "", T::getDataMain, start_);
  world_.clock().scale = 0;  // a paused game does not stop the time-out
  // Up to 360 steps of 1/60 s make 6 s, one more than the 5 s time-out. The loop ends as soon as
  // the failure is seen, and the bound keeps it from running forever.
  for (int i = 0; i < 6 * 60 && !channel_->ConnectionErrorStop; ++i) step();
  EXPECT_TRUE(channel_->ConnectionErrorStop);
  ASSERT_EQ(channel_->queueDataTo.size(), 1u);
  EXPECT_EQ(channel_->queueDataTo[0].type, T::getDataMain);
}

// An insertion's answer carries only ids, so the channel must remember which item each request was
// for. Taking the last item of the list would go wrong as soon as another one is appended.
TEST_F(ChannelTest, InsertionAnswersGoToTheItemsThatWereSent) {
  UserDat& u = channel_->uDat;
  u.idMain = "M";
  channel_->mechanicStation.MechanicId = "SR";
  // A rifle build: its item and queue row are appended, then the insertion is sent.
  GunItem built;
  built.itemName = "M2";
  u.gunB.push_back(built);
  MechanicQueue row;
  row.name = "M2";
  row.mechanic = "SR";
  row.startBuild = Formater::FormatTime("3/8/2021 10:00:00 AM");
  channel_->mechanicStation.MechanicQueue.push_back(row);
  channel_->SaveData(T::AddGunQueue);
  // A shop rifle arrives before the build's answer.
  GunItem shop;
  shop.itemName = "M6";
  shop.building = true;
  shop.mag = shop.scope = shop.bipod = shop.bullets = -1;
  u.gunB.push_back(shop);
  channel_->SaveData(T::AddGun);
  EXPECT_EQ(waiting(T::AddGun).payload, "M6$NULL$NULL$NULL$NULL$M$0$1");

  // The answer holds the item's id and the queue row's id. The rifle M6 now stands last in the
  // list, yet 5002 belongs to M2, the one sent with this request.
  answer(T::AddGunQueue, "5002$Q8");
  answer(T::AddGun, "5007");
  EXPECT_EQ(u.gunB[0].gunId, 5002);
  EXPECT_EQ(u.gunB[1].gunId, 5007);
  EXPECT_EQ(channel_->mechanicStation.MechanicQueue[0].QueueId, "Q8");

  // Answers that carry no id change nothing.
  GunItem other;
  other.itemName = "M7";
  u.gunB.push_back(other);
  channel_->SaveData(T::AddGun);
  answer(T::AddGun, "");
  // The item stays in the list with id 0, and the empty answer does not count as a connection
  // failure.
  EXPECT_EQ(u.gunB[2].gunId, 0);
  EXPECT_FALSE(channel_->ConnectionErrorStop);
}

TEST_F(ChannelTest, APartInsertionAnsweredAfterItsReplayStillReachesItsRows) {
  UserDat& u = channel_->uDat;
  u.idMain = "M";
  PartsItem part;
  part.nameParts = "Mag30";
  part.type = PartsItem::partsType::mag;
  u.partsB.push_back(part);
  PartsQueue row;
  row.sitemName = "Mag30";
  row.partsStat = "SP";
  channel_->partsStation.partsQueue.push_back(row);
  channel_->SaveData(T::AddPartsQueue);
  // The request fails before the second part is added, so the link to its rows has to survive both
  // the queue and the replay.
  fail(T::AddPartsQueue);
  // Meanwhile a shop part is appended at the end of the list.
  PartsItem scope;
  scope.nameParts = "Scope8x";
  scope.type = PartsItem::partsType::scope;
  scope.building = true;
  u.partsB.push_back(scope);
  reconnect();
  answer(T::user, "");
  answer(T::AddPartsQueue, "7004$Q12");
  EXPECT_EQ(u.partsB[0].partsId, 7004);
  // The shop part was never sent here, so it must not pick up the id.
  EXPECT_EQ(u.partsB[1].partsId, 0);
  EXPECT_EQ(channel_->partsStation.partsQueue[0].QueueId, "Q12");
}

TEST_F(ChannelTest, ListAnswersSkipMalformedRows) {
  channel_->GetData("M", "", T::GunInfo, start_);
  channel_->GetData("M", "", T::PartsInfo, start_);
  // Rows are split at semicolons. The second has too few fields, the third an id that is no number
  // and the fourth is empty; the first and last are kept.
  answer(T::GunInfo, "5001$M1$$7001$$7002$1$1;5002$M2$$;x$M3$$$$$0$1;;5004$M4$$$$$0$0");
  answer(T::PartsInfo, "");
  ASSERT_EQ(channel_->uDat.gunB.size(), 2u);
  EXPECT_EQ(channel_->uDat.gunB[0].gunId, 5001);
  EXPECT_EQ(channel_->uDat.gunB[1].gunId, 5004);
  EXPECT_TRUE(channel_->uDat.partsB.empty());  // an empty list is no rows, not a phantom item
  // Bad rows are skipped one by one: the request itself still succeeds and its asker is told.
  EXPECT_EQ(start_->count("DataLoaded"), 2);
  EXPECT_FALSE(channel_->ConnectionErrorStop);
}

TEST_F(ChannelTest, TheFinishedMissionsAndTheGuestNameReachTheirPlaces) {
  channel_->uDat.userId = 1001;
  channel_->SerchData(T::GetFinishedMissions, "", start_);
  channel_->GetData("0", "", T::getGuestNewUN, start_);
  // No finished missions is a normal answer and leaves an empty list.
  answer(T::GetFinishedMissions, "");
  answer(T::getGuestNewUN, "gh41");
  EXPECT_EQ(channel_->uDat.missionFinished, "");
  EXPECT_EQ(start_->newestGuest, "gh41");
}

TEST_F(ChannelTest, NeitherTheKeyNorAnyBodyReachesTheLog) {
  std::vector<std::string> lines;
  // Collects every line logged from here on, whatever its level. The sink refers to lines, so it
  // has to be removed before that list goes out of scope.
  int sink = plat::Log::addSink([&](plat::Log::Level, std::string_view m) { lines.emplace_back(m); });
  channel_->uDat.idMain = "secret-main-key";
  channel_->GetData("owner-text", "payload-text", T::getDataMain, start_);
  // Three ways to fail are covered: no connection, an HTTP error status, and an answer that is no
  // account number.
  fail(T::getDataMain);
  channel_->GetData("owner-text", "payload-text", T::getDataMain, start_);
  answer(T::getDataMain, "", 503);
  channel_->GetData("owner-text", "payload-text", T::newUser, start_);
  answer(T::newUser, "answer-text");
  plat::Log::removeSink(sink);
  // Without at least one line the loop below would check nothing and still pass.
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) {
    for (const std::string& secret : {kKey, std::string("owner-text"), std::string("payload-text"),
                                      std::string("answer-text"), std::string("secret-main-key")})
      EXPECT_EQ(l.find(secret), std::string::npos) << l;
  }
}

}  // namespace
