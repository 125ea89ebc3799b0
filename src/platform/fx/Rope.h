#pragma once
#include <cstdint>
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
    // The last two steps came back to where they started (still, or a two-step float cycle
    // a rope left alone ends in), so while the ends stay put every later step does too.
    bool atRest() const { return settled_; }
    // Steps not worked out because they were known: at rest, or retraced from the rest shape.
    int64_t stepsKnown() const { return stepsKnown_; }

    void Awake() override;
    void FixedUpdate() override;

    // Off makes every step do its work, to check a resting or retracing rope against one that
    // keeps going.
    static inline bool skipSettledSteps = true;
    // Off for runs without a window: only drawing reads the points, so steps are not worked
    // out and the points stay where they are.
    static inline bool drawn = true;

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
    // At rest, a step swaps the points with the ones before (the same, if still).
    bool settled_ = false;
    bool echo_ = false;  // the points equal those of two steps back, with the same inputs
    std::vector<Vector3> older_;
    std::vector<float> lastInputs_;
    // A hose hung back starts from the same rest shape with the same ends each time, so its
    // steps from there are kept and retraced: track_ holds the points after each step from
    // rest_, taken with trackInputs_; trackAt_ is the step the rope is at (-1: off the track).
    std::vector<Vector3> track_;
    std::vector<uint8_t> trackFlags_;
    std::vector<float> trackInputs_;
    int trackAt_ = -1;
    int trackSteps_ = 0;
    static constexpr int kTrackSteps = 128;
    int64_t stepsKnown_ = 0;
};

}  // namespace engine
