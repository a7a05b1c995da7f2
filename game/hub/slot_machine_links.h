#pragma once
// What the hub camera calls on the slot machine that sits on its slot machine camera: open the
// machine's screen when the player taps the machine, close it on back. Found on the camera's
// object by this interface, so the hub does not depend on the rewards module.

#include <cstdint>

class SlotMachineLinks {
 public:
  virtual ~SlotMachineLinks() = default;
  // The buy offer, the building screen or the machine, with the hub's build time.
  virtual void onStart(std::int32_t buildTime) = 0;
  virtual void Quit() = 0;
};
