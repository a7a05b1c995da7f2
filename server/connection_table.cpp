/*
 * Tracks open connections under a total cap and a cap per peer. Every idle connection stands in
 * two lists, idle_ and its peer's own, and its entry keeps an iterator into each, so it can leave
 * both without a search. setIdle and clearIdle change the two lists together, and the private
 * helpers expect the caller to hold mutex_.
 */
#include "server/connection_table.h"

#include <algorithm>

namespace server {

// A cap of 0 is raised to 1, so an empty table can admit a connection.
ConnectionTable::ConnectionTable(std::size_t maxTotal, std::size_t maxPerPeer)
    : maxTotal_(std::max<std::size_t>(1, maxTotal)), maxPerPeer_(std::max<std::size_t>(1, maxPerPeer)) {}

ConnectionTable::Id ConnectionTable::admit(const std::string& peer, std::weak_ptr<Member> member) {
  std::weak_ptr<Member> evicted;
  Id id = 0;
  {
    std::lock_guard lock(mutex_);
    auto found = peers_.find(peer);
    // At the peer's cap its own oldest idle connection goes; otherwise, at the total cap, the
    // oldest idle one of anyone. Either way one place is enough for the newcomer.
    Id victim = 0;
    if (found != peers_.end() && found->second.count >= maxPerPeer_) {
      if (found->second.idle.empty()) return 0;
      victim = found->second.idle.front();
    } else if (entries_.size() >= maxTotal_) {
      if (idle_.empty()) return 0;
      victim = idle_.front();
    }
    if (victim) {
      evicted = drop(victim);
      ++evictions_;
    }
    // The pointer kept in the entry stays valid while peers_ grows, because an unordered_map does
    // not move its elements.
    Peer* p = &peers_[peer];  // looked up again: the drop may have erased it
    id = nextId_++;
    Entry& e = entries_[id];
    e.peerName = peer;
    e.peer = p;
    e.member = std::move(member);
    ++p->count;
    setIdle(e, id);
  }
  // Called after the lock is released, so evict may call back into the table without a deadlock; a
  // remove for its id then finds nothing.
  if (auto m = evicted.lock()) m->evict();
  return id;
}

void ConnectionTable::idle(Id id) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  // A repeated call keeps the connection's place in the queue instead of making it look newer.
  if (it != entries_.end() && !it->second.isIdle) setIdle(it->second, id);
}

bool ConnectionTable::busy(Id id) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  clearIdle(it->second);
  return true;
}

void ConnectionTable::remove(Id id) {
  std::weak_ptr<Member> gone;  // released outside the lock
  std::lock_guard lock(mutex_);
  if (entries_.count(id)) gone = drop(id);
}

std::size_t ConnectionTable::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::size_t ConnectionTable::evictions() const {
  std::lock_guard lock(mutex_);
  return evictions_;
}

void ConnectionTable::setIdle(Entry& e, Id id) {
  e.idleAt = idle_.insert(idle_.end(), id);
  e.peerIdleAt = e.peer->idle.insert(e.peer->idle.end(), id);
  e.isIdle = true;
}

void ConnectionTable::clearIdle(Entry& e) {
  if (!e.isIdle) return;
  idle_.erase(e.idleAt);
  e.peer->idle.erase(e.peerIdleAt);
  e.isIdle = false;
}

std::weak_ptr<ConnectionTable::Member> ConnectionTable::drop(Id id) {
  auto it = entries_.find(id);
  Entry& e = it->second;
  // Must come before the peer is erased, since it unlinks the id from that peer's list.
  clearIdle(e);
  std::weak_ptr<Member> member = std::move(e.member);
  if (--e.peer->count == 0) peers_.erase(e.peerName);
  entries_.erase(it);
  return member;
}

}  // namespace server
