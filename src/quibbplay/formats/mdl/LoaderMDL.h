// Digitracker 3 modules: a chain of 2-byte-ID chunks; patterns list track
// numbers, tracks are stored once and packed, instruments map note ranges
// onto samples, and sample data may be MDL-packed. Version 0.x songs have
// samples only, version 1.x songs instruments with envelopes.
#ifndef QUIBBPLAY_LOADERMDL_H
#define QUIBBPLAY_LOADERMDL_H

#include "quibbplay/model/TXMCell.h"
#include "quibbplay/model/XModule.h"

class LoaderMDL : public XModule::LoaderInterface
{
public:
	static constexpr qb_uint32 TRACK_ROWS = 256;
	static constexpr qb_uint32 TRACK_CELL_SIZE = 6;
	static constexpr qb_uint32 MAX_PACKED_TRACK = 2048;

	const char* identifyModule(const qb_ubyte* header) override;
	qb_sint32 load(XMFileBase& file, XModule* module) override;

	// Unpacks a track into TRACK_ROWS rows of 6-byte cells (zeroed first);
	// false when its control bytes do not end exactly at `length` or it
	// would pass TRACK_ROWS rows.
	static bool unpackTrack(const qb_ubyte* packed, qb_uint32 length, qb_ubyte* rows);
	// One 6-byte track cell (note, instrument, volume, effect nibbles, two
	// operands) as an 8-byte cell with the volume column and two effect
	// columns.
	static void convertCell(const qb_ubyte* trackCell, TXMCell cell);
};

#endif
