#pragma once
// A line through a list of points, drawn as a flat band that turns to face the
// camera (cables, slings). Its width runs from startWidth at the first point
// to endWidth at the last, times widthMultiplier. The points are world
// positions, or with useWorldSpace off, positions in the object's frame.
#include <cstdint>
#include <vector>

#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/render/mesh_renderer.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color32 color{255, 255, 255, 255};
    bool useWorldSpace = true;
    // Draws with this renderer's material (colour, texture, emission) instead of color.
    Ref<MeshRenderer> material;

    std::int32_t positionCount() const { return static_cast<std::int32_t>(positions.size()); }
    // New points start at the origin; a count below zero empties the line.
    void setPositionCount(std::int32_t count) { positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }
    // An index outside the line is ignored.
    void setPosition(std::int32_t index, Vec3 position) {
        if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
    }
    Vec3 getPosition(std::int32_t index) const {
        if (index >= 0 && index < positionCount()) return positions[static_cast<std::size_t>(index)];
        return Vec3::zero();
    }
    void setPositions(const std::vector<Vec3>& points) { positions = points; }
    void setWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    static void describe(ClassBuilder<LineRenderer>& c) {
        c.field("positions", &LineRenderer::positions);
        c.field("startWidth", &LineRenderer::startWidth);
        c.field("endWidth", &LineRenderer::endWidth);
        c.field("widthMultiplier", &LineRenderer::widthMultiplier);
        c.field("color", &LineRenderer::color);
        c.field("useWorldSpace", &LineRenderer::useWorldSpace);
        c.field("material", &LineRenderer::material);
    }
};

}  // namespace outrigger
