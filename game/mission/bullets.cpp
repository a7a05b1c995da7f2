#include "game/mission/bullets.h"

#include <array>

namespace {
// The order must follow BulletTipe's values, so Tracer (2) is the third name.
constexpr std::array<std::string_view, 4> kNames = {"Explosive", "Normal", "Tracer", "ArmorPircing"};
}

std::span<const std::string_view> enumNames(Bullet::BulletTipe) { return kNames; }
