/*
 * Gives a world a fallback advert service that never has a video. Shows are queued and reported as
 * Failed at the next beginFrameInput, so callers still get their finished event. The lookup adds
 * this fallback only when the world has no Adverts system.
 */
#include "platform/services/adverts.h"

#include <array>

namespace plat {
namespace {

class NoAdverts : public Adverts {
 public:
  void initialize(const std::string&, bool) override { initialized_ = true; }
  bool initialized() const override { return initialized_; }
  bool isReady(std::string_view) const override { return false; }
  void show(const std::string& placement) override { asked_.push_back(placement); }
  void beginFrameInput() override {
    std::vector<std::string> now;
    // Emptied before the handlers run, so a show asked from a finished handler waits for the next
    // call.
    now.swap(asked_);
    for (const std::string& p : now) finished.invoke(p, AdvertResult::Failed);
  }

 private:
  bool initialized_ = false;
  std::vector<std::string> asked_;
};

constexpr std::array<std::string_view, 3> kResults{"Finished", "Skipped", "Failed"};

}  // namespace

std::string_view advertResultName(AdvertResult result) { return kResults[std::size_t(result)]; }

Adverts& Adverts::of(World& world) {
  if (auto* s = world.system<Adverts>()) return *s;
  return world.addSystem<NoAdverts>();
}

}  // namespace plat
