// The window's view and projection against the engine's own camera projections.

#include <gtest/gtest.h>

#include "frontend/mesh.h"
#include "frontend/view_math.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/world.h"

using namespace plat;
using frontend::Vec4;

namespace {

struct Pose {
  Vec3 position;
  Vec3 euler;
  float fov;
  int width, height;
};

Vec4 clipOf(const Camera& camera, Vec3 world) {
  const Transform& t = camera.transform();
  Mat4 vp = frontend::perspective(camera.fieldOfView(), camera.aspect(), camera.nearClipPlane(),
                                  camera.farClipPlane()) *
            frontend::viewMatrix(t.position(), t.rotation());
  return frontend::transform(vp, world);
}

struct CameraFixture : testing::Test {
  World world;
  Scene& scene = world.createScene("Test");
  Camera& camera = world.createObjectIn(scene, "Camera").addComponent<Camera>();
};

}  // namespace

TEST_F(CameraFixture, ClipSpaceLandsWhereTheEngineCameraProjects) {
  const Pose poses[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, 1280, 720},
      {{3, 2, -7}, {15, 40, 0}, 35, 800, 600},
      {{-10, 50, 4}, {80, -120, 0}, 90, 720, 1280},
      {{1, 1, 1}, {-20, 200, 30}, 10, 1920, 1080},  // rolled, narrow (a scope)
  };
  const Vec3 points[] = {{0, 0, 10}, {2, -1, 5}, {-3, 4, 20}, {0.5f, 0.5f, 1}};
  for (const Pose& p : poses) {
    Screen::setSize(p.width, p.height);
    camera.transform().setPosition(p.position);
    camera.transform().setEulerAngles(p.euler);
    camera.setFieldOfView(p.fov);
    for (Vec3 local : points) {
      // Points given in the camera's frame, so each is in front of it.
      Vec3 world = camera.transform().transformPoint(local);
      Vec4 clip = clipOf(camera, world);
      Vec3 expected = camera.worldToViewportPoint(world);
      ASSERT_GT(clip.w, 0);
      EXPECT_NEAR((clip.x / clip.w + 1) / 2, expected.x, 1e-4f) << p.fov;
      EXPECT_NEAR((clip.y / clip.w + 1) / 2, expected.y, 1e-4f) << p.fov;
      EXPECT_NEAR(clip.w, expected.z, 1e-3f);  // w is the depth in front of the camera
    }
  }
}

TEST_F(CameraFixture, RightUpAndForwardOfTheLeftHandedWorldKeepTheirPlaceOnScreen) {
  Screen::setSize(1000, 1000);
  camera.transform().setPosition({5, 1, 2});
  camera.transform().setEulerAngles({10, 30, 0});
  const Transform& t = camera.transform();
  Vec3 ahead = t.position() + t.forward() * 10;
  Vec4 right = clipOf(camera, ahead + t.right());
  Vec4 up = clipOf(camera, ahead + t.up());
  Vec4 centre = clipOf(camera, ahead);
  EXPECT_GT(right.x / right.w, 0.01f);
  EXPECT_NEAR(right.y / right.w, 0, 1e-4f);
  EXPECT_GT(up.y / up.w, 0.01f);
  EXPECT_NEAR(centre.x / centre.w, 0, 1e-4f);
  // Depth runs from -1 at the near plane to 1 at the far plane; behind the camera w is negative.
  Vec4 nearPoint = clipOf(camera, t.position() + t.forward() * camera.nearClipPlane());
  Vec4 farPoint = clipOf(camera, t.position() + t.forward() * camera.farClipPlane());
  EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-4f);
  EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-3f);
  EXPECT_LT(clipOf(camera, t.position() - t.forward()).w, 0);
}

TEST_F(CameraFixture, FacesTowardTheCameraAreCounterClockwiseOnScreen) {
  // OpenGL culls clockwise triangles; every cube face turned to the camera must survive.
  Screen::setSize(800, 600);
  camera.transform().setPosition({2, 3, -6});
  camera.transform().setRotation(Quat::lookRotation(Vec3{0, 0, 0} - Vec3{2, 3, -6}));
  frontend::MeshData cube = frontend::makeMesh(frontend::PrimitiveMesh::Cube);
  int toward = 0, away = 0;
  for (std::size_t i = 0; i < cube.indices.size(); i += 3) {
    Vec3 p[3];
    Vec2 s[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = cube.vertices[cube.indices[i + std::size_t(k)]].position;
      Vec4 c = clipOf(camera, p[k]);
      s[k] = {c.x / c.w, c.y / c.w};
    }
    Vec3 normal = cube.vertices[cube.indices[i]].normal;
    bool facing = Vec3::dot(normal, camera.transform().position() - p[0]) > 0;
    float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    if (facing) {
      EXPECT_GT(area, 0) << "triangle " << i / 3;
      ++toward;
    } else {
      EXPECT_LT(area, 0) << "triangle " << i / 3;
      ++away;
    }
  }
  EXPECT_EQ(toward, 6);  // three faces seen from a corner view, two triangles each
  EXPECT_EQ(away, 6);
}

TEST(NormalMatrix, KeepsNormalsPerpendicularUnderUnevenScale) {
  Mat4 model = Mat4::trs({1, 2, 3}, Quat::euler(20, 45, 10), {4, 1, 0.5f});
  Mat4 n = frontend::normalMatrix(model);
  Vec3 normal = Vec3{1, 1, 0}.normalized();
  Vec3 tangent = Vec3{1, -1, 0}.normalized();
  EXPECT_NEAR(Vec3::dot(n.multiplyVector(normal), model.multiplyVector(tangent)), 0, 1e-5f);
  // Without the inverse transpose the scaled normal leans off the surface.
  EXPECT_GT(std::fabs(Vec3::dot(model.multiplyVector(normal), model.multiplyVector(tangent))), 0.1f);
}
