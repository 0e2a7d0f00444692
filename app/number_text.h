#pragma once
// Number text: a number written right-aligned in a fixed width with a fixed
// number of decimals, rounded half away from zero; w asterisks when it does
// not fit.

#include "text.h"

namespace number_text {

// Right-aligned in exactly `width` characters, padded with blanks.
Text format(double value, int width, int decimals);

// The zero-padded form: leading places filled with zeros, a minus sign of a
// negative value in the first place.
Text zeroPadded(double value, int width, int decimals);

// The unpadded form: format() without its leading blanks (asterisks stay).
Text trimmed(double value, int width, int decimals);

}  // namespace number_text
