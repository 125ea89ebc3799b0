#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kEps = 1e-6f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Closest points between segments p1-q1 and p2-q2.
void ClosestOnSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kEps && e <= kEps) {
        // both points
    } else if (a <= kEps) {
        t = Clamp01(f / e);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kEps) {
            s = Clamp01(-c / a);
        } else {
            const float bb = Vector3::Dot(d1, d2);
            const float denom = a * e - bb * bb;
            s = denom > kEps ? Clamp01((bb * f - c * e) / denom) : 0.0f;
            t = (bb * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((bb - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vector3 ToLocal(const WorldShape& box, Vector3 p) {
    const Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

Vector3 ToWorldDir(const WorldShape& box, Vector3 v) { return box.axis[0] * v.x + box.axis[1] * v.y + box.axis[2] * v.z; }

float SqrDistToBox(Vector3 p, Vector3 h) {
    float s = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float excess = std::fabs(p[i]) - h[i];
        if (excess > 0.0f) s += excess * excess;
    }
    return s;
}

// Parameter along la + d*t (t in 0..1) closest to the box of half extents h at the origin.
// The squared distance is piecewise quadratic with breaks where a coordinate crosses a face,
// so each piece is minimised exactly.
float ClosestParamToBox(Vector3 la, Vector3 d, Vector3 h) {
    float breaks[8];
    int n = 0;
    breaks[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) continue;
        for (float face : {-h[i], h[i]}) {
            float t = (face - la[i]) / d[i];
            if (t > 0.0f && t < 1.0f) breaks[n++] = t;
        }
    }
    breaks[n++] = 1.0f;
    for (int i = 1; i < n; ++i)  // at most eight values
        for (int k = i; k > 0 && breaks[k - 1] > breaks[k]; --k) std::swap(breaks[k - 1], breaks[k]);
    float bestT = 0.0f, best = SqrDistToBox(la, h);
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = breaks[k], t1 = breaks[k + 1];
        const float tm = 0.5f * (t0 + t1);
        float qa = 0.0f, qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float p = la[i] + d[i] * tm;
            if (p > h[i]) {
                qa += d[i] * d[i];
                qb += 2.0f * d[i] * (la[i] - h[i]);
            } else if (p < -h[i]) {
                qa += d[i] * d[i];
                qb += 2.0f * d[i] * (la[i] + h[i]);
            }
        }
        float t = qa > 0.0f ? std::clamp(-qb / (2.0f * qa), t0, t1) : t0;
        float v = SqrDistToBox(la + d * t, h);
        if (v < best) {
            best = v;
            bestT = t;
        }
    }
    return bestT;
}

bool RoundRound(const WorldShape& s, const WorldShape& o, Vector3& push, float& depth) {
    Vector3 cs, co;
    ClosestOnSegments(s.a, s.b, o.a, o.b, cs, co);
    const Vector3 d = cs - co;
    const float dist2 = d.sqrMagnitude();
    const float rsum = s.radius + o.radius;
    if (dist2 > rsum * rsum) return false;
    const float dist = std::sqrt(dist2);
    Vector3 n = dist > kEps ? d / dist : Vector3::up;
    depth = rsum - dist;
    push = n * depth;
    return true;
}

bool RoundBox(const WorldShape& s, const WorldShape& box, Vector3& push, float& depth) {
    const Vector3 la = ToLocal(box, s.a), lb = ToLocal(box, s.b);
    const Vector3 d = lb - la;
    const Vector3 h = box.half;
    const float t = d.sqrMagnitude() > kEps ? ClosestParamToBox(la, d, h) : 0.0f;
    const Vector3 p = la + d * t;
    const Vector3 q = Vector3::Max(Vector3::Min(p, h), -h);
    const Vector3 diff = p - q;
    const float dist2 = diff.sqrMagnitude();
    if (dist2 > s.radius * s.radius) return false;
    if (dist2 > kEps * kEps) {
        const float dist = std::sqrt(dist2);
        depth = s.radius - dist;
        push = ToWorldDir(box, diff / dist) * depth;
        return true;
    }
    // The core is inside the box: leave through the face that needs the least travel for the
    // whole rounded segment.
    depth = INFINITY;
    for (int i = 0; i < 3; ++i) {
        const float lo = std::min(la[i], lb[i]) - s.radius;
        const float hi = std::max(la[i], lb[i]) + s.radius;
        const float up = h[i] - lo, down = hi + h[i];
        if (up < depth) {
            depth = up;
            push = box.axis[i] * up;
        }
        if (down < depth) {
            depth = down;
            push = box.axis[i] * -down;
        }
    }
    return true;
}

bool BoxBox(const WorldShape& s, const WorldShape& o, Vector3& push, float& depth) {
    const Vector3 between = o.center - s.center;
    float best = INFINITY;
    Vector3 bestAxis;
    auto test = [&](Vector3 axis, float bias) {
        const float len = axis.magnitude();
        if (len < 1e-4f) return true;  // parallel edges: covered by the face axes
        axis = axis / len;
        float rs = 0.0f, ro = 0.0f;
        for (int k = 0; k < 3; ++k) {
            rs += s.half[k] * std::fabs(Vector3::Dot(s.axis[k], axis));
            ro += o.half[k] * std::fabs(Vector3::Dot(o.axis[k], axis));
        }
        const float dist = Vector3::Dot(between, axis);
        const float overlap = rs + ro - std::fabs(dist);
        if (overlap < 0.0f) return false;
        if (overlap + bias < best) {
            best = overlap + bias;
            depth = overlap;
            bestAxis = dist > 0.0f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(s.axis[i], 0.0f) || !test(o.axis[i], 0.0f)) return false;
    // Edge axes win only when clearly shallower, so resting boxes push along face normals.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(Vector3::Cross(s.axis[i], o.axis[j]), 1e-3f)) return false;
    push = bestAxis * depth;
    return true;
}

// Whether p lies in the box with at least `margin` to spare along each of its axes.
bool DeepInside(const WorldShape& box, Vector3 p, float margin) {
    const Vector3 d = p - box.center;
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(Vector3::Dot(d, box.axis[k])) <= box.half[k] - margin)) return false;
    return true;
}

// Most boxes a pair search tests overlap well, and proving an overlap takes all fifteen
// axes. A point far enough inside both boxes proves it sooner: along any axis the two
// projections then overlap by much more than rounding can move them, so the full test
// would say the same. The margin (a thousandth of the pair's size) also covers axes a
// hundred thousandth off unit length. One box's centre needs it only in the other box.
bool SurelyTouch(const WorldShape& s, const WorldShape& o) {
    if (!s.unitAxes || !o.unitAxes) return false;
    if (!(s.half.x >= 0.0f && s.half.y >= 0.0f && s.half.z >= 0.0f && o.half.x >= 0.0f && o.half.y >= 0.0f && o.half.z >= 0.0f))
        return false;
    const Vector3 between = o.center - s.center;
    const float size = std::fabs(between.x) + std::fabs(between.y) + std::fabs(between.z) + s.half.x + s.half.y + s.half.z +
                       o.half.x + o.half.y + o.half.z;
    const float margin = size * 1e-3f + 1e-30f;  // NaN or infinity here fails every test below
    if (DeepInside(o, s.center, margin) || DeepInside(s, o.center, margin)) return true;
    const Bounds a = s.Aabb(), b = o.Aabb();
    const Vector3 mid = (Vector3::Max(a.min(), b.min()) + Vector3::Min(a.max(), b.max())) * 0.5f;
    return DeepInside(s, mid, margin) && DeepInside(o, mid, margin);
}

// Separating-axis test without the push: unnormalised axes scale both sides alike.
bool BoxesTouch(const WorldShape& s, const WorldShape& o) {
    const Vector3 between = o.center - s.center;
    // Two boxes along the world axes: every axis below reduces to these three comparisons,
    // with the same numbers, so the answer is the same (finite values only: 0 * inf is not 0).
    if (s.aligned && o.aligned && std::isfinite(between.x) && std::isfinite(between.y) && std::isfinite(between.z))
        return !(std::fabs(between.x) > s.half.x + o.half.x) && !(std::fabs(between.y) > s.half.y + o.half.y) &&
               !(std::fabs(between.z) > s.half.z + o.half.z);
    return SurelyTouch(s, o) || shape::BoxesTouchByAxes(s, o);
}

}  // namespace

bool shape::BoxesTouchByAxes(const WorldShape& s, const WorldShape& o) {
    const Vector3 between = o.center - s.center;
    auto separated = [&](Vector3 axis) {
        float rs = 0.0f, ro = 0.0f;
        for (int k = 0; k < 3; ++k) {
            rs += s.half[k] * std::fabs(Vector3::Dot(s.axis[k], axis));
            ro += o.half[k] * std::fabs(Vector3::Dot(o.axis[k], axis));
        }
        return std::fabs(Vector3::Dot(between, axis)) > rs + ro;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(s.axis[i]) || separated(o.axis[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vector3 axis = Vector3::Cross(s.axis[i], o.axis[j]);
            if (axis.sqrMagnitude() > 1e-8f && separated(axis)) return false;
        }
    return true;
}

namespace {

bool RaySphere(Vector3 center, float r, Vector3 origin, Vector3 dir, float& t) {
    const Vector3 oc = origin - center;
    const float b = Vector3::Dot(oc, dir);
    const float c = oc.sqrMagnitude() - r * r;
    if (c < 0.0f) return false;  // inside
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

bool RayRound(const WorldShape& s, Vector3 origin, Vector3 dir, float& t, Vector3& normal) {
    const Vector3 ba = s.b - s.a;
    const float baba = ba.sqrMagnitude();
    // Starting inside reports nothing.
    {
        Vector3 c1, c2;
        ClosestOnSegments(origin, origin, s.a, s.b, c1, c2);
        if ((c1 - c2).sqrMagnitude() < s.radius * s.radius) return false;
    }
    bool hit = false;
    if (baba > kEps) {
        // Side of the cylinder between the caps.
        const Vector3 oa = origin - s.a;
        const float bard = Vector3::Dot(ba, dir), baoa = Vector3::Dot(ba, oa);
        const float qa = baba - bard * bard;
        const float qb = baba * Vector3::Dot(dir, oa) - baoa * bard;
        const float qc = baba * oa.sqrMagnitude() - baoa * baoa - s.radius * s.radius * baba;
        const float disc = qb * qb - qa * qc;
        if (qa > kEps && disc >= 0.0f) {
            const float tc = (-qb - std::sqrt(disc)) / qa;
            const float y = baoa + tc * bard;
            if (tc >= 0.0f && y > 0.0f && y < baba) {
                t = tc;
                hit = true;
            }
        }
    }
    if (!hit) {
        float t1, t2;
        const bool h1 = RaySphere(s.a, s.radius, origin, dir, t1);
        const bool h2 = baba > kEps && RaySphere(s.b, s.radius, origin, dir, t2);
        if (!h1 && !h2) return false;
        t = h1 && h2 ? std::min(t1, t2) : (h1 ? t1 : t2);
    }
    const Vector3 p = origin + dir * t;
    Vector3 onSeg, unused;
    ClosestOnSegments(s.a, s.b, p, p, onSeg, unused);
    normal = (p - onSeg).normalized();
    return true;
}

bool RayBox(const WorldShape& s, Vector3 origin, Vector3 dir, float& t, Vector3& normal) {
    const Vector3 lo = ToLocal(s, origin);
    const Vector3 ld{Vector3::Dot(dir, s.axis[0]), Vector3::Dot(dir, s.axis[1]), Vector3::Dot(dir, s.axis[2])};
    float tmin = -INFINITY, tmax = INFINITY;
    int face = -1;
    float faceSign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld[i]) < 1e-9f) {
            if (std::fabs(lo[i]) > s.half[i]) return false;
            continue;
        }
        float t1 = (-s.half[i] - lo[i]) / ld[i];
        float t2 = (s.half[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            face = i;
            faceSign = ld[i] > 0.0f ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
    }
    if (face < 0 || tmin > tmax || tmin < 0.0f) return false;
    t = tmin;
    normal = s.axis[face] * faceSign;
    return true;
}

}  // namespace

WorldShape WorldShape::Box(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.half = halfExtents;
    s.a = s.b = center;
    if (rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f && rotation.w == 1.0f) {
        s.aligned = true;  // the default axes, exactly what the columns below would give
        return s;
    }
    // The rotation matrix's columns, cheaper than rotating three vectors.
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    // A quaternion off unit length gives axes off unit length and square by about as much.
    s.unitAxes = std::fabs(x * x + y * y + z * z + w * w - 1.0f) <= 1e-5f;
    s.axis[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
    s.axis[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
    s.axis[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
    auto unit = [](const Vector3& v, int k) { return v.x == (k == 0 ? 1.0f : 0.0f) && v.y == (k == 1 ? 1.0f : 0.0f) && v.z == (k == 2 ? 1.0f : 0.0f); };
    s.aligned = unit(s.axis[0], 0) && unit(s.axis[1], 1) && unit(s.axis[2], 2);
    s.a = s.b = center;
    return s;
}

WorldShape WorldShape::Sphere(Vector3 center, float radius) { return Capsule(center, center, radius); }

WorldShape WorldShape::Capsule(Vector3 a, Vector3 b, float radius) {
    WorldShape s;
    s.kind = Kind::Round;
    s.center = (a + b) * 0.5f;
    s.a = a;
    s.b = b;
    s.radius = radius;
    return s;
}

Bounds WorldShape::Aabb() const {
    Bounds out;
    if (kind == Kind::Box) {
        out.center = center;
        if (aligned && std::isfinite(half.x) && std::isfinite(half.y) && std::isfinite(half.z)) {
            out.extents = half;  // the sums below, each with one term left
            return out;
        }
        for (int j = 0; j < 3; ++j)
            out.extents[j] = half.x * std::fabs(axis[0][j]) + half.y * std::fabs(axis[1][j]) + half.z * std::fabs(axis[2][j]);
    } else {
        const Vector3 r{radius, radius, radius};
        out.SetMinMax(Vector3::Min(a, b) - r, Vector3::Max(a, b) + r);
    }
    return out;
}

WorldShape WorldShape::Translated(Vector3 offset) const {
    WorldShape s = *this;
    s.center += offset;
    s.a += offset;
    s.b += offset;
    return s;
}

namespace shape {

bool Penetration(const WorldShape& s, const WorldShape& o, Vector3& push, float& depth) {
    using K = WorldShape::Kind;
    if (s.kind == K::Round && o.kind == K::Round) return RoundRound(s, o, push, depth);
    if (s.kind == K::Round) return RoundBox(s, o, push, depth);
    if (o.kind == K::Round) {
        if (!RoundBox(o, s, push, depth)) return false;
        push = -push;
        return true;
    }
    return BoxBox(s, o, push, depth);
}

bool Overlaps(const WorldShape& s, const WorldShape& o) {
    if (s.kind == WorldShape::Kind::Box && o.kind == WorldShape::Kind::Box) return BoxesTouch(s, o);
    Vector3 push;
    float depth;
    return Penetration(s, o, push, depth);
}

bool Raycast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal) {
    float t;
    const bool hit = s.kind == WorldShape::Kind::Box ? RayBox(s, origin, dir, t, normal) : RayRound(s, origin, dir, t, normal);
    if (!hit || t > maxDistance) return false;
    distance = t;
    return true;
}

}  // namespace shape
}  // namespace engine
