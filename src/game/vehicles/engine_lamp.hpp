#pragma once
// A lamp on a vehicle's start button: lit while that vehicle's engine runs,
// so that the player sees which of the two is started.
#include <cstdint>

#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/math/color32.hpp"
#include "shared/ui/ui_image.hpp"

namespace outrigger {

class ONOFFTruckCrane;

class EngineLamp : public Component {
public:
    static constexpr std::int32_t kTruck = 1;
    static constexpr std::int32_t kCarrier = 2;

    Ref<ONOFFTruckCrane> hub;
    std::int32_t vehicle = kTruck;  // 1 the truck, 2 the crane carrier
    Ref<UiImage> lamp;
    Color32 litColor{92, 214, 92, 255};
    Color32 darkColor{40, 44, 48, 255};

    static void describe(ClassBuilder<EngineLamp>& c);

protected:
    void lateUpdate() override;
};

}  // namespace outrigger
