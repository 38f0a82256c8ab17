// Builds songs in code through the song model, for replayer tests: an XM
// style song (linear frequencies, header flags TModuleHeader::FLAGS_FASTTRACKER2) with patterns, orders,
// samples prepared for the mixer, one instrument per sample and envelopes.
#ifndef QUIBBPLAY_TESTS_SONGBUILDER_H
#define QUIBBPLAY_TESTS_SONGBUILDER_H

#include "quibbplay/model/XModule.h"

#include <memory>
#include <vector>

class SongBuilder
{
public:
	struct SampleSpec
	{
		std::vector<qb_sint32> values;
		bool sixteenBit = false;
		// 0 none, 1 forward, 2 ping-pong.
		qb_ubyte loopKind = 0;
		qb_uint32 loopStart = 0;
		qb_uint32 loopLength = 0;
		qb_ubyte volume = 255;
		qb_ubyte panning = 128;
		qb_sbyte finetune = 0;
		qb_sbyte relativeNote = 0;
		// Set volume and panning from the sample on a note.
		qb_ubyte flags = 3;
		qb_uword fadeout = 0;
		qb_uword volumeEnvelope = 0;
		qb_uword panningEnvelope = 0;
		qb_ubyte vibratoType = 0;
		qb_ubyte vibratoSweep = 0;
		qb_ubyte vibratoDepth = 0;
		qb_ubyte vibratoRate = 0;
	};

	// channels song channels; patterns with columns effect columns.
	explicit SongBuilder(qb_uword channels = 4, qb_ubyte columns = 2);

	XModule& module() { return *song; }
	TModuleHeader& header() { return song->header; }

	// A pattern of the song's channels and columns; its number.
	qb_sint32 addPattern(qb_uword rows);
	void setOrders(const std::vector<qb_ubyte>& orders);
	void note(qb_sint32 pattern, qb_sint32 row, qb_sint32 channel, qb_ubyte note, qb_ubyte instrument = 0);
	void effect(qb_sint32 pattern, qb_sint32 row, qb_sint32 channel, qb_sint32 column, qb_ubyte effect, qb_ubyte operand);

	// A sample with its own instrument that maps every note to it; the
	// instrument's number (1-based). The sample's index is number - 1.
	qb_sint32 addInstrument(const SampleSpec& sample);
	// An instrument of several samples: note n plays samples[map[n - 1]]
	// (-1 none); the instrument's number.
	qb_sint32 addInstrument(const std::vector<SampleSpec>& samples, const std::vector<qb_sint32>& map);
	// An envelope record; its sustain point is both sustain start and end.
	static TEnvelope makeEnvelope(const std::vector<TEnvelopePoint>& points, qb_ubyte type, qb_ubyte sustain = 0,
		qb_ubyte loopStart = 0, qb_ubyte loopEnd = 0, qb_ubyte speed = 0);
	// An envelope in the list of kind; its number.
	qb_uword addEnvelope(XModule::EnvelopeKinds kind, const std::vector<TEnvelopePoint>& points, qb_ubyte type,
		qb_ubyte sustain = 0, qb_ubyte loopStart = 0, qb_ubyte loopEnd = 0, qb_ubyte speed = 0);

	// A loud square wave long enough for any test, looped forward.
	static SampleSpec loopedSquare(qb_uint32 length = 1024, qb_uint32 period = 64);

private:
	std::unique_ptr<XModule> song;
	qb_ubyte columns;
	qb_uint32 nextSample;
};

// A new song as the editor makes it: `channels` channels and one empty
// 64-row pattern of two effect columns.
void newSong(XModule& module, int channels = 4);
// The song's order list: these entries, the rest cleared.
void setOrders(XModule& module, const std::vector<qb_ubyte>& orders);

#endif
