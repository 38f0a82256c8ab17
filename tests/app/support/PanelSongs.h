// The song the instrument and sample panels' tests edit: the two
// instruments of the XM fixtures, the lead's sample a looped 8-bit wave
// of some thousand values (a waveform to select and crop, a loop to
// drag), its volume envelope of four points.
#ifndef QUIBBTEST_TRACKER_PANELSONGS_H
#define QUIBBTEST_TRACKER_PANELSONGS_H

#include "support/formats/XMBuilder.h"

namespace PanelSongs
{
	constexpr qb_uint32 TUNE_LENGTH = 1200;
	constexpr qb_uint32 TUNE_LOOP_START = 200;
	constexpr qb_uint32 TUNE_LOOP_LENGTH = 800;

	XMBuilder::Song tune();
}

#endif
