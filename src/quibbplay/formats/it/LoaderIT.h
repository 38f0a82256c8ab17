// Impulse Tracker modules, with and without instruments, instruments in the
// old and the new layout, compressed samples, both effect columns, the
// channel pannings and the song message.
#ifndef QUIBBPLAY_LOADERIT_H
#define QUIBBPLAY_LOADERIT_H

#include "quibbplay/model/XModule.h"

class LoaderIT : public XModule::LoaderInterface
{
public:
	static constexpr qb_uint32 ENVELOPE_SIZE = 82;
	static constexpr qb_uint32 ENVELOPE_POINTS = 25;

	// An instrument envelope as the file stores it: 25 points of a signed
	// value byte and a 16-bit tick.
	struct ITEnvelope
	{
		qb_ubyte flags;
		qb_ubyte pointCount;
		qb_ubyte loopBegin;
		qb_ubyte loopEnd;
		qb_ubyte sustainBegin;
		qb_ubyte sustainEnd;
		qb_ubyte points[ENVELOPE_POINTS * 3];
		qb_ubyte reserved;
	};

	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// Decodes the 82 envelope bytes at `bytes`.
	static void readITEnvelope(const qb_ubyte* bytes, ITEnvelope& envelope);
	// The song's form of an envelope; `offset` is added to every value
	// (0 for volume, 32 for panning and pitch) before it is scaled by 4.
	static void convertITEnvelope(TEnvelope& envelope, const ITEnvelope& source, short offset);
	// Replaces every `from` in the `length` bytes at `buffer` by `to`.
	static void replace(char* buffer, unsigned length, char from, char to);
};

#endif
