#pragma once
// The rifle assembly bench: the player's built rifles as cards; for the shown rifle, drop-downs of
// the built scopes, magazines, bullets and bipods that fit it, the rifle drawn with the chosen
// parts and its resulting stats; the fitting stored on the owned rifle row on the server whenever
// the player leaves a rifle, and the rifle selected for missions. Dragging turns the shown rifle.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/rifle_view_hook.h"
#include "game/workshop/bench_hub.h"
#include "game/workshop/item_info_component.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/dropdown.h"

class SaveDataC;

class BenchPurchedItemsSc : public plat::ComponentT<BenchPurchedItemsSc>, public RifleViewHook {
 public:
  static constexpr std::string_view kTypeName = "BenchPurchedItemsSc";

  // Scene-set.
  plat::Ref<plat::GameObject> screenTemplate, gunCard;
  std::vector<plat::Ref<plat::GameObject>> itemsOnBench;
  plat::Ref<plat::GameObject> gunSpownPoint, brightCanvas;
  plat::Color defaultColor{1, 1, 1, 0.3921569f};
  plat::Color selectedColor{0.3207547f, 0.3207547f, 0.3207547f, 0.7098039f};
  std::string NoneIcon = "None";
  plat::Color SelectGunButtonNormalColor{0.5471698f, 0.5471698f, 0.5471698f, 0.9f};
  plat::Color SelectGunButtonPressedlColor{0.4189796f, 1, 0.345098f, 1};

  // State.
  std::vector<plat::Ref<plat::GameObject>> itemsList;
  plat::Ref<plat::GameObject> selectedGun, scopeOnGun, mag, bipod;  // the shown models
  std::int32_t selectedGunI = 0, selectedScopeI = 0, selectedMagI = 0, selectedBulletI = 0,
               selectedBipodI = -1;
  std::vector<plat::Ref<itemInfoComponent>> boughtItems;
  std::vector<plat::Ref<itemInfoComponent>> avalebleScopes, avalebleMags, avalebleBullets, avalebleBipod;
  float maxDamage = 3000, maxRange = 6561, maxStability = 100, maxZoom = 20, maxMagazinSize = 20,
        maxReloadSpeed = 6;
  plat::Vec2 firstpoint, secondpoint;
  float xAngle = 0, yAngle = 0, xAngTemp = 0, yAngTemp = 0;
  bool saveAndPrintInfo = false;
  bool firstOpen = false;
  bool canPlayPutItemsOnGun = false;

  void visitFields(plat::FieldVisitor& v) override;
  void update() override;

  void showItems();
  void Quit();
  void setGun(std::int32_t cardIndex);
  void saveGunToPrefeb();
  void setCurentSelectedScope(int option);
  void setCurentSelectedMag(int option);
  void setCurentSelectedBipod(int option);
  void setCurentSelectedBullet(int option);
  std::int32_t CalculateDamageOfGun() const;
  bool canSelectGun() const;
  // RifleViewHook.
  void StarRotateGun() override;
  void RotateGun() override;

  // Which built parts a rifle is offered (catalogue order).
  static std::vector<plat::Ref<itemInfoComponent>> offeredScopes(const itemInfo& rifle, BenchHub& hub);
  static std::vector<plat::Ref<itemInfoComponent>> offeredMags(const itemInfo& rifle, BenchHub& hub);
  static std::vector<plat::Ref<itemInfoComponent>> offeredBullets(const itemInfo& rifle, BenchHub& hub);
  static std::vector<plat::Ref<itemInfoComponent>> offeredBipods(const itemInfo& rifle, BenchHub& hub);

  plat::GameObject* screen() const { return screen_.get(); }
  itemInfoComponent* shownRifle() const;

 private:
  BenchHub* hub() const { return BenchHub::current(); }
  // The sound of a part put on the rifle, when the bench lets it play (not while it first opens).
  void playFitSound() const;
  SaveDataC* channel() const;
  plat::GameObject* find(std::string_view name) const;
  void SpownGunt(itemInfoComponent& rifle);
  void fillDropDowns(itemInfoComponent& rifle);
  void ShowSelectedGun();
  void showScope(itemInfoComponent* scope);
  void showMag(itemInfoComponent* magazine);
  void showBipod(itemInfoComponent* bipodItem);
  plat::GameObject* showPart(plat::Ref<plat::GameObject>& shown, itemInfoComponent* part,
                             plat::Ref<plat::GameObject> itemInfoComponent::*point);
  void printInfoOfGun();
  void SetSelectGunButton();
  void tintCards();
  // Writes the chosen parts onto the rifle's template and the owned row; returns whether the rifle
  // can be selected (a scope and a bullet chosen).
  std::pair<bool, bool> saveItemsToGunn();
  void saveItemsToGun();
  plat::Dropdown* drop(std::string_view name) const;
  void pointerNow(plat::Vec2& at, int& fingers) const;

  plat::Ref<plat::GameObject> screen_;
};
