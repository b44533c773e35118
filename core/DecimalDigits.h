#pragma once

#include "Extended.h"

#include <array>

/// The decimal digits of an extended value, exact and correctly rounded, in integer
/// arithmetic alone: the same on every platform, with or without a standard library that
/// writes the extended format.

namespace rib_detail {

using EighteenDigits = std::array<char, 18>;

/// The first 18 significant digits of a nonzero value's magnitude, rounded to nearest with
/// ties to even, and the place of its decimal point: magnitude ≈ 0.digits × 10^point.
void FirstDigits(Extended value, EighteenDigits& digits, int& point);

} // namespace rib_detail
