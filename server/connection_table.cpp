#include "server/connection_table.h"

#include <algorithm>
#include <vector>

namespace server {

ConnectionTable::ConnectionTable(std::size_t maxTotal, std::size_t maxPerPeer)
    : maxTotal_(std::max<std::size_t>(1, maxTotal)), maxPerPeer_(std::max<std::size_t>(1, maxPerPeer)) {}

ConnectionTable::Id ConnectionTable::admit(const std::string& peer, std::weak_ptr<Member> member) {
  std::vector<std::weak_ptr<Member>> evicted;
  Id id = 0;
  {
    std::lock_guard lock(mutex_);
    auto found = peers_.find(peer);
    Peer* p = found == peers_.end() ? nullptr : &found->second;
    // Which connections must go to make room: first the peer's own oldest idle one, then, if the
    // total is still at its cap, the oldest idle one of anyone.
    Id forPeer = 0, forTotal = 0;
    if (p && p->count >= maxPerPeer_) {
      if (p->idle.empty()) return 0;
      forPeer = p->idle.front();
    }
    if (entries_.size() - (forPeer ? 1 : 0) >= maxTotal_) {
      auto it = std::find_if(idle_.begin(), idle_.end(), [&](Id i) { return i != forPeer; });
      if (it == idle_.end()) return 0;
      forTotal = *it;
    }
    for (Id victim : {forPeer, forTotal}) {
      if (victim) evicted.push_back(drop(victim));
    }
    p = &peers_[peer];  // found again: a drop may have erased it
    id = nextId_++;
    Entry& e = entries_[id];
    e.peerName = peer;
    e.peer = p;
    e.member = std::move(member);
    ++p->count;
    setIdle(e, id);
    evictions_ += evicted.size();
  }
  for (auto& weak : evicted) {
    if (auto m = weak.lock()) m->evict();
  }
  return id;
}

void ConnectionTable::idle(Id id) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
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
  clearIdle(e);
  std::weak_ptr<Member> member = std::move(e.member);
  if (--e.peer->count == 0) peers_.erase(e.peerName);
  entries_.erase(it);
  return member;
}

}  // namespace server
