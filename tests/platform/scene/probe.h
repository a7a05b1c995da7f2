/*
 * Gives lifecycle tests a component that appends "label.hook" to one log for each hook it gets, so
 * a test can compare the exact order of calls. The execution order is a template parameter because
 * it is a compile-time constant of the type.
 */
#pragma once
// A component that records its hooks into a shared log, for lifecycle tests.

#include <string>
#include <vector>

#include "platform/scene/world.h"

namespace plat::testing_support {

// The static lives as long as the process, so each fixture must clear it before a test counts on
// its contents.
inline std::vector<std::string>& hookLog() {
  static std::vector<std::string> log;
  return log;
}

template <int Order>
struct ProbeT : ComponentT<ProbeT<Order>> {
  static constexpr std::string_view kTypeName = "Probe";
  static constexpr int kExecutionOrder = Order;
  explicit ProbeT(std::string l = {}) : label(std::move(l)) {}
  std::string label;
  void note(const char* hook) { hookLog().push_back(label + "." + hook); }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void onDestroy() override { note("onDestroy"); }
  void visitFields(FieldVisitor& v) override { v("label", label); }
};
using Probe = ProbeT<0>;

inline Probe& addProbe(GameObject& o, std::string label) { return o.addComponent<Probe>(std::move(label)); }

}  // namespace plat::testing_support
