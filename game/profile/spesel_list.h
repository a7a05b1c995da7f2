#pragma once
// A list of integers with a fixed capacity; free slots hold -1. Target behaviour keeps its visited
// points in it.

#include <string>
#include <vector>

class speselList {
 public:
  explicit speselList(int capacity);

  int getSize() const { return sizeList; }
  int getValue(int i) const { return a.at(std::size_t(i)); }
  // Stores item in the next free slot; a full list stays unchanged.
  void Add(int item);
  bool findItem(int itemToFind) const;
  // Removes the first stored slot holding the value, closing the gap; returns the value, or -1
  // when it is not stored.
  int findItemAndRemove(int itemToFind);
  // Every stored value followed by ", " (the last one too); kept in points.
  const std::string& printPoints();

  std::vector<int> a;
  int sizeList = 0;
  std::string points;
};
