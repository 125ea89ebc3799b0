#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// a * wa + b * wb, component-wise.
Quaternion Blend(Quaternion a, float wa, Quaternion b, float wb) {
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Flips b onto a's hemisphere so blends take the shorter arc; returns the (now non-negative) dot.
float AlignHemisphere(Quaternion a, Quaternion& b) {
    float dot = Quaternion::Dot(a, b);
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    return dot;
}

// Rotation whose matrix has the given orthonormal columns.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float trace = r.x + u.y + f.z;
    // Divide by the largest of the four candidates to stay well conditioned.
    if (trace > 0.0f) {
        const float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        return {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    }
    if (r.x > u.y && r.x > f.z) {
        const float s = Mathf::Sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        return {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    }
    if (u.y > f.z) {
        const float s = Mathf::Sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        return {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    }
    const float s = Mathf::Sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    return {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
}

float WrapDegrees(float radians) {
    const float degrees = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
    // Tiny negatives wrap to 360 after rounding; keep the range half-open.
    return degrees >= 360.0f ? 0.0f : degrees;
}

}  // namespace

bool operator==(Quaternion a, Quaternion b) { return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f; }

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float hx = xDegrees * Mathf::Deg2Rad * 0.5f;
    const float hy = yDegrees * Mathf::Deg2Rad * 0.5f;
    const float hz = zDegrees * Mathf::Deg2Rad * 0.5f;
    // Most turns are about one axis; sin and cos of a zero are that zero and exactly 1.
    auto sin = [](float h) { return h == 0.0f ? h : Mathf::Sin(h); };
    auto cos = [](float h) { return h == 0.0f ? 1.0f : Mathf::Cos(h); };
    const Quaternion qx{sin(hx), 0.0f, 0.0f, cos(hx)};
    const Quaternion qy{0.0f, sin(hy), 0.0f, cos(hy)};
    const Quaternion qz{0.0f, 0.0f, sin(hz), cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Columns of R = Ry * Rx * Rz. Its middle row is (cos x sin z, cos x cos z, -sin x)
    // and its last column (sin y cos x, -sin x, cos y cos x).
    const Vector3 r = *this * Vector3::right;
    const Vector3 u = *this * Vector3::up;
    const Vector3 f = *this * Vector3::forward;
    const float sinX = -f.y;
    const float cosX = Mathf::Sqrt(r.y * r.y + u.y * u.y);
    const float ex = Mathf::Atan2(sinX, cosX);
    if (cosX > 1e-4f)
        return {WrapDegrees(ex), WrapDegrees(Mathf::Atan2(f.x, f.z)), WrapDegrees(Mathf::Atan2(r.y, u.y))};
    // Facing straight up or down, y and z turn about the same axis: put all of it in y.
    const float ey = Mathf::Atan2(Mathf::Sign(sinX) * u.x, r.x);
    return {WrapDegrees(ex), WrapDegrees(ey), 0.0f};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity;
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = Mathf::Sin(half);
    return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    Vector3 r = Vector3::Cross(up.normalized(), f);
    const float rLength = r.magnitude();
    // No usable up (zero, or along forward): the shortest turn onto forward is the best guess.
    if (rLength < 1e-6f) return FromToRotation(Vector3::forward, f);
    r /= rLength;
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    const float dot = Vector3::Dot(a, b);
    if (dot < -0.999999f) {
        // Half turn; the axis is any direction at right angles to from.
        const Vector3 axis = Vector3::Perpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Angle of the relative rotation; atan2 stays precise for small angles where acos does not.
    const Quaternion d = Quaternion{-a.x, -a.y, -a.z, a.w} * b;
    const float vectorLength = Mathf::Sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * Mathf::Atan2(vectorLength, Mathf::Abs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    const float dot = AlignHemisphere(a, b);
    // Nearly the same rotation: sin(theta) is too small to divide by, and a straight blend is exact enough.
    if (dot > 0.9995f) return Normalize(Blend(a, 1.0f - t, b, t));
    const float theta = Mathf::Acos(Mathf::Min(dot, 1.0f));
    const float sinTheta = Mathf::Sin(theta);
    return Normalize(Blend(a, Mathf::Sin((1.0f - t) * theta) / sinTheta, b, Mathf::Sin(t * theta) / sinTheta));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    AlignHemisphere(a, b);
    return Normalize(Blend(a, 1.0f - t, b, t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float length = Mathf::Sqrt(Dot(q, q));
    if (length < 1e-10f) return identity;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace engine
