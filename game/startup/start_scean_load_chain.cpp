// Sign-in and the chain of requests that loads the player's data before the hub.
//
// Every request of the chain names this controller as the asker, so each answer comes back here
// and sends the next requests. Completions count only once the player pressed play; the hub is
// ordered when every answer the chain asked for has arrived (a station without an id asks no
// queue), so the hub never starts on a half-loaded record.

#include <charconv>

#include "game/hub/hub_links.h"
#include "game/mission/game_runner.h"
#include "game/startup/start_scean_game_runner.h"

using dataTrasport = TransportData::dataTrasport;

namespace {
// The first answers of a chain: both stations, owned parts, owned rifles, finished missions.
constexpr int kFirstAnswers = 5;
}  // namespace

void StartSceanGameRunner::showLoading() {
  // Not over the connection-error window: its reconnect must stay within reach.
  if (loading && !connectionErrorWindowB) loading->showLoadingScrean();
}

void StartSceanGameRunner::LogInAsGuest() {
  if (!sd) return;
  sd->GetData(std::to_string(sd->uDat.userId), "", dataTrasport::getGuestNewUN, this);
}

void StartSceanGameRunner::NewGhUser(const std::string& newestGuestName) {
  // The server's newest guest name is "gh" and a number; anything else makes no guest.
  if (!isGuestName(newestGuestName) || newestGuestName.size() == 2) return;
  std::int64_t n = 0;
  const char* first = newestGuestName.data() + 2;
  const char* last = newestGuestName.data() + newestGuestName.size();
  auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end != last || n < 0 || n >= INT32_MAX) return;
  std::string name = "gh" + std::to_string(n + 1);
  if (!data) data = Data{};
  data->playerName = name;
  writeLocal();
  if (sd) sd->GetData(name, name, dataTrasport::newUser, this);
  ShowButtons();
}

void StartSceanGameRunner::checkDataOnStart() {
  if (!CanPressButton) return;
  CanPressButton = false;
  if (sd) {
    if (playGamesLogIn.signedIn()) {
      std::string id = playGamesLogIn.UserID();
      std::string name = playGamesLogIn.Username();
      if (localGuest()) {
        if (!id.empty()) {
          // The account number comes with the answer; until then the record holds none.
          awaitingServicesLogIn_ = true;
          sd->uDat.userId = 0;
          sd->GetData(id, name + "$" + *data->playerName, dataTrasport::googleLogIn, this);
        }
        data->playerName = "";
        writeLocal();
      } else if (!id.empty()) {
        sd->GetData(id, name, dataTrasport::newUser, this);
      }
      showLoading();
    } else if (localGuest()) {
      sd->GetData(*data->playerName, *data->playerName, dataTrasport::newUser, this);
      showLoading();
    }
  }
  PlayGameStartSc = true;
  startRoutine(unlockPlay());
}

plat::Routine StartSceanGameRunner::unlockPlay() {
  co_await plat::waitSeconds(0.5f);
  CanPressButton = true;
}

void StartSceanGameRunner::onSuccessfullyData() {
  if (!sd) return;
  if (awaitingServicesLogIn_) {
    awaitingServicesLogIn_ = false;
    // No account number in the take-over's answer: sign in with the game-services id instead.
    if (sd->uDat.userId <= 0) {
      std::string id = playGamesLogIn.UserID();
      if (!id.empty()) sd->GetData(id, playGamesLogIn.Username(), dataTrasport::newUser, this);
      return;
    }
  }
  sd->GetData(std::to_string(sd->uDat.userId), "", dataTrasport::getDataMain, this);
  logedIn = true;
}

// The channel hands over only answers that arrived whole, also while other requests wait for the
// reconnect; so the chain goes on through a broken connection instead of stalling in it, and its
// requests go through GetData, which sends even then.
void StartSceanGameRunner::onSuccessfullyDataLoadMain() {
  if (!sd || !sd->uDat.idMain) return;
  const std::string main = *sd->uDat.idMain;
  chainRequested_ = kFirstAnswers;
  CountLoadData = 0;
  sd->GetData(main, "", dataTrasport::DataMechanicStation, this);
  sd->GetData(main, "", dataTrasport::DataPartsStation, this);
  sd->GetData(main, "", dataTrasport::PartsInfo, this);
  sd->GetData(main, "", dataTrasport::GunInfo, this);
  sd->GetData(std::to_string(sd->uDat.userId), "", dataTrasport::GetFinishedMissions, this);
}

void StartSceanGameRunner::onSuccessfullyDataLoadMechanic() {
  if (!sd) return;
  // The queue request is counted before this answer is, so the count is whole by the time the
  // first answers are all in.
  if (!sd->mechanicStation.MechanicId.empty()) ++chainRequested_;
  DataLoaded();
  if (!sd->mechanicStation.MechanicId.empty())
    sd->GetData(sd->mechanicStation.MechanicId, "", dataTrasport::MechanicQueueInfo, this);
}

void StartSceanGameRunner::onSuccessfullyDataLoadParts() {
  if (!sd) return;
  if (!sd->partsStation.PartsStatId.empty()) ++chainRequested_;
  DataLoaded();
  if (!sd->partsStation.PartsStatId.empty())
    sd->GetData(sd->partsStation.PartsStatId, "", dataTrasport::PartsQueueInfo, this);
}

void StartSceanGameRunner::DataLoaded() {
  if (!PlayGameStartSc) return;
  ++CountLoadData;
  if (CountLoadData == 1) showLoading();
  if (CountLoadData < std::min(chainRequested_, LoadDataNum)) return;
  if (dataLoaded) return;
  dataLoaded = true;
  loadCompletedInRun_ = true;
  if (!HubLinks::current() && !GameRunner::curent()) loadSceen(0, "");
}
