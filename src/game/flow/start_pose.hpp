#pragma once
// Puts an object where the level it belongs to starts it: a vehicle, a
// trailer or a load moved from its place in the yard when the level is shown.
// The move is made once, as the level starts; a dynamic body jumps there at
// rest.
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/transform.hpp"
#include "shared/math.hpp"

namespace outrigger {

class StartPose : public Component {
public:
    Ref<Transform> target;  // empty: nothing is moved
    Vec3 position{};
    Vec3 eulerAngles{};  // degrees, in the world

    static void describe(ClassBuilder<StartPose>& c);

protected:
    void onStarted() override;
};

}  // namespace outrigger
