// The window on a virtual display: what it draws, and that a click reaches the interface through
// the engine's own event system. Skipped where no display can be had.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/run_window.h"
#include "frontend/window.h"
#include "platform/headless/engine.h"
#include "platform/headless/script_driver.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/scope_overlay.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/stats_overlay.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

using namespace plat;

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // From the top left, as pictures are stored.
  std::array<int, 3> at(int x, int y) const {
    std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Picture loadPng(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (!data) return p;
  p.rgb.assign(data, data + std::size_t(p.width) * std::size_t(p.height) * 3);
  stbi_image_free(data);
  return p;
}

bool near(std::array<int, 3> got, std::array<int, 3> want, int tolerance = 3) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[std::size_t(i)] - want[std::size_t(i)]) > tolerance) return false;
  return true;
}

std::string show(std::array<int, 3> c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// Keeps SDL's video and the OpenGL library loaded until the process ends, so that what the system's
// graphics libraries keep for the process's life is reported under their names (and suppressed
// by window_lsan.supp) rather than as frames of libraries already unloaded.
struct KeepGraphicsLoaded : testing::Environment {
  void SetUp() override {
    if (frontend::displayAvailable() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};
const auto* const kKeepGraphicsLoaded = testing::AddGlobalTestEnvironment(new KeepGraphicsLoaded);

struct WindowTest : testing::Test {
  headless::Engine engine;
  World& world = engine.world();
  std::unique_ptr<frontend::Window> window;
  std::unique_ptr<Material> red = std::make_unique<Material>("Red");
  int clicks = 0;
  std::filesystem::path folder;
  bool keepFolder = false;

  // Sky, a lit red cube before the camera, and a green button with a label at the bottom left.
  void SetUp() override {
    if (!frontend::displayAvailable()) GTEST_SKIP() << "no display";
    // SNIPER_SCREENSHOT_DIR keeps the pictures for a person to look at.
    if (const char* keep = std::getenv("SNIPER_SCREENSHOT_DIR"); keep && *keep) {
      folder = keep;
      keepFolder = true;
    } else {
      folder = std::filesystem::temp_directory_path() / ("sniper-window-test-" + std::to_string(::getpid()));
    }
    std::filesystem::create_directories(folder);

    auto& settings = RenderSystem::of(world);
    settings.skyColor = {0.2f, 0.4f, 0.8f, 1};
    settings.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    Scene& scene = world.createScene("Fixture");
    GameObject& cam = world.createObjectIn(scene, "Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -5});
    cam.addComponent<Camera>();
    GameObject& sun = world.createObjectIn(scene, "Sun");
    sun.addComponent<Light>();
    sun.transform().setRotation(Quat::lookRotation({0, 0, 1}));
    red->setColor("_Color", {1, 0, 0, 1});
    GameObject& box = world.createObjectIn(scene, "Box");
    box.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    auto& mr = box.addComponent<MeshRenderer>();
    mr.mesh = "Cube";
    mr.setSharedMaterial(red.get());

    GameObject& canvas = world.createObjectIn(scene, "Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>().referenceResolution = {320, 240};
    GameObject& fire = world.createObject("Fire", &canvas.transform());
    auto& rt = fire.addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setSizeDelta({100, 50});
    rt.setAnchoredPosition({60, 40});
    fire.addComponent<Image>().color = {0, 1, 0, 1};
    fire.addComponent<Button>().onClick.add([this] { ++clicks; });
    GameObject& label = world.createObject("Label", &fire.transform());
    auto& lrt = label.addComponent<RectTransform>();
    lrt.setAnchors({0, 0}, {1, 1});
    lrt.setSizeDelta({0, 0});
    auto& text = label.addComponent<Text>();
    text.setText("FIRE");
    text.fontSize = 30;
    text.color = Color::black();
    text.alignment = Text::Align::Center;
    text.raycastTarget = false;
  }
  void TearDown() override {
    engine.setFrameHook(nullptr);
    window.reset();
    std::error_code ec;
    if (!folder.empty() && !keepFolder) std::filesystem::remove_all(folder, ec);
  }

  bool open(frontend::WindowConfig config = {}) {
    config.width = config.width == 1280 ? 320 : config.width;
    config.height = config.height == 720 ? 240 : config.height;
    config.vsync = false;
    window = std::make_unique<frontend::Window>(world, config);
    std::string error;
    if (!window->open(error)) {
      window.reset();
      ADD_FAILURE() << "a display is named but no window opens: " << error;
      return false;
    }
    engine.setFrameHook([this](float dt) {
      window->pollEvents();
      window->drawFrame(dt);
    });
    return true;
  }
  // Writes an RGBA picture, rows from the top, and gives the texture asset that names it.
  std::unique_ptr<Texture> texture(const std::string& name, int w, int h,
                                   const std::vector<unsigned char>& rgba) {
    std::string path = (folder / (name + ".png")).string();
    EXPECT_TRUE(stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4));
    return std::make_unique<Texture>(name, w, h, path);
  }
  // Red and green on the top row, blue and yellow below.
  std::unique_ptr<Texture> quadrants() {
    return texture("Quadrants", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255});
  }
  std::array<int, 3> pixelOf(const Picture& p, Vec3 world) const {
    Vec3 sp = Camera::main()->worldToScreenPoint(world);
    return p.at(int(sp.x), p.height - 1 - int(sp.y));
  }
  Picture screenshot(const std::string& name) {
    std::string path = (folder / name).string();
    std::string error;
    EXPECT_TRUE(window->saveScreenshot(path, error)) << error;
    return loadPng(path);
  }
  void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = 0;
    SDL_PushEvent(&e);
  }
  void clickAt(int x, int y) {
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    engine.step();
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
    engine.steps(2);
  }
};

}  // namespace

// The statistics panel shows while a StatsOverlay is switched on, as the settings screen does.
TEST_F(WindowTest, TheStatisticsPanelFollowsTheOverlaySwitch) {
  if (!open()) return;
  engine.steps(3);
  int without = window->stats().drawCalls;
  auto& overlay = world.createObject("Overlay").addComponent<StatsOverlay>();
  engine.steps(2);
  EXPECT_GT(window->stats().drawCalls, without) << "the panel's own batches";
  overlay.setEnabled(false);
  engine.steps(2);
  EXPECT_EQ(window->stats().drawCalls, without);
}

TEST_F(WindowTest, DrawsTheSkyTheLitBoxAndTheInterface) {
  if (!open()) return;
  engine.steps(3);
  Picture p = screenshot("frame.png");
  ASSERT_EQ(p.width, 320);
  ASSERT_EQ(p.height, 240);
  EXPECT_TRUE(near(p.at(160, 4), {51, 102, 204})) << "sky: " << show(p.at(160, 4));
  // Front face lit head on: red * (ambient + light), clamped to full red.
  EXPECT_TRUE(near(p.at(160, 120), {255, 0, 0})) << "box: " << show(p.at(160, 120));
  EXPECT_TRUE(near(p.at(290, 120), {51, 102, 204})) << "beside the box: " << show(p.at(290, 120));
  // The button: green at its edge, dark label pixels inside.
  EXPECT_TRUE(near(p.at(14, 200), {0, 255, 0})) << "button: " << show(p.at(14, 200));
  int dark = 0;
  for (int y = 176; y < 224; ++y)
    for (int x = 12; x < 108; ++x)
      if (p.at(x, y)[1] < 100) ++dark;
  EXPECT_GT(dark, 40) << "the label's text";
  EXPECT_GE(window->stats().drawCalls, 2);
  EXPECT_EQ(window->stats().materials, 1);
}

TEST_F(WindowTest, AClickAtTheButtonsCentreReachesItThroughTheEngine) {
  if (!open()) return;
  engine.steps(2);
  clickAt(200, 120);  // on the box, not the interface
  EXPECT_EQ(clicks, 0);
  clickAt(60, 200);  // the button's centre: 40 px up from the bottom of 240
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, ResizingSetsTheScreenAndKeepsTheSafeAreaAndLayout) {
  frontend::WindowConfig config;
  config.safeInsets[0] = 10;  // left
  config.safeInsets[3] = 30;  // top (a notch)
  if (!open(config)) return;
  EXPECT_EQ(Screen::safeArea(), (Rect{10, 0, 310, 210}));
  window->setSize(400, 300);
  engine.steps(3);
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_EQ(Screen::height(), 300);
  EXPECT_EQ(Screen::safeArea(), (Rect{10, 0, 390, 270}));
  Picture p = screenshot("resized.png");
  ASSERT_EQ(p.width, 400);
  ASSERT_EQ(p.height, 300);
  // The canvas scales to the new size; the button stays at the bottom left, the box in the middle.
  float scale = world.findByName("Canvas")->getComponent<Canvas>()->scaleFactor();
  int bx = int(15 * scale), by = 300 - int(40 * scale);
  EXPECT_TRUE(near(p.at(bx, by), {0, 255, 0})) << show(p.at(bx, by));
  EXPECT_TRUE(near(p.at(200, 150), {255, 0, 0})) << show(p.at(200, 150));
}

TEST_F(WindowTest, ScriptsPlayInTheWindowAndTakeScreenshots) {
  if (!open()) return;
  headless::ScriptDriver driver(engine);
  frontend::addWindowCommands(driver, *window);
  auto path = (folder / "scripted.png").string();
  auto shot = driver.execute("screenshot " + path);
  ASSERT_TRUE(shot && shot->ok) << (shot ? shot->value : "");
  EXPECT_EQ(loadPng(path).width, 320);
  auto tap = driver.execute("tap Canvas/Fire");
  ASSERT_TRUE(tap && tap->ok) << (tap ? tap->value : "");
  EXPECT_EQ(clicks, 1);
  auto bad = driver.execute("screenshot " + (folder / "missing" / "x.png").string());
  ASSERT_TRUE(bad);
  EXPECT_FALSE(bad->ok);
}

// The program's window run: its script also has the commands the game adds (the mission's aim,
// fire, ...), next to the window's own.
TEST(RunWindow, AScriptInTheWindowHasTheGamesOwnCommands) {
  if (!frontend::displayAvailable()) GTEST_SKIP() << "no display";
  app::AppEngine engine({.seed = 1, .echoLog = false});
  auto script = std::filesystem::temp_directory_path() / ("sniper-run-window-" + std::to_string(::getpid()));
  {
    std::ofstream file(script);
    file << "ping\nstep 2\nquit\n";
  }
  frontend::RunConfig run;
  run.window = {.width = 320, .height = 240, .hidden = true, .audio = false};
  run.script = script.string();
  run.addCommands = [](headless::ScriptDriver& driver) {
    driver.addCommand("ping", [](const std::vector<std::string>&) {
      return headless::ScriptDriver::Result::success("pong");
    });
  };
  std::ostringstream out, err;
  std::optional<int> code = frontend::runWindow(engine, run, nullptr, out, err);
  std::filesystem::remove(script);
  if (!code) GTEST_SKIP() << err.str();
  EXPECT_EQ(*code, 0) << out.str() << err.str();
  EXPECT_EQ(out.str().substr(0, 8), "ok pong\n") << out.str();
}

TEST_F(WindowTest, EveryBuiltInMeshShowsInItsColourUnderASideLightAndFog) {
  if (!open({.width = 480, .height = 240})) return;
  world.findByName("Box")->setActive(false);
  world.findByName("Canvas")->setActive(false);
  auto& settings = RenderSystem::of(world);
  settings.fog = true;
  settings.fogColor = {0.7f, 0.7f, 0.7f, 1};
  settings.fogDensity = 0.06f;
  world.findByName("Sun")->transform().setRotation(Quat::euler(40, 30, 0));
  GameObject& cam = *world.findByName("Main Camera");
  cam.transform().setPosition({0, 2, -9});
  cam.transform().setRotation(Quat::lookRotation(Vec3{0, 0, 0} - Vec3{0, 2, -9}));

  struct Shape {
    const char* mesh;
    Vec3 position;
    Color color;
  };
  const Shape shapes[] = {
      {"Cube", {-4.5f, 0, 0}, {1, 0, 0, 1}},    {"Sphere", {-2.5f, 0, 0}, {0, 1, 0, 1}},
      {"Capsule", {-0.5f, 0, 0}, {0, 0, 1, 1}}, {"Cylinder", {1.5f, 0, 0}, {1, 1, 0, 1}},
      {"Quad", {3.5f, 0, 0}, {1, 0, 1, 1}},     {"Plane", {0, -1.5f, 0}, {0.4f, 0.3f, 0.2f, 1}}};
  std::vector<std::unique_ptr<Material>> materials;
  Scene& scene = world.sceneAt(0);
  for (const Shape& s : shapes) {
    materials.push_back(std::make_unique<Material>(s.mesh));
    materials.back()->setColor("_Color", s.color);
    GameObject& o = world.createObjectIn(scene, s.mesh);
    o.transform().setPosition(s.position);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = s.mesh;
    r.setSharedMaterial(materials.back().get());
  }
  engine.steps(2);
  Picture p = screenshot("meshes.png");
  ASSERT_EQ(p.width, 480);
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  for (const Shape& s : shapes) {
    if (std::string_view(s.mesh) == "Plane") continue;
    Vec3 sp = camera->worldToScreenPoint(s.position);
    auto c = p.at(int(sp.x), p.height - 1 - int(sp.y));
    // The shape's own hue: its strong channels above its missing ones (lit or in shade, fogged).
    int strongest = 0, weakest = 255;
    for (int i = 0; i < 3; ++i) {
      float want = (&s.color.r)[i];
      if (want > 0.5f) strongest = std::max(strongest, c[std::size_t(i)]);
      if (want < 0.5f) weakest = std::min(weakest, c[std::size_t(i)]);
    }
    EXPECT_GT(strongest - weakest, 40) << s.mesh << ": " << show(c);
  }
  EXPECT_EQ(window->stats().materials, 6);
  // The fog greys the far ground more than the near ground (brown has little blue, the fog much).
  auto groundAt = [&](float z) {
    Vec3 sp = camera->worldToScreenPoint({0, -1.5f, z});
    return p.at(int(sp.x), p.height - 1 - int(sp.y));
  };
  auto nearGround = groundAt(-3.5f), farGround = groundAt(4.5f);
  EXPECT_GT(farGround[2], nearGround[2] + 30) << show(nearGround) << " then " << show(farGround);
}

TEST_F(WindowTest, TexturedMeshesAndSpriteImagesShowTheirPictures) {
  if (!open()) return;
  auto picture = quadrants();
  world.findByName("Box")->setActive(false);
  Material wall("Wall");
  wall.setTexture("_MainTex", picture.get());
  Scene& scene = world.sceneAt(0);
  GameObject& quad = world.createObjectIn(scene, "Poster");
  quad.transform().setLocalScale({4, 4, 1});
  auto& r = quad.addComponent<MeshRenderer>();
  r.mesh = "Quad";
  r.setSharedMaterial(&wall);
  // The button shows the picture's left half: filled to a half, tinted by nothing.
  Image& image = *world.findByName("Fire")->getComponent<Image>();
  image.color = Color::white();
  image.sprite = &Sprite::fromTexture(*picture);
  image.type = Image::Type::Filled;
  image.setFillAmount(0.5f);
  world.findByName("Label")->setActive(false);
  engine.steps(2);
  Picture p = screenshot("textured.png");
  // Lit head on by ambient and sun: each quadrant in its own colour, upright and not mirrored.
  const std::pair<Vec3, std::array<int, 3>> quarters[] = {{{-1, 1, 0}, {255, 0, 0}},
                                                          {{1, 1, 0}, {0, 255, 0}},
                                                          {{-1, -1, 0}, {0, 0, 255}},
                                                          {{1, -1, 0}, {255, 255, 0}}};
  for (auto [at, want] : quarters)
    EXPECT_TRUE(near(pixelOf(p, at), want, 8)) << at.x << "," << at.y << ": " << show(pixelOf(p, at));
  // The image spans x 10..110 and rows 175..225 from the top: its left half drawn, red above
  // blue; its right half not drawn at all (the sky shows below the poster).
  EXPECT_TRUE(near(p.at(14, 179), {255, 0, 0}, 8)) << show(p.at(14, 179));
  EXPECT_TRUE(near(p.at(14, 221), {0, 0, 255}, 8)) << show(p.at(14, 221));
  EXPECT_TRUE(near(p.at(80, 215), {51, 102, 204})) << show(p.at(80, 215));
  EXPECT_EQ(window->stats().materials, 1);
}

TEST_F(WindowTest, TheScopeCameraShowsItsViewInARoundOpeningUnderItsPicture) {
  if (!open()) return;
  // A picture with a magenta rim and a clear middle.
  std::vector<unsigned char> ring;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool middle = x > 0 && x < 7 && y > 0 && y < 7;
      ring.insert(ring.end(), {255, 0, 255, static_cast<unsigned char>(middle ? 0 : 255)});
    }
  auto reticle = texture("Reticle", 8, 8, ring);
  GameObject& scope = world.createObjectIn(world.sceneAt(0), "Scope Camera");
  scope.transform().setPosition({0, 0, -5});
  auto& camera = scope.addComponent<Camera>();
  camera.setDepth(1);
  camera.setFieldOfView(20);
  auto& overlay = scope.addComponent<ScopeOverlay>();
  overlay.maskColor = {0.1f, 0.1f, 0.1f, 1};
  overlay.texture = reticle.get();
  world.findByName("Canvas")->setActive(false);
  engine.steps(2);
  Picture p = screenshot("scope.png");
  // 320 x 240: the opening's radius is 120 about (160, 120).
  EXPECT_TRUE(near(p.at(2, 2), {26, 26, 26})) << "mask: " << show(p.at(2, 2));
  EXPECT_TRUE(near(p.at(30, 120), {26, 26, 26})) << "mask beside: " << show(p.at(30, 120));
  EXPECT_TRUE(near(p.at(160, 120), {255, 0, 0})) << "the magnified box: " << show(p.at(160, 120));
  EXPECT_TRUE(near(p.at(52, 120), {255, 0, 255}, 8)) << "picture's rim: " << show(p.at(52, 120));
  // Through the narrow camera the box fills more of the view than through the main camera
  // (where it spans about 30 pixels each side of the centre).
  EXPECT_TRUE(near(p.at(220, 120), {255, 0, 0})) << show(p.at(220, 120));

  overlay.setEnabled(false);  // the same camera without the overlay: no mask
  engine.steps(1);
  Picture plain = screenshot("scope-off.png");
  EXPECT_TRUE(near(plain.at(2, 2), {51, 102, 204})) << show(plain.at(2, 2));
}

TEST_F(WindowTest, NightLightMapsLocalLightsAndTheHighlightBrightenWhatTheyTouch) {
  if (!open({.width = 480, .height = 240})) return;
  world.findByName("Box")->setActive(false);
  world.findByName("Canvas")->setActive(false);
  auto& settings = RenderSystem::of(world);
  settings.ambientLight = Color::black();
  world.findByName("Sun")->getComponent<Light>()->setIntensity(0);  // night
  auto grey = texture("NightMap", 1, 1, {128, 128, 128, 255});
  settings.lightmaps = {{nullptr, grey.get()}};
  Material plain("Plain");
  plain.setColor("_Color", {1, 1, 1, 1});
  Material glowing("Glowing");
  glowing.setColor("_Color", {1, 1, 1, 1});
  glowing.setFloat("GlowBool", 1);
  Scene& scene = world.sceneAt(0);
  auto cube = [&](const char* name, float x, Material& m, int lightmap) -> GameObject& {
    GameObject& o = world.createObjectIn(scene, name);
    o.transform().setPosition({x, 0, 0});
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = "Cube";
    r.setSharedMaterial(&m);
    r.setLightmapIndex(lightmap);
    return o;
  };
  cube("Dark", -3, plain, -1);
  cube("Baked", -1, plain, 0);
  cube("Highlighted", 1, glowing, -1);
  cube("Lamp-lit", 3, plain, 5);  // an index past the maps: no baked light
  GameObject& lamp = world.createObjectIn(scene, "Lamp");
  lamp.transform().setPosition({3, 0, -1.2f});
  auto& light = lamp.addComponent<Light>();
  light.setType(LightType::Point);
  light.setRange(2);
  light.setIntensity(2);
  engine.steps(2);
  Picture p = screenshot("night.png");
  auto face = [&](float x) { return pixelOf(p, {x, 0, -0.5f}); };
  EXPECT_LE(face(-3)[0], 3) << show(face(-3));
  EXPECT_TRUE(near(face(-1), {128, 128, 128}, 4)) << show(face(-1));
  int highlight = face(1)[0];
  EXPECT_GT(highlight, 150) << show(face(1));
  EXPECT_GT(face(1)[0], face(1)[2] + 30) << "warm: " << show(face(1));
  EXPECT_GT(face(3)[0], 60) << show(face(3));
  glowing.setFloat("GlowBool", 0);  // released
  engine.steps(1);
  Picture released = screenshot("released.png");
  EXPECT_LE(pixelOf(released, {1, 0, -0.5f})[0], 3);
}

// The view controller writes the rifle's turn into the overlay material's two floats and the
// lighting gives it the day or night blur picture: the scope's surroundings show that picture
// under the mask's shade, following the turn.
TEST_F(WindowTest, TheScopesSurroundingsShowItsMaterialsBlurPictureShiftedByTheTurn) {
  if (!open()) return;
  auto blur = texture("Blur", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});  // red, then blue
  Material overlayMaterial("ScopeOverlay", "ScopeOverlay");
  overlayMaterial.setTexture(ScopeOverlay::kBlurPicture, blur.get());
  GameObject& scope = world.createObjectIn(world.sceneAt(0), "Scope Camera");
  scope.transform().setPosition({0, 0, -5});
  scope.addComponent<Camera>().setDepth(1);
  auto& overlay = scope.addComponent<ScopeOverlay>();
  overlay.maskColor = {0.1f, 0.1f, 0.1f, 1};
  overlay.material = &overlayMaterial;
  world.findByName("Canvas")->setActive(false);
  engine.steps(2);
  // Outside the opening (radius 120 about the centre), a quarter of the way across: the picture's
  // red half, shaded by the mask; inside, the view.
  const float shade = frontend::SceneRenderer::kBlurShade;
  std::array<int, 3> red{int(255 * (1 - shade) + 26 * shade), int(26 * shade), int(26 * shade)};
  std::array<int, 3> blue{red[1], red[1], red[0]};
  Picture p = screenshot("blur.png");
  EXPECT_TRUE(near(p.at(80, 4), red, 6)) << show(p.at(80, 4));
  EXPECT_TRUE(near(p.at(160, 120), {255, 0, 0})) << "the view: " << show(p.at(160, 120));
  // Turned by half the picture's width: blue where red was. The opening stays where it was.
  overlayMaterial.setFloat(ScopeOverlay::kShiftX, 0.5f);
  engine.steps(1);
  Picture turned = screenshot("blur-turned.png");
  EXPECT_TRUE(near(turned.at(80, 4), blue, 6)) << show(turned.at(80, 4));
  EXPECT_TRUE(near(turned.at(160, 120), {255, 0, 0})) << show(turned.at(160, 120));
  // The other float moves it up and down: the picture is one row, so a whole turn looks the same.
  overlayMaterial.setFloat(ScopeOverlay::kShiftY, 1.f);
  engine.steps(1);
  EXPECT_TRUE(near(screenshot("blur-up.png").at(80, 4), blue, 6));
  overlay.material = nullptr;  // no material: the flat mask
  engine.steps(1);
  EXPECT_TRUE(near(screenshot("flat.png").at(80, 4), {26, 26, 26}));
}
