#pragma once
// A named axis driven by two keys, the way desktop games smooth them: it
// moves towards the held direction at `sensitivity` units a second, falls back
// to rest at `gravity`, snaps through 0 when the direction reverses, and
// lands on exactly 0 at rest (a throttle of exactly 0 means coasting).
#include <algorithm>

namespace outrigger {

class KeyAxis {
public:
    float sensitivity = 3.0f;
    float gravity = 3.0f;

    float value() const { return value_; }

    float update(bool positive, bool negative, float seconds) {
        const float target = positive == negative ? 0.0f : positive ? 1.0f : -1.0f;
        if (target != 0.0f && value_ * target < 0.0f) value_ = 0.0f;  // reversing snaps through 0
        const float rate = target == 0.0f ? gravity : sensitivity;
        const float step = rate * seconds;
        if (value_ < target)
            value_ = std::min(target, value_ + step);
        else if (value_ > target)
            value_ = std::max(target, value_ - step);
        return value_;
    }

private:
    float value_ = 0.0f;
};

}  // namespace outrigger
