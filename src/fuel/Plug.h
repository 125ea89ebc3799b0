#pragma once
#include "platform/core/Behaviour.h"
#include "platform/fx/Rope.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace game {

class PlugArea;

// The end of a charging cable. It hangs at its area, rides in the player's hand, or sits in
// a socket; once in a socket its rope stops simulating, as nothing moves it any more.
class Plug : public engine::Behaviour {
public:
    float ropeDeactivationCooldown = 5.0f;  // s
    engine::Ref<PlugArea> area;
    engine::Ref<engine::Rope> rope;
    engine::Vector3 startPosition;
    engine::Quaternion startRotation;

    void Awake() override;

    // Back to its hanging place at the area, rope at rest.
    void PutBack();
    // The local pose it had when created.
    void Clear();
    void DeactivateRope();
};

// Points the HUD's guidance at the cable task (the zero vector clears it).
void SetGuidance(const engine::Vector3& at);

}  // namespace game
