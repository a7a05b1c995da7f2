#pragma once
// Marks a runner that takes the carried values (the chosen offer, the settings) at start. A map
// opened without it has no offer: no objectives, no bodyguards, no end by itself.
//
// Its fields are the class-wide carried values themselves, so a script (`get`/`set` on the
// runner's "StaticValue") can give a mission the bought bonus or the zoom guide, or change the
// carried settings a restart takes. `gameSet` has fields only while settings are carried.

#include <optional>

#include "game/mission/play_enum_names.h"
#include "game/profile/static_value.h"
#include "platform/scene/component.h"

// The settings' fields under their own names, for scripts and inspectors.
inline void visitSettings(plat::FieldVisitor& v, std::string_view name,
                          std::optional<GameSettings>& settings) {
  if (!settings) return;
  v.visit(name, plat::RecordField{[&g = *settings](plat::FieldVisitor& inner) {
            inner("graphicSetings", g.graphicSetings)("gameDifficulty", g.gameDifficulty)("music", g.music)(
                "sound", g.sound)("notifications", g.notifications)("sensitivity", g.sensitivity)(
                "useZoomSlider", g.useZoomSlider);
          }});
}

class StaticValueComponent : public plat::ComponentT<StaticValueComponent> {
 public:
  static constexpr std::string_view kTypeName = "StaticValue";

  void visitFields(plat::FieldVisitor& v) override {
    v("ernedMoney", StaticValue::ernedMoney)("debug", StaticValue::debug)(
        "bonusBuyed", StaticValue::bonusBuyed)("guideZoom", StaticValue::guideZoom);
    visitSettings(v, "gameSet", StaticValue::gameSet);
  }
};
