/*
 * Draws one frame of the world with OpenGL and copies it to the window. Render sizes the targets,
 * lets Gather sort the scene's shapes into per-mesh instance lists, fills the shadow map, then
 * draws ground, other opaque shapes, blended shapes, particles and labels. Mesh indices tie the
 * parts together: a number from AddMesh selects the vertex array in meshes_ and the matching
 * bucket in opaque_ and casters_. Init has to run before the first Render, with a current GL
 * context, since it makes the buffers and the six plain meshes that later calls index by enum
 * value.
 */
#include "app/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "app/render/GlFont.h"
#include "app/render/PrimitiveMeshes.h"
#include "app/render/TextLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/Rope.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UiLanguage.h"

namespace app {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

// The sun sits high behind the right shoulder of a camera looking up the +z axis, so
// shadows fall down and to the left on screen.
const Vector3 kToSun = Vector3{0.45f, 1.0f, -0.55f}.normalized();
// Used as the x and z scale of the cylinder laid along each rope segment; half of it is also added
// to the segment's length.
constexpr float kRopeThickness = 0.1f;
// The blend follows a smoothstep between these: at 76 units, halfway, the factor is 0.5, which the
// 0.85 strength set in Render turns into 0.425.
constexpr float kFogStart = 32.0f, kFogEnd = 120.0f;  // distance from the eye
const Color kRopeColor{0.12f, 0.12f, 0.13f, 1.0f};
// TextMesh glyphs: world units per pixel of font size, times characterSize.
constexpr float kTextUnitsPerPixel = 0.1f;
// Used when a TextMesh has a font size of zero or less. At a characterSize of 1, 13 pixels come to
// 1.3 world units.
constexpr int kDefaultTextMeshSize = 13;

// Inputs every instanced shape shader shares: the unit mesh and one world matrix per instance.
const std::string kInstancedInputs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
mat4 Model() { return mat4(iM0, iM1, iM2, iM3); }
)";

// Built by concatenation during static initialisation, so kInstancedInputs has to stay defined
// above it. The normal leaves here unnormalised and the fragment stage normalises it. With a scale
// of 2 along x, the first column is (2, 0, 0) with squared length 4, so a normal's x becomes 2 * x
// / 4 = x / 2, as the inverse transpose demands.
const std::string kLitVs = kInstancedInputs + R"(
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vParams;
out vec4 vLight;
void main() {
    mat4 m = Model();
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // The inverse transpose of rotation times scale is the matrix with each column divided
    // by its squared length: far cheaper per vertex than inverting.
    mat3 r = mat3(m);
    vNormal = r * (aNormal / vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2])));
    vColor = iColor;
    vParams = iParams;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vParams;
in vec4 vLight;
uniform vec3 uToSun;
uniform vec3 uEye;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uTexel;
uniform vec3 uFog;  // start, end, strength
uniform vec3 uFogColor;
out vec4 fragColor;
float Lit() {
    if (uShadows == 0 || vParams.x < 0.5) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // 3 x 3 filtered taps spread over two texels: a soft edge for nine lookups.
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uTexel * 1.6, p.z - 0.0015));
    // Shadows are never black: the sky still lights what the sun misses.
    return mix(0.25, 1.0, sum / 9.0);
}
void main() {
    float fog = smoothstep(uFog.x, uFog.y, length(uEye - vWorld)) * uFog.z;
    if (vParams.y > 0.5) { fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a); return; }
    vec3 n = normalize(vNormal);
    if (dot(n, uEye - vWorld) < 0.0) n = -n;  // open shapes (planes) are lit on both faces
    // Sky from above, warm bounce from the ground below: shaded sides stay colourful.
    vec3 sky = vec3(0.56, 0.63, 0.74), ground = vec3(0.40, 0.36, 0.30);
    vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5);
    float sun = max(dot(n, uToSun), 0.0) * Lit();
    vec3 lit = vColor.rgb * (ambient + vec3(0.60, 0.57, 0.50) * sun);
    // A soft sheen on edges that turn away from the eye lifts shapes off the ground.
    float rim = pow(1.0 - max(dot(n, normalize(uEye - vWorld)), 0.0), 3.0) * 0.12;
    fragColor = vec4(mix(lit + rim, uFogColor, fog), vColor.a);
}
)";

// Here uViewProj receives the light's matrix, not the camera's. Sharing the instanced inputs lets
// the depth pass draw from the same vertex arrays as the lit pass.
const std::string kDepthVs = kInstancedInputs + R"(
void main() { gl_Position = uViewProj * Model() * vec4(aPos, 1.0); }
)";

// Empty because the shadow framebuffer has no colour attachment; the rasteriser writes the depth
// by itself.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// Doubling the plane's x and z turns positions from -0.5 to 0.5 into a local range of -1 to 1, so
// the fragment stage can use the distance from the middle as a radius.
const std::string kBlobVs = kInstancedInputs + R"(
out vec2 vLocal;
void main() {
    vLocal = aPos.xz * 2.0;
    gl_Position = uViewProj * Model() * vec4(aPos, 1.0);
}
)";

// Opacity is 0.38 out to 35% of the radius and fades to zero at the rim; at 0.675, halfway through
// the fade, it is 0.19. The quad's corners lie beyond radius 1 and so add nothing.
const char* kBlobFs = R"(#version 330 core
in vec2 vLocal;
out vec4 fragColor;
void main() {
    float d = length(vLocal);
    fragColor = vec4(0.0, 0.0, 0.0, 0.38 * (1.0 - smoothstep(0.35, 1.0, d)));
}
)";

// Builds a quad that faces the camera by stepping along the camera's right and up axes. Corners
// run from -1 to 1, so the factor 0.5 makes the fourth component the full width of the sprite, not
// its radius.
const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = iCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCentreSize.w * 0.5;
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Cuts a soft round dot out of the square: full alpha up to 0.55 of the radius, nothing from 1
// outwards.
const char* kSpriteFs = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Positions arrive in world space already, since DrawWorldText applies the object's matrix on the
// CPU. That lets labels with different transforms share one draw.
const char* kTextVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The atlas's red channel is used as glyph coverage and scales the alpha; the colour comes from
// the vertex alone.
const char* kTextFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

// The 16 floats are copied in storage order and GL reads them as columns, so the translation sits
// in elements 12 to 14, where the sort in Gather looks for it.
void CopyMatrix(const Matrix4x4& m, float* out) { std::copy(m.m, m.m + 16, out); }

// A rotation that turns +y onto the direction (for tubes along rope segments).
engine::Quaternion AlongY(Vector3 dir) { return engine::Quaternion::FromToRotation(Vector3::up, dir); }

// Where a ray from the camera through a viewport point meets the ground (y = 0).
bool GroundHit(const engine::Camera& cam, float vx, float vy, Vector3& hit) {
    // Viewport fractions from 0 to 1 become pixels, the unit ScreenPointToRay is given here.
    engine::Ray ray = cam.ScreenPointToRay({vx * static_cast<float>(cam.pixelWidth()), vy * static_cast<float>(cam.pixelHeight()), 0});
    // Rays that climb or run almost level are refused: they would miss the ground or hit it
    // extremely far off, and a zero y would divide by zero below. For an eye 10 units up and a
    // direction y of -0.5, the hit lies at 10 / 0.5 = 20 along the ray.
    if (ray.direction.y > -1e-3f) return false;
    hit = ray.GetPoint(-ray.origin.y / ray.direction.y);
    return true;
}

// Points locations 2 to 7 at the buffer now bound to GL_ARRAY_BUFFER and records that in the bound
// vertex array, so both must be bound first. The offset is in bytes.
void SetInstanceAttributes(size_t offset) {
    // 24 floats per instance: 16 for the matrix, 4 for the colour and 4 for the parameters. This
    // has to match the layout of Instance and the locations in kInstancedInputs; iColor, for
    // example, starts at 4 * 16 = 64 bytes.
    const GLsizei stride = sizeof(float) * 24;
    for (int i = 0; i < 6; ++i) {
        const GLuint loc = static_cast<GLuint>(2 + i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset + sizeof(float) * 4 * static_cast<size_t>(i)));
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
}

}  // namespace

// Climbs to the root by recursion and multiplies parent * local on the way back. Multiplying whole
// matrices keeps the shear that a rotated child gets under an unevenly scaled parent, which a
// single position, rotation and scale could not hold.
Matrix4x4 SceneRenderer::WorldMatrix(const engine::Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

// Makes no GL calls of its own here; the buffers and meshes are created in Init.
SceneRenderer::SceneRenderer(GlFont& font) : font_(font) {}

// Needs the GL context that made these objects to be current. Names that are still zero, such as
// the shadow map's when shadows are off, are ignored by the glDelete calls.
SceneRenderer::~SceneRenderer() {
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    GLuint buffers[] = {instanceVbo_, spriteVbo_, spriteInstanceVbo_, textVbo_};
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {spriteVao_, textVao_};
    glDeleteVertexArrays(2, vaos);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    ReleaseTarget(scene_);
    ReleaseTarget(resolve_);
}

// Creates the buffers and vertex arrays that last as long as the renderer. The targets whose size
// depends on the window or the quality preset are left to EnsureTargets.
bool SceneRenderer::Init(std::string&) {
    // Built when a frame first needs them: the start shows no world, and the blob shadows
    // are for presets without a shadow map.
    lit_.SetSources(kLitVs.c_str(), kLitFs);
    // The c_str pointers refer to strings at namespace scope, so they remain valid when a program
    // is built later, in the middle of a frame.
    depth_.SetSources(kDepthVs.c_str(), kDepthFs);
    blob_.SetSources(kBlobVs.c_str(), kBlobFs);
    sprite_.SetSources(kSpriteVs, kSpriteFs);
    text_.SetSources(kTextVs, kTextFs);
    // Must exist before the first AddMesh, which ties this buffer into each mesh's vertex array.
    glGenBuffers(1, &instanceVbo_);
    // The loop order makes the mesh index equal to the enum value for the first six shapes.
    // MeshFor, DrawBlobs and the rope code cast the enum straight to an index and depend on it.
    for (int i = 0; i < 6; ++i) AddMesh(BuildPrimitive(static_cast<engine::EPrimitiveMesh>(i)));

    // Two triangles that cover the square from -1 to 1; particles reuse these six corners for each
    // instance.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &spriteVao_);
    glBindVertexArray(spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &spriteInstanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstanceVbo_);
    // Eight floats per particle: centre and size at byte 0 for location 1, colour at byte 16 for
    // location 2. DrawParticles writes them in that order.
    for (GLuint loc = 1; loc <= 2; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>((loc - 1) * 4 * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }

    glGenVertexArrays(1, &textVao_);
    glBindVertexArray(textVao_);
    glGenBuffers(1, &textVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    // Nine floats per vertex: position, atlas coordinates, colour. DrawWorldText divides by the
    // same nine to get its vertex count.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Uploads the mesh once and returns its index, which stays valid because meshes_ only grows. The
// reference m is safe to hold here as nothing else is appended before the function ends.
int SceneRenderer::AddMesh(const MeshData& data) {
    Mesh& m = meshes_.emplace_back();
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glGenBuffers(1, &m.ebo);
    // The element buffer binding is stored in the vertex array, so it has to be made while m.vao
    // is bound and needs no rebinding when drawing.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    // An attribute remembers the array buffer that was bound when its pointer was set. Switching
    // to the shared instance buffer now leaves locations 0 and 1 on the mesh's own vertices.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    SetInstanceAttributes(0);
    glBindVertexArray(0);
    // Keeps one bucket per mesh in both lists. The resize may move the buckets, so references into
    // opaque_ or casters_ must not be held across a call that can reach AddMesh.
    opaque_.resize(meshes_.size());
    casters_.resize(meshes_.size());
    return static_cast<int>(meshes_.size() - 1);
}

// Returns the prebuilt mesh for plain shapes; other shapes are built on first use and then shared
// through the hash of their spec. A call may therefore create GL objects and enlarge the instance
// lists. Cached meshes are kept until the renderer is destroyed.
int SceneRenderer::MeshFor(const engine::Renderer& r, const Matrix4x4& world) {
    const int plain = static_cast<int>(r.mesh);
    if (plain < 6 && r.segments == 0 && !r.flatShading) return plain;
    float scale[3];
    // The length of each matrix column is the world scale along that local axis, parents included.
    // A mirrored axis gives a positive length too.
    for (int c = 0; c < 3; ++c) scale[c] = std::sqrt(world(0, c) * world(0, c) + world(1, c) * world(1, c) + world(2, c) * world(2, c));
    const ShapeSpec spec = ShapeSpec::Of(r, scale);
    const uint64_t key = spec.Hash();
    if (auto it = shapeMeshes_.find(key); it != shapeMeshes_.end()) return it->second;
    const int index = AddMesh(BuildShape(spec));
    shapeMeshes_.emplace(key, index);
    return index;
}

// Resetting to a default Target clears the names, which is how EnsureTargets and Render see that a
// target is absent.
void SceneRenderer::ReleaseTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// Called at the start of a frame that has a camera; it rebuilds only what no longer fits the
// window or the preset. It can leave another framebuffer bound, so Render binds its own
// afterwards.
void SceneRenderer::EnsureTargets(int width, int height) {
    const engine::QualityPreset& q = engine::QualitySettings::current();
    // A 1280 pixel wide window at a scale of 0.75 is drawn 960 pixels wide. The lower limit of 1
    // keeps a minimised window from asking for an empty target.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * q.resolutionScale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * q.resolutionScale)));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver offers is a GL error, so the preset's count is
    // capped. Zero samples gives ordinary single-sampled storage.
    const int samples = std::min(q.msaaSamples, static_cast<int>(maxSamples));
    auto make = [](Target& t, int tw, int th, int ts, bool withDepth) {
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, ts, GL_RGBA8, tw, th);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        if (withDepth) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, ts, GL_DEPTH_COMPONENT24, tw, th);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        t.width = tw;
        t.height = th;
        t.samples = ts;
    };
    if (scene_.fbo && (scene_.width != w || scene_.height != h || scene_.samples != samples)) {
        ReleaseTarget(scene_);
        ReleaseTarget(resolve_);
    }
    if (!scene_.fbo) {
        make(scene_, w, h, samples, true);
        // A multisampled image cannot be stretched while resolving: resolve at its own size first.
        if (samples > 0 && (w != width || h != height)) make(resolve_, w, h, 0, false);
    }

    // Zero means no shadow map, and Render derives shadowsOn_ from that. Presets with 4 or more
    // samples get the finer map.
    const int wantShadow = q.shadows ? (q.msaaSamples >= 4 ? 2048 : 1024) : 0;
    if (wantShadow != shadowSize_) {
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        if (shadowTex_) glDeleteTextures(1, &shadowTex_);
        shadowFbo_ = shadowTex_ = 0;
        shadowSize_ = wantShadow;
        if (wantShadow) {
            glGenTextures(1, &shadowTex_);
            glBindTexture(GL_TEXTURE_2D, shadowTex_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, wantShadow, wantShadow, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Makes a lookup return the outcome of a depth comparison, as sampler2DShadow in the
            // lit shader requires. Together with linear filtering, neighbouring outcomes can be
            // blended, which softens the edge further.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glGenFramebuffers(1, &shadowFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
            // The framebuffer has depth only, so drawing and reading colour are switched off; some
            // GL versions treat it as incomplete otherwise.
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
        }
    }
}

// Rebuilds the frame's lists from the live objects. It has to run before RenderShadowMap, which
// reuses ropeTubes_, and before the draws that read the other lists. The lists are emptied ahead
// of the early return, so nothing from the last frame lingers when there is no render system.
void SceneRenderer::Gather(const engine::Camera& camera) {
    for (auto& b : opaque_) b.clear();
    transparent_.clear();
    blobs_.clear();
    ropeTubes_.clear();
    objectsDrawn_ = 0;
    engine::RenderSystem* rs = engine::RenderSystem::Find();
    if (!rs) return;
    const Vector3 eye = camera.transform().position();
    // Files an instance by opacity: alpha below 0.999 goes to the sorted list, the rest to its
    // mesh's bucket. The returned reference points into one of those vectors and has to be copied
    // before the next push.
    auto push = [&](int mesh, const Matrix4x4& model, Color c, bool receive, bool unlit) -> const Instance& {
        Instance inst{};
        CopyMatrix(model, inst.model);
        inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
        inst.params[0] = receive ? 1.0f : 0.0f;
        inst.params[1] = unlit ? 1.0f : 0.0f;
        // Counts each rope segment as an object of its own.
        ++objectsDrawn_;
        if (c.a < 0.999f) return transparent_.emplace_back(mesh, inst).second;
        return opaque_[static_cast<size_t>(mesh)].emplace_back(inst);
    };
    for (engine::Renderer* r : rs->renderers()) {
        // Particle renderers have no mesh to place here; DrawParticles handles them.
        if (dynamic_cast<engine::ParticleSystemRenderer*>(r)) continue;
        if (!r->isVisible() || !camera.Sees(r->gameObject().layer)) continue;
        const Matrix4x4 world = WorldMatrix(r->transform());
        // MeshFor finishes before push starts, so the bucket for a newly built mesh exists by the
        // time push indexes opaque_.
        push(MeshFor(*r, world), world, r->material.color, r->receiveShadows, r->material.name == "Unlit");
    }
    for (engine::Renderer* r : rs->renderers()) {
        if (dynamic_cast<engine::ParticleSystemRenderer*>(r) || !r->castShadows || r->mesh == engine::EPrimitiveMesh::Plane) continue;
        if (!r->isActiveAndEnabled()) continue;
        const engine::Bounds b = r->bounds();
        // A soft dark disc on the ground a bit wider than the footprint, pushed away from
        // the sun by the object's height so it reads as its shadow.
        Instance inst{};
        const Vector3 c = b.center, e = b.extents;
        // Following the sun's ray down to y = 0 moves the disc by height * kToSun.x / kToSun.y,
        // and likewise for z. A centre at (0, 2, 0) puts it at x = -0.9, z = 1.1. Centres below
        // the ground are not shifted.
        const float lift = std::max(c.y, 0.0f) / kToSun.y;
        // Extents are half sizes, so 2.6 makes the disc 30% wider than the bounds. The height of
        // 0.015 keeps it from flickering against ground at y = 0.
        CopyMatrix(Matrix4x4::TRS({c.x - kToSun.x * lift, 0.015f, c.z - kToSun.z * lift}, engine::Quaternion::identity,
                                  {e.x * 2.6f, 1.0f, e.z * 2.6f}),
                   inst.model);
        blobs_.push_back(inst);
    }
    for (engine::Rope* rope : engine::World::current().FindObjectsOfType<engine::Rope>()) {
        if (!rope->isActiveAndEnabled()) continue;
        const auto& pts = rope->points();
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const Vector3 d = pts[i + 1] - pts[i];
            const float len = d.magnitude();
            // Points that nearly coincide have no usable direction, and the division by len below
            // would blow up.
            if (len < 1e-4f) continue;
            // One cylinder per segment, centred between its points and turned along it. The extra
            // half thickness closes the gaps at bends: a segment of 0.5 becomes 0.55, reaching
            // 0.025 past each end.
            ropeTubes_.push_back(push(static_cast<int>(engine::EPrimitiveMesh::Cylinder),
                 Matrix4x4::TRS((pts[i] + pts[i + 1]) * 0.5f, AlongY(d / len), {kRopeThickness, len + kRopeThickness * 0.5f, kRopeThickness}),
                 kRopeColor, true, false));
        }
    }
    // Far to near, so nearer surfaces blend over farther ones. The distance is measured to each
    // object's origin, and squared lengths give the same order without a root.
    std::sort(transparent_.begin(), transparent_.end(), [&](const auto& a, const auto& b) {
        const Vector3 pa{a.second.model[12], a.second.model[13], a.second.model[14]};
        const Vector3 pb{b.second.model[12], b.second.model[13], b.second.model[14]};
        return (pa - eye).sqrMagnitude() > (pb - eye).sqrMagnitude();
    });
}

// Draws one mesh count times with whichever program is current, so callers set the program and its
// uniforms first. An empty list costs no draw call.
void SceneRenderer::DrawInstances(int mesh, const Instance* first, size_t count) {
    if (!count) return;
    const Mesh& m = meshes_[static_cast<size_t>(mesh)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // New storage replaces the old contents under the same buffer name, so the pointers recorded
    // in the vertex arrays still hold, and the driver need not wait for earlier draws that read
    // the previous data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), first, GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++drawCalls_;
}

void SceneRenderer::DrawBatches(const Batches& batches) {
    for (size_t i = 0; i < batches.size(); ++i) DrawInstances(static_cast<int>(i), batches[i].data(), batches[i].size());
}

// Draws the casters' depth as seen from the sun and leaves the matrix in lightViewProj_ for the
// lit pass. It changes the bound framebuffer, viewport and program, which Render sets again
// afterwards.
void SceneRenderer::RenderShadowMap(const engine::Camera& camera) {
    // Fit the light's box around the ground the camera sees, out to the preset's distance.
    const float maxDistance = std::max(10.0f, engine::QualitySettings::current().shadowDistance);
    Vector3 centre;
    // When the middle of the view misses the ground, a point 20 units ahead of the camera stands
    // in.
    if (!GroundHit(camera, 0.5f, 0.5f, centre)) centre = camera.transform().position() + camera.transform().forward() * 20.0f;
    float radius = 8.0f;
    for (float vx : {0.0f, 1.0f})
        for (float vy : {0.0f, 1.0f}) {
            Vector3 hit;
            // The box grows to the farthest visible ground corner, starting from 8. A corner above
            // the horizon counts as maxDistance: with a limit of 40, hits at 12, 12 and 30 and one
            // miss give 40, while a fourth hit at 30 gives 30. A smaller box spends the map's
            // texels on less ground.
            radius = std::max(radius, GroundHit(camera, vx, vy, hit) ? (hit - centre).magnitude() : maxDistance);
        }
    radius = std::min(radius, maxDistance);
    const float reach = 80.0f;
    // LookRotation points +z along the view, while the projection expects to look down -z; the
    // flip joins the two.
    const Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) *
        Matrix4x4::TRS(centre + kToSun * reach, engine::Quaternion::LookRotation(-kToSun, Vector3::forward), Vector3::one).inverse();
    // The light stands 80 units from the centre and sees from 1 to 160, so casters on both sides
    // of the centre fit in depth.
    lightViewProj_ = Matrix4x4::Ortho(-radius, radius, -radius, radius, 1.0f, reach * 2.0f) * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on steep slopes, to keep lit surfaces
    // from shadowing themselves.
    glPolygonOffset(1.5f, 2.0f);
    if (!Use(depth_)) return;
    glUniformMatrix4fv(depth_.Uniform("uViewProj"), 1, GL_FALSE, lightViewProj_.m);
    // Casters only: the ground and other receivers-only never shadow anything.
    for (auto& b : casters_) b.clear();
    engine::RenderSystem* rs = engine::RenderSystem::Find();
    for (engine::Renderer* r : rs ? rs->renderers() : std::vector<engine::Renderer*>{}) {
        // The camera's layers are not tested, so an object the camera doesn't draw can still cast
        // a shadow into view.
        if (dynamic_cast<engine::ParticleSystemRenderer*>(r) || !r->castShadows || !r->isActiveAndEnabled()) continue;
        Instance inst{};
        const Matrix4x4 world = WorldMatrix(r->transform());
        CopyMatrix(world, inst.model);
        const int mesh = MeshFor(*r, world);  // may grow casters_
        casters_[static_cast<size_t>(mesh)].push_back(inst);
    }
    // Taken after the loop, because MeshFor may have resized casters_ and moved its buckets. The
    // rope tubes were built by Gather in this same frame.
    auto& tubes = casters_[static_cast<size_t>(engine::EPrimitiveMesh::Cylinder)];
    tubes.insert(tubes.end(), ropeTubes_.begin(), ropeTubes_.end());
    DrawBatches(casters_);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::DrawBlobs() {
    if (blobs_.empty() || !Use(blob_)) return;
    glUniformMatrix4fv(blob_.Uniform("uViewProj"), 1, GL_FALSE, viewProj_.m);
    // Discs are tested against depth but don't write it; otherwise they could hide parts of each
    // other where they overlap.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawInstances(static_cast<int>(engine::EPrimitiveMesh::Plane), blobs_.data(), blobs_.size());
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Collects the particles of the active systems into one buffer and draws them in a single call.
// Blending on and depth writes off are expected from Render. The particles are not sorted by
// distance.
void SceneRenderer::DrawParticles(const engine::Camera& camera) {
    engine::RenderSystem* rs = engine::RenderSystem::Find();
    if (!rs) return;
    std::vector<float> data;
    for (engine::ParticleSystem* ps : rs->particleSystems()) {
        auto* r = ps->GetComponent<engine::ParticleSystemRenderer>();
        if (!r || !r->isActiveAndEnabled()) continue;
        const Color tint = r->material.color;
        for (const engine::Particle& p : ps->particles()) {
            const Vector3 w = ps->WorldPosition(p);
            // Eight floats, in the order set up in Init: world centre, size, then the particle's
            // colour multiplied by the material's.
            data.insert(data.end(), {w.x, w.y, w.z, p.size, p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a});
        }
    }
    if (data.empty() || !Use(sprite_)) return;
    glUniformMatrix4fv(sprite_.Uniform("uViewProj"), 1, GL_FALSE, viewProj_.m);
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    glUniform3f(sprite_.Uniform("uRight"), right.x, right.y, right.z);
    glUniform3f(sprite_.Uniform("uUp"), up.x, up.y, up.z);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(data.size() / 8));
    ++drawCalls_;
}

// Lays out the active labels, turns their glyphs into world-space triangles and draws them
// together. The glyphs must already be in the atlas, which Render sees to at the start of the
// frame with the same translated strings.
void SceneRenderer::DrawWorldText(const engine::Camera&) {
    std::vector<float> verts;
    for (engine::TextMesh* tm : engine::World::current().FindObjectsOfType<engine::TextMesh>()) {
        if (!tm->isActiveAndEnabled() || tm->text.empty()) continue;
        const std::string shown = engine::UiLanguage::Shown(tm->text);
        const std::vector<engine::RichTextRun> runs =
            tm->richText ? engine::RichText::Parse(shown, tm->color) : std::vector<engine::RichTextRun>{{shown, tm->color}};
        const float size = static_cast<float>(tm->fontSize > 0 ? tm->fontSize : kDefaultTextMeshSize);
        const std::vector<LaidGlyph> glyphs = LayoutText(font_.atlas, runs, size, tm->anchor, {});
        // Glyph pixels become units in the object's own x-y plane.
        const Matrix4x4 m = WorldMatrix(tm->transform()) *
                            Matrix4x4::Scale(Vector3::one * (kTextUnitsPerPixel * tm->characterSize));
        // Labels over the lot get a dark rim so they read on concrete and sky alike.
        const float rim = std::max(1.0f, size / 14.0f);
        // Four shifted dark copies and then the glyph itself, last so that it lies on top. They
        // share one plane, which works because Render has depth writes off here. The shift is 1
        // pixel up to size 14 and 2 pixels at size 28.
        const float offsets[5][2] = {{-rim, 0}, {rim, 0}, {0, -rim}, {0, rim}, {0, 0}};
        for (const auto& o : offsets)
            for (const LaidGlyph& g : glyphs) {
                const bool outline = o[0] != 0 || o[1] != 0;
                // Faint or dark glyphs get no rim, as a dark edge would only muddy them. By these
                // weights pure green, at 0.59, gets one and pure red, at 0.30, does not.
                if (outline && (g.color.a < 0.9f || 0.3f * g.color.r + 0.59f * g.color.g + 0.11f * g.color.b < 0.45f)) continue;
                const Color c = outline ? Color{0.05f, 0.07f, 0.12f, g.color.a * 0.6f} : g.color;
                const float x0 = g.x0 + o[0], x1 = g.x1 + o[0], y0 = g.y0 + o[1], y1 = g.y1 + o[1];
                const float corners[6][4] = {{x0, y0, g.u0, g.v0}, {x1, y0, g.u1, g.v0}, {x1, y1, g.u1, g.v1},
                                             {x0, y0, g.u0, g.v0}, {x1, y1, g.u1, g.v1}, {x0, y1, g.u0, g.v1}};
                for (const auto& k : corners) {
                    // Corners are placed in the object's plane at z = 0 and moved to world space
                    // here, as the text shader applies just the camera matrix.
                    const Vector3 p = m.MultiplyPoint3x4({k[0], k[1], 0.0f});
                    verts.insert(verts.end(), {p.x, p.y, p.z, k[2], k[3], c.r, c.g, c.b, c.a});
                }
            }
    }
    if (verts.empty() || !Use(text_)) return;
    glUniformMatrix4fv(text_.Uniform("uViewProj"), 1, GL_FALSE, viewProj_.m);
    glUniform1i(text_.Uniform("uAtlas"), 0);
    font_.texture.Bind(0);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
    ++drawCalls_;
}

// On failure the previously current program stays in place, so callers must skip their uniforms
// and draws. The message lands in error_, which Render passes on.
bool SceneRenderer::Use(GlProgram& program) {
    if (!program.Ready(error_)) return false;
    program.Use();
    return true;
}

// Draws the frame and returns false with a message if a shader could not be made ready. Failure of
// the lit program ends the frame early; if another one fails, its pass is skipped and the rest
// still reaches the window.
bool SceneRenderer::Render(int width, int height, std::string& error) {
    drawCalls_ = 0;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        // Nothing to look through (the start, between levels): the window is simply black,
        // without the scene's targets or a blit.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return true;
    }
    EnsureTargets(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, scene_.width, scene_.height);
    const Color bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear obeys the depth mask, so writes must be on or the old depth would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Hands over the text of the labels before Sync and before DrawWorldText lays them out, so new
    // characters are known to the atlas in time.
    for (engine::TextMesh* tm : engine::World::current().FindObjectsOfType<engine::TextMesh>())
        font_.atlas.Require(engine::UiLanguage::Shown(tm->text));
    font_.Sync();
    Gather(*camera);
    viewProj_ = camera->projectionMatrix() * camera->worldToCameraMatrix();
    shadowsOn_ = shadowSize_ > 0;
    glEnable(GL_DEPTH_TEST);
    // Planes are open and can be seen from below; the lit shader flips the normal for that side.
    glDisable(GL_CULL_FACE);
    if (shadowsOn_) {
        RenderShadowMap(*camera);
        // The shadow pass left its own framebuffer and viewport in place.
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        glViewport(0, 0, scene_.width, scene_.height);
    }
    if (!Use(lit_)) {
        error = error_;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, viewProj_.m);
    glUniformMatrix4fv(lit_.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj_.m);
    glUniform3f(lit_.Uniform("uToSun"), kToSun.x, kToSun.y, kToSun.z);
    const Vector3 eye = camera->transform().position();
    glUniform3f(lit_.Uniform("uEye"), eye.x, eye.y, eye.z);
    glUniform1i(lit_.Uniform("uShadows"), shadowsOn_ ? 1 : 0);
    // The shadow map uses unit 1 because the text pass binds the font atlas to unit 0.
    glUniform1i(lit_.Uniform("uShadowMap"), 1);
    glUniform1f(lit_.Uniform("uTexel"), shadowSize_ ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
    // Far ground fades into the sky colour so the world has no hard edge.
    glUniform3f(lit_.Uniform("uFog"), kFogStart, kFogEnd, 0.85f);
    glUniform3f(lit_.Uniform("uFogColor"), bg.r, bg.g, bg.b);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // Ground-like planes first so blob shadows can lie on them before the objects.
    const size_t plane = static_cast<size_t>(engine::EPrimitiveMesh::Plane);
    DrawInstances(static_cast<int>(plane), opaque_[plane].data(), opaque_[plane].size());
    if (!shadowsOn_) {
        DrawBlobs();
        // DrawBlobs switched programs; the uniforms set on lit_ above are kept with that program
        // and need no resending.
        lit_.Use();
    }
    for (size_t i = 0; i < opaque_.size(); ++i)
        if (i != plane) DrawInstances(static_cast<int>(i), opaque_[i].data(), opaque_[i].size());

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces still hide behind opaque ones but must not block what is drawn after them,
    // such as particles and labels.
    glDepthMask(GL_FALSE);
    for (size_t i = 0; i < transparent_.size();) {
        // Runs of the same shape still go in one draw; the far-to-near order is kept.
        size_t j = i;
        // Only neighbours in the sorted order are merged: box, box, sphere, box takes three draws,
        // since joining the last box to the first two would break the order.
        std::vector<Instance> run;
        while (j < transparent_.size() && transparent_[j].first == transparent_[i].first) run.push_back(transparent_[j++].second);
        DrawInstances(transparent_[i].first, run.data(), run.size());
        i = j;
    }
    DrawParticles(*camera);
    DrawWorldText(*camera);
    // Restores the state changed for the blended passes; blending, in particular, would otherwise
    // carry over into the next frame's opaque shapes.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    // Onto the window: resolve, then stretch when drawn at a lower resolution.
    GLuint source = scene_.fbo;
    // Present only for a multisampled scene drawn at another size than the window. In the other
    // cases the scene target goes to the window in the single blit below.
    if (resolve_.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolve_.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool sameSize = scene_.width == width && scene_.height == height;
    // Equal sizes copy pixel for pixel; a different size is smoothed with linear filtering. Depth
    // is not copied, as the window needs just the colour.
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    // Reports messages left by the shadow, blob, sprite or text programs, whose passes were
    // skipped without stopping the frame.
    if (!error_.empty()) error = error_;
    return error_.empty();
}

}  // namespace app
