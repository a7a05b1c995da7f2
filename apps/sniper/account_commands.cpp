/*
 * Adds two script commands that change the signed-in account by editing the client's own copy,
 * uDat, and then sending the change through SaveDataC. Both refuse to run without an account or
 * with a broken connection, and both wait for earlier requests to be answered before they edit
 * anything. giveRifle waits once more in the middle, because the fitting needs ids that arrive
 * with the answers.
 */
#include "account_commands.h"

#include "game/profile/channel/save_data_c.h"
#include "platform/net/http_system.h"

using Result = plat::headless::ScriptDriver::Result;
using T = TransportData::dataTrasport;

namespace {

// Null when either the tagged object or its component is absent; both commands report that as no
// signed-in account.
SaveDataC* channelOf(plat::World& world) {
  plat::GameObject* root = world.findWithTag("MainClass");
  return root ? root->getComponent<SaveDataC>() : nullptr;
}

// Steps until every request has its answer; false when the time runs out.
bool settle(plat::headless::EngineLoop& engine, double seconds = 10) {
  auto& client = plat::net::HttpSystem::of(engine.world()).client();
  return engine.runUntil([&] { return client.inFlight() == 0; }, seconds);
}

Result giveRifle(plat::headless::EngineLoop& engine, const std::vector<std::string>& args) {
  if (args.size() != 2) return Result::failure("usage: give-rifle RIFLE SCOPE");
  SaveDataC* c = channelOf(engine.world());
  if (!c || !c->uDat.idMain) return Result::failure("no signed-in account (sign in first)");
  if (c->ConnectionErrorStop) return Result::failure("the connection to the server is broken");
  const std::string& rifleName = args[0];
  const std::string& scopeName = args[1];
  if (!settle(engine)) return Result::failure("the server did not answer");

  GunItem rifle;
  rifle.itemName = rifleName;
  rifle.building = true;
  // The scope's -1 is replaced below, once the server has given the scope its id.
  rifle.mag = rifle.scope = rifle.bipod = rifle.bullets = -1;
  c->uDat.gunB.push_back(rifle);
  // SaveData is told the kind of request and not the row, so the row has to be in gunB first.
  c->SaveData(T::AddGun);
  PartsItem scope;
  scope.nameParts = scopeName;
  scope.type = PartsItem::partsType::scope;
  scope.building = true;
  c->uDat.partsB.push_back(scope);
  c->SaveData(T::AddParts);
  if (!settle(engine)) return Result::failure("the server did not answer");
  // The answers gave both their ids.
  GunItem* added = c->uDat.FindRowOfGunGetClass(rifleName);
  PartsItem* fitted = c->uDat.FindRowOfParts(scopeName);
  // An id above 0 is the sign that the server stored the row; without both, nothing is fitted or
  // selected.
  if (!added || added->gunId <= 0 || !fitted || fitted->partsId <= 0)
    return Result::failure("the server did not store the rifle and its scope");
  // Set before UpdateData, which gets the rifle's name and not the new scope id.
  added->scope = fitted->partsId;
  c->UpdateData(T::UpdateGun, rifleName);
  c->UpdateData(T::updateLastSelectedGun, rifleName);
  if (!settle(engine)) return Result::failure("the server did not answer");
  return Result::success(rifleName + " with " + scopeName);
}

// An account past the tutorial, for scripts about what comes after it. Forty steps is past every
// step of the guide and the count at which the hub stops saving progress.
Result skipTutorial(plat::headless::EngineLoop& engine) {
  SaveDataC* c = channelOf(engine.world());
  if (!c || !c->uDat.idMain) return Result::failure("no signed-in account (sign in first)");
  if (c->ConnectionErrorStop) return Result::failure("the connection to the server is broken");
  if (!settle(engine)) return Result::failure("the server did not answer");
  c->uDat.UpdateGiudeInfo(40);
  c->UpdateData(T::updateGuideInfo, "");
  if (!settle(engine)) return Result::failure("the server did not answer");
  return Result::success("tutorial finished");
}

}  // namespace

void addAccountCommands(plat::headless::ScriptDriver& driver, plat::headless::EngineLoop& engine) {
  // The commands keep this pointer, so the engine must outlive their use by the driver.
  plat::headless::EngineLoop* e = &engine;
  driver.addCommand("give-rifle", [e](const std::vector<std::string>& args) { return giveRifle(*e, args); });
  driver.addCommand("skip-tutorial", [e](const std::vector<std::string>& args) {
    return args.empty() ? skipTutorial(*e) : Result::failure("usage: skip-tutorial");
  });
}
