/*
 * Routes a request to the handler for its type and holds helpers that handlers share. parseType
 * turns the type's text into a number, and dispatch checks the number and the sizes before it
 * calls the handler at that index. A refusal pairs the neutral answer for the type with a note, so
 * the reason stays apart from the text the game reads.
 */
#include <array>

#include "server/handler_util.h"
#include "server/handlers.h"
#include "server/values.h"

namespace server {

namespace {

// The position is the type number: handleNewUser is 1 and handleServicesLogIn is 45. Inserting or
// removing an entry in the middle shifts every later type and breaks the match with the case
// numbers in neutralAnswer.
constexpr std::array<Handler, kTypeCount> kHandlers{
    handleReconnect,        handleNewUser,          handleMainData,       handleSaveMainData,
    handleRifleStation,     handleSaveRifleStation, handlePartsStation,   handleSavePartsStation,
    handleRifleList,        handleFitRifle,         handleAddRifle,       handlePartList,
    handleNothing,          handleAddPart,          handlePartsQueue,     handleAddPartsQueue,
    handleCancelPartBuild,  handleFinishPartBuild,  handleMovePartBuild,  handleAddRifleQueue,
    handleCancelRifleBuild, handleFinishRifleBuild, handleMoveRifleBuild, handleRifleQueue,
    handleSelectRifle,      handleSaveSlotMachine,  handleSaveDaysInRow,  handleSaveGuide,
    handleSaveBonus,        handleSaveCurrencies,   handleFriendList,     handleFriendSearch,
    handleAddFriend,        handleAcceptFriend,     handlePendingCount,   handleRemoveFriend,
    handlePendingCount,     handlePostScore,        handleFriendScores,   handleFinishedMissions,
    handleInviter,          handleSetInviter,       handleInvitedCount,   handleNameOf,
    handleNewGuestName,     handleServicesLogIn,
};

}  // namespace

int parseType(std::string_view text) {
  // Two digits at most, so the sum cannot overflow: "45" becomes 4, then 45. A leading zero is
  // accepted, and "07" is 7.
  if (text.empty() || text.size() > 2) return -1;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v < kTypeCount ? v : -1;
}

// The one text for each type that parses on the game's side and means "nothing". An error status
// instead would open the connection-error window and queue the same refused request for replay.
std::string neutralAnswer(int type) {
  switch (type) {
    case 1:
    case 45:
      return "-1";  // the game leaves its account number unchanged
    case 15:
    case 19:
      return "0";  // the game reads the first field as the new id; "" would not parse
    case 34:
    case 36:
    case 42:
      return "0";  // counts
    default:
      return "";
  }
}

Answer dispatch(const Request& request, Store& store) {
  // Must come first, because the number indexes the handler table below.
  if (request.type < 0 || request.type >= kTypeCount) return {"", "unknown type"};
  if (request.owner.size() > kOwnerMaxBytes) return refuse(request, "owner too long");
  if (request.payload.size() > kPayloadMaxBytes) return refuse(request, "payload too long");
  return kHandlers[static_cast<std::size_t>(request.type)](request, store);
}

std::optional<std::int32_t> parseAccount(std::string_view text) {
  // Account numbers start at 1, so zero and negative values count as absent, just like text that
  // does not parse.
  auto v = parseInt32(text);
  if (!v || *v < 1) return std::nullopt;
  return v;
}

std::string joinRows(const std::vector<std::string>& rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The separator goes between rows only: "a" and "b" give "a;b", and no rows give an empty
    // text.
    if (i) out += ';';
    out += rows[i];
  }
  return out;
}

Answer refuse(const Request& request, std::string note) {
  return {neutralAnswer(request.type), std::move(note)};
}

std::optional<std::int64_t> userOfMainKey(Tx& tx, std::string_view mainKey) {
  // An empty key names nobody, so it must not reach the query, where it could match a row with an
  // empty main_key.
  if (mainKey.empty()) return std::nullopt;
  auto row = tx.one("SELECT user_id FROM player WHERE main_key = ?", {mainKey});
  if (!row) return std::nullopt;
  return row->integer(0);
}

bool partFits(Tx& tx, std::int64_t partId, std::int64_t userId, int partKind) {
  // Id 0 passes without a lookup; any other id must be a finished part of the right kind that
  // belongs to this user.
  if (partId == 0) return true;
  return tx
      .one("SELECT 1 FROM owned_part WHERE part_id = ? AND user_id = ? AND part_kind = ? AND built = 1",
           {partId, userId, partKind})
      .has_value();
}

}  // namespace server
