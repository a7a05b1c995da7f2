/*
 * Connects the platform's adverts service to the hub. One instance subscribes to the service's
 * finished signal; a rewarded video that ends as Finished queues gold on the hub and starts a rest
 * during which further ones pay nothing. Interstitials run as a routine that polls until one is
 * ready or it gives up.
 */
#include "game/rewards/ads.h"

#include "game/hub/animations_to_play.h"
#include "game/hub/main_game_runer.h"
#include "platform/core/application.h"
#include "platform/scene/world.h"

plat::Adverts& Ads::service() { return plat::Adverts::of(*object().world()); }

Ads* Ads::Initialize() {
  // A second instance gets the first one back and subscribes to nothing, so one ended video is not
  // reported twice.
  if (self_) return self_.get();
  self_ = this;
  AdvertHook::setCurrent(this, this);
  if (gameId.empty()) gameId = plat::Application::config().advertGameId;
  plat::Adverts& ads = service();
  ads.initialize(gameId, false);
  plat::Ref<Ads> me = this;
  finishedHandler_ = ads.finished.add([me](const std::string& placement, plat::AdvertResult result) {
    if (me) me->onAdvertFinished(placement, result);
  });
  return this;
}

void Ads::onDestroy() {
  // An instance that is not the current one has no subscription to remove and must leave self_
  // alone.
  if (self_.get() != this) return;
  if (auto* ads = object().world()->system<plat::Adverts>()) ads->finished.remove(finishedHandler_);
  self_.reset();
}

bool Ads::AdIsReady() { return service().isReady(kRewarded); }

bool Ads::PlayAd() {
  if (!AdIsReady()) return false;
  service().show(std::string(kRewarded));
  return true;
}

void Ads::onAdvertFinished(const std::string& placement, plat::AdvertResult result) {
  bool rewarded = placement == kRewarded || placement == "Rewarded_iOS";
  if (!rewarded || result != plat::AdvertResult::Finished || !canAdGold) return;
  if (MainGameRuner* hub = MainGameRuner::self()) {
    hub->UpdateMoney();
    hub->addAnimationToQueue({animationsToPlay::Awards::gold, kVideoGold, ""});
    if (hub->goldBonus2x) hub->goldBonus2x->setActive(false);
    hub->canPlayAd = false;
    hub->canPlayAds.invoke();
  }
  canAdGold = false;
  startRoutine(restAfterPaidVideo());
}

plat::Routine Ads::restAfterPaidVideo() {
  co_await plat::waitRealSeconds(kPaidVideoRest);
  canAdGold = true;
}

void Ads::PlayNormalAd() { startRoutine(interstitial()); }

plat::Routine Ads::interstitial() {
  // Ten tries half a second apart, so it gives up after about 5 seconds; the counter then starts
  // from 0 for the next call.
  while (CountTryPlayAds < 10) {
    if (service().isReady(kInterstitial)) {
      service().show(std::string(kInterstitial));
      break;
    }
    ++CountTryPlayAds;
    co_await plat::waitRealSeconds(0.5f);
  }
  CountTryPlayAds = 0;
}
