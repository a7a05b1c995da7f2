#pragma once
// The game's side of the video advertising service: it starts the service with the game's
// identifier, shows rewarded videos ("Rewarded_Android", 2 gold each, at most one paid per 10 s)
// and interstitial videos after missions, and tells the hub when a rewarded video can be shown.
// Lives as long as the hub; the first live instance is the class-wide self().

#include <cstdint>
#include <string>

#include "game/ui/advert_hook.h"
#include "platform/scene/component.h"
#include "platform/services/adverts.h"

class Ads : public plat::ComponentT<Ads>, public AdvertHook {
 public:
  static constexpr std::string_view kTypeName = "Ads";
  static constexpr std::string_view kRewarded = "Rewarded_Android";
  static constexpr std::string_view kInterstitial = "Interstitial_Android";
  static constexpr std::int32_t kVideoGold = 2;
  static constexpr float kPaidVideoRest = 10;

  static Ads* self() { return self_.get(); }

  // The service's game identifier (the configuration's advertGameId unless the scene sets one).
  std::string gameId;
  bool canAdGold = true;
  std::int32_t CountTryPlayAds = 0;

  void visitFields(plat::FieldVisitor& v) override { v("gameId", gameId); }
  void awake() override { Initialize(); }
  void onDestroy() override;

  Ads* Initialize();
  bool PlayAd() override;
  bool AdIsReady() override;
  void PlayNormalAd() override;
  // The service's report that a video ended.
  void onAdvertFinished(const std::string& placement, plat::AdvertResult result);

 private:
  plat::Routine interstitial();
  plat::Routine restAfterPaidVideo();
  plat::Adverts& service();

  static inline plat::Ref<Ads> self_;
  int finishedHandler_ = 0;
};
