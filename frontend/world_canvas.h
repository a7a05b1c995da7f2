#pragma once
// Where a world canvas (a label above a person) shows on the screen. The canvas stays at its
// object's position and size but always faces the camera: its tree is laid out in the canvas's
// own plane as usual, then that plane is turned to the camera's right and up axes (so the label is
// never seen edge on or mirrored) and projected with the camera's perspective.

#include <optional>

#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace frontend {

class WorldCanvasView {
 public:
  // `canvas` is the canvas object's transform; the screen is in pixels.
  WorldCanvasView(const plat::Transform& canvas, const plat::Camera& camera, float screenWidth,
                  float screenHeight);

  // The screen pixel (origin bottom left) of a point that the canvas's tree puts at `world`;
  // nullopt when it is not beyond the camera's near plane.
  std::optional<plat::Vec2> toScreen(plat::Vec3 world) const;
  // The canvas's distance in front of the camera (negative behind it).
  float depth() const { return depth_; }
  bool inFront() const { return depth_ > near_; }

 private:
  plat::Mat4 canvasFromWorld_;
  plat::Vec3 origin_, right_, up_;
  plat::Mat4 viewProj_;
  float width_, height_, near_, depth_;
};

}  // namespace frontend
