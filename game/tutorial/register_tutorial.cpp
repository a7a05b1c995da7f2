/*
 * Adds Guide, the one component type listed here, to the caller's registry.
 */
#include "game/tutorial/register_tutorial.h"

#include "game/tutorial/guide.h"
#include "platform/scene/registry.h"

void registerTutorialComponents(plat::ComponentRegistry& registry) { registry.add<Guide>(); }
