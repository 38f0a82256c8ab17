// The small generated songs the playback and effect peer tests render with
// our replayer and with libopenmpt and libxmp; the golden record pins our
// renders of them as well.
#ifndef QUIBBTEST_PEERSONGS_H
#define QUIBBTEST_PEERSONGS_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/replayer/PlayModeSettings.h"

#include <string>
#include <vector>

class PeerSongs
{
public:
	struct Song
	{
		std::string name;
		std::vector<qb_ubyte> bytes;
		// The play mode the peer test renders it in.
		PlayModeSettings::PlayModes mode;
	};

	// One song per effect family: XM in FastTracker 2 mode, 4-channel MOD in
	// ProTracker 2 mode, S3M in ScreamTracker 3 mode, IT (in sample mode)
	// in the automatic mode; and the channel panning of AMF files.
	static std::vector<Song> effectSongs();
	// The effect song of that name; an empty one when there is none.
	static Song effect(const std::string& name);

	// Rows and orders: a break into the middle of the next pattern, a tempo
	// that puts ticks between packets, a pattern delay, a pattern loop, a
	// speed change, a note delay, and with jumpBack a jump to an earlier
	// order.
	static std::vector<qb_ubyte> rowFlow(bool jumpBack);

	// Held notes, one a row at speed HELD_NOTE_SPEED, of a looped square
	// with a finetune and a relative note, in linear or Amiga frequency mode.
	struct HeldNotes
	{
		bool linear;
		qb_sbyte finetune;
		qb_sbyte relativeNote;
		std::vector<qb_ubyte> notes;
	};
	static constexpr qb_uword HELD_NOTE_SPEED = 31;
	static const std::vector<HeldNotes> HELD_NOTE_CASES;
	static std::vector<qb_ubyte> heldNotes(const HeldNotes& notes);

	// One voice at a time at speed LOUDNESS_SPEED over LOUDNESS_ROWS rows:
	// volume envelopes with sustain and loop, key off, fade-out, sample
	// volumes.
	static constexpr qb_uword LOUDNESS_SPEED = 4;
	static constexpr qb_uint32 LOUDNESS_ROWS = 40;
	static std::vector<qb_ubyte> loudness();

	// Every song above, named.
	static std::vector<Song> all();
};

#endif
