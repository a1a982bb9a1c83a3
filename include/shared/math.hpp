#pragma once

// Umbrella header for the shared math types and helpers.
// World frame: x right, y up, z forward (left-handed); metres; degrees.

#include "shared/math/color32.hpp"
#include "shared/math/quat.hpp"
#include "shared/math/scalar.hpp"
#include "shared/math/vec3.hpp"
