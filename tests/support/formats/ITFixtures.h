// Impulse Tracker songs described for ITBuilder that the replayer tests and
// the IT peer test share, and the XM writer's bytes of a loaded song (the
// path every imported song takes into the editor).
#ifndef QUIBBTEST_ITFIXTURES_H
#define QUIBBTEST_ITFIXTURES_H

#include "ITBuilder.h"
#include "quibbplay/model/XModule.h"

class ITFixtures
{
public:
	static constexpr int NOTE_OFF = 255;
	static constexpr int COMMAND_T = 20;

	// One pattern of `rows` rows at speed 4, one instrument (key n plays
	// note n of sample 1), sample 1 a looped square.
	static ITBuilder song(const std::vector<ITEventSpec>& events, int rows);

	// A note whose instrument's volume envelope rises over 8 ticks, falls
	// to a sustain point at tick 16 and, once released (row 8, tick 32),
	// to 0 at its last point, with a fade-out besides; 14 rows.
	static ITBuilder sustainedEnvelope();

	// The song as the XM writer saves it; empty when the save fails.
	static std::vector<qb_ubyte> savedAsXM(XModule& song);
};

#endif
