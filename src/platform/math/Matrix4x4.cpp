/*
 * Builds, multiplies, applies and inverts 4x4 transforms. The builders start from an all-zero
 * matrix and write only the entries they need. Determinant and inverse share one set of 2x2
 * minors, so the order in which those are stored must match the formulas that read them.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// 2x2 minors of rows 0-1 (top) and rows 2-3 (bottom), shared by determinant and inverse.
struct Minors {
    // Both arrays list column pairs in the order 01, 02, 03, 12, 13, 23.
    float top[6];
    float bottom[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
    auto minor = [&a](int r0, int r1, int c0, int c1) { return a(r0, c0) * a(r1, c1) - a(r1, c0) * a(r0, c1); };
    return {{minor(0, 1, 0, 1), minor(0, 1, 0, 2), minor(0, 1, 0, 3), minor(0, 1, 1, 2), minor(0, 1, 1, 3),
             minor(0, 1, 2, 3)},
            {minor(2, 3, 0, 1), minor(2, 3, 0, 2), minor(2, 3, 0, 3), minor(2, 3, 1, 2), minor(2, 3, 1, 3),
             minor(2, 3, 2, 3)}};
}

// Laplace expansion over the top two rows: each top minor meets the bottom minor of the two
// remaining columns. With this storage order their indices add up to 5, such as s[1] (columns 0,
// 2) with c[4] (columns 1, 3).
float Determinant(const Minors& n) {
    const float* s = n.top;
    const float* c = n.bottom;
    return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
}

}  // namespace

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Results go to a separate matrix, so a and b may be the same object.
    Matrix4x4 out;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
            out(row, column) = sum;
        }
    return out;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Each column is where a unit axis ends up. Scale multiplies the already rotated axis, which
    // equals scaling along the local axis before rotating. A zero scale component makes the matrix
    // singular, so its inverse() is the zero matrix.
    const Vector3 axes[3] = {rotation * Vector3::right * scale.x, rotation * Vector3::up * scale.y,
                             rotation * Vector3::forward * scale.z};
    Matrix4x4 out;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) out(row, column) = axes[column][row];
    out(0, 3) = position.x;
    out(1, 3) = position.y;
    out(2, 3) = position.z;
    // Completes the bottom row 0, 0, 0, 1 that MultiplyPoint3x4 relies on.
    out(3, 3) = 1.0f;
    return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical angle: 90 degrees gives 1. The angle must lie strictly
    // between 0 and 180, and aspect is width over height.
    const float f = 1.0f / Mathf::Tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    // Negative for zNear < zFar. With planes 1 and 3 the z row is -2 and -3: z = -1 gives -1 / 1 =
    // -1, and z = -3 gives 3 / 3 = 1.
    const float depth = zNear - zFar;
    Matrix4x4 out;
    out(0, 0) = f / aspect;
    out(1, 1) = f;
    out(2, 2) = (zFar + zNear) / depth;
    out(2, 3) = 2.0f * zFar * zNear / depth;
    // Makes w equal to -z, so the divide shrinks distant points. (3, 3) has to stay 0 for this.
    out(3, 2) = -1.0f;
    return out;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 out;
    // Scale and offset together map each range onto -1..1: with left 0 and right 800, x = 800
    // gives 2 - 1 = 1. Opposite bounds must differ.
    out(0, 0) = 2.0f / (right - left);
    out(1, 1) = 2.0f / (top - bottom);
    out(2, 2) = -2.0f / (zFar - zNear);
    out(0, 3) = -(right + left) / (right - left);
    out(1, 3) = -(top + bottom) / (top - bottom);
    out(2, 3) = -(zFar + zNear) / (zFar - zNear);
    out(3, 3) = 1.0f;
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    // The bottom row gives w, which must not be 0. For a Perspective matrix that rules out points
    // in the plane of the eye, z = 0.
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return MultiplyPoint3x4(p) / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const { return MultiplyVector(p) + Vector3{m[12], m[13], m[14]}; }

// Uses the upper 3x3 alone, so scale still applies and a unit direction may come back with another
// length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

float Matrix4x4::determinant() const { return Determinant(ComputeMinors(*this)); }

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactors expressed through the 2x2 minors of the top and bottom row pairs.
    const Minors n = ComputeMinors(*this);
    const float det = Determinant(n);
    // Tests for exact zero because small determinants can be legitimate: a uniform scale of 0.001
    // has a determinant near 1e-9 and still inverts.
    if (det == 0.0f) return zero;
    const float* s = n.top;
    const float* c = n.bottom;
    const Matrix4x4& a = *this;
    Matrix4x4 b;
    // b(i, j) takes the cofactor of a(j, i), so the transpose is already built in. Columns 0 and 1
    // use the bottom minors, columns 2 and 3 the top ones; signs alternate like a chessboard.
    b(0, 0) = a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3];
    b(0, 1) = -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3];
    b(0, 2) = a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3];
    b(0, 3) = -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3];
    b(1, 0) = -a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1];
    b(1, 1) = a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1];
    b(1, 2) = -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1];
    b(1, 3) = a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1];
    b(2, 0) = a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0];
    b(2, 1) = -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0];
    b(2, 2) = a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0];
    b(2, 3) = -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0];
    b(3, 0) = -a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0];
    b(3, 1) = a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0];
    b(3, 2) = -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0];
    b(3, 3) = a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0];
    const float invDet = 1.0f / det;
    // Dividing the adjugate by the determinant turns it into the inverse.
    for (float& v : b.m) v *= invDet;
    return b;
}

// For a pure rotation this equals the inverse at far less cost.
Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) out(column, row) = (*this)(row, column);
    return out;
}

}  // namespace engine
