#pragma once
// A marker that turns its object every frame so that its forward axis points
// at the target, with the world's up as its up.
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/transform.hpp"

namespace outrigger {

class Point : public Component {
public:
    Ref<Transform> target;  // empty: the marker stays as it is

    static void describe(ClassBuilder<Point>& c);

protected:
    void update() override;
};

}  // namespace outrigger
