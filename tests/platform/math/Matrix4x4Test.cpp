/*
 * Checks that matrices built from position, rotation and scale agree with quaternion math, that
 * inverses undo them, and that projections map the view volume to -1..1. The placements table,
 * from the identity to tilted and unevenly scaled, feeds both the rotation and the inverse tests.
 */
#include <gtest/gtest.h>

#include "MathTestSupport.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"

namespace engine {
namespace {

// Compares element by element without stopping at the first mismatch, so a failure shows each
// wrong row and column.
void ExpectIdentity(const Matrix4x4& m, float tolerance) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(m(row, column), row == column ? 1.0f : 0.0f, tolerance) << row << "," << column;
}

struct Placement {
    Vector3 position, euler, scale;
    Matrix4x4 matrix() const { return Matrix4x4::TRS(position, Quaternion::Euler(euler), scale); }
};

const Placement placements[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, -45, 120}, {2, 2, 2}},
    {{7, -3, 2}, {80, 10, -35}, {0.5f, 3, 1.25f}},
};

TEST(Matrix4x4, TrsAgreesWithQuaternionRotation) {
    const Vector3 point{0.3f, -1.5f, 2.0f};
    for (const Placement& p : placements) {
        const Matrix4x4 m = p.matrix();
        const Quaternion q = Quaternion::Euler(p.euler);
        // The expected point is built by hand in the order the matrix must follow: scale, then
        // rotate, then translate. A vector, checked last, leaves out the translation.
        const Vector3 expected = p.position + q * Vector3::Scale(p.scale, point);
        EXPECT_THAT(m.MultiplyPoint3x4(point), IsNear(expected, 1e-5f));
        EXPECT_THAT(m.MultiplyPoint(point), IsNear(expected, 1e-5f));
        EXPECT_THAT(m.MultiplyVector(point), IsNear(q * Vector3::Scale(p.scale, point), 1e-5f));
    }
}

TEST(Matrix4x4, InverseUndoesTheMatrix) {
    const Vector3 point{0.3f, -1.5f, 2.0f};
    for (const Placement& p : placements) {
        const Matrix4x4 m = p.matrix();
        const Matrix4x4 inverse = m.inverse();
        ExpectIdentity(m * inverse, 1e-5f);
        ExpectIdentity(inverse * m, 1e-5f);
        EXPECT_THAT(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(point)), IsNear(point, 1e-5f));
        // A rotation has determinant 1, so only the scales remain: the last placement gives 0.5 *
        // 3 * 1.25 = 1.875.
        EXPECT_NEAR(m.determinant(), p.scale.x * p.scale.y * p.scale.z, 1e-5f);
    }
    // A non-affine matrix exercises the bottom row too.
    const Matrix4x4 projection = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 100);
    ExpectIdentity(projection * projection.inverse(), 1e-4f);
    // No zeros at all, so every cofactor term counts.
    const Matrix4x4 dense{{2, 1, 3, 1, 4, 5, 1, 2, 1, 3, 6, 1, 2, 1, 1, 7}};
    ExpectIdentity(dense * dense.inverse(), 1e-5f);
}

TEST(Matrix4x4, SingularInverseIsZero) {
    // Zero scale on y flattens space, so there is nothing to invert; the result is all zeros
    // instead of a division by zero.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    for (float v : flat.inverse().m) EXPECT_EQ(v, 0.0f);
}

TEST(Matrix4x4, ProductAppliesRightOperandFirstAndIsColumnMajor) {
    const Matrix4x4 m = Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Scale({2, 2, 2});
    // Scaling first gives (2, 2, 2) and then (3, 4, 5); the other order would give (4, 6, 8).
    EXPECT_EQ(m.MultiplyPoint3x4({1, 1, 1}), Vector3(3, 4, 5));
    // The translation sits in the last column, contiguous in memory as GL expects.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    EXPECT_EQ(m.transpose()(3, 0), 1.0f);
}

TEST(Matrix4x4, PerspectiveMapsFrustumToClipCube) {
    const float zNear = 0.5f, zFar = 50.0f, fov = 60.0f, aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // Half the height of the view at distance 1; multiplied by a depth it gives the top edge
    // there.
    const float halfHeight = Mathf::Tan(fov * 0.5f * Mathf::Deg2Rad);
    struct Case {
        Vector3 view, clip;
    };
    // The view looks down -z, with near at -1 and far at 1 in clip space. Depth is not linear
    // between them, so the two edge cases take z from the matrix itself and really test only x or
    // y.
    const Case cases[] = {
        {{0, 0, -zNear}, {0, 0, -1}},
        {{0, 0, -zFar}, {0, 0, 1}},
        {{0, halfHeight * 10, -10}, {0, 1, p.MultiplyPoint({0, 0, -10}).z}},
        {{-halfHeight * aspect * 4, 0, -4}, {-1, 0, p.MultiplyPoint({0, 0, -4}).z}},
    };
    for (const Case& c : cases) EXPECT_THAT(p.MultiplyPoint(c.view), IsNear(c.clip, 1e-5f));

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_THAT(o.MultiplyPoint({-4, 2, -1}), IsNear(Vector3(-1, 1, -1), 1e-6f));
    EXPECT_THAT(o.MultiplyPoint({4, -2, -11}), IsNear(Vector3(1, -1, 1), 1e-6f));
}

}  // namespace
}  // namespace engine
