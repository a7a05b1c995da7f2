// The gold shop played through the sniper program's script against the sniper-server program: a
// gold pack bought in the desktop store, its replayed receipt refused, a bonus bought with gold and
// a rewarded video watched, all of it still there when the game starts again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/apps/cli_run.h"
#include "tests/server/server_process.h"

namespace {

namespace fs = std::filesystem;
using sniperCli::runSniper;

// Gives each test its own folder, database, port and server process. The process id in the folder
// name keeps parallel runs apart, and clearing the folder first removes what an earlier run with
// the same id left.
class ShopCli : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / ("sniper_shop_cli_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // The temporary stream closes at the end of this statement, so the key is on disk before the
    // game reads it. The server gets the same string directly, and the two have to match.
    std::ofstream(dir / "key") << key << "\n";
    port = server::testing::freeLoopbackPort();
    server = std::make_unique<server::testing::ServerProcess>(SNIPER_SERVER_BIN, port,
                                                              "sqlite:" + (dir / "store.db").string(), key);
    ASSERT_TRUE(server->waitReady());
  }
  void TearDown() override {
    // The server goes first because its database lies in the folder removed next.
    server.reset();
    fs::remove_all(dir);
  }
  // Each call starts the game anew on the same data folder and server, which is how a second call
  // sees what the first one left.
  sniperCli::CliRun play(const std::string& script) {
    std::string args = "--headless --seed 5 --content " CONTENT_DIR " --data " + (dir / "data").string() +
                       " --server http://127.0.0.1:" + std::to_string(port) + "//GetData.php --key-file " +
                       (dir / "key").string() + " --script -";
    return runSniper(args, script, 240);
  }

  std::string key = std::string(64, 'k');
  fs::path dir;
  int port = 0;
  std::unique_ptr<server::testing::ServerProcess> server;
};

// Both runs share these steps. The closing newline lets more commands be appended directly.
constexpr const char* kIntoHub = R"(wait-for **/StartScreen(Clone)/PlayButton 10
wait 1
tap **/StartScreen(Clone)/PlayButton
wait-for HubRunner 20
wait 3
)";

// The gold can be followed through the replies: 100 at first, 650 after the pack of 550, 620 after
// a bonus costing 30, and 622 after the video. Reaching 620 also shows that the refused replay
// added nothing.
TEST_F(ShopCli, PacksBonusesAndVideosThroughTheStoreAndTheServer) {
  std::string first = std::string(R"(wait-for **/StartScreen(Clone)/LoginButtonGuest 10
tap **/StartScreen(Clone)/LoginButtonGuest
wait 1
skip-tutorial
)") + kIntoHub + R"(tap **/DailyBonusWindow(Clone)/BackButtonDailyBonus
wait 3
text MainCanvas/SafeScreenArea/TopRow/Gold
tap MainCanvas/SafeScreenArea/TopRow/AddMoney
wait-for **/ShopWindow(Clone) 5
tap **/GoldPackButtons(Clone)/gold_550
store state
store complete
wait 3
text MainCanvas/SafeScreenArea/TopRow/Gold
tap **/GoldPackButtons(Clone)/gold_550
store replay
wait 1
text **/OneButtonDialog(Clone)/Title
tap **/OneButtonDialog(Clone)/OK
tap **/ShopWindow(Clone)/Bonus
tap **/ShopCard(Clone)/CurencyPack
text **/ConfirmDialog(Clone)/Title
tap **/ConfirmDialog(Clone)/Yes
text MainCanvas/SafeScreenArea/TopRow/Gold
exists MainCanvas/SafeScreenArea/TopRow/Bonus
advert ready Rewarded_Android yes
wait 6
exists MainCanvas/SafeScreenArea/TopRow/GoldBonus2x
tap MainCanvas/SafeScreenArea/TopRow/GoldBonus2x
tap **/AdsOfferWindow(Clone)/bPlay
advert state
advert finish
wait 3
text MainCanvas/SafeScreenArea/TopRow/Gold
wait 2
quit
)";
  auto r = play(first);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // Each reply is searched for on its own, so their order is not checked.
  for (const char* line :
       {"ok 100\n", "ok confirming gold_550\n", "ok 650\n",
        "ok Faild DuplicateTransaction please try again.\n", "ok Are you sure you want to buy bonus?\n",
        "ok 620\n", "ok showing Rewarded_Android\n", "ok 622\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;

  // The next start of the game has what was bought: the gold on the server, the bonus running.
  auto again = play(std::string(kIntoHub) + R"(text MainCanvas/SafeScreenArea/TopRow/Gold
exists MainCanvas/SafeScreenArea/TopRow/Bonus
quit
)");
  ASSERT_EQ(again.exitCode, 0) << again.out;
  // Here the two replies must be adjacent, which ties "true" to the bonus. This run has no guest
  // login steps and still reaches the hub.
  EXPECT_NE(again.out.find("ok 622\nok true\n"), std::string::npos) << again.out;
}

}  // namespace
