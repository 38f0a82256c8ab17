// Songs described for XMBuilder that several test programs share: the
// loader tests, the XM peer test, and the reader fixtures (identification,
// robustness and peer tables, the fuzzer's seed inputs).
#ifndef QUIBBTEST_XMFIXTURES_H
#define QUIBBTEST_XMFIXTURES_H

#include "XMBuilder.h"

class XMFixtures
{
public:
	// Two patterns (one packed, one unpacked) over four channels, orders
	// 0, 1, 0; instrument 1 with an 8-bit forward-looped sample and both
	// envelopes, instrument 2 with a 16-bit ping-pong sample and an 8-bit
	// sample without loop; a text chunk at the end.
	static XMBuilder::Song twoInstruments(qb_uword version = 0x104);

	// A sample of each kind the reader decodes: 8-bit and 16-bit stereo
	// (mixed down), 4-bit ADPCM, 16-bit data marked as ADPCM, loop kind 3.
	static XMBuilder::Song sampleKinds();

	// Every volume-column byte from 0x10 up (pattern 0) and every effect
	// number up to 0x23 with a spread of operands (pattern 1), over four
	// channels; one instrument without samples.
	static XMBuilder::Song allCommands();

	// An instrument of 23 sample headers as other trackers write them, 5
	// with data (headers 0, 4, 9, 18 and 22), its note map naming header 18
	// (C-0 to B-1), 4, the empty 3 (C-4 to B-4) and 22; a second instrument
	// after it; two channels, one 16-row pattern.
	static XMBuilder::Song manySampleHeaders();
	static constexpr size_t MANY_HEADERS_WITH_DATA[] = {0, 4, 9, 18, 22};

	// The ADPCM table and indices used by sampleKinds, and what they decode to.
	static const std::array<qb_sbyte, 16> adpcmTable;
	static std::vector<qb_ubyte> adpcmIndices();
	static std::vector<qb_sint32> adpcmValues();

	// Every fixture, for the tests that run over all of them.
	static std::vector<XMBuilder::Song> all();

	// A song without patterns and instruments as FastTracker 2 writes it:
	// the peers follow FastTracker 2's rules for files it wrote.
	static XMBuilder::Song fastTrackerSong(qb_uword channels, qb_uword speed, qb_uword tempo = 125);
	// A square of period 32 values, 100 high, looped forward.
	static XMBuilder::Sample loopedSquare(qb_ubyte volume);
	// One empty 64-row pattern in the only order, over the channels, and
	// one instrument (the looped square) for the notes an editing test
	// types in.
	static XMBuilder::Song emptyPattern(qb_uword channels);
};

#endif
