/*
 * Projects points of a canvas turned to face the camera into screen pixels. The constructor
 * captures the canvas and camera once, so a view must be rebuilt after either moves.
 */
#include "frontend/world_canvas.h"

#include "frontend/view_math.h"

namespace frontend {

WorldCanvasView::WorldCanvasView(const plat::Transform& canvas, const plat::Camera& camera, float screenWidth,
                                 float screenHeight)
    : canvasFromWorld_(canvas.localToWorld().inverse()),
      origin_(canvas.position()),
      width_(screenWidth),
      height_(screenHeight),
      near_(camera.nearClipPlane()) {
  const plat::Transform& eye = camera.transform();
  plat::Vec3 scale = canvas.lossyScale();
  // The inverse matrix takes the scale out of local points, so the axes put it back.
  right_ = eye.right() * scale.x;
  up_ = eye.up() * scale.y;
  float aspect = screenWidth / (screenHeight > 0 ? screenHeight : 1);
  viewProj_ = perspective(camera.fieldOfView(), aspect, camera.nearClipPlane(), camera.farClipPlane()) *
              viewMatrix(eye.position(), eye.rotation());
  depth_ = transform(viewProj_, origin_).w;
}

std::optional<plat::Vec2> WorldCanvasView::toScreen(plat::Vec3 world) const {
  plat::Vec3 local = canvasFromWorld_.multiplyPoint(world);
  plat::Vec3 facing = origin_ + right_ * local.x + up_ * local.y;
  Vec4 clip = transform(viewProj_, facing);
  if (clip.w <= near_) return std::nullopt;
  // Maps -1..1 to pixels: 0.5 on a 1280 wide screen gives 960.
  return plat::Vec2{(clip.x / clip.w + 1) / 2 * width_, (clip.y / clip.w + 1) / 2 * height_};
}

}  // namespace frontend
