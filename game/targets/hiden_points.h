#pragma once
// An authoring aid: a list of hide points. The hide points people use are the runner's.

#include <vector>

#include "game/profile/spesel_list.h"
#include "game/targets/ports/stops.h"
#include "platform/scene/component.h"

class HidenPoints : public plat::ComponentT<HidenPoints> {
 public:
  static constexpr std::string_view kTypeName = "HidenPoints";
  std::vector<Stops> targets;
  speselList wisitedpints{1};
  void start() override { wisitedpints = speselList(int(targets.size())); }
  void visitFields(plat::FieldVisitor& v) override { v("targets", targets); }
};
