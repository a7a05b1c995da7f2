#pragma once
// The slot machine's and the daily bonus's component types and the "DayliBonus/" record type.

namespace plat {
class ComponentRegistry;
}

void registerSlotsComponents(plat::ComponentRegistry& registry);
