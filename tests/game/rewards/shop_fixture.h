#pragma once
// The gold shop as a player meets it: the shipped hub ("MainGarage") with its shop, signed in as a
// fresh guest on the real game server over loopback (the hub tests' fixture), with the desktop
// store and advert service of the program and the shipped product table. Taps go through the UI
// event system at the element's centre, as a finger's would.

#include <string>
#include <vector>

#include "game/hub/shop_bonuses.h"
#include "game/rewards/ads.h"
#include "game/rewards/shoping_gold.h"
#include "game/ui/guide_hook.h"
#include "platform/core/application.h"
#include "platform/input/input_driver.h"
#include "platform/services/desktop_adverts.h"
#include "platform/services/desktop_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "tests/game/hub/hub_fixture.h"

namespace shop_testing {

using namespace hub_testing;

// Records what the shop tells the tutorial.
class RecordingGuide : public GuideHook {
 public:
  std::vector<std::string> told;
  void ShowNextGuideItem(const std::string& comeFrom, bool) override { told.push_back(comeFrom); }
};

class ShopTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    plat::AppConfig config;
    config.advertGameId = "5612801";
    config.products = {{"gold_100", "100 Gold", 100, 99},
                       {"gold_550", "550 Gold", 550, 499},
                       {"gold_1200", "1200 Gold", 1200, 999}};
    plat::Application::setConfig(config);
    std::vector<plat::StoreProduct> products;
    for (const auto& p : config.products) products.push_back({p.id, p.title, p.price});
    products.insert(products.end(), extraProducts.begin(), extraProducts.end());
    store = &world().addSystem<plat::DesktopStore>(plat::Application::dataPath(), products);
    adverts = &world().addSystem<plat::DesktopAdverts>();
  }
  void TearDown() override {
    GuideHook::setCurrent(nullptr);
    plat::Application::setConfig({});
    HubTest::TearDown();
  }

  // Signed in, in the hub with its input unlocked; `beforeStart` as openHub's.
  MainGameRuner& enterHub(const std::function<void(MainGameRuner&)>& beforeStart = {}) {
    signInGuest();
    MainGameRuner& h = openHub(true, beforeStart);
    GuideHook::setCurrent(&guide);
    shop = world().findByPath("Shop")->getComponent<ShopingGold>();
    return h;
  }
  // The safe tapped in the garage view: the shop on its gold tab.
  void openShop() {
    ASSERT_TRUE(CameraControlMain::self()->handleHit("Safe"));
    engine.step();
  }

  plat::GameObject* find(std::string_view path) { return world().findByPath(path); }
  plat::GameObject* window() { return shop ? shop->shopWindowB.get() : nullptr; }
  // Presses and releases at the element's centre through the event system.
  void tap(const plat::GameObject* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->activeInHierarchy()) << o->name() << " is hidden";
    auto c = o->getComponent<plat::RectTransform>()->worldCorners();
    plat::Vec2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    plat::InputDriver input(world());
    input.touchDown(0, at);
    engine.step();
    input.touchUp(0, at);
    engine.step();
    engine.step();
  }
  void tap(std::string_view path) { tap(find(path)); }
  void tapTab(std::string_view name) { tap(widgets::findChild(*window(), name)); }
  // The cards on the shop's card parent, in order.
  std::vector<ShopItemPrefab*> cards() {
    std::vector<ShopItemPrefab*> out;
    for (auto& o : shop->loadedShopItems)
      if (o)
        if (auto* c = o->getComponent<ShopItemPrefab>()) out.push_back(c);
    return out;
  }
  ShopItemPrefab* card(std::string_view offer) {
    for (ShopItemPrefab* c : cards())
      if (c->itemName == offer) return c;
    return nullptr;
  }
  void tapCard(std::string_view offer) {
    ShopItemPrefab* c = card(offer);
    ASSERT_NE(c, nullptr) << offer;
    tap(widgets::findChild(c->object(), "CurencyPack"));
  }
  static std::string textOf(const plat::GameObject* root, std::string_view child) {
    auto* t = root ? widgets::findChildComponent<plat::Text>(*root, child) : nullptr;
    return t ? t->text() : "<none>";
  }
  // The dialog of that template last made on the safe canvas and still open, or nullptr.
  plat::GameObject* dialog(std::string_view name) {
    plat::GameObject* canvas = hub().safeCanvas();
    for (int i = canvas->transform().childCount() - 1; i >= 0; --i) {
      plat::GameObject& o = canvas->transform().child(i).object();
      if (o.alive() && o.activeInHierarchy() && o.name() == std::string(name) + "(Clone)") return &o;
    }
    return nullptr;
  }
  // Its title, or "<none>".
  std::string dialogText(std::string_view name) {
    plat::GameObject* d = dialog(name);
    return d ? textOf(d, "Title") : "<none>";
  }
  MainGameRuner& hub() { return *MainGameRuner::self(); }

  // Products the store sells beyond the configured ones (set before SetUp).
  std::vector<plat::StoreProduct> extraProducts;
  plat::DesktopStore* store = nullptr;
  plat::DesktopAdverts* adverts = nullptr;
  ShopingGold* shop = nullptr;
  RecordingGuide guide;
};

}  // namespace shop_testing
