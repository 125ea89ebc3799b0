#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Enum.h"

namespace engine {

class Transform;

FORECOURT_ENUM(ERopeRestShape, Straight, Hanging)

// A hose or cable: a verlet chain of segmentCount + 1 points whose ends follow `start` and
// `end` (either may be absent, leaving that end free), pulled by gravity and held to its
// length by distance constraints, stepped once per physics step while enabled. Disabling it
// freezes the points where they are; renderers read points().
class Rope : public Behaviour {
public:
    Ref<Transform> start;
    Ref<Transform> end;
    int segmentCount = 12;
    float length = 4.0f;  // units
    ERopeRestShape restShape = ERopeRestShape::Hanging;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float damping = 0.05f;  // share of velocity lost per step
    int iterations = 12;    // constraint passes per step

    // Puts every point on the rest shape between the ends, at rest.
    void ResetToRest();
    const std::vector<Vector3>& points() const { return points_; }
    float segmentLength() const;
    float CurrentLength() const;  // along the points
    // The last step moved nothing and the next would not either, while the ends stay put.
    bool atRest() const { return settled_; }

    void Awake() override;
    void FixedUpdate() override;

    // Off makes every step do its work, to check a settled rope against one that keeps going.
    static inline bool skipSettledSteps = true;

private:
    void Pin();
    void Relax(int passes);
    int PointCount() const;

    std::vector<Vector3> points_;
    std::vector<Vector3> previous_;
    // What the last ResetToRest started from and gave: the same start on untouched points
    // gives the same points again, so that work is skipped.
    std::vector<float> restInputs_;
    std::vector<Vector3> rest_;
    // A step that starts and ends with the points at rest on themselves repeats exactly while
    // its inputs stay the same, so a rope hanging still costs no work.
    bool settled_ = false;
    std::vector<float> settledInputs_;
};

}  // namespace engine
