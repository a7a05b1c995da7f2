#pragma once
// Who may keep a connection open: a cap per peer address and one in all. At a cap the oldest idle
// connection makes room (the same peer's first), so a peer that opens connections and leaves them
// waiting pushes out only its own; a new connection is refused only when every one it could push
// out is busy with a request.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class ConnectionTable {
 public:
  using Id = std::uint64_t;  // 0 is never an admitted connection

  // What the table holds of a connection: it is told to close when it was pushed out. Called
  // outside the table's lock, from whichever thread admitted the newcomer.
  class Member {
   public:
    virtual ~Member() = default;
    virtual void evict() = 0;
  };

  ConnectionTable(std::size_t maxTotal, std::size_t maxPerPeer);

  // A new connection from `peer`, counted as idle; 0 when it is refused.
  Id admit(const std::string& peer, std::weak_ptr<Member> member);
  // A connection between requests: it may be pushed out from now on.
  void idle(Id id);
  // A connection that started a request and may no longer be pushed out; false when it was
  // pushed out already (it must close).
  bool busy(Id id);
  // A closed connection leaves; an unknown or pushed-out id is ignored.
  void remove(Id id);

  std::size_t size() const;
  std::size_t evictions() const;

 private:
  struct Peer {
    std::size_t count = 0;
    std::list<Id> idle;  // oldest first
  };
  struct Entry {
    std::string peerName;
    Peer* peer;
    std::weak_ptr<Member> member;
    bool isIdle = false;
    std::list<Id>::iterator idleAt, peerIdleAt;
  };
  void setIdle(Entry& e, Id id);
  void clearIdle(Entry& e);
  // Takes the entry out; answers its member so that the caller can tell it outside the lock.
  std::weak_ptr<Member> drop(Id id);

  const std::size_t maxTotal_, maxPerPeer_;
  mutable std::mutex mutex_;
  Id nextId_ = 1;
  std::unordered_map<Id, Entry> entries_;
  std::unordered_map<std::string, Peer> peers_;
  std::list<Id> idle_;  // oldest first
  std::size_t evictions_ = 0;
};

}  // namespace server
