#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context. Each frame draws the world's cameras
// (SceneRenderer), then the user interface and, when switched on, the statistics panel through
// Dear ImGui's OpenGL 3 backend, and shows the frame; the engine's sounds play on SDL's audio. Events go to
// the world's input devices (WindowInput); a size change sets the world's screen size and safe area.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/audio_output.h"
#include "frontend/frame_stats.h"
#include "frontend/scene_renderer.h"
#include "frontend/ui_draw_list.h"
#include "frontend/window_input.h"
#include "platform/input/input_driver.h"

struct ImFont;

namespace frontend {

struct WindowConfig {
  int width = 1280;
  int height = 720;
  std::string title = "Sniper";
  bool stats = false;  // the statistics panel; F3 switches it too
  bool vsync = true;
  bool hidden = false;  // made but not shown (tests)
  bool audio = true;    // play the engine's sounds (silent where the machine has no audio device)
  // Where the interface font comes from; the first file that exists is used.
  std::vector<std::string> fontFiles{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  // Margins the safe area keeps from the window's edges, in pixels: left, bottom, right, top (a
  // phone's notch and rounded corners can be tried out on the desktop).
  float safeInsets[4] = {0, 0, 0, 0};
};

// Whether a window can be opened: an X11 or Wayland display is named in the environment.
bool displayAvailable();

class Window {
 public:
  Window(plat::World& world, WindowConfig config);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and its context; false with a reason when there is no way to.
  bool open(std::string& error);
  // Hands the waiting events to the world's input; false once the player has closed the window.
  bool pollEvents();
  // Draws the world and its interface and shows the frame; `realSeconds` is the frame's time.
  void drawFrame(float realSeconds);
  // Draws the current state again and writes it to a PNG file.
  bool saveScreenshot(const std::string& path, std::string& error);
  // Draws the current state again and reads it back: RGB rows from the top.
  std::vector<unsigned char> readPixels(int& width, int& height);
  void setSize(int width, int height);
  bool closed() const { return closed_; }

  void setStatsVisible(bool on) { config_.stats = on; }
  bool statsVisible() const { return config_.stats; }
  const FrameStats& stats() const { return stats_; }
  // The world's share of the last frame's draw calls (the rest are the interface's).
  int worldDrawCalls() const { return scene_ ? scene_->drawCalls() : 0; }
  bool audioOpen() const { return audio_ && audio_->isOpen(); }
  const UiDrawList& uiDrawList() const { return ui_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

 private:
  void updateScreen();
  void render(float realSeconds);
  void drawStatsPanel();

  plat::World* world_;
  WindowConfig config_;
  plat::InputDriver driver_;
  WindowInput input_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  bool imguiStarted_ = false;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<AudioOutput> audio_;
  UiDrawList ui_;
  ImFont* font_ = nullptr;
  FrameStats stats_;
  int uiDrawCalls_ = 0;
  int memoryCountdown_ = 0;
  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  bool closed_ = false;
};

}  // namespace frontend
