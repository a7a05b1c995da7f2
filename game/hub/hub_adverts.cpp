// MainGameRuner: the rewarded-video checks and the gold-bars video offer.

#include "game/hub/main_game_runer.h"
#include "game/ui/advert_hook.h"
#include "game/ui/widget_tree.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"

// The flag is set only past both tests, so calls made before an advert is ready leave the next
// call free to try again, and the routine is started once.
void MainGameRuner::checkAdverts() {
  if (adRoutineStarted_) return;
  AdvertHook* ads = AdvertHook::current();
  if (!ads || !ads->AdIsReady()) return;
  adRoutineStarted_ = true;
  startRoutine(fiveMinuteRoutine());
}

plat::Routine MainGameRuner::fiveMinuteRoutine() {
  while (true) {
    refreshAdverts();
    // The refresh comes before the wait, so the first check is not held back by the 300 seconds
    // (five minutes).
    co_await plat::waitSeconds(300);
  }
}

void MainGameRuner::refreshAdverts() {
  AdvertHook* ads = AdvertHook::current();
  // Without a hook the last known state stays and canPlayAds is not raised.
  if (!ads) return;
  canPlayAd = ads->AdIsReady();
  if (goldBonus2x) goldBonus2x->setActive(canPlayAd);
  canPlayAds.invoke();
}

void MainGameRuner::ShowAdOnGoldenBars() {
  if (!adsOfferWindow || adsOffer_) return;
  plat::GameObject& window = plat::instantiate(*adsOfferWindow, windowParent());
  adsOffer_ = &window;
  setInputLocked(true);
  plat::Ref<MainGameRuner> me = this;
  // Shared by both buttons. Only playing uses up the offer; going back leaves canPlayAd as it was.
  // Input is unlocked either way.
  auto close = [me](bool play) {
    if (!me) return;
    if (me->adsOffer_) plat::World::current().destroy(*me->adsOffer_);
    me->adsOffer_.reset();
    if (play) {
      if (AdvertHook* ads = AdvertHook::current()) ads->PlayAd();
      // A used offer stays off until the next readiness check.
      me->canPlayAd = false;
      if (me->goldBonus2x) me->goldBonus2x->setActive(false);
      me->canPlayAds.invoke();
    }
    me->alowRotateCam();
  };
  if (auto* back = widgets::findChildComponent<plat::Button>(window, "bBack"))
    back->onClick.add([close] { close(false); });
  if (auto* play = widgets::findChildComponent<plat::Button>(window, "bPlay"))
    play->onClick.add([close] { close(true); });
}
