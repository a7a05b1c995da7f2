#pragma once
// The view controller's scene-set bullet list; its first bullet is handed to the rifle at start.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/fields.h"

class Bullet {
 public:
  enum class BulletTipe { Explosive = 0, Normal = 1, Tracer = 2, ArmorPircing = 3 };
  std::string Name;
  float speedMs = 880;
  BulletTipe bulletType = BulletTipe::Normal;
  void visitFields(plat::FieldVisitor& v) { v("Name", Name)("speedMs", speedMs)("bulletType", bulletType); }
};
std::span<const std::string_view> enumNames(Bullet::BulletTipe);

class Bullets {
 public:
  std::string Name;
  std::vector<Bullet> avalebleBulletsInGun;
  void visitFields(plat::FieldVisitor& v) { v("Name", Name)("avalebleBulletsInGun", avalebleBulletsInGun); }
};
