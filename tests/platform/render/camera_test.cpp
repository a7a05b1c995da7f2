/*
 * Checks how a camera maps between world, viewport and screen, how the main camera is picked, and
 * how Screen keeps its size and safe area. The fixture holds a fresh world with one scene, and
 * makeCamera fills it with posed cameras. Projection tests set the screen size first, because the
 * aspect and the pixel results follow from it. Main camera tests change tags, order and lifetime
 * step by step, so their statements depend on the ones before.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/screen.h"
#include "platform/scene/world.h"

using namespace plat;

namespace {

// Tolerance in viewport units, where 1 is the whole screen side: on a 1000 pixel side it allows a
// tenth of a pixel.
constexpr float kEps = 1e-4f;

struct Pose {
  Vec3 position;
  Vec3 euler;
};

// The scene reference is initialised from the world, so the world must stay declared before it.
class CameraTest : public testing::Test {
 protected:
  // Adds one more object to the same scene on each call, so cameras from earlier loop rounds stay
  // around. Creation order matters to the tests of Camera::main().
  Camera& makeCamera(Pose pose, float fov = 60, std::string name = "Cam") {
    auto& o = world.createObjectIn(scene, std::move(name));
    o.transform().setPosition(pose.position);
    o.transform().setEulerAngles(pose.euler);
    auto& c = o.addComponent<Camera>();
    c.setFieldOfView(fov);
    return c;
  }
  World world;
  Scene& scene = world.createScene("Test");
};

// The first pose is the identity, so a failure in the others alone points at rotation or
// translation. The last one turns about three axes at once.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{3, 2, -7}, {0, 90, 0}},
    {{-10, 5, 4}, {20, -45, 0}},
    {{1, 1, 1}, {-35, 170, 10}},
};

TEST_F(CameraTest, APointOnTheForwardAxisProjectsToTheViewportCentre) {
  Screen::setSize(1920, 1080);
  for (const Pose& pose : kPoses)
    for (float depth : {0.5f, 10.f, 2500.f}) {
      Camera& cam = makeCamera(pose);
      // This point hides the fixture's world for the rest of the loop body, so the camera has to
      // be made before it.
      Vec3 world = cam.transform().position() + cam.transform().forward() * depth;
      Vec3 v = cam.worldToViewportPoint(world);
      EXPECT_NEAR(v.x, 0.5f, kEps);
      EXPECT_NEAR(v.y, 0.5f, kEps);
      // The tolerance grows with depth, as float rounding does: 0.025 at depth 2500.
      EXPECT_NEAR(v.z, depth, depth * 1e-5f);
      Vec3 s = cam.worldToScreenPoint(world);
      EXPECT_NEAR(s.x, 960, 0.05f);
      EXPECT_NEAR(s.y, 540, 0.05f);
    }
}

TEST_F(CameraTest, OffsetsScaleWithTheTangentOfHalfTheVerticalFieldOfView) {
  Screen::setSize(1600, 900);
  for (const Pose& pose : kPoses) {
    Camera& narrow = makeCamera(pose, 20);
    Camera& wide = makeCamera(pose, 60);
    // Both cameras share one pose, so either transform serves to build the point.
    const Transform& t = narrow.transform();
    Vec3 world = t.position() + t.forward() * 50 + t.right() * 2 + t.up() * 1.5f;
    Vec3 n = narrow.worldToViewportPoint(world);
    Vec3 w = wide.worldToViewportPoint(world);
    // The offset from the centre is proportional to 1 / tan(fov / 2); depth and aspect cancel in
    // the quotient. Fields of 20 and 60 degrees give tan 30 / tan 10, about 3.27.
    float ratio = std::tan(30 * mathf::kDeg2Rad) / std::tan(10 * mathf::kDeg2Rad);
    EXPECT_NEAR((n.x - 0.5f) / (w.x - 0.5f), ratio, 1e-3f);
    EXPECT_NEAR((n.y - 0.5f) / (w.y - 0.5f), ratio, 1e-3f);
    // Right and up on screen are right and up in the world.
    EXPECT_GT(n.x, 0.5f);
    EXPECT_GT(n.y, 0.5f);
  }
}

TEST_F(CameraTest, TheFieldOfViewIsVerticalAndTheAspectComesFromTheScreen) {
  Screen::setSize(2000, 1000);
  Camera& cam = makeCamera({{0, 0, 0}, {0, 0, 0}}, 90);
  // With 90 degrees the top edge at depth 10 is 10 units up; the right edge 20 units across.
  EXPECT_NEAR(cam.worldToViewportPoint({0, 10, 10}).y, 1, kEps);
  EXPECT_NEAR(cam.worldToViewportPoint({20, 0, 10}).x, 1, kEps);
  // The opposite corner of the same view gives 0 on both axes: viewport coordinates start at the
  // bottom left.
  EXPECT_NEAR(cam.worldToViewportPoint({-20, -10, 10}).x, 0, kEps);
  EXPECT_NEAR(cam.worldToViewportPoint({-20, -10, 10}).y, 0, kEps);
  EXPECT_FLOAT_EQ(cam.aspect(), 2);
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughRays) {
  Screen::setSize(1280, 720);
  const Vec2 pixels[] = {{0, 0}, {640, 360}, {1279, 719}, {100, 600}, {1000, 20}};
  for (const Pose& pose : kPoses) {
    Camera& cam = makeCamera(pose, 40);
    for (Vec2 p : pixels) {
      Ray r = cam.screenPointToRay(p);
      // Rays start at the camera's own position, not on a near plane.
      EXPECT_EQ(r.origin, cam.transform().position());
      EXPECT_NEAR(r.direction.magnitude(), 1, kEps);
      for (float d : {1.f, 37.f, 400.f}) {
        Vec3 s = cam.worldToScreenPoint(r.point(d));
        EXPECT_NEAR(s.x, p.x, 0.01f);
        EXPECT_NEAR(s.y, p.y, 0.01f);
        // Here d runs along the ray while z is depth along the forward axis, shorter for pixels
        // off the centre, so just the sign is checked.
        EXPECT_GT(s.z, 0);
      }
      // And back from screen to world at a depth.
      Vec3 w = cam.screenToWorldPoint({p.x, p.y, 25});
      Vec3 s = cam.worldToScreenPoint(w);
      EXPECT_NEAR(s.x, p.x, 0.01f);
      EXPECT_NEAR(s.y, p.y, 0.01f);
      // screenToWorldPoint takes z as depth along the forward axis, the measure worldToScreenPoint
      // returns, so 25 comes back as 25.
      EXPECT_NEAR(s.z, 25, 1e-3f);
    }
  }
}

TEST_F(CameraTest, ABehindPointGivesThePlainPerspectiveProjection) {
  Screen::setSize(1000, 1000);
  Camera& cam = makeCamera({{0, 0, 0}, {0, 0, 0}}, 90);
  // Up and right, 10 behind: depth -10, so x and y come out mirrored below and left of centre.
  Vec3 v = cam.worldToViewportPoint({5, 5, -10});
  EXPECT_NEAR(v.z, -10, kEps);
  // 0.5 - 0.25 = 0.25. Dividing by the depth's absolute value would give 0.75 and look like a
  // point in front, so callers tell the two apart by the sign of z.
  EXPECT_NEAR(v.x, 0.5f + 5.f / (2 * -10.f), kEps);
  EXPECT_NEAR(v.y, 0.5f + 5.f / (2 * -10.f), kEps);
  EXPECT_LT(v.x, 0.5f);
  EXPECT_LT(v.y, 0.5f);
}

TEST_F(CameraTest, ScreenAndViewportConvertByTheScreenSize) {
  Screen::setSize(800, 400);
  Camera& cam = makeCamera({{0, 0, 0}, {0, 0, 0}});
  // 400 / 800 and 100 / 400; the depth in z passes through unchanged.
  EXPECT_EQ(cam.screenToViewportPoint({400, 100, 3}), Vec3(0.5f, 0.25f, 3));
  EXPECT_EQ(cam.viewportToScreenPoint({1, 1, 2}), Vec3(800, 400, 2));
  EXPECT_EQ(cam.pixelWidth(), 800);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& untagged = makeCamera({}, 60, "Free");
  Camera& disabled = makeCamera({}, 60, "Off");
  disabled.object().setTag("MainCamera");
  disabled.setEnabled(false);
  Camera& inactive = makeCamera({}, 60, "Hidden");
  inactive.object().setTag("MainCamera");
  inactive.object().setActive(false);
  // Three cameras exist, but one has no tag, one is disabled and one sits on an inactive object.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = makeCamera({}, 60, "Main");
  first.object().setTag("MainCamera");
  Camera& second = makeCamera({}, 60, "Main2");
  second.object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &first);
  first.object().setActive(false);
  EXPECT_EQ(Camera::main(), &second);
  disabled.setEnabled(true);
  // It was created ahead of the other two, so scene order decides, not which camera was enabled
  // last.
  EXPECT_EQ(Camera::main(), &disabled);
  (void)untagged;
}

// The main camera is remembered between calls: each change it depends on must be seen.
TEST_F(CameraTest, MainFollowsTagsOrderAndDestruction) {
  Camera& first = makeCamera({}, 60, "A");
  Camera& second = makeCamera({}, 60, "B");
  second.object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &second);
  first.object().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &first);
  // Sibling order counts, not creation order: moving A to the end puts B first.
  first.object().transform().setAsLastSibling();
  EXPECT_EQ(Camera::main(), &second);
  second.object().setTag("Untagged");
  EXPECT_EQ(Camera::main(), &first);
  GameObject& holder = world.createObjectIn(scene, "Holder");
  holder.transform().setAsFirstSibling();
  second.object().setTag("MainCamera");
  // B precedes A both as a root and under the holder, so the new parent must not cost it its
  // place.
  second.transform().setParent(&holder.transform());
  EXPECT_EQ(Camera::main(), &second);
  world.destroy(second.object());
  EXPECT_EQ(Camera::main(), &first);
  // Destroys the component alone: the object keeps its tag but has no camera to offer.
  world.destroy(first);
  EXPECT_EQ(Camera::main(), nullptr);
  {
    // A new world becomes the current one, and Camera::main() looks there.
    World other;
    Scene& s = other.createScene("Other");
    GameObject& o = other.createObjectIn(s, "Main");
    o.setTag("MainCamera");
    Camera& c = o.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &c);
  }
  // The inner world is gone, so the fixture's world must be made current again before asking.
  world.makeCurrent();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, OverlayStackFieldOfViewAndCullingMask) {
  Camera& main = makeCamera({});
  Camera& overlay = makeCamera({}, 60, "Overlay");
  main.overlayStack().push_back(&overlay);
  main.setCullingMask(main.cullingMask() & ~(1u << 5));
  main.setCullingMask(main.cullingMask() | (1u << 5));
  // Bit 5 was cleared and set again, so a full mask here also shows that the other bits were set
  // by default.
  EXPECT_EQ(main.cullingMask(), ~0u);
  main.setFieldOfView(60 - 45);
  EXPECT_FLOAT_EQ(main.fieldOfView(), 15);
  main.setFieldOfView(500);
  // Clamped below 180 degrees, where the tangent of the half angle has no finite value.
  EXPECT_FLOAT_EQ(main.fieldOfView(), 179);
  // Removing and destroying a stacked camera leaves the stack consistent.
  std::erase(main.overlayStack(), Ref<Camera>(&overlay));
  world.destroy(overlay.object());
  EXPECT_TRUE(main.overlayStack().empty());
  Camera& other = makeCamera({}, 60, "Other");
  main.overlayStack().push_back(&other);
  // Destroying a camera does not take its entry out of the stack: the reference stays and reads as
  // null, so code walking the stack must check for that.
  world.destroy(other.object());
  EXPECT_EQ(main.overlayStack()[0].get(), nullptr);
}

TEST(Screen, SizeAndSafeArea) {
  World world;
  Screen::setSize(1080, 2340);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 2340);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2340}));
  Screen::setSafeArea({0, 80, 1080, 2200});
  Screen::setSize(2340, 1080);
  // A safe area set by hand survives a resize unclamped, even though it now reaches past the
  // height of 1080. After a reset it follows the screen size again.
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 80, 1080, 2200}));
  Screen::resetSafeArea();
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 2340, 1080}));
  // Sizes below 1 become 1, which keeps a division by the height finite.
  Screen::setSize(0, -5);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
}

}  // namespace
