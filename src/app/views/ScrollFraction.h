// The 16.16 scrollbar fraction that every scrolling view converts its
// offsets with.
#ifndef TRACKER_SCROLLFRACTION_H
#define TRACKER_SCROLLFRACTION_H

#include "base/UxTypes.h"

#include <algorithm>

constexpr ux_int32 SCROLL_FRACTION_ONE = 65536;

// Part over whole, clamped to 0..1; a whole of 0 or less (content that
// exactly fills the view, or less) gives the empty value instead of a
// division by zero.
inline ux_int32 scrollFraction(double part, double whole, ux_int32 emptyValue)
{
	if (whole <= 0)
		return emptyValue;
	const double value = std::min(std::max(part / whole * SCROLL_FRACTION_ONE, 0.0), (double)SCROLL_FRACTION_ONE);
	return (ux_int32)value;
}

#endif
