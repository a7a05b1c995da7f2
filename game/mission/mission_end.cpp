// GameRunner: the end of a run. The won window (score, reward with the bought bonus, the top
// lists from the server), the lost window, and the way home that carries the rewards and the
// daily-mission progress to the hub. Home and quit act on the first press only, so a second tap
// before the map unloads pays nothing twice.

#include <functional>

#include "game/mission/control_camera.h"
#include "game/mission/daily_mission_progress.h"
#include "game/mission/game_runner.h"
#include "game/mission/mission_rewards.h"
#include "game/mission/top_score_rows.h"
#include "game/profile/channel/save_data_c.h"
#include "game/profile/find.h"
#include "game/profile/formater.h"
#include "game/profile/static_value.h"
#include "game/targets/ports/mission_view.h"
#include "game/targets/target2.h"
#include "game/ui/duble_text.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

using T = TransportData::dataTrasport;

namespace {
// ShowAllScore and ShowFriendsScore swap these two tints: the button of the visible list gets
// kAllTint, the other kGreyTint.
const plat::Color kAllTint{0.6320754f, 0.3073628f, 0.2832413f, 1};
const plat::Color kGreyTint{0.3207547f, 0.3207547f, 0.3207547f, 1};
const plat::Color kOwnRowTint{0.6037736f, 0.2079032f, 0.2079032f, 1};

// Null when the tagged object or its SaveDataC is absent; callers then skip the request.
SaveDataC* channel(plat::World& world) {
  plat::GameObject* main = world.findWithTag("MainClass");
  return main ? main->getComponent<SaveDataC>() : nullptr;
}

// Null for a name that isn't found. The helpers below then do nothing, so a window may lack some
// of the named parts.
plat::GameObject* child(plat::GameObject& root, std::string_view name) {
  plat::Transform* t = find::findChild(name, root.transform());
  return t ? &t->object() : nullptr;
}

void setActive(plat::GameObject& root, std::string_view name, bool on) {
  if (plat::GameObject* o = child(root, name)) o->setActive(on);
}

void setText(plat::GameObject& root, std::string_view name, std::string text) {
  if (plat::GameObject* o = child(root, name))
    if (auto* t = o->getComponent<plat::Text>()) t->setText(std::move(text));
}

void tint(plat::GameObject& root, std::string_view name, plat::Color c) {
  if (plat::GameObject* o = child(root, name))
    if (auto* img = o->getComponent<plat::Image>()) img->color = c;
}

// The handler captures a Ref and tests it on each press, so a click after the runner is gone does
// nothing.
void onClick(plat::GameObject& root, std::string_view name, plat::Ref<GameRunner> runner,
             std::function<void(GameRunner&)> f) {
  if (plat::GameObject* o = child(root, name))
    if (auto* b = o->getComponent<plat::Button>())
      b->onClick.add([runner, f] {
        if (runner) f(*runner);
      });
}

// Every object below root, depth first in child order.
void walk(plat::GameObject& root, const std::function<void(plat::GameObject&)>& visit) {
  // An object is visited before its own children, and siblings in child order. missionWon relies
  // on this order for its sums.
  for (int i = 0; i < root.transform().childCount(); ++i) {
    plat::GameObject& c = root.transform().child(i).object();
    visit(c);
    walk(c, visit);
  }
}
}  // namespace

void GameRunner::stopForEndWindow() {
  if (MissionView* v = view()) v->onEndWindow();
  // Scale 0 halts whatever runs on scaled time while the end window is up.
  plat::Time::setScale(0);
  if (missionInfoSpownPoint) missionInfoSpownPoint->setActive(false);
}

void GameRunner::missionWon() {
  // Prefers the safe panel, then the canvas; with neither, the window is created without a parent.
  plat::Transform* parent = SafePanelOnCanvas ? &SafePanelOnCanvas->transform()
                            : canvas          ? &canvas->transform()
                                              : nullptr;
  if (missionFinishedScrean) tempGameOverScrean = plat::instantiate(*missionFinishedScrean, parent);
  int points = view() ? view()->achivedPoints : 0;
  std::int32_t offerMoney = missionInfo ? missionInfo->money : 0;
  // The score is sent before the window check below, so it goes out even without a window. Offer
  // 12 with 340 points sends "12$340".
  if (SaveDataC* ch = channel(*object().world()); ch && missionInfo)
    ch->SerchData(T::InserScoreAndGetTopScores,
                  std::to_string(missionInfo->ID) + "$" + std::to_string(points), this);
  // Base payout without the bought bonus; the walk below adds that share when it reaches
  // "MoneyBonus".
  ernedMoney = missionRewards::baseMoney(offerMoney, bonus);
  stopForEndWindow();
  if (!tempGameOverScrean) return;
  plat::GameObject& w = *tempGameOverScrean;
  setActive(w, "LoadingBar 1", true);
  setActive(w, "Scroll ViewFriend", false);
  plat::Ref<GameRunner> self(this);
  onClick(w, "GoHome", self, [](GameRunner& r) { r.goToGarage(); });
  onClick(w, "Restart", self, [](GameRunner& r) { r.Restart(); });
  // The texts are filled in the window's order: a "Sum" after "MoneyBonus" includes the bonus.
  walk(w, [&](plat::GameObject& o) {
    auto* text = o.getComponent<plat::Text>();
    const std::string& n = o.name();
    if (n == "Score" && text) {
      text->setText("Your score: " + std::to_string(points) + " points");
    } else if (n == "money" && text) {
      text->setText("Mission reward: " + Formater::moneyFormat(offerMoney));
    } else if (n == "Reward" && text) {
      text->setText("+ " + std::to_string(bonus));
    } else if (n == "Sum" && text) {
      text->setText("Your get: " + Formater::moneyFormat(ernedMoney));
    } else if (n == "MoneyBonus") {
      // The share is taken from the payout before it is raised. It is displayed in either case,
      // but the flag passed to CrossedText is true while the bonus isn't bought, and the payout
      // then stays as it is.
      std::int32_t share = missionRewards::bonusShare(ernedMoney);
      if (auto* d = o.getComponent<DubleText>()) {
        d->Text(Formater::moneyFormat(share));
        d->CrossedText(!StaticValue::bonusBuyed);
      }
      if (StaticValue::bonusBuyed) ernedMoney += share;
    }
  });
  onClick(w, "FriendButton", self, [](GameRunner& r) { r.ShowFriendsScore(); });
  onClick(w, "AllButton", self, [](GameRunner& r) { r.ShowAllScore(); });
}

void GameRunner::setGameOverWindow() {
  plat::Transform* parent = SafePanelOnCanvas ? &SafePanelOnCanvas->transform()
                            : canvas          ? &canvas->transform()
                                              : nullptr;
  if (gameOverScin) tempGameOverScrean = plat::instantiate(*gameOverScin, parent);
  stopForEndWindow();
  int points = view() ? view()->achivedPoints : 0;
  if (tempGameOverScrean) {
    plat::GameObject& w = *tempGameOverScrean;
    plat::Ref<GameRunner> self(this);
    onClick(w, "Quit", self, [](GameRunner& r) {
      // endActed_ is shared with goToGarage, so whichever of the two runs first blocks the other.
      if (r.endActed_) return;
      r.endActed_ = true;
      r.Quit();
    });
    onClick(w, "Restart", self, [](GameRunner& r) { r.Restart(); });
    setText(w, "Score", "Your score: " + std::to_string(points) + " points");
    setText(w, "money", "Mission reward: " + std::to_string(missionInfo ? missionInfo->money : 0) + " money");
    setText(w, "Reward", "+ " + std::to_string(bonus));
    setText(w, "Sum", "Your get: 0 money");
  }
  // Cleared as the window opens rather than in the Quit handler, so the zero rewards are in place
  // before a button can be pressed.
  StaticValue::ernedMoney = 0;
  StaticValue::playerLevelXp = 0;
  if (missionInfo) missionInfo->finisfed = false;
  if (StaticValue::missionInfo) StaticValue::missionInfo->finisfed = false;
}

void GameRunner::goToGarage() {
  if (endActed_) return;
  endActed_ = true;
  // Adds to what is already waiting for the hub: 500 waiting and 1200 earned make 1700. A second
  // pass would add the payout again, which is why endActed_ is tested and set first.
  StaticValue::ernedMoney = ernedMoney + StaticValue::ernedMoney;
  if (missionInfo) {
    // Overwrites the offer's XP with the won amount, so this must run once per run; another pass
    // would start from the already converted value.
    missionInfo->getXp = missionRewards::wonXp(missionInfo->getXp, StaticValue::bonusBuyed);
    StaticValue::playerLevelXp = StaticValue::playerLevelXp + missionInfo->getXp;
    missionInfo->finisfed = true;
    if (StaticValue::missionInfo) {
      // Copied instead of passed through wonXp again, so the conversion is applied once even if
      // both references lead to the same offer.
      StaticValue::missionInfo->getXp = missionInfo->getXp;
      StaticValue::missionInfo->finisfed = true;
    }
  }
  // Gathers its facts from the live view, bodyguards and rifle, so it comes before Quit().
  setAchivedDailyMissions();
  Quit();
}

void GameRunner::setAchivedDailyMissions() {
  WonRunFacts facts;
  facts.score = view() ? view()->achivedPoints : 0;
  for (auto& g : allBodyGuards)
    if (g && g->isDead) ++facts.deadBodyGuards;
  facts.noZoom = noZoom;
  facts.headShots = countHeadShots;
  // Only a ControlCamera view gives access to the rifle; with another view, or no rifle, the
  // bullet type and rifle families keep the defaults of WonRunFacts.
  if (auto* cc = dynamic_cast<ControlCamera*>(view()); cc && cc->rifle) {
    facts.bulletType = cc->rifle->bulletType;
    facts.rifleFamilies = cc->rifle->magCopatible;
  }
  DailyMissionProgress::handOn(facts);
}

void GameRunner::ShowAllScore() {
  if (!tempGameOverScrean) return;
  plat::GameObject& w = *tempGameOverScrean;
  // Nothing is requested here, since missionWon has already asked for this list.
  setActive(w, "Scroll View", true);
  setActive(w, "Scroll ViewFriend", false);
  tint(w, "AllButton", kAllTint);
  tint(w, "FriendButton", kGreyTint);
}

void GameRunner::ShowFriendsScore() {
  if (!tempGameOverScrean) return;
  plat::GameObject& w = *tempGameOverScrean;
  // The friends list is requested on the first opening only. The flag is set when asking, not when
  // the rows arrive, so switching back and forth during the wait sends no second request.
  if (!friendListPrinted) {
    if (SaveDataC* ch = channel(*object().world()); ch && missionInfo)
      ch->SerchData(T::GetTopScoresFriends, std::to_string(missionInfo->ID), this);
    setActive(w, "LoadingBar 1", true);
    friendListPrinted = true;
  }
  setActive(w, "Scroll ViewFriend", true);
  setActive(w, "Scroll View", false);
  tint(w, "FriendButton", kAllTint);
  tint(w, "AllButton", kGreyTint);
}

void GameRunner::ShowHighestScore(const std::string& rows) { showTopRows(rows, "Content"); }

void GameRunner::ShowHighestScoreFriends(const std::string& rows) { showTopRows(rows, "ContentFriend"); }

void GameRunner::showTopRows(const std::string& rows, std::string_view contentName) {
  if (!tempGameOverScrean) return;
  plat::GameObject& w = *tempGameOverScrean;
  // Hidden before the checks below, so the loading bar goes away even if the container or the row
  // template is missing.
  setActive(w, "LoadingBar 1", false);
  plat::GameObject* content = child(w, contentName);
  if (!content || !ScoreRow) return;
  // Stays empty without a save channel; the test in the loop then keeps a row with an empty user
  // id from being marked as the player's own.
  std::string own;
  if (SaveDataC* ch = channel(*object().world())) own = std::to_string(ch->uDat.userId);
  int position = 0;
  // Rows are numbered from 1 in the order the parser returns them, with no sorting here. They are
  // appended to the container and earlier rows stay, so each reply should be printed once.
  for (const TopScoreRow& r : parseTopScoreRows(rows)) {
    plat::GameObject& row = plat::instantiate(*ScoreRow, &content->transform());
    setText(row, "PlayeName", r.playerName);
    setText(row, "Score", r.score);
    setText(row, "Pos", std::to_string(++position));
    if (!own.empty() && r.userId == own)
      if (auto* img = row.getComponent<plat::Image>()) img->color = kOwnRowTint;
  }
}
