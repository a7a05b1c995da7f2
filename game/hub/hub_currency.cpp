// MainGameRuner: awards counting up one after another, the level display, the daily streak, the
// new-day check and the bought bonus's countdown.

#include <chrono>

#include "game/hub/daily_bonus_panel.h"
#include "game/hub/hub_rules.h"
#include "game/hub/main_game_runer.h"
#include "game/hub/shop_bonuses.h"
#include "game/profile/date_time.h"
#include "game/profile/find.h"
#include "game/profile/formater.h"
#include "game/profile/time_format.h"
#include "platform/content/content.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"

namespace {
plat::GameObject* childOf(plat::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  plat::Transform* t = find::findChild(name, root->transform());
  return t ? &t->object() : nullptr;
}
}  // namespace

void MainGameRuner::addAnimationToQueue(animationsToPlay animationAward) {
  addCurencyAnimations.push_back(std::move(animationAward));
  if (!canPlayAnimation) {
    canPlayAnimation = true;
    startRoutine(animationRoutine());
  }
}

void MainGameRuner::StartAllAinmations() {
  if (dailyBonusClose) setInputLocked(false);
  canPlayAnimation = true;
  if (!animationRunning_) startRoutine(animationRoutine());
}

plat::Routine MainGameRuner::animationRoutine() {
  animationRunning_ = true;
  while (!addCurencyAnimations.empty()) {
    animationsToPlay next = addCurencyAnimations.front();
    addCurencyAnimations.pop_front();
    switch (next.awardsAnimations) {
      case animationsToPlay::Awards::money:
        playMoneyAnimation(next.award);
        break;
      case animationsToPlay::Awards::gold:
        playGoldAnimation(next.award);
        break;
      case animationsToPlay::Awards::xp:
        playXpAnimation(next.award);
        break;
      case animationsToPlay::Awards::gameBonus:
        break;
    }
    co_await plat::waitSeconds(1.2f);
  }
  canPlayAnimation = false;
  animationRunning_ = false;
}

void MainGameRuner::playMoneyAnimation(std::int32_t moneyToAdd) {
  plat::GameObject* pack = MoneyPack ? &plat::instantiate(*MoneyPack, windowParent()) : nullptr;
  startRoutine(countRoutine(animationsToPlay::Awards::money, moneyToAdd, pack));
}

void MainGameRuner::playGoldAnimation(std::int32_t goldToAdd) {
  plat::GameObject* pack = GoldPack ? &plat::instantiate(*GoldPack, windowParent()) : nullptr;
  startRoutine(countRoutine(animationsToPlay::Awards::gold, goldToAdd, pack));
}

void MainGameRuner::playXpAnimation(std::int32_t xPoints) {
  plat::GameObject* pack = XpPack ? &plat::instantiate(*XpPack, windowParent()) : nullptr;
  startRoutine(countRoutine(animationsToPlay::Awards::xp, xPoints, pack));
}

std::int64_t MainGameRuner::owned(animationsToPlay::Awards kind) const {
  std::int64_t total = kind == animationsToPlay::Awards::money  ? money
                       : kind == animationsToPlay::Awards::gold ? gold
                                                                : playerLevelXp;
  total += counting_[std::size_t(kind)];
  for (const animationsToPlay& waiting : addCurencyAnimations)
    if (waiting.awardsAnimations == kind && waiting.award > 0) total += waiting.award;
  return total;
}

plat::Routine MainGameRuner::countRoutine(animationsToPlay::Awards kind, std::int32_t amount,
                                          plat::Ref<plat::GameObject> pack) {
  if (amount > 0) counting_[std::size_t(kind)] += amount;
  co_await plat::waitSeconds(1);
  if (pack) plat::World::current().destroy(*pack);
  if (amount < 0) co_return;
  // The step divides the amount, so the count ends on the award exactly.
  std::int32_t step = hubRules::countingStep(amount);
  std::int64_t& rest = counting_[std::size_t(kind)];
  if (kind == animationsToPlay::Awards::xp) {
    std::int64_t target = playerLevelXp + amount;
    while (playerLevelXp < target) {
      co_await plat::waitSeconds(0.03f);
      playerLevelXp += step;
      rest -= step;
      SetLevel();
    }
    SaveMainDatX();
  } else {
    std::int32_t& value = kind == animationsToPlay::Awards::gold ? gold : money;
    std::int64_t target = std::int64_t(value) + amount;
    while (value < target) {
      PlayCoinsSound();
      co_await plat::waitSeconds(0.05f);
      value += step;
      rest -= step;
      UpdateMoney();
    }
  }
  // Every award reaches the server when its count ends, not only gold, so a quit or a lost
  // focus right after a mission cannot drop the mission's money and points.
  SaveMainDat();
}

void MainGameRuner::SetLevel() {
  hubRules::LevelShown shown = hubRules::levelFor(playerLevel, playerLevelXp);
  if (shown.level != playerLevel) {
    playerLevel = shown.level;
    if (tPlayerLevel) tPlayerLevel->setText(std::to_string(playerLevel));
  }
  if (levelBar) levelBar->setFillAmount(shown.span > 0 ? shown.progress / shown.span : 0);
  if (!ranksImage) return;
  plat::Content* content = plat::Content::of(plat::World::current());
  if (!content) return;
  std::string name = std::to_string(playerLevel);
  for (plat::Texture* tex : content->loadAll<plat::Texture>("LevelsIcones/"))
    if (tex->name() == name) {
      ranksImage->sprite = &plat::Sprite::fromTexture(*tex);
      break;
    }
}

bool MainGameRuner::SetDaiilyBonusPanel(bool sendStreak) {
  plat::TimePoint now = plat::WallClock::now();
  if (now < hubRules::nextDay(lastLogin)) return false;
  daysOfPlayingInRow = hubRules::streakAfterMissedDays(daysOfPlayingInRow, lastLogin, now);
  // The bonus cards come with the daily bonus window; the check, the streak and its save stand
  // without one.
  if (DailyBonusWindow && !dailyBonusWindow_) {
    plat::GameObject& window = plat::instantiate(*DailyBonusWindow, windowParent());
    dailyBonusWindow_ = &window;
    DailyBonusPanel* panel = window.getComponent<DailyBonusPanel>();
    // A streak past the last defined day has no card: the window stays hidden and pays nothing.
    if (panel && panel->SetDayliBonusInstanteAndReturnCount() < daysOfPlayingInRow) {
      window.setActive(false);
    } else {
      if (panel) {
        panel->ShowDayliBonuses(daysOfPlayingInRow, *this);
      } else if (plat::GameObject* back = childOf(&window, "BackButtonDailyBonus")) {
        if (auto* b = back->getComponent<plat::Button>()) {
          plat::Ref<MainGameRuner> me = this;
          b->onClick.add([me] {
            if (me) me->CloseDailyBonusWindow();
          });
        }
      }
      if (topRow) topRow->setActive(false);
      dailyBonusClose = false;
      setInputLocked(true);
    }
  }
  ++daysOfPlayingInRow;
  if (sendStreak) SaveDataDaysOfPlaying();
  if (guideFinishedSteps < 40) SaveGuideInfo(false);
  return dailyBonusWindow_ && dailyBonusWindow_->activeInHierarchy();
}

void MainGameRuner::CloseDailyBonusWindow() {
  if (dailyBonusWindow_) plat::World::current().destroy(*dailyBonusWindow_);
  dailyBonusWindow_.reset();
  dailyBonusClose = true;
  // From the next frame: the tap that closed the window must not also reach the garage behind it.
  startRoutine(unlockAfter(0));
  if (topRow) topRow->setActive(true);
  ShowNextGuideItem("BackButtonDailyBonus", true);
}

void MainGameRuner::CloseDailyBonusWindow(bool playAnimation, const animationsToPlay& award) {
  if (dailyBonusWindow_) plat::World::current().destroy(*dailyBonusWindow_);
  dailyBonusWindow_.reset();
  startRoutine(unlockAfter(0));
  if (topRow) topRow->setActive(true);
  if (playAnimation) {
    addAnimationToQueue(award);
  } else if (award.awardsAnimations == animationsToPlay::Awards::gameBonus && !bonusBuyed()) {
    lastBuyedBonus(award.name);
    UpdateBonus();
  }
  ShowNextGuideItem("BackButtonDailyBonus", true);
}

void MainGameRuner::CheckDayliMissions(bool newDayBonus) {
  plat::TimePoint now = plat::WallClock::now();
  // A new set on the first check of a new day, or whenever the set is empty.
  bool haveSet = !dailyMissionsC || !dailyMissionsC->missions.empty();
  if (now < hubRules::nextDay(lastLogin) && haveSet) return;
  // A new day counts for the streak before the day is moved on (the bonus check looks at the day
  // itself). The streak goes to the server once, below, with the new last sign-in: two writes of
  // the same row in flight together may land in either order, and a stale last sign-in would
  // hand out the day's bonus and set again at the next start.
  if (newDayBonus) SetDaiilyBonusPanel(false);
  lastLogin = now;
  if (dailyMissionsC) dailyMissionsC->GenerateDayliMissions();
  SaveDataDaysOfPlaying();
  // The new set reaches the local file at once, so a crash or a kill before the next save cannot
  // hand the player a second set for the same day.
  if (dailyMissionsC) SaveData();
}

void MainGameRuner::showDailyMissions() {
  if (!dailyMissionsC || !dailyMissionsC->ShowMissions(safeCanvas(), this)) return;
  setWisibleBackButtonMainRow();
  dailyBonusClose = false;
  setInputLocked(true);
}

bool MainGameRuner::lastBuyedBonus(const std::string& nameOfBonus) {
  buyedBonus = {"", "", ""};
  ShopBonuses* shop = ShopBonuses::current();
  std::optional<std::int32_t> hours = shop ? shop->bonusHours(nameOfBonus) : std::nullopt;
  if (!hours) return false;
  buyedBonus = {nameOfBonus, Formater::FormatTime(plat::WallClock::now()), std::to_string(*hours)};
  SaveBuyedBonus();
  return true;
}

void MainGameRuner::UpdateBonus() {
  showBonusIcon = !buyedBonus[0].empty();
  plat::GameObject* bonus = childOf(topRow.get(), "Bonus");
  if (bonus) bonus->setActive(showBonusIcon);
  if (!showBonusIcon) return;
  if (plat::GameObject* img = childOf(bonus, "BonusImage"))
    if (auto* image = img->getComponent<plat::Image>())
      if (ShopBonuses* shop = ShopBonuses::current()) image->sprite = shop->bonusImage(buyedBonus[0]);
  if (!bonusText)
    if (plat::GameObject* t = childOf(bonus, "TimeText")) bonusText = t->getComponent<plat::Text>();
  if (!bonusText || buyedBonus[2].empty()) return;
  std::int64_t hours = 0;
  try {
    hours = std::stoll(buyedBonus[2]);
  } catch (const std::exception&) {
    return;
  }
  auto since = std::chrono::duration_cast<std::chrono::seconds>(plat::WallClock::now() -
                                                                Formater::FormatTime(buyedBonus[1]));
  bonusText->setText(TimeFormat::calculateTimeToStrTwoDigits(hours * 3600 - since.count(), false));
}

void MainGameRuner::calculateBonus() {
  if (!showBonusIcon) return;
  if (bonusTime == 0 && !buyedBonus[2].empty()) {
    try {
      bonusTime = std::int32_t(std::stol(buyedBonus[2]) * 3600);
    } catch (const std::exception&) {
      bonusTime = 0;
    }
    bonusTimeStart = Formater::FormatTime(buyedBonus[1]);
  }
  if (bonusTime == 0) return;
  auto elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(plat::WallClock::now() - bonusTimeStart).count();
  std::int64_t remaining = bonusTime - elapsed;
  if (remaining <= 0) {
    buyedBonus = {"", "", ""};
    bonusTime = 0;
    bonusTimeStart = kMinDateTime;
    UpdateBonus();
    SaveBuyedBonus();
  } else if (bonusText) {
    bonusText->setText(TimeFormat::calculateTimeToStrTwoDigits(remaining, false));
  }
}
