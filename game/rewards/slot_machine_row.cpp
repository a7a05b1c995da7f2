/*
 * Moves a reel by rewriting its local y. No index of the current symbol is kept: the symbols are
 * read back from that height. onStart draws a step count and starts the spin routine, whose last
 * act is to call finishRow on the machine. stopHeight walks the same steps on a plain number, so a
 * stop can be worked out without moving the reel.
 */
#include "game/rewards/slot_machine_row.h"

#include <cmath>

#include "game/rewards/slot_machine.h"
#include "platform/core/random.h"

namespace {
constexpr float kTolerance = 0.01f;
}  // namespace

void SlotMachineRow::visitFields(plat::FieldVisitor& v) {
  v("rowImagePos", rowImagePos)("rangeSpins", rangeSpins)("slotMachine", slotMachine);
}

float SlotMachineRow::height() const { return transform().localPosition().y; }

void SlotMachineRow::setHeight(float y) {
  plat::Vec3 p = transform().localPosition();
  p.y = y;
  transform().setLocalPosition(p);
}

float SlotMachineRow::stepFrom(float y) {
  // The wrap comes before the step, so a step never ends at 0.57: from -0.57 the height goes to
  // 0.57 and on to 0.51 in one call.
  if (y <= kWrapBelow) y = kWrapTo;
  return y - kStep;
}

std::optional<std::size_t> SlotMachineRow::nearestEntry(float y) const {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < rowImagePos.size(); ++i)
    if (!best || std::fabs(rowImagePos[i].yPos - y) < std::fabs(rowImagePos[*best].yPos - y)) best = i;
  return best;
}

std::int32_t SlotMachineRow::drawSteps() const {
  // Without both bounds the spin takes no steps, yet it still snaps the reel and reports to the
  // machine.
  if (rangeSpins.size() < 2) return 0;
  return plat::Random::rangeExclusive(rangeSpins[0], rangeSpins[1]);
}

float SlotMachineRow::stopHeight(float start, std::int32_t steps) const {
  float y = start;
  for (std::int32_t i = 0; i < steps; ++i) y = stepFrom(y);
  std::optional<std::size_t> at = nearestEntry(y);
  return at ? rowImagePos[*at].yPos : y;
}

void SlotMachineRow::onStart(SlotMachine& machine) {
  slotMachine = &machine;
  startRoutine(spin(drawSteps()));
}

plat::Routine SlotMachineRow::spin(std::int32_t steps) {
  for (std::int32_t i = 0; i < steps; ++i) {
    setHeight(stepFrom(height()));
    co_await plat::waitSeconds(kStepSeconds);
  }
  // The steps add up small rounding errors: the reel rests exactly on the nearest entry, so that
  // the exact reading finds it.
  if (std::optional<std::size_t> at = nearestEntry(height())) setHeight(rowImagePos[*at].yPos);
  if (SlotMachine* machine = slotMachine.get()) machine->finishRow();
}

const SlotMAchineRowInfo* SlotMachineRow::entryAfter(std::optional<std::size_t> index, int offset) const {
  if (!index) return nullptr;
  auto n = std::ptrdiff_t(rowImagePos.size());
  // The remainder keeps the sign of the dividend: index 0 with offset -1 on a strip of 9 gives -1,
  // and adding 9 yields entry 8.
  std::ptrdiff_t at = (std::ptrdiff_t(*index) + offset) % n;
  if (at < 0) at += n;
  return &rowImagePos[std::size_t(at)];
}

const SlotMAchineRowInfo* SlotMachineRow::getImageOnPosition(int offset) const {
  float y = height();
  for (std::size_t i = 0; i < rowImagePos.size(); ++i)
    if (rowImagePos[i].yPos == y) return entryAfter(i, offset);
  return nullptr;
}

const SlotMAchineRowInfo* SlotMachineRow::getImageOnPositionAr(int offset) const {
  std::optional<std::size_t> at = nearestEntry(height());
  if (!at || std::fabs(rowImagePos[*at].yPos - height()) > kTolerance) return nullptr;
  return entryAfter(at, offset);
}
