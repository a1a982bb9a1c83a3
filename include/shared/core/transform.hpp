#pragma once
// Position, rotation and scale of a scene object, local to its parent, with
// the world values derived through the chain of parents.
#include <cstdint>
#include <memory>

#include "shared/math.hpp"

namespace outrigger {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    SceneObject& sceneObject() const { return *owner_; }
    std::weak_ptr<void> lifeToken() const;
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position) {
        localPosition_ = position;
        changed();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat rotation) {
        localRotation_ = normalized(rotation);
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) {
        localScale_ = scale;
        changed();
    }
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = fromEuler(degrees);
        changed();
    }

    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }
    // World scale, ignoring any shear that rotated parents of unequal scale make.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    void translate(Vec3 offset, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    // Turns about a world axis through a world point: both position and rotation change.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    // Points forward at the target, with up as close to the hint as it can be.
    void lookAt(Vec3 target, Vec3 upHint = Vec3::up());

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return inverse(rotation()) * world; }
    Vec3 transformVector(Vec3 local) const;
    Vec3 inverseTransformVector(Vec3 world) const;

private:
    friend class SceneObject;
    friend class EngineAccess;  // reads the change count
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    void changed() {
        ++changes_;
        if ((watch_ & (kWatchedBelow | kWatchListed)) == kWatchedBelow) listMove();
    }
    void listMove();  // with the engine's moved transforms

    // What the engine watches here: a collider on this object, one on it or below it (set on every
    // ancestor too, and kept), and whether it is listed as moved.
    static constexpr unsigned char kWatchedHere = 1, kWatchedBelow = 2, kWatchListed = 4;

    SceneObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    // Counts writes to the local values and changes of parent, so that the
    // engine can tell a pose it derived from them is still current.
    std::uint32_t changes_ = 0;
    unsigned char watch_ = 0;
};

}  // namespace outrigger
