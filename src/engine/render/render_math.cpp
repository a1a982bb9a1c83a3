/*
 * Builds and combines the matrices that take points from an object's frame to the world, to the
 * eye and on to clip space, with the colour conversions for linear light. A default Mat4 is the
 * identity, so most builders set only the entries that differ. In a product the right factor acts
 * first: perspective * view * trs is the order for a vertex. The functions share no state.
 */
#include "engine/render/render_math.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace outrigger {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) {
    // The columns are the rotated axes.
    const Vec3 x = q * Vec3::right(), y = q * Vec3::up(), z = q * Vec3::forward();
    Mat4 r;
    r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
    r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
    r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
    return r;
}

// Scaling the columns of the rotation equals multiplying by a scale matrix on its right, so the
// scale acts along the object's own axes before it is turned.
Mat4 Mat4::trs(Vec3 position, Quat rotationValue, Vec3 scale) {
    Mat4 r = rotation(rotationValue);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= scale.x;
        r.at(row, 1) *= scale.y;
        r.at(row, 2) *= scale.z;
    }
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

// At 90 degrees f is 1, so a point with y = z lands on the top edge. With near 1 and far 3 the
// depth row is 2z - 3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1. The planes must differ
// and aspect must not be 0.
Mat4 Mat4::perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(0.5f * verticalFovDegrees * kDeg2Rad);
    Mat4 r;
    // Clears the identity's last 1 too; left in, w would be z + 1 instead of z.
    r.m.fill(0.0f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1.0f;
    return r;
}

// Each axis is scaled to length 2 and then centred: left 0 and right 10 give 0.2x - 1, so 0 maps
// to -1 and 10 to 1. Opposite sides must differ, as their distance divides. The bottom row stays 0
// 0 0 1, so w is 1.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 r;
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = 2.0f / (farPlane - nearPlane);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Mat4 Mat4::view(Vec3 position, Quat rotationValue) {
    const Mat4 turn = rotation(inverse(rotationValue));
    // The eye is moved to the origin first and the world turned about it after. An unturned eye at
    // z = -10 sees the world's origin at z = 10, ahead of it.
    return turn * translation(-position);
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
            r.at(row, column) = sum;
        }
    return r;
}

// Leaves out the bottom row, so it suits matrices that move, turn and scale; a perspective one
// needs projectPoint().
Vec3 transformPoint(const Mat4& m, Vec3 p) {
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

Vec3 transformDirection(const Mat4& m, Vec3 d) {
    return {m.at(0, 0) * d.x + m.at(0, 1) * d.y + m.at(0, 2) * d.z,
            m.at(1, 0) * d.x + m.at(1, 1) * d.y + m.at(1, 2) * d.z,
            m.at(2, 0) * d.x + m.at(2, 1) * d.y + m.at(2, 2) * d.z};
}

Vec3 projectPoint(const Mat4& m, Vec3 p) {
    const Vec3 q = transformPoint(m, p);
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    // A point with w = 0 has no projection and comes back undivided.
    return w != 0.0f ? q / w : q;
}

// Row steps that turn the left half of a into the identity turn the right half, which starts as
// the identity, into the inverse. Doubles keep rounding down over the steps.
Mat4 inverse(const Mat4& source) {
    // Cofactors by Gauss-Jordan elimination with partial pivoting.
    double a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            a[row][column] = source.at(row, column);
            a[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
        // The pivot is the largest entry left in this column, so if even that is near zero there
        // is nothing to divide by.
        if (std::fabs(a[pivot][column]) < 1e-12) return Mat4::identity();
        if (pivot != column)
            for (int k = 0; k < 8; ++k) std::swap(a[pivot][k], a[column][k]);
        const double scale = 1.0 / a[column][column];
        for (int k = 0; k < 8; ++k) a[column][k] *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column) continue;
            // Kept apart because the loop below overwrites this entry. Rows above the pivot are
            // cleared as well, so no back substitution follows.
            const double factor = a[row][column];
            if (factor == 0.0) continue;
            for (int k = 0; k < 8; ++k) a[row][k] -= factor * a[column][k];
        }
    }
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) r.at(row, column) = static_cast<float>(a[row][column + 4]);
    return r;
}

// Negative when the matrix mirrors: a scale of (-1, 1, 1) gives -1.
float determinant3x3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Light of 1 maps to 2.54 / 3.16, about 0.804, and shows as about 0.90. Very bright light would
// tend to 2.51 / 2.43, above 1, hence the clamp. The last step keeps 0 at 0 and 1 at 1.
float displayCurve(float linear) {
    const float x = std::max(linear, 0.0f);
    const float mapped = std::clamp((x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
    const float s = std::sqrt(mapped);
    return s * (1.3645889f + 3.3681182f * s) / (1.0f + 3.7327071f * s);
}

std::array<float, 9> normalMatrix(const Mat4& m) {
    // The inverse transpose is the cofactor matrix over the determinant; the
    // shader normalises, so only the determinant's sign matters.
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const float det = determinant3x3(m);
    // Nothing is divided by the determinant, so a flattened object causes no division by zero. A
    // scale of (2, 1, 1) gives the diagonal 1, 2, 2, which points the same way as the inverse's
    // 0.5, 1, 1.
    const float s = det < 0.0f ? -1.0f : 1.0f;
    // Cofactor C(row, column), stored column-major.
    return {s * (e * i - f * h), s * -(b * i - c * h), s * (b * f - c * e),
            s * -(d * i - f * g), s * (a * i - c * g), s * -(a * f - c * d),
            s * (d * h - e * g), s * -(a * h - b * g), s * (a * e - b * d)};
}

float srgbToLinear(std::uint8_t channel) {
    const float c = static_cast<float>(channel) / 255.0f;
    // Channels 0 to 10 take the straight part (10 gives about 0.003), 11 and up the power.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

LinearColor toLinear(Color32 c) {
    // Alpha is not light, so it is only scaled to 0..1.
    return {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b), static_cast<float>(c.a) / 255.0f};
}

}  // namespace outrigger
