#pragma once
#include <array>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "app/render/GlProgram.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace app {

class GlFont;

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
    // Into the default framebuffer of the given drawable size.
    void Render(int width, int height);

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
    void DrawBatches(const std::array<std::vector<Instance>, 6>& batches);
    void DrawInstances(int mesh, const Instance* first, size_t count);
    void DrawBlobs();
    void DrawParticles(const engine::Camera& camera);
    void DrawWorldText(const engine::Camera& camera);

    GlFont& font_;
    GlProgram lit_, depth_, blob_, sprite_, text_;
    std::array<Mesh, 6> meshes_{};
    GLuint instanceVbo_ = 0;
    GLuint spriteVao_ = 0, spriteVbo_ = 0, spriteInstanceVbo_ = 0;
    GLuint textVao_ = 0, textVbo_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    Target scene_, resolve_;

    std::array<std::vector<Instance>, 6> opaque_;
    std::vector<std::pair<int, Instance>> transparent_;  // mesh, instance, far to near
    std::vector<Instance> blobs_;
    std::vector<Instance> ropeTubes_;  // also cast shadows
    engine::Matrix4x4 viewProj_;
    engine::Matrix4x4 lightViewProj_ = engine::Matrix4x4::identity;
    bool shadowsOn_ = false;
    int drawCalls_ = 0;
    int objectsDrawn_ = 0;
};

}  // namespace app
