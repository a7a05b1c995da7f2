#include "components.h"

#include "game/ui/register_game_ui.h"
#include "platform/anim/register.h"
#include "platform/audio/register.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_system.h"

void registerAllComponents() {
  plat::ComponentRegistry& r = plat::ComponentRegistry::global();
  plat::registerUiComponents(r);
  plat::registerPhysicsComponents(r);
  plat::registerNavComponents(r);
  plat::registerAnimComponents(r);
  plat::registerRenderComponents(r);
  plat::registerAudioComponents(r);
  registerGameUiComponents(r);
}
