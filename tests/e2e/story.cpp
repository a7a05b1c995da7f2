/*
 * Plays one long scripted game on several devices against the real server and checks the channel's
 * state along the way. Most steps go through act(), which sends the requests, waits for the
 * answers and, when the plan names the step, breaks the connection around it and demands a full
 * recovery. The order of steps matters, since ids, rows and friendships left by one are used by
 * later ones. The devices have their own worlds and channels but share the static server key. At
 * the end a new device signs in to the first account and must load back what was saved.
 */
#include "tests/e2e/story.h"

#include <gtest/gtest.h>

#include "game/profile/formater.h"

namespace e2e {

namespace {

// The four slots start at -1, which cannot be mistaken for a fitted part, as the story expects ids
// from the server to be above 0. The shop's rifle comes already built, a queued one does not.
GunItem newRifle(const std::string& name, bool built) {
  GunItem g;
  g.itemName = name;
  g.building = built;
  g.mag = g.scope = g.bipod = g.bullets = -1;
  return g;
}

// Puts the rifle and its queue row, tied by the same name, into the local lists before sending,
// because SaveData is given just the request type. gunId and QueueId come with the answer, so read
// them after act() has returned.
void queueRifleBuild(SaveDataC& c, const std::string& name, const std::string& start, bool gold) {
  c.uDat.gunB.push_back(newRifle(name, false));
  MechanicQueue row;
  row.name = name;
  row.mechanic = c.mechanicStation.MechanicId;
  row.startBuild = Formater::FormatTime(start);
  row.boughtType = gold;
  c.mechanicStation.MechanicQueue.push_back(row);
  c.SaveData(T::AddGunQueue);
}

bool contains(const std::vector<std::string>& calls, const std::string& text) {
  for (const auto& c : calls)
    if (c.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

// The first match wins, so a second fault point with the same step name is never used. The pointer
// leads into plan_; null means the step runs without a fault.
const FaultPoint* Story::faultAt(const std::string& at) const {
  for (const auto& f : plan_)
    if (f.at == at) return &f;
  return nullptr;
}

// A failed ASSERT in here ends this method but not run(), which goes on with its next line.
void Story::act(Device& d, const std::string& at, const std::function<void()>& send,
                const std::function<void()>& whileBroken) {
  // Several devices share the process; requests started between frames must see their own world.
  d.world().makeCurrent();
  const FaultPoint* f = faultAt(at);
  if (!f) {
    send();
    ASSERT_TRUE(d.settle()) << at;
    EXPECT_FALSE(d.channel().ConnectionErrorStop) << at;
    return;
  }
  // stopServer takes precedence: the point's fault and type are then ignored.
  if (f->stopServer) {
    rig_.stopServer();
  } else {
    rig_.proxy.setFault(f->fault, f->type);
  }
  // Counted before sending, because earlier steps may have recorded errors on this device; the
  // planned fault has to add at least one.
  int errors = d.start().count("ConnectionError");
  send();
  ASSERT_TRUE(d.settle()) << at;
  EXPECT_TRUE(d.channel().ConnectionErrorStop) << at;
  EXPECT_GT(d.start().count("ConnectionError"), errors) << at;
  EXPECT_FALSE(d.channel().queueDataTo.empty()) << at;
  ++faultsSeen_;
  if (whileBroken) {
    whileBroken();
    EXPECT_TRUE(d.settle());
  }
  if (f->stopServer) {
    // Taken after whileBroken, so the requests it queued belong to the count that a failed
    // reconnect must leave unchanged.
    std::size_t waiting = d.channel().queueDataTo.size();
    EXPECT_FALSE(d.reconnect()) << at;  // still down: the window stays, the reconnect is not queued
    EXPECT_EQ(d.channel().queueDataTo.size(), waiting);
    // The proxy returns on its old port, so the address in use stays valid for the replay.
    rig_.startServer();
  } else {
    rig_.proxy.setFault(Fault::None);
  }
  EXPECT_TRUE(d.reconnect()) << at;
  EXPECT_TRUE(d.channel().queueDataTo.empty()) << at;
}

void Story::run() {
  // S1: a new guest and the start-up load chain.
  Device a;
  std::string guest = a.newGuest();
  ASSERT_FALSE(guest.empty());
  act(a, "startup", [&] { a.signIn(guest, guest); });
  SaveDataC& ca = a.channel();
  EXPECT_GT(ca.uDat.userId, 0);
  EXPECT_EQ(ca.uDat.userN, guest);
  ASSERT_TRUE(ca.uDat.idMain);
  EXPECT_EQ(ca.uDat.idMain->size(), 32u);
  EXPECT_EQ(ca.uDat.money, 1000);
  EXPECT_EQ(ca.uDat.gold, 100);
  EXPECT_EQ(ca.mechanicStation.level, 1);
  EXPECT_EQ(ca.mechanicStation.MechanicId.size(), 32u);
  EXPECT_EQ(ca.partsStation.PartsStatId.size(), 32u);
  EXPECT_EQ(a.start().loaded, 7);  // station answers and five lists: the chain reached its end
  EXPECT_TRUE(ca.uDat.gunB.empty());
  EXPECT_TRUE(ca.uDat.partsB.empty());
  EXPECT_EQ(ca.uDat.missionFinished, "");

  // S2: build two rifles, cancel the first (the second moves up), skip the second with gold.
  act(a, "build", [&] { queueRifleBuild(ca, "M2", "3/8/2021 10:00:00 AM", false); });
  EXPECT_GT(ca.uDat.gunB.back().gunId, 0);
  EXPECT_EQ(ca.mechanicStation.MechanicQueue.back().QueueId.size(), 32u);
  act(a, "build2", [&] { queueRifleBuild(ca, "M3", "3/8/2021 11:00:00 AM", true); });
  EXPECT_GT(ca.uDat.gunB.back().gunId, ca.uDat.gunB.front().gunId);
  // M3 was queued for 11:00 behind M2's 10:00; cancelling M2 at 10:20 gives M3 that start time.
  // The story removes M2 from the local rifle list itself.
  act(a, "cancel", [&] {
    ca.UpdateData(T::UpdateQueueMechanic, "M3", "3/8/2021 10:20:00 AM");
    ca.DeleteData(T::DropMechanicQueueAndGun, "M2");
    ca.uDat.FindAndRemoveRemoveRowFromGun("M2");
  });
  // Unlike the cancel, this drops the queue row and keeps the rifle. The last device expects M3
  // back from the server as built.
  act(a, "skip", [&] {
    ca.DeleteData(T::DropMechanicQueue, "M3");
    ca.uDat.SetGunBuilded("M3");
  });
  EXPECT_TRUE(ca.mechanicStation.MechanicQueue.empty());

  // S3: upgrade the rifle station: started with money, then finished.
  act(a, "upgrade", [&] {
    ca.mechanicStation.startUpgrading = Formater::FormatTime("3/8/2021 12:00:00 PM");
    ca.SaveData(T::UpdateMechanicStation);
  });
  // The same request type carries the start and the finish. Level 1 at sign-in must be 2 on the
  // last device.
  act(a, "upgraded", [&] {
    ca.mechanicStation.finishUpgrade(false);
    ca.SaveData(T::UpdateMechanicStation);
  });

  // S4: a won mission posts its score and reads the top lists.
  act(a, "score", [&] { ca.SerchData(T::InserScoreAndGetTopScores, "17$420", &a.mission()); });
  // The request "17$420" joins mission and score, and the answer has to start with 420, the name
  // and the account number. It is a substring match, so more rows may follow.
  EXPECT_TRUE(
      contains(a.mission().calls, "ShowHighestScore:420$" + guest + "$" + std::to_string(ca.uDat.userId)));
  act(a, "friends-scores", [&] { ca.SerchData(T::GetTopScoresFriends, "17", &a.mission()); });
  EXPECT_TRUE(contains(a.mission().calls, "ShowHighestScoreFriends:420$"));

  // S7: shop items get their ids, and the rifle is fitted and selected with them.
  act(a, "shop", [&] {
    ca.uDat.gunB.push_back(newRifle("M6", true));
    ca.SaveData(T::AddGun);
    PartsItem scope;
    scope.nameParts = "Scope8x";
    scope.type = PartsItem::partsType::scope;
    scope.building = true;
    ca.uDat.partsB.push_back(scope);
    ca.SaveData(T::AddParts);
  });
  GunItem* m6 = ca.uDat.FindRowOfGunGetClass("M6");
  ASSERT_TRUE(m6);
  EXPECT_GT(m6->gunId, 0);
  ASSERT_TRUE(ca.uDat.FindRowOfParts("Scope8x"));
  // Read after the step, since the server assigns the id; the fit below stores it in the rifle's
  // scope slot.
  std::int32_t scopeId = ca.uDat.FindRowOfParts("Scope8x")->partsId;
  EXPECT_GT(scopeId, 0);
  // UpdateData gets just the rifle's name, so the scope must be in the local row before the call.
  act(a, "fit", [&] {
    ca.uDat.FindRowOfGunGetClass("M6")->scope = scopeId;
    ca.UpdateData(T::UpdateGun, "M6");
    ca.UpdateData(T::updateLastSelectedGun, "M6");
  });

  // S8: the hub's partial saves of the main data; while broken they wait instead of being lost.
  act(
      a, "partial",
      [&] {
        ca.uDat.buyedPlayingMachine = true;
        ca.uDat.startBuildPlayingMachine = "1/1/0001 12:00:00 AM";
        ca.UpdateData(T::updatePlayingMachine);
        ca.uDat.daysPlayingInRow = 3;
        ca.uDat.lastLogInTime = "3/9/2021 8:00:00 AM";
        ca.UpdateData(T::updateDaysOfPlaying);
      },
      [&] {
        // Sent while the connection is down, so this value reaches the server through the replay;
        // the last device must still read 6.
        ca.uDat.guideFinished = 6;
        ca.UpdateData(T::updateGuideInfo);
      });
  // whileBroken runs just under a fault. Without one the guide progress is saved here, so both
  // kinds of run end with the same data. A fault planned for "guide" is not reached when "partial"
  // has one too.
  if (!faultAt("partial")) {
    ca.uDat.guideFinished = 6;
    act(a, "guide", [&] { ca.UpdateData(T::updateGuideInfo); });
  }
  act(a, "bonus", [&] {
    ca.uDat.UpdateBuyedBonus("DoubleReward", "3/8/2021 9:00:00 AM");
    ca.UpdateData(T::updateBuyedBonus);
    ca.uDat.money = 1500;
    ca.uDat.xpPoints = 320;
    ca.uDat.dataChanged = true;
    ca.SaveData(T::UpdateMainDat);
  });

  // S5: friends: a request, its count, acceptance, the list.
  Device b;
  std::string guestB = b.newGuest();
  b.signIn(guestB, guestB);
  SaveDataC& cb = b.channel();
  ASSERT_GT(cb.uDat.userId, ca.uDat.userId);
  act(a, "befriend", [&] { ca.SaveData(T::AddFrined, std::to_string(cb.uDat.userId)); });
  act(b, "invites", [&] { cb.SerchData(T::checkFriendInvites, "", &b.hub()); });
  EXPECT_TRUE(contains(b.hub().calls, "CheckFriendInvites:1")) << ::testing::PrintToString(b.hub().calls);
  act(b, "accept", [&] { cb.UpdateData(T::AcceptFriendReq, std::to_string(ca.uDat.userId)); });
  act(a, "list", [&] { ca.SerchData(T::frinedListPrint, "", &a.hub()); });
  EXPECT_TRUE(
      contains(a.hub().calls, "ShowFriends:" + guestB + "$0$1$1$" + std::to_string(cb.uDat.userId) + "$0"));

  // S9: names with separators, a search that tries to smuggle in a field, a wrong key.
  Device c;
  c.signIn("G-7", "O'Brien$;");
  // The $ and the ; each become an underscore while the apostrophe stays. A raw $ would add a
  // field to answers such as 420$name$id.
  EXPECT_EQ(c.channel().uDat.userN, "O'Brien__");
  act(a, "name",
      [&] { ca.SerchData(T::findUserNaFromId, std::to_string(c.channel().uDat.userId), &a.hub()); });
  EXPECT_TRUE(contains(a.hub().calls, "printUsername:O'Brien__"));
  act(a, "search", [&] { ca.SerchData(T::SerchFriendList, "x&type=3&UseDat=1", &a.hub()); });
  EXPECT_TRUE(contains(a.hub().calls, "SerchFriends:"));
  {
    // The key is static and shared by the devices, so it is kept here and put back before the
    // reconnect, whose replay the server must accept. act() is not used, as a fault point cannot
    // describe a wrong key.
    std::string key = SaveDataC::chKe;
    SaveDataC::chKe = "wrong";
    c.world().makeCurrent();
    int errors = c.start().count("ConnectionError");
    c.channel().SerchData(T::checkFriendInvites, "", &c.hub());
    EXPECT_TRUE(c.settle());
    EXPECT_TRUE(c.channel().ConnectionErrorStop)
        << ::testing::PrintToString(c.hub().calls);  // 403 is a failure, shown as the error window
    EXPECT_EQ(c.start().count("ConnectionError"), errors + 1);
    SaveDataC::chKe = key;
    EXPECT_TRUE(c.reconnect());
    EXPECT_TRUE(contains(c.hub().calls, "CheckFriendInvites:0"));  // the replay answered its asker
  }

  // A later start of the game sees everything that was saved.
  Device again;
  // A new device has its own empty channel, so the values below must have come from the server.
  again.signIn(guest, guest);
  SaveDataC& cr = again.channel();
  EXPECT_EQ(again.start().loaded, 7);
  EXPECT_EQ(cr.uDat.money, 1500);
  EXPECT_EQ(cr.uDat.xpPoints, 320);
  EXPECT_EQ(cr.uDat.guideFinished, 6);
  EXPECT_EQ(cr.uDat.daysPlayingInRow, 3);
  EXPECT_TRUE(cr.uDat.buyedPlayingMachine);
  EXPECT_EQ(cr.uDat.buyedBonus, "DoubleReward");
  EXPECT_EQ(cr.uDat.friendAdded, 1);
  EXPECT_EQ(cr.uDat.missionFinished, "17");
  EXPECT_EQ(cr.mechanicStation.level, 2);
  EXPECT_TRUE(cr.mechanicStation.MechanicQueue.empty());
  // M2 was cancelled, which leaves M3 from the queue and M6 from the shop, in the order they were
  // added.
  ASSERT_EQ(cr.uDat.gunB.size(), 2u);
  EXPECT_EQ(cr.uDat.gunB[0].itemName, "M3");
  EXPECT_TRUE(cr.uDat.gunB[0].building);
  EXPECT_EQ(cr.uDat.gunB[1].itemName, "M6");
  EXPECT_EQ(cr.uDat.gunB[1].scope, scopeId);
  EXPECT_TRUE(cr.uDat.gunB[1].selectedGun);
  ASSERT_EQ(cr.uDat.partsB.size(), 1u);
  EXPECT_EQ(cr.uDat.partsB[0].nameParts, "Scope8x");
}

}  // namespace e2e
