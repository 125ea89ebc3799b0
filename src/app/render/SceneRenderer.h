#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "app/render/GlProgram.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
class Renderer;
class Transform;
}  // namespace engine

namespace app {

class GlFont;
struct MeshData;

// Draws the main camera's view of the world: every visible renderer's primitive (instanced
// per shape, lit by a sun and sky, with a shadow map or blob shadows depending on the
// quality preset), ropes as thin tubes, particles as soft sprites and TextMeshes with the
// UI font. The scene goes to an offscreen target at the preset's resolution scale and MSAA,
// then is stretched onto the window.
class SceneRenderer {
public:
    explicit SceneRenderer(GlFont& font);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // Into the default framebuffer of the given drawable size. False when a shader program
    // the frame needs cannot be built (the message says why).
    bool Render(int width, int height, std::string& error);

    // Per frame, for the report: instanced draws issued and objects drawn.
    int drawCalls() const { return drawCalls_; }
    int objectsDrawn() const { return objectsDrawn_; }

    // The world matrix of a transform with its whole parent chain (scale, rotate, move).
    static engine::Matrix4x4 WorldMatrix(const engine::Transform& t);

private:
    struct Instance {
        float model[16];
        float color[4];
        float params[4];  // receives shadows, unlit
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };

    void EnsureTargets(int width, int height);
    void ReleaseTarget(Target& t);
    void Gather(const engine::Camera& camera);
    void RenderShadowMap(const engine::Camera& camera);
    int AddMesh(const MeshData& data);
    using Batches = std::vector<std::vector<Instance>>;  // by mesh
    // The mesh a renderer's shape and scale ask for, built the first time it is seen.
    int MeshFor(const engine::Renderer& r, const engine::Matrix4x4& world);
    void DrawBatches(const Batches& batches);
    void DrawInstances(int mesh, const Instance* first, size_t count);
    void DrawBlobs();
    void DrawParticles(const engine::Camera& camera);
    void DrawWorldText(const engine::Camera& camera);
    // Builds the program on its first use; false (and error_ set) when it cannot be built.
    bool Use(GlProgram& program);

    GlFont& font_;
    GlProgram lit_, depth_, blob_, sprite_, text_;
    std::vector<Mesh> meshes_;  // the six plain primitives first, then shapes as they appear
    std::unordered_map<uint64_t, int> shapeMeshes_;
    GLuint instanceVbo_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0, spriteInstanceVbo_ = 0;
    GLuint textVao_ = 0, textVbo_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    Target scene_, resolve_;

    Batches opaque_, casters_;
    std::vector<std::pair<int, Instance>> transparent_;  // mesh, instance, far to near
    std::vector<Instance> blobs_;
    std::vector<Instance> ropeTubes_;  // also cast shadows
    engine::Matrix4x4 viewProj_;
    engine::Matrix4x4 lightViewProj_ = engine::Matrix4x4::identity;
    bool shadowsOn_ = false;
    int drawCalls_ = 0;
    int objectsDrawn_ = 0;
    std::string error_;  // the first program that could not be built
};

}  // namespace app
