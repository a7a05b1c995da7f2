/*
 * Holds the parts of the test types that need one definition: the names of Kind, the log that
 * Probe writes its hooks to, and the registration the fixtures run before they load content.
 */
#include "test_components.h"

#include "platform/content/record_registry.h"
#include "platform/scene/registry.h"

namespace content_test {

std::span<const std::string_view> enumNames(Kind) {
  // Listed in the order of Kind's values, Slow 0 and Fast 1; static, so the returned span stays
  // valid.
  static constexpr std::string_view kNames[] = {"Slow", "Fast"};
  return kNames;
}

std::vector<std::string>& probeLog() {
  static std::vector<std::string> log;
  return log;
}

void Probe::awake() {
  // A reference left unset is logged as "none".
  probeLog().push_back("awake " + object().name() +
                       " target=" + (target ? target->name() : std::string("none")));
}
void Probe::onEnable() { probeLog().push_back("onEnable " + object().name()); }

void registerTestTypes() {
  auto& components = ComponentRegistry::global();
  components.add<Mover>();
  components.add<Label>();
  components.add<Clicker>();
  components.add<Hand>();
  components.add<Probe>();
  registerRecordType<ShopItem>();
  registerRecordType<Bonus>();
}

}  // namespace content_test
