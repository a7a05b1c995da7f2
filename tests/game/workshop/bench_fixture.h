#pragma once
// The workshop benches as a player meets them: the shipped hub on the headless engine, signed in
// as a fresh guest on the real game server, a station opened with a world tap, its buttons pressed
// through the UI's buttons, and the wall clock moved. A restart loads the account from the server
// again into a fresh hub.

#include <string>
#include <vector>

#include "game/profile/date_time.h"
#include "game/profile/formater.h"
#include "game/ui/widget_tree.h"
#include "game/workshop/mechanich_bench_sc.h"
#include "platform/ui/selectable.h"
#include "tests/game/hub/hub_fixture.h"

namespace bench_testing {

using namespace hub_testing;

inline std::vector<std::string> columns(const std::string& row) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t bar; (bar = row.find('|', from)) != std::string::npos; from = bar + 1)
    out.push_back(row.substr(from, bar - from));
  out.push_back(row.substr(from));
  return out;
}

class BenchTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    signInGuest();
  }
  // The hub opened with this purse and these station levels (sent to the server first, so a
  // restart finds them).
  MainGameRuner& open(int money, int gold, int rifleLevel = 1, int partsLevel = 1) {
    channel->uDat.money = money;
    channel->uDat.gold = gold;
    channel->uDat.dataChanged = true;
    channel->SaveData(TransportData::dataTrasport::UpdateMainDat);
    channel->mechanicStation.level = rifleLevel;
    channel->SaveData(TransportData::dataTrasport::UpdateMechanicStation);
    channel->partsStation.level = partsLevel;
    channel->SaveData(TransportData::dataTrasport::UpdatePartsStation);
    EXPECT_TRUE(settle());
    return openHub();
  }
  MechanichBenchSc& openBench(bool rifle) {
    EXPECT_TRUE(CameraControlMain::self()->handleHit(rifle ? "BenchWeaponCreft" : "BenchParts"));
    CameraControlMain* cam = CameraControlMain::self();
    MechanichBenchSc* bench = rifle ? cam->mechanichBenchSc.get() : cam->partsBenchSc.get();
    EXPECT_NE(bench, nullptr);
    engine.step();
    return *bench;
  }
  void leaveStation() {
    CameraControlMain::self()->goBackOnCamera();
    engine.step();
  }
  // The game closed and started again: the account loaded from the server into a fresh hub.
  MainGameRuner& restart() {
    EXPECT_TRUE(settle());
    world().unloadScene("MainGarage");
    engine.step();
    engine.step();
    channel->uDat.ClearGuns();
    channel->uDat.ClearParts();
    channel->mechanicStation = MechanicStation();
    channel->partsStation = PartsStation();
    channel->GetData(std::to_string(channel->uDat.userId), "", TransportData::dataTrasport::getDataMain,
                     startScene);
    EXPECT_TRUE(settle());
    EXPECT_TRUE(settle());
    return openHub();
  }

  plat::GameObject* child(plat::GameObject* root, std::string_view name) {
    return root ? widgets::findChild(*root, name) : nullptr;
  }
  // Presses the button `name` below `root` (its first match, depth first) as a tap does.
  bool press(plat::GameObject* root, std::string_view name) {
    plat::GameObject* o = child(root, name);
    auto* b = o ? o->getComponent<plat::Button>() : nullptr;
    if (!b || !o->activeInHierarchy() || !b->interactable()) return false;
    b->press();
    engine.step();
    return true;
  }
  bool pressIn(plat::GameObject* root, std::string_view group, std::string_view name) {
    return press(child(root, group), name);
  }
  std::string text(plat::GameObject* root, std::string_view name) {
    plat::GameObject* o = child(root, name);
    auto* t = o ? o->getComponent<plat::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  bool shown(plat::GameObject* root, std::string_view name) {
    plat::GameObject* o = child(root, name);
    return o && o->activeInHierarchy();
  }
  // "Yes" or "No" of the open confirmation dialog.
  bool answer(MechanichBenchSc& bench, std::string_view button) {
    plat::GameObject* d = bench.openDialog();
    return d && press(d, button);
  }
  void clockAdvance(double seconds) {
    engine.wallClock().advance(std::chrono::microseconds(std::int64_t(seconds * 1e6)));
    engine.step();
  }
  void clockTo(plat::TimePoint t) {
    engine.wallClock().set(t);
    engine.step();
  }
  plat::TimePoint now() { return engine.wallClock().utcNow(); }
  itemInfoComponent* item(MainGameRuner& hub, itemInfo::partsType kind, std::string_view name) {
    for (auto& i : hub.catalogueOf(kind))
      if (i && i->object().name() == name) return i.get();
    return nullptr;
  }
  std::vector<std::string> queueRows() { return snapshotBlock(serverRows(), 4); }
};

}  // namespace bench_testing
