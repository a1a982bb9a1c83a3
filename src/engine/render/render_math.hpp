#pragma once
// 4x4 matrices for drawing: column-major, as GL takes them, acting on column
// vectors. Same world frame as the rest (x right, y up, z forward,
// left-handed); view space looks along +z, and clip space is GL's (depth -1
// at the near plane, +1 at the far one).
#include <array>
#include <cstddef>
#include <cstdint>

#include "shared/math.hpp"

namespace outrigger {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    const float* data() const { return m.data(); }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 scaling(Vec3 s);
    static Mat4 rotation(Quat q);
    // Translation * rotation * scale: an object's frame in its parent's.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // verticalFovDegrees over [near, far] along +z.
    static Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
    // A box [left, right] x [bottom, top] x [nearPlane, farPlane] along +z onto clip space.
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // The view of an eye at position turned by rotation: the inverse of its rigid frame.
    static Mat4 view(Vec3 position, Quat rotation);
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec3 transformPoint(const Mat4& m, Vec3 p);           // w = 1, no perspective divide
Vec3 transformDirection(const Mat4& m, Vec3 d);       // w = 0
Vec3 projectPoint(const Mat4& m, Vec3 p);             // with the divide by w
// The general inverse; identity for a singular matrix.
Mat4 inverse(const Mat4& m);
float determinant3x3(const Mat4& m);
// The inverse transpose of the upper 3x3, as 9 floats column-major: turns normals under non-uniform scale.
std::array<float, 9> normalMatrix(const Mat4& m);

// What the shaders show for linear light: the filmic curve, then the display's 1/2.2 power as they
// work it out (a rational function of the square root).
float displayCurve(float linear);

// sRGB channel 0..255 to linear light 0..1.
float srgbToLinear(std::uint8_t channel);
struct LinearColor {
    float r = 0, g = 0, b = 0, a = 1;
};
LinearColor toLinear(Color32 c);

}  // namespace outrigger
