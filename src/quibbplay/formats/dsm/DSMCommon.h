// What the two layouts of Digisound Interface Kit modules share: the packed
// pattern events, unpacked into a 64 × 32 grid, and the grid's conversion
// into a pattern.
#ifndef QUIBBPLAY_DSMCOMMON_H
#define QUIBBPLAY_DSMCOMMON_H

#include "quibbplay/formats/LoaderToolkit.h"

#include <vector>

class ByteCursor;
struct TXMPattern;

namespace DSMCommon
{
	typedef std::vector<LoaderToolkit::PackedEvent> Grid;

	// Packed events row after row into `grid` (PACKED_ROWS × PACKED_CHANNELS,
	// emptied first: volume 255, the rest 0) until the data or the 64th row
	// end; an event cut by the end of the data is not stored. With
	// `xorFlags` every flag byte is stored XORed with the low 8 bits of its
	// offset + 3. Returns the highest channel that carried an event, at
	// least 1.
	qb_uint32 unpackDSMPattern(ByteCursor& packed, bool xorFlags, Grid& grid);

	// A song channel count of a file held to 1..32.
	qb_ubyte songChannels(qb_uint32 stored);
	// The channels a pattern keeps: one above the highest that carried an
	// event, at most the song's.
	qb_ubyte patternChannels(qb_uint32 highest, qb_uint32 songChannels);
}

// The grid's 64 rows and first `channels` channels into a pattern of two
// effect columns: the volume column, then the effect. Notes other than 0
// get `noteOffset` added. 0, or -7 when the cells cannot be allocated.
qb_sint32 convertDSMPattern(TXMPattern& pattern, const DSMCommon::Grid& grid, qb_uint32 channels, qb_sint32 noteOffset);

#endif
