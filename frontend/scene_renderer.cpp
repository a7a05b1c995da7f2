/*
 * Draws a world with OpenGL. init builds the shader programs, a vertex array for each primitive
 * mesh and the instance buffer they share; draw then renders one frame. It first gathers cameras,
 * lights and renderers into member lists, which the cameras' passes read instead of walking the
 * world again. drawCamera turns the renderers its camera may see into instanced batches; for a
 * scope overlay, drawStacked adds the magnified picture and drawOverlay the mask on top. A current
 * context is needed throughout, the destructor included, and draw needs an init that succeeded.
 */
#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "frontend/gl_texture.h"
#include "frontend/scope_geometry.h"
#include "frontend/view_math.h"
#include "platform/core/log.h"
#include "platform/render/light.h"
#include "platform/render/render_system.h"

namespace frontend {

namespace {

// Locations 3 to 13 are eleven vec4 columns, together the 44 floats DrawBatches writes per
// instance, in the same order; a change to one side needs the same change on the other. Colours
// are passed flat because they are the same for a whole instance.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;   // per instance, locations 3 to 6
layout(location = 7) in mat4 aNormalMatrix;  // per instance, locations 7 to 10
layout(location = 11) in vec4 aColor;
layout(location = 12) in vec4 aEmission;
layout(location = 13) in vec4 aBaked;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec3 vEmission;
flat out vec3 vBaked;
void main() {
  vColor = aColor;
  vEmission = aEmission.rgb;
  vBaked = aBaked.rgb;
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormalMatrix) * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// Light is summed from ambient, baked, directional and local parts, then multiplies the surface
// colour; emission is added afterwards, so it shows in the dark, but fog still covers it. Halfway
// to a local light's range, x = 0.5 gives a falloff of 0.75 / 7.25, about 0.10, and at the range
// it reaches 0. A 60 degree spot starts at a cosine of 0.866 and is full from about 0.90, some 26
// degrees off its axis. With a fog density of 0.01, a surface 100 units away keeps exp(-1), about
// 37 percent, of its colour. The arrays' size must agree with kMaxLocalLights.
const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vEmission;
flat in vec3 vBaked;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform int uLocalCount;
uniform vec4 uLocalPosition[4];  // xyz, range
uniform vec3 uLocalColor[4];     // colour times intensity
uniform vec4 uLocalSpot[4];      // direction, cosine of half the cone (below -1: a point light)
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec4 albedo = vColor * texture(uTexture, vUv);
  vec3 light = uAmbient + vBaked + uLightColor * max(dot(n, -uLightDir), 0.0);
  for (int i = 0; i < uLocalCount; ++i) {
    vec3 toLight = uLocalPosition[i].xyz - vWorld;
    float range = max(uLocalPosition[i].w, 0.0001);
    float d = length(toLight);
    if (d >= range) continue;
    vec3 l = toLight / max(d, 0.0001);
    float x = d / range;
    float falloff = (1.0 - x * x) / (1.0 + 25.0 * x * x);
    float cone = 1.0;
    if (uLocalSpot[i].w >= -1.0) {
      float c = dot(-l, uLocalSpot[i].xyz);
      cone = smoothstep(uLocalSpot[i].w, mix(uLocalSpot[i].w, 1.0, 0.25), c);
    }
    light += uLocalColor[i] * max(dot(n, l), 0.0) * falloff * cone;
  }
  vec3 c = albedo.rgb * light + vEmission;
  if (uFog == 1) {
    float d = uFogDensity * length(vWorld - uCameraPos);
    c = mix(uFogColor, c, clamp(exp(-d * d), 0.0, 1.0));
  }
  fragColor = vec4(c, albedo.a);
}
)";

// One triangle over the whole screen; the fragment shader does the rest.
const char* kOverlayVertexShader = R"(#version 330 core
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The same rule as ScopeGeometry::maskCoverage. Outside the opening: the mask colour, or with a
// blurred picture of the surroundings, that picture (wrapping round, shifted by the view's turn)
// shaded by the mask colour. Inside it, the scope's own picture.
const char* kOverlayFragmentShader = R"(#version 330 core
uniform vec2 uCentre;
uniform float uRadius;
uniform vec4 uPicture;  // x, y, width, height in pixels
uniform vec4 uMask;
uniform vec4 uTint;
uniform int uTextured;
uniform sampler2D uTexture;
uniform int uBlurred;
uniform sampler2D uBlur;
uniform vec2 uScreen;  // pixels
uniform vec2 uShift;   // of the blurred picture, in its widths and heights
uniform float uShade;
out vec4 fragColor;
void main() {
  vec2 p = gl_FragCoord.xy;
  float outside = clamp(distance(p, uCentre) - uRadius + 0.5, 0.0, 1.0);
  vec4 around = uMask;
  if (uBlurred == 1) {
    vec4 blur = texture(uBlur, fract(p / max(uScreen, vec2(1.0)) + uShift));
    around = vec4(mix(blur.rgb, uMask.rgb, uShade), 1.0);
  }
  vec4 picture = vec4(0.0);
  vec2 uv = (p - uPicture.xy) / max(uPicture.zw, vec2(1.0));
  if (uTextured == 1 && all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0))))
    picture = texture(uTexture, uv) * uTint;
  fragColor = mix(picture, around, outside);
}
)";

// Returns 0 and fills `error` on failure, with the compiler's log cut to what fits the buffer. On
// success the caller owns the shader.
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

// Returns 0 with `error` set when either stage or the linking fails, leaving no shader or program
// behind.
GLuint link(const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader attached to a program is merely marked for deletion and goes when the program does,
  // so this is right whether or not the link worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader program: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// The matrices are already column-major as OpenGL expects, hence no transpose.
void setMatrix(GLint location, const plat::Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.m); }
void setVec3(GLint location, plat::Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
void setRgb(GLint location, plat::Color c, float scale = 1) {
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}
void setRgba(GLint location, plat::Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

// "_MainTex" wins when a material has both; with neither, the null result makes drawCamera use the
// white texture.
const plat::Texture* mainTexture(const plat::Material& m) {
  if (const plat::Texture* t = m.getTexture("_MainTex")) return t;
  return m.getTexture("_BaseMap");
}

// Scales and adds the second colour's red, green and blue but keeps the first one's alpha.
plat::Color add(plat::Color a, plat::Color b, float scale) {
  return {a.r + b.r * scale, a.g + b.g * scale, a.b + b.b * scale, a.a};
}

}  // namespace

// The texture cache goes first, while the context its release callback needs is still there. Names
// that are 0 are skipped, as after an init that stopped at a shader error.
SceneRenderer::~SceneRenderer() {
  textures_.reset();
  for (GpuMesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  if (overlayVao_) glDeleteVertexArrays(1, &overlayVao_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (white_) glDeleteTextures(1, &white_);
  if (program_) glDeleteProgram(program_);
  if (overlayProgram_) glDeleteProgram(overlayProgram_);
}

// On failure, what was created so far stays in the members for the destructor to delete.
bool SceneRenderer::init(std::string& error) {
  program_ = link(kVertexShader, kFragmentShader, error);
  if (!program_) return false;
  overlayProgram_ = link(kOverlayVertexShader, kOverlayFragmentShader, error);
  if (!overlayProgram_) return false;
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  // Filled by position, so the names must stay in the order of the struct's fields; the same goes
  // for the overlay's below.
  u_ = {at("uViewProj"),      at("uAmbient"),    at("uLightDir"),   at("uLightColor"), at("uCameraPos"),
        at("uFog"),           at("uFogColor"),   at("uFogDensity"), at("uTexture"),    at("uLocalCount"),
        at("uLocalPosition"), at("uLocalColor"), at("uLocalSpot")};
  auto overlayAt = [this](const char* name) { return glGetUniformLocation(overlayProgram_, name); };
  o_ = {overlayAt("uCentre"), overlayAt("uRadius"),   overlayAt("uPicture"), overlayAt("uMask"),
        overlayAt("uTint"),   overlayAt("uTextured"), overlayAt("uTexture"), overlayAt("uBlurred"),
        overlayAt("uBlur"),   overlayAt("uScreen"),   overlayAt("uShift"),   overlayAt("uShade")};
  // The overlay's vertices come from gl_VertexID and need no buffers, but the core profile draws
  // nothing without a bound vertex array.
  glGenVertexArrays(1, &overlayVao_);

  // White leaves a colour unchanged when multiplied, so untextured surfaces can use the same
  // shader as textured ones.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, which this texture lacks; without this line it
  // would be incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  textures_ = std::make_unique<TextureCache>(openGlTextures());
  // Must exist before the loop, which records it as the source of instance data.
  glGenBuffers(1, &instanceVbo_);

  // The enum's value is the index into meshes_, and drawCamera later picks the mesh by the same
  // number.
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
    // The index buffer binding belongs to the vertex array, so drawing needs to bind only the
    // array. The vertex buffer is remembered by each glVertexAttribPointer call instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // The instance attributes read from the shared instance buffer; each draw points them at
    // its own instances.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint a = kInstanceAttribute; a < kInstanceAttribute + kInstanceColumns; ++a) {
      glEnableVertexAttribArray(a);
      // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
      glVertexAttribDivisor(a, 1);
    }
    m.indexCount = GLsizei(data.indices.size());
  }
  glBindVertexArray(0);
  return true;
}

// Rebuilds the frame's lists. They hold plain pointers into the world, so they are valid only
// while its objects stay as they are, and each draw begins by collecting anew.
void SceneRenderer::collect(const plat::World& world) {
  cameras_.clear();
  items_.clear();
  localLights_.clear();
  light_ = nullptr;
  world.forEachActiveObject([this](plat::GameObject& o) {
    for (auto& c : o.components()) {
      if (!c->alive() || !c->enabled()) continue;
      plat::Component* comp = c.get();
      if (auto* cam = dynamic_cast<const plat::Camera*>(comp)) {
        const plat::ScopeOverlay* overlay = o.getComponent<plat::ScopeOverlay>();
        // A camera whose overlay is switched off is drawn as an ordinary one, without its stacked
        // cameras.
        if (overlay && !(overlay->alive() && overlay->enabled())) overlay = nullptr;
        cameras_.push_back({cam, overlay});
      } else if (auto* light = dynamic_cast<const plat::Light*>(comp)) {
        if (light->type() == plat::LightType::Directional) {
          // The first directional light met is the one used; further ones are ignored, as are
          // local lights beyond the limit.
          if (!light_) light_ = light;
        } else if (int(localLights_.size()) < kMaxLocalLights) {
          localLights_.push_back(light);
        }
      } else if (auto* r = dynamic_cast<const plat::Renderer*>(comp)) {
        const std::string* name = nullptr;
        if (auto* mr = dynamic_cast<const plat::MeshRenderer*>(r)) name = &mr->mesh;
        if (auto* sr = dynamic_cast<const plat::SkinnedMeshRenderer*>(r)) name = &sr->mesh;
        if (!name) continue;
        if (auto kind = primitiveByName(*name)) {
          items_.push_back({r, *kind});
        } else if (std::find(unknownMeshes_.begin(), unknownMeshes_.end(), *name) == unknownMeshes_.end()) {
          // Remembering the name keeps the message from coming back every frame.
          unknownMeshes_.push_back(*name);
          plat::Log::info("the window has no mesh \"" + *name + "\"; its renderers are not drawn");
        }
      }
    }
    return true;
  });
  // Cameras of lower depth draw first and so lie underneath; those of equal depth keep the order
  // in which they were found.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const CameraItem& a, const CameraItem& b) {
    return a.camera->depth() < b.camera->depth();
  });
}

// glUniform calls act on the program in use, so program_ must be current here. Its values persist,
// which lets the stacked cameras share them without another call.
void SceneRenderer::setLights(const plat::World& world) {
  auto& settings = plat::RenderSystem::of(const_cast<plat::World&>(world));
  setRgb(u_.ambient, settings.ambientLight, settings.ambientIntensity);
  if (light_) {
    setVec3(u_.lightDir, light_->transform().forward());
    setRgb(u_.lightColor, light_->color(), light_->intensity());
  } else {
    // With a black colour the direction has no effect; it is set so that no earlier frame's value
    // remains.
    setVec3(u_.lightDir, plat::Vec3::down());
    setRgb(u_.lightColor, plat::Color::black());
  }
  // Zero-filled, so the whole arrays can be uploaded however few lights there are; the shader
  // reads no further than the count.
  std::array<float, 4 * kMaxLocalLights> positions{}, spots{};
  std::array<float, 3 * kMaxLocalLights> colors{};
  for (std::size_t i = 0; i < localLights_.size(); ++i) {
    const plat::Light& l = *localLights_[i];
    plat::Vec3 p = l.transform().position(), d = l.transform().forward();
    float range = l.range();
    positions[i * 4] = p.x, positions[i * 4 + 1] = p.y, positions[i * 4 + 2] = p.z,
                  positions[i * 4 + 3] = range;
    plat::Color c = l.color();
    colors[i * 3] = c.r * l.intensity(), colors[i * 3 + 1] = c.g * l.intensity(),
               colors[i * 3 + 2] = c.b * l.intensity();
    // Half of the clamped angle lies between 0.5 and 89.5 degrees, so a spot's cosine is above 0.
    // The -2 of other lights is below any cosine and makes the shader skip the cone.
    float cosHalf = l.type() == plat::LightType::Spot
                        ? std::cos(plat::mathf::kDeg2Rad * std::clamp(l.spotAngle(), 1.f, 179.f) / 2)
                        : -2.f;
    spots[i * 4] = d.x, spots[i * 4 + 1] = d.y, spots[i * 4 + 2] = d.z, spots[i * 4 + 3] = cosHalf;
  }
  glUniform1i(u_.localCount, GLint(localLights_.size()));
  glUniform4fv(u_.localPosition, kMaxLocalLights, positions.data());
  glUniform3fv(u_.localColor, kMaxLocalLights, colors.data());
  glUniform4fv(u_.localSpot, kMaxLocalLights, spots.data());
  glUniform1i(u_.fog, settings.fog ? 1 : 0);
  setRgb(u_.fogColor, settings.fogColor);
  glUniform1f(u_.fogDensity, settings.fogDensity);
}

void SceneRenderer::draw(const plat::World& world, int pixelWidth, int pixelHeight) {
  drawCalls_ = 0;
  materialsSeen_.clear();
  textures_->releaseUnused();
  collect(world);
  auto& settings = plat::RenderSystem::of(const_cast<plat::World&>(world));
  plat::Color sky = settings.skybox ? settings.skybox->getColor("_Tint") : settings.skyColor;

  glViewport(0, 0, pixelWidth, pixelHeight);
  // Scissor and depth mask also limit glClear, so they are reset before it in case earlier drawing
  // left them changed.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (cameras_.empty()) return;

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);

  float aspect = float(pixelWidth) / float(pixelHeight > 0 ? pixelHeight : 1);
  bool first = true;
  for (const CameraItem& c : cameras_) {
    // Clearing depth alone lets a later camera draw over the earlier picture without being hidden
    // by its geometry.
    if (!first) glClear(GL_DEPTH_BUFFER_BIT);
    first = false;
    // Set again for each camera because drawOverlay switches depth test and culling off and
    // changes the program.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glUseProgram(program_);
    glUniform1i(u_.texture, 0);
    setLights(world);
    drawCamera(*c.camera, aspect, world);
    if (c.overlay) {
      // The magnified picture must come before the mask, which is blended over it and hides what
      // lies outside the round opening.
      drawStacked(*c.camera, *c.overlay, aspect, world, pixelWidth, pixelHeight);
      drawOverlay(*c.overlay, pixelWidth, pixelHeight);
    }
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  // The list has an entry per renderer and camera; unique drops only neighbours, hence the sort.
  // Materials A, B, A become A, A, B and count as 2.
  std::sort(materialsSeen_.begin(), materialsSeen_.end());
  materialCount_ = int(std::unique(materialsSeen_.begin(), materialsSeen_.end()) - materialsSeen_.begin());
}

void SceneRenderer::drawStacked(const plat::Camera& view, const plat::ScopeOverlay& overlay, float aspect,
                                const plat::World& world, int pixelWidth, int pixelHeight) {
  if (view.overlayStack().empty()) return;
  // The stacked cameras (the scope's magnified picture) fill the opening; the mask drawn next
  // covers the rest. They draw whether or not they are switched on: the view camera carries them.
  ScopeGeometry g = scopeGeometry(pixelWidth, pixelHeight, overlay.maskRadius);
  // The scissor holds back the depth clears below as well as the drawing. The extra pixel makes up
  // for the fractions the casts drop: a width of 200.5 becomes 201.
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(g.picture.x), GLint(g.picture.y), GLsizei(g.picture.width + 1),
            GLsizei(g.picture.height + 1));
  for (const plat::Ref<plat::Camera>& stacked : view.overlayStack()) {
    if (!stacked) continue;
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(program_);
    // The view camera's narrowing (holding the breath) narrows the magnified picture alike.
    float tanView = std::tan(plat::mathf::kDeg2Rad * view.fieldOfView() / 2);
    float tanScope = std::tan(plat::mathf::kDeg2Rad * stacked->fieldOfView() / 2);
    // A view of 60 degrees is the neutral one: its half-angle tangent cancels against that of 30
    // degrees and the stacked camera keeps its own angle. With the view at 30 degrees the factor
    // is 0.268 / 0.577 = 0.464, so a 10 degree scope narrows to about 4.65.
    float fov =
        2 * std::atan(tanScope * tanView / std::tan(plat::mathf::kDeg2Rad * 30)) * plat::mathf::kRad2Deg;
    drawCamera(*stacked, aspect, world, fov);
  }
  glDisable(GL_SCISSOR_TEST);
}

// Fills batches_ for one camera, uploads all instances at once and then draws batch by batch. It
// expects program_ in use and texture unit 0 active; `fieldOfView`, when given, replaces the
// camera's own.
void SceneRenderer::drawCamera(const plat::Camera& camera, float aspect, const plat::World& world,
                               std::optional<float> fieldOfView) {
  const auto& lightmaps = plat::RenderSystem::of(const_cast<plat::World&>(world)).lightmaps;
  const plat::Transform& t = camera.transform();
  // The shader multiplies column vectors from the right, so the view applies first and the
  // projection second.
  plat::Mat4 viewProj = perspective(fieldOfView.value_or(camera.fieldOfView()), aspect,
                                    camera.nearClipPlane(), camera.farClipPlane()) *
                        viewMatrix(t.position(), t.rotation());
  setMatrix(u_.viewProj, viewProj);
  setVec3(u_.cameraPos, t.position());
  plat::LayerMask mask = camera.cullingMask();
  batches_.clear();
  for (const Item& item : items_) {
    const plat::GameObject& o = item.renderer->object();
    int layer = o.layer();
    // Layer 3 tests bit 8 of the mask. A layer outside 0 to 31 has no bit, and shifting by it
    // would be undefined, so it is drawn whatever the mask.
    if (layer >= 0 && layer < 32 && !(mask & (plat::LayerMask(1) << layer))) continue;
    DrawItem d{int(item.mesh), nullptr, false, o.transform().localToWorld()};
    if (const plat::Material* material = item.renderer->sharedMaterial()) {
      materialsSeen_.push_back(material);
      d.color = material->getColor("_Color");
      // The colour's alpha alone decides this, not the picture's.
      d.blended = d.color.a < 1;
      if (material->hasProperty("_EmissionColor")) d.emission = material->getColor("_EmissionColor");
      // A value of 0.4 adds 40 percent of the highlight to the emission; anything above 1 counts
      // as 1.
      if (float glow = material->getFloat("GlowBool"); glow > 0) {
        plat::Color highlight =
            material->hasProperty("_GlowColor") ? material->getColor("_GlowColor") : kHighlight;
        d.emission = add(d.emission, highlight, std::min(glow, 1.f));
      }
      d.texture = mainTexture(*material);
    }
    int index = item.renderer->lightmapIndex();
    // The whole renderer gets the light map's average as one colour. Without a valid index or
    // picture, baked light stays black and adds nothing.
    if (index >= 0 && std::size_t(index) < lightmaps.size() && lightmaps[std::size_t(index)].color)
      d.baked = textures_->average(*lightmaps[std::size_t(index)].color);
    batches_.add(d);
  }
  batches_.build();
  const std::vector<float>& instances = batches_.instances();
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Giving the buffer new storage for each camera leaves the data of draws already issued
  // untouched.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(float)), instances.data(),
               GL_STREAM_DRAW);
  constexpr GLsizei kStride = DrawBatches::kFloatsPerInstance * sizeof(float);
  GLuint bound = 0;
  for (const DrawBatch& b : batches_.batches()) {
    // White stands in both for a missing picture and for one the cache has no handle for.
    GLuint texture = white_;
    if (b.texture)
      if (GLuint h = textures_->handle(*b.texture)) texture = h;
    if (texture != bound) {
      glBindTexture(GL_TEXTURE_2D, texture);
      bound = texture;
    }
    const GpuMesh& m = meshes_[std::size_t(b.mesh)];
    glBindVertexArray(m.vao);
    // The stride is 44 * 4 = 176 bytes, so a batch with first 3 starts at byte 528 and its third
    // column at 560. The pointers refer to instanceVbo_, still bound from the upload: binding a
    // vertex array does not change the array buffer binding.
    std::size_t offset = std::size_t(b.first) * std::size_t(kStride);
    for (GLuint column = 0; column < kInstanceColumns; ++column)
      glVertexAttribPointer(kInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<const void*>(offset + column * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    ++drawCalls_;
  }
}

// Blends the scope's picture and mask over the full window in one draw. It leaves its own program
// in use and depth test and culling off.
void SceneRenderer::drawOverlay(const plat::ScopeOverlay& overlay, int pixelWidth, int pixelHeight) {
  ScopeGeometry g = scopeGeometry(pixelWidth, pixelHeight, overlay.maskRadius);
  GLuint texture = overlay.texture ? textures_->handle(*overlay.texture) : 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(overlayProgram_);
  glUniform2f(o_.centre, g.centre.x, g.centre.y);
  glUniform1f(o_.radius, g.radius);
  glUniform4f(o_.picture, g.picture.x, g.picture.y, g.picture.width, g.picture.height);
  setRgba(o_.mask, overlay.maskColor);
  setRgba(o_.tint, overlay.tint);
  // Without a picture the inside of the opening gets alpha 0, so blending lets the magnified view
  // show through.
  glUniform1i(o_.textured, texture ? 1 : 0);
  glUniform1i(o_.texture, 0);
  const plat::Material* material = overlay.material;
  const plat::Texture* blurPicture =
      material ? material->getTexture(plat::ScopeOverlay::kBlurPicture) : nullptr;
  // Both handles are fetched before anything is bound, since a texture upload ends by unbinding
  // the active unit's texture.
  GLuint blur = blurPicture ? textures_->handle(*blurPicture) : 0;
  glUniform1i(o_.blurred, blur ? 1 : 0);
  glUniform1i(o_.blur, 1);
  glUniform2f(o_.screen, float(pixelWidth), float(pixelHeight));
  if (material)
    glUniform2f(o_.shift, material->getFloat(plat::ScopeOverlay::kShiftX),
                material->getFloat(plat::ScopeOverlay::kShiftY));
  else
    glUniform2f(o_.shift, 0, 0);
  glUniform1f(o_.shade, kBlurShade);
  // Unit 1 is bound first so that unit 0 is active again afterwards, as drawCamera relies on.
  // White fills a unit without a picture, so that both samplers have a complete texture.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, blur ? blur : white_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
  glBindVertexArray(overlayVao_);
  // Vertices (-1, -1), (3, -1) and (-1, 3) form a triangle that contains the whole screen square,
  // with no seam across it.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

}  // namespace frontend
