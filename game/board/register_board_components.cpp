/*
 * Adds two component types to the caller's registry and keeps no state itself.
 */
#include "game/board/register_board_components.h"

#include "game/board/all_mision_info_sc.h"
#include "game/board/select_mision_sript.h"
#include "platform/scene/registry.h"

void registerBoardComponents(plat::ComponentRegistry& r) {
  r.add<AllMisionInfoSc>();
  r.add<SelectMisionSript>();
}
