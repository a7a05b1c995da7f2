/*
 * Registers the slot machine and daily bonus components with the given registry, and
 * DailyBonusInfo, which is plain data and not a component, as a record type.
 */
#include "game/rewards/register_slots.h"

#include "game/rewards/daily_bonus.h"
#include "game/rewards/daily_bonus_info.h"
#include "game/rewards/daily_bonus_item.h"
#include "game/rewards/slot_machine.h"
#include "game/rewards/slot_machine_row.h"
#include "platform/content/record_registry.h"
#include "platform/scene/registry.h"

void registerSlotsComponents(plat::ComponentRegistry& registry) {
  registry.add<SlotMachine>();
  registry.add<SlotMachineRow>();
  registry.add<DailyBonus>();
  registry.add<DailyBonusItem>();
  plat::registerRecordType<DailyBonusInfo>();
}
