/*
 * Keeps the stored values packed in the first sizeList slots of a vector whose size, set at
 * construction, is the capacity.
 */
#include "game/profile/spesel_list.h"

// A negative capacity counts as 0, which makes Add store nothing.
speselList::speselList(int capacity) : a(std::size_t(capacity < 0 ? 0 : capacity), -1) {}

void speselList::Add(int item) {
  if (std::size_t(sizeList) >= a.size()) return;
  a[std::size_t(sizeList)] = item;
  ++sizeList;
}

bool speselList::findItem(int itemToFind) const {
  for (int i = 0; i < sizeList; ++i)
    if (a[std::size_t(i)] == itemToFind) return true;
  return false;
}

int speselList::findItemAndRemove(int itemToFind) {
  for (int i = 0; i < sizeList; ++i) {
    if (a[std::size_t(i)] != itemToFind) continue;
    // Later values move one slot left, so order is kept: removing 7 from 5, 7, 9 leaves 5, 9, -1.
    for (int j = i; j + 1 < sizeList; ++j) a[std::size_t(j)] = a[std::size_t(j + 1)];
    a[std::size_t(sizeList - 1)] = -1;
    --sizeList;
    return itemToFind;
  }
  return -1;
}

const std::string& speselList::printPoints() {
  points.clear();
  for (int i = 0; i < sizeList; ++i) points += std::to_string(a[std::size_t(i)]) + ", ";
  return points;
}
