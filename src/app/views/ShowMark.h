// One play mark of the sample and envelope views: where a player channel is
// inside the sample or envelope on show. The application writes one mark a
// channel on every timer tick while the view is visible.
#ifndef TRACKER_SHOWMARK_H
#define TRACKER_SHOWMARK_H

#include "base/UxTypes.h"

struct ShowMark
{
	static constexpr ux_int32 NO_POSITION = -1;
	static constexpr ux_int32 HIDDEN = 0;
	static constexpr ux_int32 PANNING_CENTRE = 128;

	// In samples or envelope ticks; NO_POSITION for none.
	ux_int32 position;
	// HIDDEN marks are not drawn; a playing envelope writes 256.
	ux_int32 volume;
	ux_int32 panning;

	static ShowMark cleared() { return ShowMark{NO_POSITION, HIDDEN, PANNING_CENTRE}; }
};

#endif
