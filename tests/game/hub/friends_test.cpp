// Friends end to end: two copies of the game (each its own engine, data folder, start scene with
// the server channel, and the shipped hub) signed in as two guests on one real game server over
// loopback, tapping through the friend list: search by name, a request, its alert, the accept,
// both lists, the removal, and a broken channel that changes no row. Then the row rules of the
// window on answers given to it.

#include <memory>

#include "game/hub/friend_list_c.h"
#include "platform/headless/script_driver.h"
#include "platform/ui/graphic.h"
#include "tests/game/hub/hub_fixture.h"

using namespace hub_testing;
using T = TransportData::dataTrasport;

namespace {

constexpr const char* kList = "MainCanvas/SafeScreenArea/FriendListWindow(Clone)";
constexpr const char* kAlert = "MainCanvas/SafeScreenArea/SettingsButtonGroup/SettingsButton/AlertImage";

// One copy of the game, up to its hub.
class Device {
 public:
  Device() {
    StartRig r = makeStartRig(engine);
    content = r.content;
    channel = r.channel;
    startScene = r.startScene;
    controller = r.controller;
    board = r.board;
  }
  // The game runs one world; with two in one process, the one acted on is made current first.
  plat::World& world() { return engine.world(); }
  bool pump(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
      engine.step();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  bool settle() {
    auto& client = plat::net::HttpSystem::of(world()).client();
    return pump([&] { return client.inFlight() == 0; });
  }
  // A fresh guest as the start screen makes one; answers its name.
  std::string signInGuest() {
    world().makeCurrent();
    channel->GetData(std::to_string(channel->uDat.userId), "", T::getGuestNewUN, startScene);
    EXPECT_TRUE(settle());
    std::string name = "gh" + std::to_string(std::stoi(startScene->newestGuest.substr(2)) + 1);
    channel->GetData(name, name, T::newUser, startScene);
    EXPECT_TRUE(settle());
    EXPECT_TRUE(channel->uDat.idMain.has_value());
    return name;
  }
  MainGameRuner& openHub() {
    world().makeCurrent();
    // A day the player has already been in: a first visit's daily bonus would cover the settings.
    if (channel->uDat.lastLogInTime.empty())
      channel->uDat.lastLogInTime = Formater::FormatTime(engine.wallClock().utcNow());
    plat::Scene& s = world().createScene("MainGarage");
    world().setActiveScene(s);
    content->buildScene("MainGarage", s);
    // Players past the tutorial: its windows would cover the settings button.
    if (plat::GameObject* guide = world().findByPath("Guide")) world().destroy(*guide);
    MissionBoard::setCurrent(board, board);
    engine.step();
    hub_ = world().findByPath("HubRunner")->getComponent<MainGameRuner>();
    hub_->StartAllAinmations();
    engine.step();
    EXPECT_TRUE(settle());  // the pending requests' count
    return *hub_;
  }
  MainGameRuner& hub() { return *hub_; }
  std::string run(const std::string& line) {
    world().makeCurrent();
    return driver.reply(line);
  }
  void tap(const std::string& path) { ASSERT_EQ(run("tap " + path), "ok") << path; }
  bool exists(const std::string& path) { return run("exists " + path) == "ok true"; }
  std::string text(const std::string& path) {
    std::string r = run("text " + path);
    return r.rfind("ok", 0) == 0 ? (r.size() > 3 ? r.substr(3) : "") : "<" + r + ">";
  }
  // Through the settings button's menu; the list's first answer has arrived.
  void openFriends() {
    tap("MainCanvas/SafeScreenArea/SettingsButtonGroup/SettingsButton");
    tap("MainCanvas/SafeScreenArea/SettingsMenu(Clone)/FriendListButtonMeni");
    ASSERT_TRUE(exists(kList));
    ASSERT_TRUE(settle());
    engine.step();
  }
  void closeFriends() {
    tap(std::string(kList) + "/backButton");
    engine.runFor(0.2);
  }
  FriendListC& list() { return *world().findByPath(kList)->getComponent<FriendListC>(); }
  std::string row(int i) { return std::string(kList) + "/Rows/Viewport/FriendList/" + std::to_string(i); }
  std::string info(const char* child) { return std::string(kList) + "/userInfo/" + child; }
  void search(const std::string& name) {
    tap(std::string(kList) + "/serchFriendByName");
    ASSERT_EQ(run("type " + name), "ok");
    ASSERT_TRUE(settle());
    engine.step();
  }

  plat::headless::Engine engine{plat::headless::EngineConfig{.wallClockStart = at(2026, 3, 10, 12)}};
  plat::headless::ScriptDriver driver{engine};
  plat::Content* content = nullptr;
  SaveDataC* channel = nullptr;
  channel_testing::RecordingStartScene* startScene = nullptr;
  RecordingStartController* controller = nullptr;
  FixtureBoard* board = nullptr;

 private:
  MainGameRuner* hub_ = nullptr;
};

// The server's friend_link row of two accounts as the snapshot prints it.
std::string linkRow(std::int32_t a, std::int32_t b, std::int32_t requester, int accepted) {
  return "\n" + std::to_string(std::min(a, b)) + "|" + std::to_string(std::max(a, b)) + "|" +
         std::to_string(requester) + "|" + std::to_string(accepted) + "|\n";
}

class FriendsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticValue::reset();
    registerAllComponents();
  }
  void TearDown() override { StaticValue::reset(); }
  e2e::Rig rig;
};

}  // namespace

TEST_F(FriendsTest, TwoPlayersFindEachOtherBecomeFriendsAndPartAgain) {
  Device ann, bob;
  std::string annName = ann.signInGuest();
  std::string bobName = bob.signInGuest();
  ann.openHub();
  // Ann has played a little: 700 points are level 3.
  ann.hub().playerLevelXp = 700;
  ann.hub().SaveMainDatX();
  ann.hub().SaveMainDat();
  ASSERT_TRUE(ann.settle());

  ann.openFriends();
  EXPECT_FALSE(ann.exists(ann.row(0))) << "no friends yet";
  ann.search(bobName);
  ASSERT_TRUE(ann.exists(ann.row(0)));
  EXPECT_EQ(ann.text(ann.row(0) + "/Text"), bobName);
  EXPECT_FALSE(ann.exists(ann.row(0) + "/AcceptImg"));
  ann.tap(ann.row(0));
  EXPECT_EQ(ann.text(ann.info("Fname")), bobName);
  EXPECT_EQ(ann.text(ann.info("level")), "Level: 1");
  EXPECT_EQ(ann.text(ann.info("status")), "");
  EXPECT_TRUE(ann.exists(ann.info("addFriend")));
  EXPECT_FALSE(ann.exists(ann.info("removeFriend")));
  ann.tap(ann.info("addFriend"));
  EXPECT_EQ(ann.text(ann.info("status")), "Status: Requested");
  EXPECT_FALSE(ann.exists(ann.info("addFriend")));
  EXPECT_TRUE(ann.exists(ann.info("removeFriend")));
  ASSERT_TRUE(ann.settle());
  const std::int32_t a = ann.channel->uDat.userId, b = bob.channel->uDat.userId;
  EXPECT_NE(rig.backend.snapshot().find(linkRow(a, b, a, 0)), std::string::npos);

  // Bob's hub asks at start: the request waits for him.
  bob.openHub();
  EXPECT_EQ(bob.hub().countFriendInvite, 1);
  EXPECT_TRUE(bob.exists(kAlert));
  bob.tap("MainCanvas/SafeScreenArea/SettingsButtonGroup/SettingsButton");
  EXPECT_TRUE(bob.exists("MainCanvas/SafeScreenArea/SettingsMenu(Clone)/FriendListButtonMeni/AlertImage"));
  bob.tap("MainCanvas/SafeScreenArea/SettingsMenu(Clone)/FriendListButtonMeni");
  ASSERT_TRUE(bob.settle());
  bob.engine.step();
  ASSERT_TRUE(bob.exists(bob.row(0)));
  EXPECT_EQ(bob.text(bob.row(0) + "/Text"), annName);
  EXPECT_TRUE(bob.exists(bob.row(0) + "/AcceptImg"));
  bob.tap(bob.row(0));
  EXPECT_EQ(bob.text(bob.info("level")), "Level: 3");
  EXPECT_EQ(bob.text(bob.info("status")), "Status: Requested");
  EXPECT_TRUE(bob.exists(bob.info("AcceptFriend")));
  EXPECT_TRUE(bob.exists(bob.info("removeFriend")));
  EXPECT_FALSE(bob.exists(bob.info("addFriend")));
  bob.tap(bob.info("AcceptFriend"));
  EXPECT_EQ(bob.text(bob.info("status")), "Status: Accepted");
  EXPECT_FALSE(bob.exists(bob.row(0) + "/AcceptImg"));
  EXPECT_EQ(bob.hub().countFriendInvite, 0);
  EXPECT_FALSE(bob.exists(kAlert));
  ASSERT_TRUE(bob.settle());
  EXPECT_NE(rig.backend.snapshot().find(linkRow(a, b, a, 1)), std::string::npos);

  // Both lists, as each opens it again.
  bob.closeFriends();
  bob.openFriends();
  bob.tap(bob.row(0));
  EXPECT_EQ(bob.text(bob.row(0) + "/Text"), annName);
  EXPECT_EQ(bob.text(bob.info("status")), "Status: Acepted");
  EXPECT_EQ(bob.text(bob.info("level")), "Level: 3");
  ann.closeFriends();
  ann.openFriends();
  ASSERT_TRUE(ann.exists(ann.row(0)));
  EXPECT_FALSE(ann.exists(ann.row(1)));
  ann.tap(ann.row(0));
  EXPECT_EQ(ann.text(ann.row(0) + "/Text"), bobName);
  EXPECT_EQ(ann.text(ann.info("status")), "Status: Acepted");
  EXPECT_EQ(ann.text(ann.info("level")), "Level: 1");
  EXPECT_TRUE(ann.exists(ann.info("removeFriend")));

  // Ann removes Bob: his list no longer has her.
  ann.tap(ann.info("removeFriend"));
  EXPECT_EQ(ann.text(ann.info("status")), "Status: Removed");
  EXPECT_TRUE(ann.exists(ann.info("addFriend")));
  ASSERT_TRUE(ann.settle());
  bob.closeFriends();
  bob.openFriends();
  EXPECT_FALSE(bob.exists(bob.row(0)));
  std::string rows = rig.backend.snapshot();
  EXPECT_EQ(rows.find(linkRow(a, b, a, 0)), std::string::npos);
  EXPECT_EQ(rows.find(linkRow(a, b, a, 1)), std::string::npos);
}

// With the channel broken (the error window up), a tap on a friend control changes neither the row
// nor the server, and nothing waits to be sent later.
TEST_F(FriendsTest, NothingChangesWhileTheChannelIsBroken) {
  Device ann, bob;
  ann.signInGuest();
  std::string bobName = bob.signInGuest();
  ann.openHub();
  ann.openFriends();
  ann.search(bobName);
  ann.tap(ann.row(0));
  ASSERT_TRUE(ann.exists(ann.info("addFriend")));

  rig.proxy.setFault(e2e::Fault::Status500);
  ann.hub().SaveMainDat();  // any request: it fails and breaks the channel
  ann.hub().money += 1;
  ann.hub().SaveMainDatX();
  ann.hub().SaveMainDat();
  ASSERT_TRUE(ann.pump([&] { return ann.channel->ConnectionErrorStop; }));
  std::string rowsBefore = rig.backend.snapshot();
  ann.tap(ann.info("addFriend"));
  EXPECT_EQ(ann.text(ann.info("status")), "");
  EXPECT_TRUE(ann.exists(ann.info("addFriend")));
  EXPECT_EQ(ann.list().friendRow[0].Status, 0);
  for (const DataListC& waiting : ann.channel->queueDataTo) EXPECT_NE(waiting.type, T::AddFrined);

  // Back online, the same tap sends the request.
  rig.proxy.setFault(e2e::Fault::None);
  ann.channel->GetData("0", "", T::user, ann.startScene);
  ASSERT_TRUE(ann.pump([&] { return !ann.channel->ConnectionErrorStop; }));
  ASSERT_TRUE(ann.settle());
  ann.tap(ann.info("addFriend"));
  EXPECT_EQ(ann.text(ann.info("status")), "Status: Requested");
  ASSERT_TRUE(ann.settle());
  EXPECT_NE(rig.backend.snapshot(), rowsBefore);
}

// The window's rules on answers handed to it as the server would send them.
TEST_F(FriendsTest, RowsShowTheirRelationAndEachControlActsOncePerSelection) {
  Device ann;
  ann.signInGuest();
  MainGameRuner& hub = ann.openHub();
  ann.openFriends();
  FriendListC& list = ann.list();
  hub.countFriendInvite = 2;
  // A request waiting for this player, an outgoing request, a stranger, then a broken row.
  list.ShowSerchResault("Ann$700$1$0$42$1;Cid$100$1$0$43$0;Dee$5000$0$0$44$0;Eve$x$1$0$45$0;Fay$1$0$0$46$0");
  ann.engine.step();
  EXPECT_EQ(list.friendRow.size(), 3u) << "a row that does not read ends the list";
  EXPECT_TRUE(ann.exists(ann.row(0) + "/AcceptImg"));
  EXPECT_FALSE(ann.exists(ann.row(1) + "/AcceptImg"));

  struct Case {
    int row;
    const char* level;
    const char* status;
    bool add, remove, accept;
  };
  for (Case c : {Case{0, "Level: 3", "Status: Requested", false, true, true},
                 Case{1, "Level: 1", "Status: Requested", false, true, false},
                 Case{2, "Level: 6", "", true, false, false}}) {
    ann.tap(ann.row(c.row));
    EXPECT_EQ(ann.text(ann.info("level")), c.level) << c.row;
    EXPECT_EQ(ann.text(ann.info("status")), c.status) << c.row;
    EXPECT_EQ(ann.exists(ann.info("addFriend")), c.add) << c.row;
    EXPECT_EQ(ann.exists(ann.info("removeFriend")), c.remove) << c.row;
    EXPECT_EQ(ann.exists(ann.info("AcceptFriend")), c.accept) << c.row;
  }

  // Removing an outgoing request leaves the count of requests waiting for this player.
  ann.tap(ann.row(1));
  ann.tap(ann.info("removeFriend"));
  EXPECT_EQ(hub.countFriendInvite, 2);
  // Removing the request that waits for this player lowers it, once however often it is pressed.
  ann.tap(ann.row(0));
  auto& http = plat::net::HttpSystem::of(ann.world()).client();
  ASSERT_TRUE(ann.settle());
  list.RemoveFriendClick();
  EXPECT_EQ(http.inFlight(), 1);
  list.RemoveFriendClick();
  EXPECT_EQ(http.inFlight(), 1) << "a second press sends nothing";
  EXPECT_EQ(hub.countFriendInvite, 1);
  EXPECT_FALSE(ann.exists(ann.row(0) + "/AcceptImg"));
  ASSERT_TRUE(ann.settle());

  // An empty field asks for the friend list; a second search while one is pending sends nothing.
  list.SerchFrind();
  EXPECT_EQ(http.inFlight(), 1);
  list.SerchFrind();
  EXPECT_EQ(http.inFlight(), 1);
  EXPECT_TRUE(list.friendRow.empty());
  EXPECT_FALSE(ann.exists(ann.info("Fname"))) << "the panel goes with the rows it spoke of";
  ASSERT_TRUE(ann.settle());
}

// Names from the server are shown as they are: no markup, no pattern.
TEST_F(FriendsTest, ANameIsShownAsPlainText) {
  Device ann;
  ann.signInGuest();
  ann.openHub();
  ann.openFriends();
  ann.list().ShowSerchResault("{0} %s <b>x</b>$0$0$0$9$0");
  ann.engine.step();
  ann.tap(ann.row(0));
  EXPECT_EQ(ann.text(ann.row(0) + "/Text"), "{0} %s <b>x</b>");
  EXPECT_EQ(ann.text(ann.info("Fname")), "{0} %s <b>x</b>");
}

// An invitation: this device knows who invited the player. The server's answer that nobody is
// recorded (-1 in the game's terms, asked for with request 40) records the inviter (41), sends
// the inviter a friend request (32) and shows the inviter's name (43) in the invited-user window.
TEST_F(FriendsTest, TheInvitedUserWindowRecordsTheInviterAndShowsTheName) {
  Device ann, bob;
  std::string annName = ann.signInGuest();
  bob.signInGuest();
  MainGameRuner& hub = bob.openHub();
  const std::int32_t a = ann.channel->uDat.userId, b = bob.channel->uDat.userId;
  hub.friendInvitedIds = std::to_string(a);
  hub.checkInvitedUser("-1");
  const std::string window = "MainCanvas/SafeScreenArea/InvitedUserWindow(Clone)";
  ASSERT_TRUE(bob.exists(window));
  EXPECT_TRUE(bob.exists(window + "/TitleText"));
  EXPECT_FALSE(bob.exists(window + "/WarningText"));
  EXPECT_FALSE(hub.canSelectObject());
  ASSERT_TRUE(bob.settle());
  EXPECT_EQ(bob.text(window + "/Text"), annName);
  std::string rows = rig.backend.snapshot();
  EXPECT_NE(rows.find(linkRow(a, b, b, 0)), std::string::npos) << rows;
  EXPECT_NE(rows.find("|" + std::to_string(a) + "|\n--"), std::string::npos)
      << "invited_by, the player row's last column";
  bob.tap(window + "/OkButton");
  bob.engine.runFor(0.2);
  EXPECT_FALSE(bob.exists(window));
  EXPECT_TRUE(hub.canSelectObject());

  // Asked again, the server names the recorded inviter and the window shows the name once more.
  bob.channel->SerchData(T::GetInvitedUserFromn, "", &hub);
  ASSERT_TRUE(bob.settle());
  ASSERT_TRUE(bob.exists(window));
  ASSERT_TRUE(bob.settle());
  EXPECT_EQ(bob.text(window + "/Text"), annName);
  // An empty answer (nobody invited Ann) opens nothing.
  bob.tap(window + "/OkButton");
  hub.checkInvitedUser("");
  bob.engine.step();
  EXPECT_FALSE(bob.exists(window));
}
