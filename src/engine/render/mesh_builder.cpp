/*
 * Turns a shape, a size and two detail flags into a triangle list. buildMesh hands a MeshWriter on
 * an empty mesh to the builder for that shape, which appends vertices and the triangles that index
 * them. Box and plane go through boxFace, the wedge lists its own corners, and the cylinder and
 * sphere lay out rings whose curved sides share vertices when smooth and have separate ones for
 * each facet when not. Winding comes from corner order alone.
 */
#include "engine/render/mesh_builder.hpp"

#include <cmath>

namespace outrigger {

namespace {

// Appends to a mesh owned by the caller, which must outlive the writer. Consecutive vertex calls
// give consecutive indices, and the builders count on that.
class MeshWriter {
public:
    explicit MeshWriter(MeshData& mesh) : mesh_(mesh) {}

    std::uint32_t vertex(Vec3 position, Vec3 normal, float u, float v) {
        mesh_.vertices.push_back({position, normal, u, v});
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // A flat quad a b c d whose edges ab and ad span it with cross(ab, ad) outward.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 uAxis, Vec3 vAxis) {
        // The normal follows from the corner order: listed the other way round, both it and the
        // triangles would turn inward. The four vertices are the quad's own, which keeps the edge
        // to the next face sharp.
        const Vec3 normal = normalized(cross(b - a, d - a));
        const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (Vec3 p : {a, b, c, d}) vertex(p, normal, dot(p, uAxis), dot(p, vAxis));
        triangle(first, first + 1, first + 2);
        triangle(first, first + 2, first + 3);
    }
    // A flat triangle with its own three vertices.
    void flatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 uAxis, Vec3 vAxis) {
        const Vec3 normal = normalized(cross(b - a, c - a));
        const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (Vec3 p : {a, b, c}) vertex(p, normal, dot(p, uAxis), dot(p, vAxis));
        triangle(first, first + 1, first + 2);
    }

private:
    MeshData& mesh_;
};

// Texture axes of a face: the two world axes least aligned with its normal.
void faceAxes(Vec3 normal, Vec3& uAxis, Vec3& vAxis) {
    // Absolute values give opposite faces the same axes. Ties go to y, then x; a normal of (0, 0,
    // -6) falls through to the last branch, right and up.
    const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    if (ay >= ax && ay >= az) {
        uAxis = Vec3::right(), vAxis = Vec3::forward();
    } else if (ax >= az) {
        uAxis = Vec3::forward(), vAxis = Vec3::up();
    } else {
        uAxis = Vec3::right(), vAxis = Vec3::up();
    }
}

// The quad of a box face centred at c with half-axes u and v, cross(u, v) outward.
void boxFace(MeshWriter& out, Vec3 c, Vec3 u, Vec3 v) {
    Vec3 uAxis, vAxis;
    faceAxes(cross(u, v), uAxis, vAxis);
    out.quad(c - u - v, c + u - v, c + u + v, c - u + v, uAxis, vAxis);
}

// Opposite faces swap the two half-axes as well as negating the centre; in the same order the
// cross product would point into the box.
void buildBox(MeshWriter& out, Vec3 h) {
    const Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
    boxFace(out, x, y, z);    // +x: cross(up, forward) = right
    boxFace(out, -x, z, y);
    boxFace(out, y, z, x);    // +y: cross(forward, right) = up
    boxFace(out, -y, x, z);
    boxFace(out, z, x, y);    // +z: cross(right, up) = forward
    boxFace(out, -z, y, x);
}

void buildPlane(MeshWriter& out, Vec3 h) { boxFace(out, Vec3::zero(), Vec3{0, 0, h.z}, Vec3{h.x, 0, 0}); }

void buildWedge(MeshWriter& out, Vec3 h) {
    const Vec3 bottomBackL{-h.x, -h.y, -h.z}, bottomBackR{h.x, -h.y, -h.z};
    const Vec3 bottomFrontL{-h.x, -h.y, h.z}, bottomFrontR{h.x, -h.y, h.z};
    const Vec3 topL{-h.x, h.y, h.z}, topR{h.x, h.y, h.z};
    // A unit vector up the slope, so that v measures the slope's length and not its height. With
    // h.y 1.5 and h.z 2 it is (0, 0.6, 0.8), and v runs from -2.5 to 2.5 over a slope 5 m long.
    const Vec3 slopeAxis = normalized(Vec3{0, 2 * h.y, 2 * h.z});
    // Slope: from the low edge at -z up to the top edge at +z.
    out.quad(bottomBackR, bottomBackL, topL, topR, Vec3::right(), slopeAxis);
    out.quad(bottomBackL, bottomBackR, bottomFrontR, bottomFrontL, Vec3::right(), Vec3::forward());  // bottom
    out.quad(bottomFrontL, bottomFrontR, topR, topL, Vec3::right(), Vec3::up());                     // the tall end, +z
    out.flatTriangle(bottomBackR, topR, bottomFrontR, Vec3::forward(), Vec3::up());                  // +x side
    out.flatTriangle(bottomBackL, bottomFrontL, topL, Vec3::forward(), Vec3::up());                  // -x side
}

// The outward normal of an ellipse or ellipsoid with radii r at the point p on it.
Vec3 ellipsoidNormal(Vec3 p, Vec3 r) {
    // The gradient of the ellipsoid's equation, which differs from the direction of p once the
    // radii do. Radii (2, 1, 1) and p = (1.41, 0, 0.71) give about (0.45, 0, 0.89). No radius may
    // be zero.
    return normalized(Vec3{p.x / (r.x * r.x), p.y / (r.y * r.y), p.z / (r.z * r.z)});
}

void buildCylinder(MeshWriter& out, Vec3 size, bool smooth, bool coarse) {
    const int n = coarse ? kCylinderSegments / 2 : kCylinderSegments;
    const Vec3 r{size.x * 0.5f, 1.0f, size.z * 0.5f};
    const float half = size.y * 0.5f;
    const float meanRadius = 0.5f * (r.x + r.z);
    auto ring = [&](int i, float y) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        return Vec3{r.x * std::cos(angle), y, r.z * std::sin(angle)};
    };
    // Arc length by the mean radius: right for a round cylinder, approximate for an oval one. i =
    // n gives the full circumference, not 0, as the doubled seam needs.
    auto around = [&](int i) { return 2.0f * kPi * meanRadius * static_cast<float>(i) / static_cast<float>(n); };
    if (smooth) {
        // One column of two vertices per segment edge, the seam doubled for its texture coordinate.
        std::uint32_t first = 0;
        for (int i = 0; i <= n; ++i) {
            const Vec3 bottom = ring(i % n, -half), top = ring(i % n, half);
            // With y at 0 and its radius at 1 the height drops out, so the normal stays
            // horizontal.
            const Vec3 normal = ellipsoidNormal({bottom.x, 0, bottom.z}, {r.x, 1, r.z});
            const std::uint32_t b = out.vertex(bottom, normal, around(i), -half);
            out.vertex(top, normal, around(i), half);
            if (i == 0) first = b;
        }
        for (int i = 0; i < n; ++i) {
            // Columns are pairs of bottom and top, so segment 1 has the corners first + 2, 3, 4
            // and 5. The last segment ends on the extra column n, hence no wrap here.
            const std::uint32_t b0 = first + static_cast<std::uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
            out.triangle(b0, t0, t1);
            out.triangle(b0, t1, b1);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const Vec3 b0 = ring(i, -half), t0 = ring(i, half), t1 = ring(i + 1, half), b1 = ring(i + 1, -half);
            const Vec3 normal = normalized(cross(t0 - b0, t1 - b0));
            const std::uint32_t a = out.vertex(b0, normal, around(i), -half);
            out.vertex(t0, normal, around(i), half);
            out.vertex(t1, normal, around(i + 1), half);
            out.vertex(b1, normal, around(i + 1), -half);
            out.triangle(a, a + 1, a + 2);
            out.triangle(a, a + 2, a + 3);
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 normal{0, side, 0};
        // The caps have vertices of their own, because the rim needs a vertical normal here and a
        // sideways one on the wall.
        const std::uint32_t centre = out.vertex({0, side * half, 0}, normal, 0, 0);
        for (int i = 0; i < n; ++i) {
            const Vec3 p = ring(i, side * half);
            out.vertex(p, normal, p.x, p.z);
        }
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p0 = centre + 1 + static_cast<std::uint32_t>(i);
            // The remainder closes the fan: with 24 segments the last triangle joins points 23 and
            // 0. The ring runs the same way round for both caps, so one of them has to reverse its
            // corners.
            const std::uint32_t p1 = centre + 1 + static_cast<std::uint32_t>((i + 1) % n);
            if (side < 0)
                out.triangle(centre, p0, p1);
            else
                out.triangle(centre, p1, p0);
        }
    }
}

void buildSphere(MeshWriter& out, Vec3 size, bool smooth, bool coarse) {
    const int rings = coarse ? kSphereRings / 2 : kSphereRings;
    const int segments = coarse ? kSphereSegments / 2 : kSphereSegments;
    const Vec3 r = size * 0.5f;
    const float meanRadius = (r.x + r.y + r.z) / 3.0f;
    auto point = [&](int ring, int segment) {
        const float latitude = kPi * static_cast<float>(ring) / static_cast<float>(rings);  // 0 at the bottom
        // The segment wraps for the position but not in u below, so the seam's two columns share a
        // place and differ in texture coordinate.
        const float longitude = 2.0f * kPi * static_cast<float>(segment % segments) / static_cast<float>(segments);
        return Vec3{r.x * std::sin(latitude) * std::cos(longitude), -r.y * std::cos(latitude),
                    r.z * std::sin(latitude) * std::sin(longitude)};
    };
    auto u = [&](int segment) {
        return 2.0f * kPi * meanRadius * static_cast<float>(segment) / static_cast<float>(segments);
    };
    auto v = [&](int ring) { return kPi * meanRadius * static_cast<float>(ring) / static_cast<float>(rings); };
    if (smooth) {
        // One column more than there are segments, for the seam: 13 x 25 = 325 vertices at full
        // detail. The indices below count from 0, so the sphere must be the first thing written to
        // its mesh, as it is in buildMesh.
        const auto columns = static_cast<std::uint32_t>(segments + 1);
        for (int ring = 0; ring <= rings; ++ring)
            for (int segment = 0; segment <= segments; ++segment) {
                const Vec3 p = point(ring, segment);
                out.vertex(p, ellipsoidNormal(p, r), u(segment), v(ring));
            }
        for (int ring = 0; ring < rings; ++ring)
            for (int segment = 0; segment < segments; ++segment) {
                const auto a = static_cast<std::uint32_t>(ring) * columns + static_cast<std::uint32_t>(segment);
                const std::uint32_t above = a + columns;
                // The triangles that would have no area at the poles are left out.
                if (ring != rings - 1) out.triangle(a, above, above + 1);
                if (ring != 0) out.triangle(a, above + 1, a + 1);
            }
    } else {
        for (int ring = 0; ring < rings; ++ring)
            for (int segment = 0; segment < segments; ++segment) {
                const Vec3 a = point(ring, segment), b = point(ring + 1, segment);
                const Vec3 c = point(ring + 1, segment + 1), d = point(ring, segment + 1);
                // b and c meet at the top pole, a and d at the bottom one. Skipping those
                // triangles matters for the normal too, which flatTriangle takes from a cross
                // product that would be about zero.
                if (ring != rings - 1) out.flatTriangle(a, b, c, Vec3::right(), Vec3::up());
                if (ring != 0) out.flatTriangle(a, c, d, Vec3::right(), Vec3::up());
            }
    }
}

}  // namespace

std::optional<MeshShape> parseMeshShape(std::string_view name) {
    if (name == "box") return MeshShape::Box;
    if (name == "cylinder") return MeshShape::Cylinder;
    if (name == "wedge") return MeshShape::Wedge;
    if (name == "plane") return MeshShape::Plane;
    if (name == "sphere") return MeshShape::Sphere;
    return std::nullopt;
}

MeshData buildMesh(MeshShape shape, Vec3 size, bool smooth, bool coarse) {
    MeshData mesh;
    MeshWriter out(mesh);
    // Box, plane and wedge take half extents; the cylinder and sphere take the full size and halve
    // it themselves.
    const Vec3 half = size * 0.5f;
    switch (shape) {
        case MeshShape::Box: buildBox(out, half); break;
        case MeshShape::Plane: buildPlane(out, half); break;
        case MeshShape::Wedge: buildWedge(out, half); break;
        case MeshShape::Cylinder: buildCylinder(out, size, smooth, coarse); break;
        case MeshShape::Sphere: buildSphere(out, size, smooth, coarse); break;
    }
    return mesh;
}

}  // namespace outrigger
