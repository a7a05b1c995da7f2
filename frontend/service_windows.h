#pragma once
// The desktop store's and advert service's windows, over everything in the window front end:
//   - the purchase confirmation: while a purchase waits, "Buy 550 Gold for EUR 4,99?" with Buy
//     and Cancel (Buy completes it, Cancel refuses it);
//   - the advert video: while a video is shown, a short countdown the player may skip; it counts
//     as watched when the countdown ends.
// Both are made of the engine's own interface objects in a scene of their own, so clicks reach them
// through the same event system as the game's buttons.

#include "platform/core/ref.h"
#include "platform/scene/world.h"
#include "platform/services/desktop_adverts.h"
#include "platform/services/desktop_store.h"
#include "platform/ui/graphic.h"

namespace frontend {

class ServiceWindows {
 public:
  static constexpr const char* kSceneName = "ServiceWindows";

  ServiceWindows(plat::World& world, plat::DesktopStore& store, plat::DesktopAdverts& adverts)
      : world_(world), store_(store), adverts_(adverts) {}
  ~ServiceWindows();
  ServiceWindows(const ServiceWindows&) = delete;
  ServiceWindows& operator=(const ServiceWindows&) = delete;

  // Once a frame, with the frame's real time.
  void update(float dt);
  bool purchaseOpen() const { return bool(purchase_); }
  bool videoOpen() const { return bool(video_); }

 private:
  plat::GameObject& canvas(const char* name);
  void openPurchase(const plat::StoreProduct& product);
  void openVideo(const std::string& placement);
  void answerPurchase(plat::DesktopStore::Answer answer);
  void endVideo(plat::AdvertResult result);
  void close(plat::Ref<plat::GameObject>& window);

  plat::World& world_;
  plat::DesktopStore& store_;
  plat::DesktopAdverts& adverts_;
  plat::Ref<plat::GameObject> purchase_, video_;
  plat::Ref<plat::Text> countdown_;
  bool purchaseAnswered_ = false, videoAnswered_ = false;
  double videoLeft_ = 0;
};

}  // namespace frontend
