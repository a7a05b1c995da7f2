#pragma once
// The request handlers: plain functions from a request and the store to the answer text.
// Each one checks its fields first and gives its type's neutral answer for bad content.
#include "server/protocol.h"
#include "server/store.h"

namespace server {

using Handler = Answer (*)(const Request&, Store&);

// The answer for a request of any type, including unknown types and over-long fields.
// Throws StoreError when the store fails.
Answer dispatch(const Request& request, Store& store);

// The text that means "nothing" to the game for each type (see dispatch.cpp).
std::string neutralAnswer(int type);

// Parses the form's type text: 1-2 decimal digits naming 0..45, otherwise -1.
int parseType(std::string_view text);

// Accounts (handlers_account.cpp)
Answer handleReconnect(const Request&, Store&);      // 0
Answer handleNewUser(const Request&, Store&);        // 1
Answer handleMainData(const Request&, Store&);       // 2
Answer handleNewGuestName(const Request&, Store&);   // 44
Answer handleServicesLogIn(const Request&, Store&);  // 45

// Main-data writes (handlers_main.cpp)
Answer handleSaveMainData(const Request&, Store&);     // 3
Answer handleSaveSlotMachine(const Request&, Store&);  // 25
Answer handleSaveDaysInRow(const Request&, Store&);    // 26
Answer handleSaveGuide(const Request&, Store&);        // 27
Answer handleSaveBonus(const Request&, Store&);        // 28
Answer handleSaveCurrencies(const Request&, Store&);   // 29

// Stations, rifles and parts (handlers_items.cpp)
Answer handleRifleStation(const Request&, Store&);      // 4
Answer handleSaveRifleStation(const Request&, Store&);  // 5
Answer handlePartsStation(const Request&, Store&);      // 6
Answer handleSavePartsStation(const Request&, Store&);  // 7
Answer handleRifleList(const Request&, Store&);         // 8
Answer handleFitRifle(const Request&, Store&);          // 9
Answer handleAddRifle(const Request&, Store&);          // 10
Answer handlePartList(const Request&, Store&);          // 11
Answer handleNothing(const Request&, Store&);           // 12
Answer handleAddPart(const Request&, Store&);           // 13
Answer handleSelectRifle(const Request&, Store&);       // 24

// Build queues (handlers_queue.cpp)
Answer handlePartsQueue(const Request&, Store&);        // 14
Answer handleAddPartsQueue(const Request&, Store&);     // 15
Answer handleCancelPartBuild(const Request&, Store&);   // 16
Answer handleFinishPartBuild(const Request&, Store&);   // 17
Answer handleMovePartBuild(const Request&, Store&);     // 18
Answer handleAddRifleQueue(const Request&, Store&);     // 19
Answer handleCancelRifleBuild(const Request&, Store&);  // 20
Answer handleFinishRifleBuild(const Request&, Store&);  // 21
Answer handleMoveRifleBuild(const Request&, Store&);    // 22
Answer handleRifleQueue(const Request&, Store&);        // 23

// Friends and invitations (handlers_friends.cpp)
Answer handleFriendList(const Request&, Store&);    // 30
Answer handleFriendSearch(const Request&, Store&);  // 31
Answer handleAddFriend(const Request&, Store&);     // 32
Answer handleAcceptFriend(const Request&, Store&);  // 33
Answer handlePendingCount(const Request&, Store&);  // 34, 36
Answer handleRemoveFriend(const Request&, Store&);  // 35
Answer handleInviter(const Request&, Store&);       // 40
Answer handleSetInviter(const Request&, Store&);    // 41
Answer handleInvitedCount(const Request&, Store&);  // 42
Answer handleNameOf(const Request&, Store&);        // 43

// Missions and scores (handlers_missions.cpp)
Answer handlePostScore(const Request&, Store&);         // 37
Answer handleFriendScores(const Request&, Store&);      // 38
Answer handleFinishedMissions(const Request&, Store&);  // 39

}  // namespace server
