#pragma once
// What the screens that ask the server channel implement to receive its answers. An asker is a
// component (so the channel holds it as a checked reference); the channel hands an answer to it only
// when it still exists and implements the interface the answer's type calls for.

#include <string>

// The start-scene controller: the sign-in and load chain, the guest name, and the
// connection-error window.
class StartSceneAsker {
 public:
  virtual ~StartSceneAsker() = default;
  virtual void onSuccessfullyData() = 0;                           // after newUser and googleLogIn
  virtual void onSuccessfullyDataLoadMain() = 0;                   // after getDataMain
  virtual void onSuccessfullyDataLoadMechanic() = 0;               // after DataMechanicStation
  virtual void onSuccessfullyDataLoadParts() = 0;                  // after DataPartsStation
  virtual void DataLoaded() = 0;                                   // after each list of the load chain
  virtual void NewGhUser(const std::string& newestGuestName) = 0;  // after getGuestNewUN
  virtual void ConnectionError() = 0;  // a request failed: show the error window with its reconnect
  virtual void ConnectionBack() = 0;   // the connection is back: remove the window, input on again
};

// The hub controller: friends and invitations.
class HubAsker {
 public:
  virtual ~HubAsker() = default;
  virtual void ShowFriends(const std::string& rows, bool fromServer) = 0;
  virtual void SerchFriends(const std::string& rows, bool fromServer) = 0;
  virtual void CheckFriendInvites(bool fromServer, const std::string& count) = 0;
  virtual void checkInvitedUser(const std::string& inviter) = 0;
  virtual void printUsername(const std::string& name) = 0;
};

// The mission runner: the top lists at the end of a won mission.
class MissionAsker {
 public:
  virtual ~MissionAsker() = default;
  virtual void ShowHighestScore(const std::string& rows) = 0;
  virtual void ShowHighestScoreFriends(const std::string& rows) = 0;
};

// The gold shop: the friends conditions of its offers.
class ShopAsker {
 public:
  virtual ~ShopAsker() = default;
  virtual void ShowInvitedUsers(const std::string& count) = 0;
};
