#pragma once
// Number text: a number written right-aligned in a fixed width with a fixed
// number of decimals, rounded half away from zero; w asterisks when it does
// not fit.

#include "text.h"

namespace number_text {

// 10^0 to 10^15, each of them an exact double.
inline constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Right-aligned in exactly `width` characters, padded with blanks.
Text format(double value, int width, int decimals);

// The zero-padded form: leading places filled with zeros, a minus sign of a
// negative value in the first place.
Text zeroPadded(double value, int width, int decimals);

// The unpadded form: format() without its leading blanks (asterisks stay).
Text trimmed(double value, int width, int decimals);

}  // namespace number_text
