#include "platform/fx/Rope.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

namespace {
// Bit for bit, so a changed sign of zero still counts as a change.
template <class T>
bool SameBits(const std::vector<T>& a, const T* b, size_t n) {
    return a.size() == n && (n == 0 || std::memcmp(a.data(), b, n * sizeof(T)) == 0);
}
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return SameBits(a, b.data(), b.size());
}
}  // namespace

int Rope::PointCount() const { return std::max(1, segmentCount) + 1; }

float Rope::segmentLength() const { return std::max(0.0f, length) / (PointCount() - 1); }

float Rope::CurrentLength() const {
    float sum = 0.0f;
    for (size_t i = 1; i < points_.size(); ++i) sum += Vector3::Distance(points_[i - 1], points_[i]);
    return sum;
}

void Rope::Awake() {
    if (points_.empty()) ResetToRest();
}

void Rope::ResetToRest() {
    const int n = PointCount();
    const Vector3 a = start ? start->position() : transform().position();
    // A free tail hangs straight down from the start.
    const Vector3 b = end ? end->position() : a + Vector3{0.0f, -std::max(0.0f, length), 0.0f};
    const float inputs[] = {a.x, a.y, a.z, b.x, b.y, b.z, length, static_cast<float>(n), static_cast<float>(iterations),
                            static_cast<float>(restShape), start ? 1.0f : 0.0f, end ? 1.0f : 0.0f};
    // Steps from here start on the track, knowing nothing of the steps before.
    trackAt_ = 0;
    settled_ = echo_ = false;
    // The rest shape depends on these alone, so the one worked out last is put back as it is.
    if (SameBits(restInputs_, inputs, std::size(inputs))) {
        if (!SameBits(points_, rest_)) points_ = rest_;
        if (!SameBits(previous_, rest_)) previous_ = rest_;
        return;
    }
    restInputs_.assign(std::begin(inputs), std::end(inputs));
    trackSteps_ = 0;
    const float chord = Vector3::Distance(a, b);
    // A parabola's arc is about chord + 8 sag^2 / (3 chord): pick the sag that uses the length.
    float sag = 0.0f;
    if (restShape == ERopeRestShape::Hanging && chord < length && end)
        sag = std::sqrt(3.0f * std::max(chord, 1e-3f) * (length - chord) / 8.0f);
    points_.assign(n, a);
    for (int i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / (n - 1);
        points_[i] = Vector3::Lerp(a, b, u) + Vector3{0.0f, -4.0f * sag * u * (1.0f - u), 0.0f};
    }
    // The parabola is only an estimate; let the constraints even out the segments.
    Relax(iterations * 4);
    previous_ = points_;
    rest_ = points_;
}

void Rope::Pin() {
    if (start) points_.front() = start->position();
    if (end) points_.back() = end->position();
}

void Rope::Relax(int passes) {
    const float rest = segmentLength();
    const bool pinFirst = static_cast<bool>(start), pinLast = static_cast<bool>(end);
    const size_t last = points_.size() - 1;
    // A pinned end is never moved by a pass, so pinning once holds for all of them.
    Pin();
    // One segment pulls its two points toward its rest length; a locked point stays.
    auto pull = [rest](Vector3& p, Vector3& q, bool lockP, bool lockQ) {
        const Vector3 d = q - p;
        const float dist = d.magnitude();
        if (dist < 1e-6f || (lockP && lockQ)) return;
        const Vector3 fix = d * ((dist - rest) / dist);
        if (lockP) q -= fix;
        else if (lockQ) p += fix;
        else {
            p += fix * 0.5f;
            q -= fix * 0.5f;
        }
    };
    Vector3* pts = points_.data();
    for (int k = 0; k < passes; ++k) {
        // Segments in order; the far point carries on to the next segment in a register. Only
        // the end segments can have a locked point, so the ones between skip the question.
        Vector3 p = pts[0];
        Vector3 q = pts[1];
        pull(p, q, pinFirst, last == 1 && pinLast);
        pts[0] = p;
        p = q;
        size_t i = 1;
        for (; i + 1 < last; ++i) {
            q = pts[i + 1];
            pull(p, q, false, false);
            pts[i] = p;
            p = q;
        }
        if (i < last) {
            q = pts[last];
            pull(p, q, false, pinLast);
            pts[i] = p;
            p = q;
        }
        pts[last] = p;
    }
}

void Rope::FixedUpdate() {
    if (!drawn) return;
    if (static_cast<int>(points_.size()) != PointCount()) ResetToRest();
    const float dt = Time::fixedDeltaTime;
    // Everything a step reads besides the points themselves.
    const Vector3 a = start ? start->position() : Vector3::zero;
    const Vector3 b = end ? end->position() : Vector3::zero;
    const float inputs[] = {a.x, a.y, a.z, b.x, b.y, b.z, start ? 1.0f : 0.0f, end ? 1.0f : 0.0f,
                            length, static_cast<float>(iterations), damping, gravity.x, gravity.y, gravity.z, dt};
    const size_t inputCount = std::size(inputs);
    const bool sameInputs = SameBits(lastInputs_, inputs, inputCount);
    if (!sameInputs) lastInputs_.assign(std::begin(inputs), std::end(inputs));
    if (!skipSettledSteps) trackAt_ = -1;
    if (settled_ && skipSettledSteps && sameInputs) {
        points_.swap(previous_);
        trackAt_ = -1;
        ++stepsKnown_;
        return;
    }
    if (trackAt_ >= 0 && trackSteps_ > 0 && !SameBits(trackInputs_, inputs, inputCount)) {
        // From the rest shape with other ends, the old track is no use: keep this one instead.
        if (trackAt_ == 0) trackSteps_ = 0;
        else trackAt_ = -1;
    }
    const size_t n = points_.size();
    if (trackAt_ >= 0 && trackAt_ < trackSteps_) {
        // previous_ becomes the points this step starts from, as a worked-out step leaves it.
        points_.swap(previous_);
        const Vector3* kept = track_.data() + static_cast<size_t>(trackAt_) * n;
        std::copy(kept, kept + n, points_.begin());
        const uint8_t flags = trackFlags_[static_cast<size_t>(trackAt_)];
        settled_ = flags & 1;
        echo_ = flags & 2;
        ++trackAt_;
        ++stepsKnown_;
        return;
    }
    const bool recording = trackAt_ >= 0 && trackAt_ < kTrackSteps;
    if (!recording) trackAt_ = -1;
    if (recording && trackSteps_ == 0) {
        trackInputs_.assign(std::begin(inputs), std::end(inputs));
        track_.clear();
        track_.reserve(static_cast<size_t>(kTrackSteps) * n);
        trackFlags_.clear();
        trackFlags_.reserve(kTrackSteps);
    }
    // Two steps back, to tell a step that returns there.
    older_ = previous_;
    const Vector3 pull = gravity * (dt * dt);
    const float keep = 1.0f - std::clamp(damping, 0.0f, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 velocity = (points_[i] - previous_[i]) * keep;
        previous_[i] = points_[i];
        points_[i] += velocity + pull;
    }
    Relax(iterations);
    // Back where it was two steps ago, and the step before came back too, with the same
    // inputs both times: the next two steps repeat these two.
    const bool echo = SameBits(points_, older_);
    settled_ = echo && echo_ && sameInputs;
    echo_ = echo;
    if (recording) {
        track_.insert(track_.end(), points_.begin(), points_.end());
        trackFlags_.push_back(static_cast<uint8_t>((settled_ ? 1 : 0) | (echo_ ? 2 : 0)));
        ++trackSteps_;
        ++trackAt_;
    }
}

FORECOURT_TYPE(Rope, Behaviour) {
    t.Field("start", &Rope::start);
    t.Field("end", &Rope::end);
    t.Field("segmentCount", &Rope::segmentCount);
    t.Field("length", &Rope::length).Unit("units");
    t.Field("restShape", &Rope::restShape);
    t.Field("gravity", &Rope::gravity).Unit("units/s^2");
    t.Field("damping", &Rope::damping);
    t.Field("iterations", &Rope::iterations);
    t.Method("ResetToRest", &Rope::ResetToRest);
}

}  // namespace engine
