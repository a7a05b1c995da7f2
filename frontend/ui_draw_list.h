#pragma once
// What the user interface looks like this frame, as a flat list the window draws in order:
// coloured quads (images, with their fill amount), texts and clip rectangles (scroll views).
// Built from the retained tree without any graphics context, so it can be checked headless.
//
// Order: screen canvases by sorting order (lower first; equal orders in scene order), each tree
// depth-first with a parent before its children and siblings in authored order, the same order
// the engine's hit test walks backwards. Positions are screen pixels, origin bottom left.

#include <array>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/world.h"
#include "platform/ui/graphic.h"

namespace frontend {

struct UiItem {
  enum class Kind { Quad, Text, PushClip, PopClip };
  Kind kind = Kind::Quad;
  // Quad: bottom left, top left, top right, bottom right. Text and clips: their rect's corners.
  std::array<plat::Vec2, 4> corners{};
  plat::Color color;  // the graphic's drawn colour with the canvas groups' alpha
  // Texts: the component (alive for the frame being drawn), its size in pixels and alignment.
  const plat::Text* text = nullptr;
  float fontSize = 0;
  plat::Text::Align align = plat::Text::Align::Left;
  bool caret = false;  // a focused input field's text: the window draws a caret after it
  // The object that made the item (tests and debugging).
  const plat::GameObject* source = nullptr;

  plat::Rect bounds() const;
};

class UiDrawList {
 public:
  // Rebuilds the list for the world's current state; keeps its storage from frame to frame.
  void build(const plat::World& world);
  const std::vector<UiItem>& items() const { return items_; }
  int count(UiItem::Kind kind) const;

 private:
  void addTree(const plat::GameObject& object, float alpha);
  std::vector<UiItem> items_;
  std::vector<const plat::GameObject*> canvases_;
};

}  // namespace frontend
