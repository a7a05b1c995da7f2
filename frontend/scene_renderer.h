#pragma once
// Draws the world's cameras into the current OpenGL framebuffer: for each enabled camera on an
// active object, lowest depth first, every active mesh renderer on a layer the camera sees. The
// first camera clears to the sky; later ones draw over it (clearing depth only). Without a camera
// the sky alone is drawn. A camera with an enabled ScopeOverlay gets its round mask and picture
// drawn over its view before the next camera draws; with the overlay's material, the mask shades
// the material's blurred picture of the surroundings, shifted by the material's two floats.
//
// Lighting follows the world's render settings: the ambient light, the first directional light
// that is on, up to kMaxLocalLights point and spot lights that are on (scene order), fog, and the
// sky colour (the skybox material's "_Tint" when there is one). A renderer with a light-map index
// into the current light maps adds that map's colour (its mean: meshes carry no light-map
// coordinates) as baked light, which is how a map's night maps darken or light it.
//
// Materials give "_Color" (white when unset), the picture "_MainTex" (or "_BaseMap") drawn with
// the meshes' texture coordinates, "_EmissionColor" for a glow of their own, and the highlight of
// shootable objects: "GlowBool" above 0 adds the highlight colour ("_GlowColor", warm yellow when
// unset) scaled by it. Renderers sharing a mesh and a picture are drawn as one instanced draw,
// each instance with its own colours (DrawBatches). Nothing is allocated per object while drawing: the lists
// of cameras, lights, renderers and batches keep their storage from frame to frame.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/draw_batches.h"
#include "frontend/gl.h"
#include "frontend/mesh.h"
#include "frontend/texture_cache.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/render/scope_overlay.h"
#include "platform/scene/world.h"

namespace frontend {

class SceneRenderer {
 public:
  static constexpr int kMaxLocalLights = 4;
  static constexpr plat::Color kHighlight{0.9f, 0.75f, 0.25f, 1};
  // How much of the mask colour lies over the blurred surroundings of a scope's opening.
  static constexpr float kBlurShade = 0.35f;

  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders and uploads the built-in meshes; needs a current OpenGL 3.3 context.
  bool init(std::string& error);
  void draw(const plat::World& world, int pixelWidth, int pixelHeight);

  // Shared with the interface, which draws sprites from the same uploads.
  TextureCache& textures() { return *textures_; }

  // Of the last draw.
  int drawCalls() const { return drawCalls_; }
  int materialCount() const { return materialCount_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct Item {
    const plat::Renderer* renderer;
    PrimitiveMesh mesh;
  };
  struct CameraItem {
    const plat::Camera* camera;
    const plat::ScopeOverlay* overlay;
  };
  void collect(const plat::World& world);
  void setLights(const plat::World& world);
  // With a field of view, it replaces the camera's own.
  void drawCamera(const plat::Camera& camera, float aspect, const plat::World& world,
                  std::optional<float> fieldOfView = std::nullopt);
  // The cameras stacked on a scope view camera, inside the scope's opening.
  void drawStacked(const plat::Camera& view, const plat::ScopeOverlay& overlay, float aspect,
                   const plat::World& world, int pixelWidth, int pixelHeight);
  void drawOverlay(const plat::ScopeOverlay& overlay, int pixelWidth, int pixelHeight);

  GLuint program_ = 0;
  GLuint overlayProgram_ = 0;
  GLuint overlayVao_ = 0;
  GLuint white_ = 0;  // 1 x 1 texture for untextured materials
  GLuint instanceVbo_ = 0;
  DrawBatches batches_;
  std::unique_ptr<TextureCache> textures_;
  std::array<GpuMesh, kPrimitiveMeshCount> meshes_{};
  // The instance's attributes: the model and normal matrices, colour, emission and baked light.
  static constexpr GLuint kInstanceAttribute = 3;
  static constexpr GLuint kInstanceColumns = DrawBatches::kFloatsPerInstance / 4;
  struct Uniforms {
    GLint viewProj, ambient, lightDir, lightColor, cameraPos, fog, fogColor, fogDensity, texture, localCount,
        localPosition, localColor, localSpot;
  } u_{};
  struct OverlayUniforms {
    GLint centre, radius, picture, mask, tint, textured, texture, blurred, blur, screen, shift, shade;
  } o_{};

  std::vector<CameraItem> cameras_;
  std::vector<Item> items_;
  std::vector<const plat::Light*> localLights_;
  std::vector<const plat::Material*> materialsSeen_;
  std::vector<std::string> unknownMeshes_;  // told once each
  const plat::Light* light_ = nullptr;
  int drawCalls_ = 0;
  int materialCount_ = 0;
};

}  // namespace frontend
