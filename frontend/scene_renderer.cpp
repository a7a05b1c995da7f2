#include "frontend/scene_renderer.h"

#include <algorithm>

#include "frontend/view_math.h"
#include "platform/core/log.h"
#include "platform/render/light.h"
#include "platform/render/render_system.h"

namespace frontend {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uNormal) * aNormal;
  gl_Position = uViewProj * world;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 c = uColor.rgb * (uAmbient + uLightColor * diffuse) + uEmission;
  if (uFog == 1) {
    float d = uFogDensity * length(vWorld - uCameraPos);
    c = mix(uFogColor, c, clamp(exp(-d * d), 0.0, 1.0));
  }
  fragColor = vec4(c, uColor.a);
}
)";

GLuint compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

void setMatrix(GLint location, const plat::Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.m); }
void setVec3(GLint location, plat::Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
void setRgb(GLint location, plat::Color c, float scale = 1) {
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  for (GpuMesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  if (program_) glDeleteProgram(program_);
}

bool SceneRenderer::init(std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader program: ") + log;
    return false;
  }
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  u_ = {at("uModel"),     at("uViewProj"), at("uNormal"),   at("uColor"),
        at("uEmission"),  at("uAmbient"),  at("uLightDir"), at("uLightColor"),
        at("uCameraPos"), at("uFog"),      at("uFogColor"), at("uFogDensity")};

  for (int i = 0; i < kPrimitiveMeshCount; ++i) {
    MeshData data = makeMesh(PrimitiveMesh(i));
    GpuMesh& m = meshes_[std::size_t(i)];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    m.indexCount = GLsizei(data.indices.size());
  }
  glBindVertexArray(0);
  return true;
}

void SceneRenderer::collect(const plat::World& world) {
  cameras_.clear();
  items_.clear();
  light_ = nullptr;
  world.forEachActiveObject([this](plat::GameObject& o) {
    for (auto& c : o.components()) {
      if (!c->alive() || !c->enabled()) continue;
      plat::Component* comp = c.get();
      if (auto* cam = dynamic_cast<const plat::Camera*>(comp)) {
        cameras_.push_back(cam);
      } else if (auto* light = dynamic_cast<const plat::Light*>(comp)) {
        if (!light_ && light->type() == plat::LightType::Directional) light_ = light;
      } else if (auto* r = dynamic_cast<const plat::Renderer*>(comp)) {
        const std::string* name = nullptr;
        if (auto* mr = dynamic_cast<const plat::MeshRenderer*>(r)) name = &mr->mesh;
        if (auto* sr = dynamic_cast<const plat::SkinnedMeshRenderer*>(r)) name = &sr->mesh;
        if (!name) continue;
        if (auto kind = primitiveByName(*name)) {
          items_.push_back({r, *kind});
        } else if (std::find(unknownMeshes_.begin(), unknownMeshes_.end(), *name) == unknownMeshes_.end()) {
          unknownMeshes_.push_back(*name);
          plat::Log::info("the window has no mesh \"" + *name + "\"; its renderers are not drawn");
        }
      }
    }
    return true;
  });
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const plat::Camera* a, const plat::Camera* b) { return a->depth() < b->depth(); });
}

void SceneRenderer::draw(const plat::World& world, int pixelWidth, int pixelHeight) {
  drawCalls_ = 0;
  materialsSeen_.clear();
  collect(world);
  auto& settings = plat::RenderSystem::of(const_cast<plat::World&>(world));
  plat::Color sky = settings.skybox ? settings.skybox->getColor("_Tint") : settings.skyColor;

  glViewport(0, 0, pixelWidth, pixelHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (cameras_.empty()) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);

  plat::Color ambient = settings.ambientLight;
  setRgb(u_.ambient, ambient, settings.ambientIntensity);
  if (light_) {
    setVec3(u_.lightDir, light_->transform().forward());
    setRgb(u_.lightColor, light_->color(), light_->intensity());
  } else {
    setVec3(u_.lightDir, plat::Vec3::down());
    setRgb(u_.lightColor, plat::Color::black());
  }
  glUniform1i(u_.fog, settings.fog ? 1 : 0);
  setRgb(u_.fogColor, settings.fogColor);
  glUniform1f(u_.fogDensity, settings.fogDensity);

  float aspect = float(pixelWidth) / float(pixelHeight > 0 ? pixelHeight : 1);
  bool first = true;
  for (const plat::Camera* camera : cameras_) {
    if (!first) glClear(GL_DEPTH_BUFFER_BIT);
    first = false;
    drawCamera(*camera, aspect);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  std::sort(materialsSeen_.begin(), materialsSeen_.end());
  materialCount_ = int(std::unique(materialsSeen_.begin(), materialsSeen_.end()) - materialsSeen_.begin());
}

void SceneRenderer::drawCamera(const plat::Camera& camera, float aspect) {
  const plat::Transform& t = camera.transform();
  plat::Mat4 viewProj =
      perspective(camera.fieldOfView(), aspect, camera.nearClipPlane(), camera.farClipPlane()) *
      viewMatrix(t.position(), t.rotation());
  setMatrix(u_.viewProj, viewProj);
  setVec3(u_.cameraPos, t.position());
  plat::LayerMask mask = camera.cullingMask();
  for (const Item& item : items_) {
    const plat::GameObject& o = item.renderer->object();
    int layer = o.layer();
    if (layer >= 0 && layer < 32 && !(mask & (plat::LayerMask(1) << layer))) continue;
    const plat::Material* material = item.renderer->sharedMaterial();
    plat::Color color = material ? material->getColor("_Color") : plat::Color::white();
    plat::Color emission = material && material->hasProperty("_EmissionColor")
                               ? material->getColor("_EmissionColor")
                               : plat::Color::black();
    if (material) materialsSeen_.push_back(material);
    plat::Mat4 model = o.transform().localToWorld();
    setMatrix(u_.model, model);
    setMatrix(u_.normal, normalMatrix(model));
    glUniform4f(u_.color, color.r, color.g, color.b, color.a);
    setRgb(u_.emission, emission);
    const GpuMesh& m = meshes_[std::size_t(item.mesh)];
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
}

}  // namespace frontend
