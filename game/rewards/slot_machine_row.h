#pragma once
// One reel of the slot machine. The reel moves along its local height: a step moves it down 0.06,
// and at -0.563 or below it first wraps to 0.57, so it runs through 19 resting heights. A spin takes
// a random number of steps from `rangeSpins` and snaps the reel onto the strip entry nearest its
// height. The strip is circular: reading past either end continues at the other.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/rewards/slot_machine_symbols.h"
#include "platform/scene/component.h"
#include "platform/time/routine.h"

class SlotMachine;

class SlotMachineRow : public plat::ComponentT<SlotMachineRow> {
 public:
  static constexpr std::string_view kTypeName = "SlotMachineRow";
  static constexpr float kStep = 0.06f;
  static constexpr float kWrapBelow = -0.563f;
  static constexpr float kWrapTo = 0.57f;
  static constexpr float kStepSeconds = 0.022f;

  std::vector<SlotMAchineRowInfo> rowImagePos;  // the strip, in order
  std::vector<std::int32_t> rangeSpins{0, 1};   // lowest and one past the highest step count
  plat::Ref<SlotMachine> slotMachine;           // set on the first spin

  void visitFields(plat::FieldVisitor& v) override;

  // Starts the reel: it turns its steps and then tells the machine it stopped.
  void onStart(SlotMachine& machine);
  // The entry `offset` places after the one whose height equals the reel's exactly (-1 the top
  // row, 0 the middle, 1 the bottom); none when no entry has that height.
  const SlotMAchineRowInfo* getImageOnPosition(int offset) const;
  // The same, for the entry within 0.01 of the reel's height.
  const SlotMAchineRowInfo* getImageOnPositionAr(int offset) const;

  float height() const;
  void setHeight(float y);
  // One step from height y.
  static float stepFrom(float y);
  // The strip entry nearest height y; none for an empty strip.
  std::optional<std::size_t> nearestEntry(float y) const;
  // The number of steps a spin takes, from the engine's random source.
  std::int32_t drawSteps() const;
  // The reel's height after `steps` steps from `start`, snapped onto the strip.
  float stopHeight(float start, std::int32_t steps) const;

 private:
  plat::Routine spin(std::int32_t steps);
  const SlotMAchineRowInfo* entryAfter(std::optional<std::size_t> index, int offset) const;
};
