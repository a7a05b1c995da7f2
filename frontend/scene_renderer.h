#pragma once
// Draws the world's cameras into the current OpenGL framebuffer: for each enabled camera on an
// active object, lowest depth first, every active mesh renderer on a layer the camera sees, lit by
// the first directional light that is on plus the ambient light, with fog and the sky colour. The
// first camera clears to the sky; later ones draw over it (clearing depth only). Without a camera
// the sky alone is drawn.
//
// Materials give "_Color" (white when unset) and, when they have it, "_EmissionColor" for the
// glow of highlighted materials. Nothing is allocated per object while drawing: the lists of
// cameras and renderers keep their storage from frame to frame.

#include <array>
#include <string>
#include <vector>

#include "frontend/gl.h"
#include "frontend/mesh.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

namespace frontend {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shader and uploads the built-in meshes; needs a current OpenGL 3.3 context.
  bool init(std::string& error);
  void draw(const plat::World& world, int pixelWidth, int pixelHeight);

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
  void collect(const plat::World& world);
  void drawCamera(const plat::Camera& camera, float aspect);

  GLuint program_ = 0;
  std::array<GpuMesh, kPrimitiveMeshCount> meshes_{};
  struct Uniforms {
    GLint model, viewProj, normal, color, emission, ambient, lightDir, lightColor, cameraPos, fog, fogColor,
        fogDensity;
  } u_{};

  std::vector<const plat::Camera*> cameras_;
  std::vector<Item> items_;
  std::vector<const plat::Material*> materialsSeen_;
  std::vector<std::string> unknownMeshes_;  // told once each
  const plat::Light* light_ = nullptr;
  int drawCalls_ = 0;
  int materialCount_ = 0;
};

}  // namespace frontend
