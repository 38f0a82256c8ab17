#include "PanelSongs.h"

#include "support/formats/XMFixtures.h"

#include <cmath>

XMBuilder::Song PanelSongs::tune()
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	XMBuilder::Sample& lead = song.instruments[0].samples[0];
	lead.values.clear();
	// Two periods of a sine over a slower one, so that any part looks
	// different from the next.
	for (qb_uint32 i = 0; i < TUNE_LENGTH; i++)
	{
		const double phase = 2.0 * M_PI * i / TUNE_LENGTH;
		lead.values.push_back((qb_sint32)std::lround(90.0 * std::sin(2.0 * phase) + 30.0 * std::sin(13.0 * phase)));
	}
	lead.loopStart = TUNE_LOOP_START;
	lead.loopLength = TUNE_LOOP_LENGTH;
	return song;
}
