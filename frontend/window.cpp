/*
 * Owns the window, its OpenGL context, the interface renderer and the audio output, and runs the
 * world's frames through them. open() must succeed before anything is polled or drawn.
 * pollEvents() then feeds input and size changes to the engine, and drawFrame() updates the sound,
 * renders the scene with the interface over it, swaps and gathers statistics. Screenshots share
 * render() with normal frames but read the picture back before the swap.
 */
#include "frontend/window.h"

#include <stb_image_write.h>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>

#include "frontend/gl.h"
#include "frontend/ui_painter.h"
#include "platform/render/render_system.h"
#include "platform/render/stats_overlay.h"
#include "platform/ui/key_controls.h"

namespace frontend {

// An empty variable counts as unset. This looks at the environment only; whether the named display
// can be reached shows in open().
bool displayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

Window::Window(plat::World& world, WindowConfig config)
    : world_(&world), config_(std::move(config)), driver_(world), input_(driver_) {
  // The keys and the right button press the on-screen controls from the input the window queues.
  plat::KeyControls::of(world);
}

Window::~Window() {
  audio_.reset();
  scene_.reset();  // its OpenGL objects go while the context is current
  if (imguiStarted_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
  }
  // open() can stop partway, so each handle is tested before it is released. The context goes
  // before its window and the video subsystem comes last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Steps build on one another, and a failure returns at once with what was already made left in the
// members for the destructor.
bool Window::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  // SDL falls back to a window nobody sees when the named display cannot be reached; unless asked
  // for one on purpose, that is no window.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(wanted && *wanted)) {
    error = "the display cannot be reached";
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (config_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config_.width, config_.height, flags);
  if (!window_) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(config_.vsync ? 1 : 0);

  scene_ = std::make_unique<SceneRenderer>();
  if (!scene_->init(error)) return false;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  imguiStarted_ = true;
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files into the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // The first file that exists and loads wins, so the order in the configuration is the order of
  // preference. The error code overload keeps exists() from throwing on a path it cannot examine.
  for (const std::string& file : config_.fontFiles) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    font_ = io.Fonts->AddFontFromFileTTF(file.c_str(), 32.f);
    if (font_) break;
  }
  if (!font_) font_ = io.Fonts->AddFontDefault();
  ImGui::StyleColorsDark();
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "the interface renderer did not start";
    return false;
  }
  if (config_.audio) {
    audio_ = std::make_unique<AudioOutput>();
    audio_->open(*world_);
  }
  updateScreen();
  return true;
}

void Window::updateScreen() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
  // A window without area would report 0, and the later divisions and buffers need at least one
  // pixel.
  if (pixelWidth_ < 1) pixelWidth_ = 1;
  if (pixelHeight_ < 1) pixelHeight_ = 1;
  input_.setSizes(windowWidth_, windowHeight_, pixelWidth_, pixelHeight_);
  auto& screen = plat::RenderSystem::of(*world_);
  screen.screenWidth = pixelWidth_;
  screen.screenHeight = pixelHeight_;
  const float* in = config_.safeInsets;
  // The insets are in pixels: in[0] and in[1] are the area's offset, in[2] and in[3] come off the
  // opposite sides. On 1000 by 2000 pixels, insets 0, 50, 0, 100 give an area at (0, 50) of 1000
  // by 1850. All zeros leave the safe area unset, and insets larger than the window give a size of
  // 0, not a negative one.
  if (in[0] == 0 && in[1] == 0 && in[2] == 0 && in[3] == 0) {
    screen.safeArea.reset();
  } else {
    float w = std::max(0.f, float(pixelWidth_) - in[0] - in[2]);
    float h = std::max(0.f, float(pixelHeight_) - in[1] - in[3]);
    screen.safeArea = plat::Rect{in[0], in[1], w, h};
  }
}

void Window::setSize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  // Takes over the new size at once instead of waiting for the resize event to be polled.
  updateScreen();
}

// Drains the whole queue before ending the input's frame. A resize updates the sizes before its
// event and those after it reach the input, so later pointer positions are read against the new
// size.
bool Window::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closed_ = true;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
      updateScreen();
    // Ignoring repeats makes a held key switch the panel once. The key press still goes on to the
    // input.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) config_.stats = !config_.stats;
    input_.handle(e);
  }
  input_.endFrame(world_->clock().time);
  return !closed_;
}

// Draws into the back buffer without swapping, so a caller can show the picture or read it first.
// The scene comes first, then the interface in ImGui's background list, which lies under ImGui's
// windows and so under the statistics panel.
void Window::render(float realSeconds) {
  SDL_GL_MakeCurrent(window_, context_);
  world_->makeCurrent();
  scene_->draw(*world_, pixelWidth_, pixelHeight_);

  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(windowWidth_), float(windowHeight_));
  // A window 800 units wide with 1600 pixels gives 2; a width of 0 falls back to 1.
  float pixelsPerUnit = windowWidth_ > 0 ? float(pixelWidth_) / float(windowWidth_) : 1;
  io.DisplayFramebufferScale = ImVec2(pixelsPerUnit, pixelsPerUnit);
  // ImGui needs a time step above zero, and readPixels() passes 0.
  io.DeltaTime = realSeconds > 0 ? realSeconds : 1.f / 60;
  io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);  // the engine does the interface's hit testing
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ui_.build(*world_);
  paintUi(ui_,
          {ImGui::GetBackgroundDrawList(), font_, float(pixelHeight_), pixelsPerUnit, &scene_->textures()});
  if (config_.stats || plat::StatsOverlay::shown()) drawStatsPanel();
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  uiDrawCalls_ = 0;
  // The command buffers are complete only after ImGui::Render(), so the interface's draw calls are
  // counted here for drawFrame() to add to the scene's.
  for (int i = 0; i < data->CmdListsCount; ++i) uiDrawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

// The pivot (0, 1) pins the panel's bottom left corner, so it grows upward as its text does.
void Window::drawStatsPanel() {
  // Bottom left: the top edge carries the score, the clock and the objectives.
  ImGui::SetNextWindowPos(ImVec2(8, ImGui::GetIO().DisplaySize.y - 8), ImGuiCond_Always, ImVec2(0, 1));
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                           ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav |
                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("Statistics", nullptr, flags)) {
    // Halves the font, which open() loads from a file at 32, to 16.
    ImGui::SetWindowFontScale(0.5f);
    ImGui::Text("%.2f ms  %.1f fps", stats_.frameMs, stats_.fps);
    ImGui::Text("memory %.1f MB", double(stats_.memoryBytes) / (1024.0 * 1024.0));
    ImGui::Text("draw calls %d", stats_.drawCalls);
    ImGui::Text("materials %d", stats_.materials);
  }
  // ImGui requires End() even when Begin() returned false, so it stays outside the condition.
  ImGui::End();
}

// The statistics are filled in after the swap, so the panel drawn by render() shows the previous
// frame's numbers.
void Window::drawFrame(float realSeconds) {
  if (audio_) audio_->update(*world_);
  render(realSeconds);
  SDL_GL_SwapWindow(window_);
  stats_.addFrame(realSeconds);
  stats_.drawCalls = scene_->drawCalls() + uiDrawCalls_;
  stats_.materials = scene_->materialCount();
  static constexpr int kMemoryEvery = 30;  // frames between reads of the process's memory
  // After a read the counter is 30: the next 30 frames count it down to 0, and the one after reads
  // again.
  if (memoryCountdown_-- <= 0) {
    stats_.memoryBytes = processMemoryBytes();
    memoryCountdown_ = kMemoryEvery;
  }
}

std::vector<unsigned char> Window::readPixels(int& width, int& height) {
  // Renders afresh because a back buffer's content is undefined after a swap; the read must come
  // before the swap below.
  render(0);
  width = pixelWidth_;
  height = pixelHeight_;
  std::vector<unsigned char> rows(std::size_t(width) * std::size_t(height) * 3);
  // OpenGL pads rows to 4 bytes by default. A width of 5 takes 15 bytes here but 16 with padding,
  // which would skew the picture and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  // OpenGL's rows start at the bottom; pictures start at the top.
  std::vector<unsigned char> flipped(rows.size());
  std::size_t stride = std::size_t(width) * 3;
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.begin() + std::ptrdiff_t(std::size_t(height - 1 - y) * stride), stride,
                flipped.begin() + std::ptrdiff_t(std::size_t(y) * stride));
  SDL_GL_SwapWindow(window_);
  return flipped;
}

bool Window::saveScreenshot(const std::string& path, std::string& error) {
  int w = 0, h = 0;
  std::vector<unsigned char> pixels = readPixels(w, h);
  // The rows are already top first and unpadded, as stb_image_write expects with a stride of w *
  // 3.
  if (!stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace frontend
