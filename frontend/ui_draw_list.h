#pragma once
// What the user interface looks like this frame, as a flat list the window draws in order:
// quads (images in their colour, with their sprite's texture and their fill amount), texts and clip
// rectangles (scroll views). Built from the retained tree without any graphics context, so it can
// be checked headless.
//
// Order: world canvases first (labels in the 3D view, farthest first, each facing the camera that
// sees them: the main camera, or the enabled camera of highest depth without one; see
// world_canvas.h), then screen canvases by sorting order (lower first; equal orders in scene
// order). Each tree goes depth-first with a parent before its children and siblings in authored
// order, the same order the engine's hit test walks backwards. Positions are screen pixels,
// origin bottom left; a world canvas's item with a corner not in front of the camera is left out.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/world.h"
#include "platform/ui/graphic.h"

namespace plat {
class Camera;
}

namespace frontend {

class WorldCanvasView;

struct UiItem {
  enum class Kind { Quad, Text, PushClip, PopClip };
  Kind kind = Kind::Quad;
  // Quad: bottom left, top left, top right, bottom right. Text and clips: their rect's corners.
  std::array<plat::Vec2, 4> corners{};
  plat::Color color;  // the graphic's drawn colour with the canvas groups' alpha
  // Quads of images with a sprite: its texture and the texture coordinates of the four corners
  // (v up the picture; the sprite's part of the texture, cut short by the fill amount).
  const plat::Texture* texture = nullptr;
  std::array<plat::Vec2, 4> uvs{};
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
  // overlayRoot: `object` is an overlay drawn in its turn after its canvas.
  void addTree(const plat::GameObject& object, float alpha, bool overlayRoot = false);
  bool place(const plat::RectTransform& rt, std::array<plat::Vec2, 4>& corners) const;
  std::vector<UiItem> items_;
  std::vector<const plat::GameObject*> canvases_;
  std::vector<std::pair<const plat::GameObject*, float>> overlays_;  // of the canvas being drawn, with alpha
  struct WorldCanvas {
    const plat::GameObject* object;
    float depth;
  };
  std::vector<WorldCanvas> worldCanvases_;
  std::vector<const plat::Camera*> cameras_;
  const WorldCanvasView* view_ = nullptr;  // the world canvas being added; null for screen ones
};

}  // namespace frontend
