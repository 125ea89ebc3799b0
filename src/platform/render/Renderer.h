#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/reflect/Enum.h"
#include "platform/render/Material.h"

namespace engine {

// Unit shapes, centred on the object and scaled by its transform: Box, Sphere, Cylinder,
// Capsule and Cone fill the cube from -0.5 to 0.5 (Cylinder, Capsule and Cone stand on y,
// the Cone's tip up); Plane is the flat 1 x 1 square of y = 0 facing up.
FORECOURT_ENUM(EPrimitiveMesh, Box = 0, Cylinder = 1, Sphere = 2, Capsule = 3, Plane = 4, Cone = 5)

class Camera;

// Something the front end draws. Visibility is worked out after LateUpdate from every
// enabled camera's view volume, the same with or without a window.
class Renderer : public Behaviour {
public:
    EPrimitiveMesh mesh = EPrimitiveMesh::Box;
    Material material;
    int sortingOrder = 0;  // higher draws later (on top among transparent things)
    bool castShadows = true;
    bool receiveShadows = true;

    // World-space box around what is drawn.
    virtual Bounds bounds() const;
    // Seen by some camera at the last visibility pass, and still enabled and active now.
    bool isVisible() const { return visible_ && isActiveAndEnabled(); }
    bool IsVisibleFrom(const Camera& camera) const;

    Color color() const { return material.color; }
    void SetColor(Color c) { material.color = c; }

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;

protected:
    // False while there is nothing to draw (an empty particle system): never visible then.
    virtual bool HasGeometry() const { return true; }

private:
    friend class RenderSystem;
    bool visible_ = false;
    int slot_ = -1;
};

}  // namespace engine
