#pragma once
// Post-processing: a volume with effects switched on and off by name ("Bloom", "Vignette"...).
// Game code switches whole volumes through their objects; the front end applies the effects of
// the active volumes, highest priority last.

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace plat {

struct PostEffect {
  std::string name;
  bool enabled = true;
  void visitFields(FieldVisitor& v) { v("name", name)("enabled", enabled); }
};

class PostProcessVolume : public ComponentT<PostProcessVolume> {
 public:
  static constexpr std::string_view kTypeName = "PostProcessVolume";

  bool isGlobal = true;
  float weight = 1;
  float priority = 0;
  std::vector<PostEffect> effects;

  // False for an effect the volume does not have.
  bool effectEnabled(std::string_view name) const;
  // Adds the effect when missing.
  void setEffectEnabled(std::string_view name, bool enabled);

  void visitFields(FieldVisitor& v) override {
    v("isGlobal", isGlobal)("weight", weight)("priority", priority)("effects", effects);
  }
};

}  // namespace plat
