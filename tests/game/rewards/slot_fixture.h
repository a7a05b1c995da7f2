#pragma once
// The shipped hub signed in on the real game server, with helpers for the slot machine on its
// slot machine camera: opening it as a tap on the machine does, pressing the controls of its
// windows, and steering the reels onto chosen stops.

#include <string>
#include <string_view>

#include "game/rewards/slot_machine.h"
#include "platform/ui/graphic.h"
#include "tests/game/hub/hub_fixture.h"

namespace slot_testing {

inline constexpr std::string_view kWindows = "MainCanvas/SafeScreenArea/";

class SlotTest : public hub_testing::HubTest {
 protected:
  plat::GameObject* at(std::string_view path) { return world().findByPath(path); }
  plat::GameObject* window(std::string_view path) { return at(std::string(kWindows) + std::string(path)); }
  bool shown(std::string_view path) {
    plat::GameObject* o = window(path);
    return o && o->activeInHierarchy();
  }
  std::string text(std::string_view path) {
    plat::GameObject* o = window(path);
    auto* t = o ? o->getComponent<plat::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  // Presses the button at the window path as a tap would (nothing when it is not interactable).
  void press(std::string_view path) {
    plat::GameObject* o = window(path);
    ASSERT_NE(o, nullptr) << path;
    auto* b = o->getComponent<plat::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->press();
    engine.step();
  }
  bool interactable(std::string_view path) {
    plat::GameObject* o = window(path);
    auto* b = o ? o->getComponent<plat::Button>() : nullptr;
    return b && b->isInteractable();
  }
  SlotMachine& machine() { return *at("PlayingMachine/PlayingMachineCam")->getComponent<SlotMachine>(); }
  // The player taps the machine in the garage.
  SlotMachine& openMachine() {
    EXPECT_TRUE(CameraControlMain::self()->handleHit("PlayingMachine"));
    engine.step();
    return machine();
  }
  // Sets each reel's step range so that the next spin stops it at the height given (one of the
  // resting heights), from wherever it stands.
  void steerReels(SlotMachine& m, const std::array<float, 3>& heights) {
    for (std::size_t r = 0; r < 3; ++r) {
      SlotMachineRow* row = m.rows[r].get();
      ASSERT_NE(row, nullptr);
      int steps = -1;
      for (int n = 19 * int(r + 1); n < 19 * int(r + 2); ++n)
        if (row->stopHeight(row->height(), n) == heights[r]) steps = n;
      ASSERT_GE(steps, 0) << "no stop at " << heights[r];
      row->rangeSpins = {steps, steps + 1};
    }
  }
  // The resting height at which the reel shows `symbol` in its middle row.
  static float heightOf(const SlotMachineRow& row, SlotMAchineRowInfo::name symbol) {
    for (std::size_t i = 1; i + 1 < row.rowImagePos.size(); ++i)
      if (row.rowImagePos[i].imageName == symbol) return row.rowImagePos[i].yPos;
    ADD_FAILURE() << "no such symbol on the reel";
    return 0;
  }
};

}  // namespace slot_testing
