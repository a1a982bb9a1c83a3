#pragma once
// What an object looks like: one procedural mesh in its own frame, drawn by
// the renderer with a material (colour, texture, emission); with no window it
// is data only.
#include <string>

#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"
#include "shared/render/light.hpp"

namespace outrigger {

class MeshRenderer : public Component {
public:
    // "box", "cylinder" (axis along y), "wedge" (rising along z), "sphere" or "plane" (facing +y).
    std::string shape = "box";
    Vec3 size{1.0f, 1.0f, 1.0f};  // box and wedge extents; cylinder: diameter x, height y
    Vec3 offset{};                // of the mesh's centre in the object's frame
    Color32 color{200, 200, 200, 255};
    bool smooth = false;          // smooth normals (cylinders, spheres) or flat ones

    // Material. A texture is one the renderer makes itself: "grass", "asphalt",
    // "checker", "concrete", "metal", "tread", "container", "cladding", "road",
    // "hazard", "windows", "water"; "" for plain colour. It repeats
    // textureScale times a metre and multiplies the colour.
    std::string texture;
    float textureScale = 1.0f;
    Color32 emissionColor{0, 0, 0, 255};
    float emissionIntensity = 1.0f;
    bool emission = false;        // the emission switch: glows in emissionColor while on
    float metallic = 0.0f;        // 0..1
    float smoothness = 0.3f;      // 0..1: broad dull highlights to small sharp ones
    // Off for what nothing can lie under (the ground): it still receives shadows.
    bool castShadows = true;
    // Draws with that renderer's material instead of its own, so that one
    // switch (headlight glass of both lamps) changes several meshes.
    Ref<MeshRenderer> sharedMaterial;
    // A lamp whose glow follows a light: while this names a light, that light
    // is the switch (glows exactly while it is enabled on an active object) and
    // emission is not looked at. Its own, even when the material is shared.
    Ref<Light> emissionLight;

    void EnableEmission() { emission = true; }
    void DisableEmission() { emission = false; }

    // The renderer whose material fields this one draws with.
    const MeshRenderer& materialSource() const {
        const MeshRenderer* shared = sharedMaterial.get();
        return shared ? *shared : *this;
    }

    static void describe(ClassBuilder<MeshRenderer>& c) {
        c.field("shape", &MeshRenderer::shape);
        c.field("size", &MeshRenderer::size);
        c.field("offset", &MeshRenderer::offset);
        c.field("color", &MeshRenderer::color);
        c.field("smooth", &MeshRenderer::smooth);
        c.field("texture", &MeshRenderer::texture);
        c.field("textureScale", &MeshRenderer::textureScale);
        c.field("emissionColor", &MeshRenderer::emissionColor);
        c.field("emissionIntensity", &MeshRenderer::emissionIntensity);
        c.field("emission", &MeshRenderer::emission);
        c.field("metallic", &MeshRenderer::metallic);
        c.field("smoothness", &MeshRenderer::smoothness);
        c.field("castShadows", &MeshRenderer::castShadows);
        c.field("sharedMaterial", &MeshRenderer::sharedMaterial);
        c.field("emissionLight", &MeshRenderer::emissionLight);
        c.operation("EnableEmission", &MeshRenderer::EnableEmission);
        c.operation("DisableEmission", &MeshRenderer::DisableEmission);
    }
};

}  // namespace outrigger
