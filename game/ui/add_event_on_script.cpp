/*
 * Passes drags, from pointer events or called by name, to the remembered rifle view and drops them
 * when none is open.
 */
#include "game/ui/add_event_on_script.h"

RifleViewHook* addEventOnScript::bench() {
  // A handle not yet filled also reads null, so both cases fetch the current one.
  if (!bench_.get()) bench_ = RifleViewHook::handle();
  return bench_.get();
}

void addEventOnScript::StartDarg() {
  if (RifleViewHook* b = bench()) b->StarRotateGun();
}

void addEventOnScript::Darg() {
  if (RifleViewHook* b = bench()) b->RotateGun();
}

bool addEventOnScript::invoke(std::string_view method, std::string_view) {
  if (method == "StartDarg") {
    StartDarg();
    return true;
  }
  if (method == "Darg") {
    Darg();
    return true;
  }
  return false;
}
