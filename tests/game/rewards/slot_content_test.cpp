// The shipped content of the slot machine and the daily bonus: the windows carry the children the
// code looks for, the reels' strips are laid out as the reel steps them, and "DayliBonus/" holds
// one decimal award for each day of the streak, a timed bonus naming one of the shop's.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "apps/sniper/components.h"
#include "game/rewards/daily_bonus.h"
#include "game/rewards/daily_bonus_info.h"
#include "game/rewards/daily_bonus_item.h"
#include "game/rewards/shop_item.h"
#include "game/rewards/slot_machine_row.h"
#include "game/ui/enabled_images.h"
#include "game/ui/widget_tree.h"
#include "platform/content/content.h"
#include "platform/headless/engine.h"

using S = SlotMAchineRowInfo::name;

namespace {

// Each test gets its own engine and loads the shipped content into that engine's world. The tests
// then read the templates and records as loaded: no window is opened, no reel is spun and no award
// is paid.
class SlotContent : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAllComponents();
    engine.world().makeCurrent();
    content = &plat::Content::load(engine.world(), SNIPER_REPO_CONTENT);
  }
  plat::headless::Engine engine;
  // Not owned: the address of what the load returned by reference, null until SetUp has run.
  plat::Content* content = nullptr;
};

}  // namespace

TEST_F(SlotContent, TheWindowsCarryTheirNamedChildren) {
  const std::map<std::string, std::vector<std::string>> required = {
      {"SlotBuyOffer", {"TimeText", "UpgradeWithMoney", "MoneyToSkip", "ErrorMessage"}},
      {"SlotBuildingScreen", {"TimeInt", "Title", "Cancle", "SkipTime", "GoldCoinsSkip", "ErrorMessage"}},
      {"SlotPlayPanel",
       {"bSpin", "iError", "bUp", "bDown", "bAddsVideo", "tPrice", "1", "2", "3", "4", "5", "6", "7", "8",
        "9"}},
      {"SlotWinWindow", {"tAward", "bOK"}},
      {"DailyBonusWindow", {"BackButtonDailyBonus"}},
      {"DailyBonusCard", {"DayText", "itemName", "priceText", "ItemInage", "DayBackground"}},
  };
  // A missing root ends the test, because the children are looked up through it. A missing child
  // only records a failure, so one run lists all the absent names.
  for (const auto& [name, children] : required) {
    plat::GameObject* root = content->findTemplateRoot(name);
    ASSERT_NE(root, nullptr) << name;
    for (const std::string& child : children)
      EXPECT_NE(widgets::findChild(*root, child), nullptr) << name << " " << child;
  }
  // The loop above ends the test when a listed root is missing, so this root and the daily bonus
  // window's below are used without another null check.
  plat::GameObject* panel = content->findTemplateRoot("SlotPlayPanel");
  for (const char* button : {"bSpin", "bAddsVideo"})
    EXPECT_NE(widgets::findChildComponent<EnabledImages>(*widgets::findChild(*panel, button), "GoldenBar"),
              nullptr)
        << button;
  auto* window = content->findTemplateRoot("DailyBonusWindow")->getComponent<DailyBonus>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->DalyBonusCard);
  EXPECT_NE(window->DalyBonusCard->getComponent<DailyBonusItem>(), nullptr);
  EXPECT_TRUE(window->showDalyBonusItems);
}

TEST_F(SlotContent, EachReelsStripHoldsTheMixAtItsRestingHeightsBetweenItsTwoPads) {
  plat::GameObject* machine = content->findTemplateRoot("SlotMachine");
  // The counts add up to 19, one symbol for each resting height: three symbols once, three twice,
  // two three times and one four times.
  const std::map<S, int> mix = {{S::bar, 1},      {S::sedem, 1},     {S::zvon, 1},
                                {S::lubenica, 2}, {S::pomaranca, 2}, {S::cesna, 2},
                                {S::cespla, 3},   {S::jabuk, 3},     {S::limona, 4}};
  for (const char* name : {"L", "M", "R"}) {
    auto* row = machine->transform().find(name)->object().getComponent<SlotMachineRow>();
    ASSERT_NE(row, nullptr) << name;
    const auto& strip = row->rowImagePos;
    // 19 resting entries plus a pad at each end. A fatal check, since the fixed indices 1 and 19
    // below need this size.
    ASSERT_EQ(strip.size(), 21u) << name;
    // The pads lie one step of 0.06 outside the resting heights, which run from -0.57 to 0.51.
    // Each pad is therefore 19 steps, or 1.14, from the entry whose symbol it repeats: -0.63 +
    // 1.14 = 0.51, and 0.57 - 1.14 = -0.57.
    EXPECT_FLOAT_EQ(strip.front().yPos, -0.63f);
    EXPECT_FLOAT_EQ(strip.back().yPos, 0.57f);
    EXPECT_EQ(strip.front().imageName, strip[19].imageName)
        << "the lower pad repeats the top height's symbol";
    EXPECT_EQ(strip.back().imageName, strip[1].imageName)
        << "the upper pad repeats the bottom height's symbol";
    std::map<S, int> counted;
    // Indices 0 and 20 are the pads; counting them would add two repeated symbols to the mix. As
    // an example of the spacing, entry 10 rests at -0.57 + 0.06 * 9 = -0.03.
    for (std::size_t i = 1; i <= 19; ++i) {
      EXPECT_NEAR(strip[i].yPos, -0.57 + 0.06 * double(i - 1), 1e-6) << name << " " << i;
      ++counted[strip[i].imageName];
    }
    // Comparing whole maps also catches a symbol that is absent from the strip or one that the mix
    // does not list.
    EXPECT_EQ(counted, mix) << name;
    EXPECT_NE(row->nearestEntry(row->height()), std::nullopt);
    // Compared exactly, without a tolerance: the nearest entry exists for almost any height, so
    // only equality shows that the reel stands on it.
    EXPECT_EQ(strip[*row->nearestEntry(row->height())].yPos, row->height()) << "starts at a resting height";
  }
}

TEST_F(SlotContent, EveryDayOfTheStreakHasOneDecimalAward) {
  std::vector<DailyBonusInfo*> days = content->loadAll<DailyBonusInfo>("DayliBonus/");
  ASSERT_EQ(days.size(), 7u);
  std::vector<int> numbers;
  for (const DailyBonusInfo* d : days) {
    numbers.push_back(d->day);
    EXPECT_TRUE(d->amount().has_value()) << d->Name;
    EXPECT_GT(*d->amount(), 0) << d->Name;
    EXPECT_NE(d->image, nullptr) << d->Name;
    EXPECT_NE(d->awardsTipe, animationsToPlay::Awards::xp) << "an xp day would pay nothing";
    // Checked in both directions: a timed bonus day without a bonus name fails, and so does a day
    // of another award that carries one.
    EXPECT_EQ(d->awardsTipe == animationsToPlay::Awards::gameBonus, !d->bonusName.empty()) << d->Name;
  }
  // Sorted so that the order of loading does not matter. With seven records, a repeated day also
  // means a missing one, so 1, 2, 2, 4, 5, 6, 7 fails here although the count is right.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(SlotContent, EveryTimedBonusDayNamesABonusOfTheShop) {
  std::map<std::string, const ShopItem*> shop;
  // Keyed by the record's own name, the same name a day's bonusName has to match letter for
  // letter.
  for (const ShopItem* item : content->loadAll<ShopItem>("ShopItems/")) shop[item->name()] = item;
  int bonusDays = 0;
  for (const DailyBonusInfo* d : content->loadAll<DailyBonusInfo>("DayliBonus/")) {
    if (d->awardsTipe != animationsToPlay::Awards::gameBonus) continue;
    ++bonusDays;
    auto found = shop.find(d->bonusName);
    // Fatal, because the lines below read through the iterator.
    ASSERT_NE(found, shop.end()) << d->Name << " names \"" << d->bonusName
                                 << "\", not a \"ShopItems/\" record";
    EXPECT_EQ(found->second->type, ShopItem::Type::bonus) << d->Name;
    // The hours are what a timed bonus grants; offers of other types, such as a scope, carry 0
    // there.
    EXPECT_GT(found->second->timeinH, 0) << d->Name;
  }
  // Without this count the test would pass with nothing checked if no day gave a timed bonus.
  EXPECT_GT(bonusDays, 0) << "the streak has a timed bonus day";
}
