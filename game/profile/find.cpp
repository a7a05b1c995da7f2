/*
 * Searches the scene tree downwards by recursion and upwards by following parents. Both downward
 * searches share searchBelow and differ only in the test they pass to it.
 */
#include "game/profile/find.h"

namespace {

template <class Matches>
plat::Transform* searchBelow(const plat::Transform& from, const Matches& matches) {
  for (int i = 0; i < from.childCount(); ++i) {
    plat::Transform& child = from.child(i);
    if (matches(child.object())) return &child;
    // A child's whole subtree comes before its next sibling, so a deep match under the first child
    // wins over the second child itself.
    if (plat::Transform* found = searchBelow(child, matches)) return found;
  }
  return nullptr;
}

}  // namespace

plat::Transform* find::findChild(std::string_view n, const plat::Transform& from) {
  return searchBelow(from, [&](const plat::GameObject& o) { return o.name() == n; });
}

plat::Transform* find::findChildBayTag(std::string_view n, const plat::Transform& from) {
  return searchBelow(from, [&](const plat::GameObject& o) { return o.compareTag(n); });
}

plat::Transform* find::findParent(std::string_view n, plat::Transform& from) {
  if (!from.parent()) return from.object().compareTag(n) ? &from : nullptr;
  for (plat::Transform* at = from.parent(); at; at = at->parent())
    if (at->object().compareTag(n)) return at;
  return nullptr;
}
