/*
 * Builds the Bullet shape for a collider component with its object's world scale worked into the
 * dimensions. buildShape drops the old shape, picks the new one by the collider's type, and keeps
 * the scaled centre apart in centerOffset. A mesh is copied into buffers on the record that the
 * Bullet shape goes on reading, so they must stay in place as long as the shape does.
 */
#include "engine/physics/shape_builder.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/bullet_convert.hpp"
#include "shared/core/log.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

namespace {

Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float largest(Vec3 v) { return std::max({v.x, v.y, v.z}); }

std::unique_ptr<btCollisionShape> meshShape(PhysicsShape& record, const MeshCollider& mesh, Vec3 worldScale, Log& log) {
    const std::string where = mesh.sceneObject().path() + ": MeshCollider: ";
    if (mesh.triangles.empty() || mesh.triangles.size() % 3 != 0) {
        log.warning(where + "needs three indices a triangle, has " + std::to_string(mesh.triangles.size()));
        return nullptr;
    }
    // Bullet does not check indices itself, so a bad one would read outside the vertex buffer. The
    // checks come before the record's buffers are touched.
    for (std::int32_t index : mesh.triangles)
        if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size()) {
            log.warning(where + "index " + std::to_string(index) + " is outside the " +
                        std::to_string(mesh.vertices.size()) + " vertices");
            return nullptr;
        }
    record.meshVertices.clear();
    for (Vec3 v : mesh.vertices) {
        record.meshVertices.push_back(v.x * worldScale.x);
        record.meshVertices.push_back(v.y * worldScale.y);
        record.meshVertices.push_back(v.z * worldScale.z);
    }
    record.meshIndices.assign(mesh.triangles.begin(), mesh.triangles.end());
    // Bullet keeps these pointers and copies nothing, so resizing either vector later would leave
    // the shape reading freed memory. Strides are in bytes.
    record.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh.vertices.size()), record.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    // The constructor builds its search tree from the vertices as they are now, which is why they
    // are scaled beforehand; true asks for compressed bounds.
    return std::make_unique<btBvhTriangleMeshShape>(record.mesh.get(), true);
}

}  // namespace

void buildShape(PhysicsShape& record, Log& log) {
    // The old shape goes first, since a mesh shape refers to the buffers that meshShape refills.
    record.shape.reset();
    record.centerOffset = btTransform::getIdentity();
    Collider& collider = *record.component;
    const Vec3 worldScale = absolute(collider.transform().lossyScale());

    if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
        // Bullet takes half extents. Size (2, 1, 4) under scale (1, -2, 1) gives (1, 1, 2).
        const Vec3 half = absolute(outrigger::scale(box->size, worldScale)) * 0.5f;
        record.shape = std::make_unique<btBoxShape>(toBullet(half));
        record.centerOffset.setOrigin(toBullet(outrigger::scale(box->center, worldScale)));
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
        // A sphere cannot stretch unevenly, so the largest scale wins: radius 0.5 under scale (1,
        // 3, 2) becomes 1.5.
        record.shape = std::make_unique<btSphereShape>(std::fabs(sphere->radius) * largest(worldScale));
        record.centerOffset.setOrigin(toBullet(outrigger::scale(sphere->center, worldScale)));
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&collider)) {
        const int axis = std::clamp(capsule->direction, 0, 2);
        const float along = axis == 0 ? worldScale.x : axis == 1 ? worldScale.y : worldScale.z;
        // The radius follows the larger of the two scales across the axis, for the same reason.
        const float across = axis == 0 ? std::max(worldScale.y, worldScale.z) : axis == 1 ? std::max(worldScale.x, worldScale.z)
                                                                                : std::max(worldScale.x, worldScale.y);
        const float radius = std::fabs(capsule->radius) * across;
        // The collider's height includes both round ends, but Bullet wants the straight part.
        // Height 2 with radius 0.5 leaves 1; height 0.5 would leave -0.5, so it is held at 0 and
        // the capsule becomes a sphere.
        const float straight = std::max(0.0f, std::fabs(capsule->height) * along - 2.0f * radius);
        if (axis == 0)
            record.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
        else if (axis == 1)
            record.shape = std::make_unique<btCapsuleShape>(radius, straight);
        else
            record.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
        record.centerOffset.setOrigin(toBullet(outrigger::scale(capsule->center, worldScale)));
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&collider)) {
        // May be nullptr when the mesh is refused. The offset stays identity, as the vertices
        // already carry their positions.
        record.shape = meshShape(record, *mesh, worldScale, log);
    }
}

}  // namespace outrigger
