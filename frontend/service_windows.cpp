/*
 * Polls the store and the advert service and opens or closes a window to match what they report.
 * An answer, from a button or from the countdown running out, goes to the service first, then sets
 * a flag and closes the window. The flag makes the next update take the closing branch, which
 * clears it again, so the service must have dropped the request by the update after that. Both
 * windows share one scene, made on first use and kept until the destructor.
 */
#include "frontend/service_windows.h"

#include <cmath>

#include "fmt/format.h"
#include "frontend/ui_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace frontend {
namespace {

using namespace plat;

Text& label(World& world, GameObject& parent, std::string name, std::string text, Vec2 position, Vec2 box) {
  GameObject& o = uiObject(world, parent, std::move(name), position, box);
  auto& t = o.addComponent<Text>();
  t.setText(std::move(text));
  t.fontSize = 30;
  t.alignment = Text::Align::Center;
  // Text stays out of hit tests, so a click on a button's caption reaches the button behind it.
  t.raycastTarget = false;
  t.color = Color::white();
  return t;
}

Button& button(World& world, GameObject& parent, std::string name, Vec2 position) {
  // The name is copied, not moved, because it serves again as the caption.
  GameObject& o = uiObject(world, parent, name, position, {220, 70});
  o.addComponent<Image>().color = {0.25f, 0.3f, 0.35f, 1};
  label(world, o, "Text", name, {0, 0}, {220, 70});
  return o.addComponent<Button>();
}

// Prices are kept in hundredths.
std::string priceText(std::int64_t hundredths) {
  // 1205 gives "EUR 12,05"; the two-digit padding keeps the zero.
  return fmt::format("EUR {},{:02}", hundredths / 100, hundredths % 100);
}

}  // namespace

ServiceWindows::~ServiceWindows() {
  // The buttons' handlers point at this object, so the windows go with it. The world is held by
  // reference and must still exist here.
  close(purchase_);
  close(video_);
  if (world_.findScene(kSceneName)) world_.unloadScene(kSceneName);
}

void ServiceWindows::update(float dt) {
  if (const StoreProduct* p = store_.confirming(); p && !purchaseAnswered_) {
    if (!purchase_) openPurchase(*p);
  } else {
    purchaseAnswered_ = false;
    close(purchase_);
  }
  if (!adverts_.showing().empty() && !videoAnswered_) {
    if (!video_) openVideo(adverts_.showing());
    videoLeft_ -= dt;
    // Rounds up, so 2.1 seconds left reads "3 s"; a long frame that overshoots the end reads "0
    // s", not a negative number.
    if (countdown_) countdown_->setText(fmt::format("{} s", int(std::ceil(std::max(0.0, videoLeft_)))));
    if (videoLeft_ <= 0) endVideo(AdvertResult::Finished);
  } else {
    videoAnswered_ = false;
    close(video_);
  }
}

GameObject& ServiceWindows::canvas(const char* name) {
  Scene* active = world_.activeScene();
  Scene* scene = world_.findScene(kSceneName);
  if (!scene) scene = &world_.createScene(kSceneName);
  // Whichever scene was active before the call is active after it, so showing a window does not
  // redirect the game's own use of the active scene.
  if (active) world_.setActiveScene(*active);
  GameObject& root = world_.createObjectIn(*scene, name);
  root.addComponent<RectTransform>().setAnchors({0, 0}, {1, 1});
  root.addComponent<Canvas>().sortingOrder = 1000;  // over every game window
  return root;
}

void ServiceWindows::openPurchase(const StoreProduct& product) {
  GameObject& root = canvas("PurchaseCanvas");
  GameObject& panel = uiObject(world_, root, "Panel", {0, 0}, {700, 320});
  panel.addComponent<Image>().color = {0.1f, 0.12f, 0.14f, 0.95f};
  label(world_, panel, "Title", fmt::format("Buy {} for {}?", product.title, priceText(product.price)),
        {0, 70}, {660, 80});
  button(world_, panel, "Buy", {-130, -80}).onClick.add([this] {
    answerPurchase(DesktopStore::Answer::Complete);
  });
  button(world_, panel, "Cancel", {130, -80}).onClick.add([this] {
    answerPurchase(DesktopStore::Answer::Cancel);
  });
  purchase_ = Ref<GameObject>(root);
}

void ServiceWindows::openVideo(const std::string& placement) {
  GameObject& root = canvas("AdvertCanvas");
  GameObject& panel = uiObject(world_, root, "Panel", {0, 0}, {960, 540});
  panel.addComponent<Image>().color = {0.02f, 0.02f, 0.03f, 1};
  label(world_, panel, "Title", "Advert: " + placement, {0, 150}, {900, 80});
  countdown_ = Ref<Text>(label(world_, panel, "Countdown", "", {0, 20}, {400, 80}));
  button(world_, panel, "Skip", {0, -170}).onClick.add([this] { endVideo(AdvertResult::Skipped); });
  // Set before update subtracts the frame's time, so the opening frame already counts towards the
  // video.
  videoLeft_ = DesktopAdverts::kVideoSeconds;
  video_ = Ref<GameObject>(root);
}

void ServiceWindows::answerPurchase(DesktopStore::Answer answer) {
  store_.playerAnswer(answer);
  // The purchase ends on the store's next frame; until then the window must not open again.
  purchaseAnswered_ = true;
  close(purchase_);
}

void ServiceWindows::endVideo(AdvertResult result) {
  adverts_.playerAnswer(result);
  videoAnswered_ = true;
  close(video_);
}

void ServiceWindows::close(Ref<GameObject>& window) {
  // An empty reference is skipped, which lets update call this on every idle frame.
  if (window) world_.destroy(*window);
  // The scene stays for the next window: unloading takes frames, and a window opened meanwhile
  // would go with it.
  window = {};
}

}  // namespace frontend
