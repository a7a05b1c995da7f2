#pragma once
// Cameras and the projections between world, viewport and screen.
//
// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right; screen
// coordinates are pixels with the origin at the bottom left. The field of view is vertical, in
// degrees; the aspect ratio is the screen's. Projections are plain perspective divisions by the
// depth along the camera's forward axis, also behind the camera (depth negative, x and y
// mirrored): callers that care test the depth themselves. Rays from the screen start at the
// camera's position and pass through the pixel.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace plat {

using LayerMask = std::uint32_t;

class Camera : public ComponentT<Camera> {
 public:
  static constexpr std::string_view kTypeName = "Camera";
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  // The first enabled camera on an active object tagged "MainCamera" in the current world.
  static Camera* main();
  // Every enabled camera on an active object, in scene order.
  static std::vector<Camera*> allCameras();

  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float verticalDegrees);  // kept within 0.00001 .. 179 degrees
  float nearClipPlane() const { return near_; }
  void setNearClipPlane(float d) { near_ = d; }
  float farClipPlane() const { return far_; }
  void setFarClipPlane(float d) { far_ = d; }
  LayerMask cullingMask() const { return LayerMask(cullingMask_); }
  void setCullingMask(LayerMask mask) { cullingMask_ = int(mask); }
  // Cameras with a higher depth draw later (on top).
  float depth() const { return depth_; }
  void setDepth(float d) { depth_ = d; }
  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color c) { background_ = c; }
  bool postProcessing() const { return postProcessing_; }
  void setPostProcessing(bool on) { postProcessing_ = on; }
  // Cameras drawn on top of this one, in order.
  std::vector<Ref<Camera>>& overlayStack() { return overlays_; }
  const std::vector<Ref<Camera>>& overlayStack() const { return overlays_; }

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // z of the results is the depth along the camera's forward axis, in world units.
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  // z of the argument is the depth in front of the camera.
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 screenToViewportPoint(Vec3 screen) const;
  Vec3 viewportToScreenPoint(Vec3 viewport) const;
  Ray viewportPointToRay(Vec2 viewport) const;
  Ray screenPointToRay(Vec2 pixel) const;
  Ray screenPointToRay(Vec3 pixel) const { return screenPointToRay(Vec2(pixel.x, pixel.y)); }

  void visitFields(FieldVisitor& v) override {
    v("fieldOfView", fieldOfView_)("nearClipPlane", near_)("farClipPlane", far_)("cullingMask", cullingMask_)(
        "depth", depth_)("backgroundColor", background_)("postProcessing", postProcessing_)("overlayStack",
                                                                                            overlays_);
  }

 private:
  float tanHalfFov() const;

  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  int cullingMask_ = -1;  // every layer
  float depth_ = 0;
  Color background_{0.19f, 0.3f, 0.47f, 1};
  bool postProcessing_ = false;
  std::vector<Ref<Camera>> overlays_;
};

}  // namespace plat
