#pragma once
// The device's video advertising service: started once with the game's identifier, asked whether
// a placement ("Rewarded_Android", "Interstitial_Android") has a video ready, asked to show one,
// and reporting through the events below from a later frame: a video started, an error, and a
// video's end with its result.
//
// The world holds one implementation as a system; game code reaches it with Adverts::of.

#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/scene/world.h"

namespace plat {

enum class AdvertResult { Finished, Skipped, Failed };
std::string_view advertResultName(AdvertResult result);

class Adverts : public WorldSystem {
 public:
  // testMode asks for the service's test videos; a game in production passes false.
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool initialized() const = 0;
  virtual bool isReady(std::string_view placement) const = 0;
  // Shows the placement's video; `finished` follows (Failed at once when none is ready).
  virtual void show(const std::string& placement) = 0;

  Event<const std::string&> started;
  Event<const std::string&> error;
  Event<const std::string&, AdvertResult> finished;

  // The world's implementation; one that never has a video when the world has none.
  static Adverts& of(World& world);
};

}  // namespace plat
