#pragma once
// One model of a person's level-of-detail switch: the renderers that draw it. They sit on the
// person's body parts (and on the pieces riding on them), beside the parts' colliders, so showing
// or hiding a model changes only what is drawn: colliders, bodies and poses stay as they are
// whichever model shows, for the shot, for the other people's sight checks and for a fallen body.
// A renderer may belong to both models (the bare body); the switch shows it when either shows.

#include <string_view>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/component.h"

class LodModel : public plat::ComponentT<LodModel> {
 public:
  static constexpr std::string_view kTypeName = "LodModel";

  std::vector<plat::Ref<plat::Renderer>> renderers;

  void show(bool on);

  void visitFields(plat::FieldVisitor& v) override { v("renderers", renderers); }
};
