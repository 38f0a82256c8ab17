// Conversions that the module readers (and the MOD writer) share. They are
// free functions, so that a new reader adds its helpers here instead of to
// the song model.
#ifndef QUIBBPLAY_LOADERTOOLKIT_H
#define QUIBBPLAY_LOADERTOOLKIT_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/ModuleLoadResults.h"
#include "quibbplay/model/TXMCell.h"

#include <functional>
#include <vector>

class ByteCursor;
class ChunkWalker;
class XMFileBase;
class XModule;
struct TEnvelope;
struct TModuleInstrument;
struct TXMSample;

namespace LoaderToolkit
{
	// Empties `module` for a reader to fill; false when the module could
	// not make its tables (the reader answers out of memory).
	bool clearModule(XModule& module);
	// A reader's run over an emptied module: out of memory when the module
	// could not make its tables. (Module is XModule; a parameter so that
	// this header needs only its name.)
	template <class Reader, class Module>
	qb_sint32 loadWith(XMFileBase& file, Module* module)
	{
		if (!clearModule(*module))
			return MODULE_LOAD_OUT_OF_MEMORY;
		return Reader(file, *module).load();
	}

	// Amiga periods of C to B of octave 0 (times 4 as the readers use them).
	extern const qb_sint32 periods[12];
	// C-4 rates of the 16 ProTracker finetunes 0..7, -8..-1.
	extern const qb_sint32 sfinetunes[16];
	// The effect digits an XM file may use (0..0x11, K, L, P, R, T, X);
	// readers drop others, the pattern editor refuses them.
	constexpr qb_uint32 numValidXMEffects = 24;
	extern const qb_ubyte validXMEffects[numValidXMEffects];
	bool isValidXMEffect(qb_sint32 effect);

	// A volume or panning of 0..64 (clamped) as 0..255: 64 gives 255, 32 gives 128.
	qb_ubyte scaleVolume64(qb_uint32 value);
	// A volume of 0..128 (clamped) as 0..255: 128 gives 255.
	qb_ubyte scaleVolume128(qb_uint32 value);
	// A volume of 0..127 (clamped) as 0..255: 64 gives 129, 127 gives 255.
	qb_ubyte scaleVolume127(qb_uint32 value);

	// The note (1..120) whose Amiga period is the first at or below
	// `period`; 0 for a period below every note's.
	qb_sint32 amigaPeriodToNote(qb_uint32 period);

	// Envelopes with a single point get a second one at x 64 with the same value.
	void fixEnvelopes(TEnvelope* list, qb_uint32 count);

	// An envelope as a file stores it: `storedPoints` (position, value)
	// pairs of little-endian words, values multiplied by `valueScale`, and
	// the point count, sustain point, loop and type bits (on, sustain, loop)
	// as given.
	struct EnvelopeRecord
	{
		const qb_ubyte* points;
		qb_uint32 storedPoints;
		qb_uint32 valueScale;
		qb_ubyte pointCount;
		qb_ubyte sustain;
		qb_ubyte loopStart;
		qb_ubyte loopEnd;
		qb_ubyte type;
	};
	// Points stop at the record's; a sustain or loop point beyond the points
	// switches that feature off.
	void convertEnvelope(const EnvelopeRecord& record, TEnvelope& envelope);

	// The song's envelope counts from its envelope lists.
	void countEnvelopes(XModule& module);
	// Instruments 0 .. count − 1, each read by `read(index, base)`, which
	// takes the instrument's samples from `base` on and moves `base` past
	// them; afterwards the song's sample count is the last base and its
	// envelope counts those of the lists. The first result other than 0 is
	// returned.
	typedef std::function<qb_sint32(qb_uint32 index, qb_uint32& base)> InstrumentReader;
	qb_sint32 readInstruments(XModule& module, qb_uint32 count, const InstrumentReader& read);

	// Notes 1..`notes` of an instrument whose samples are base .. base +
	// count − 1, from map bytes counted from the instrument's first sample;
	// a byte naming no sample of the instrument plays nothing (−1).
	void mapInstrumentSamples(TModuleInstrument& instrument, const qb_ubyte* map, qb_uint32 notes, qb_uint32 base, qb_uint32 count);

	// A note of a file: 1..120 are kept, the format's own key-off, cut and
	// fade codes (0 where the format has none) become 121, 122 and 123,
	// anything else 0.
	qb_ubyte sanitizeNote(qb_sint32 note, qb_sint32 keyOffCode = 0, qb_sint32 cutCode = 0, qb_sint32 fadeCode = 0);

	// An XM volume-column byte as an effect pair in the internal numbering.
	void convertXMVolumeEffects(qb_ubyte volume, qb_ubyte& effect, qb_ubyte& operand);
	// One 5-byte XM event (note, instrument, volume byte, effect, operand)
	// as a two-column cell: key off 97 becomes 121, the volume byte the first
	// effect pair, the effect the second in the internal numbering.
	void convertXMEvent(const qb_ubyte* event, TXMCell cell);
	// One 40-byte sample header as XM and XI files store it: length and
	// loop still in bytes, the volume scaled to 0..255, the 22-byte name.
	void convertXMSampleHeader(const qb_ubyte* record, TXMSample& sample);

	// One 4-byte Amiga pattern cell: the 12-bit period as a note (0 none),
	// the 8-bit instrument, and the raw effect nibble and its operand.
	void decodeAmigaCell(const qb_ubyte* bytes, qb_ubyte& note, qb_ubyte& instrument, qb_ubyte& effect, qb_ubyte& operand);
	// A ProTracker effect nibble and operand in the internal numbering.
	void convertProtrackerEffect(qb_ubyte& effect, qb_ubyte& operand);
	// A Scream Tracker 3 command (1 = A .. 26 = Z) and its operand in the
	// internal numbering; a command that is not kept gives EffectNone.
	// Impulse Tracker numbers the same commands and adds M, N, P, X, Y, S7x
	// and SAx, with a global volume V of 0..128: `impulseTracker` takes those.
	void convertS3MEffect(qb_ubyte command, qb_ubyte operand, bool impulseTracker, qb_ubyte& effect, qb_ubyte& value);
	// The extended command E8x of ProTracker-like formats (0x38 with x once
	// converted) as set panning x × 16.
	void convertExtendedPanning(qb_ubyte& effect, qb_ubyte& operand);

	// Packed patterns in the Scream Tracker 3 scheme (S3M, PTM) are unpacked
	// into a scratch grid of 64 rows × 32 channels of events.
	const qb_uint32 PACKED_ROWS = 64;
	const qb_uint32 PACKED_CHANNELS = 32;
	// The most a packed pattern takes: an event of every field (its
	// announcing byte and five) on every channel of every row, and the
	// rows' ends.
	const qb_uint32 PACKED_EVENT_MAX_SIZE = 6;
	const qb_uint32 PACKED_PATTERN_MAX_SIZE = PACKED_ROWS * (PACKED_CHANNELS * PACKED_EVENT_MAX_SIZE + 1);

	struct PackedEvent
	{
		qb_ubyte note;
		qb_ubyte instrument;
		qb_ubyte volume;
		qb_ubyte effect;
		qb_ubyte operand;
	};

	// A format's packing: a byte 0 ends a row, otherwise its low 5 bits are
	// the channel and its bit 0x20 announces note and instrument; which bit
	// announces the volume and which the effect with its operand differs.
	// The announced fields follow in the order of their bits. `empty` is
	// what a cell holds that no event fills.
	struct PackedLayout
	{
		qb_ubyte volumeBit;
		qb_ubyte effectBit;
		PackedEvent empty;
	};

	// One packed pattern unpacked into `grid` (PACKED_ROWS × PACKED_CHANNELS
	// events, filled with the layout's empty event first); events past the
	// last row are consumed and dropped, an event cut by the end of the data
	// is not stored. Returns the highest channel that carried data, at
	// least 1.
	qb_uint32 unpackPattern(ByteCursor& cursor, const PackedLayout& layout, std::vector<PackedEvent>& grid);

	// A sample's loop from a start and an end the file gives: a loop that
	// starts inside the sample and ends above its start, cut at the sample's
	// end, with the loop kind `loopType`; otherwise no loop.
	void fitSampleLoop(TXMSample& sample, qb_sint64 start, qb_sint64 end, qb_ubyte loopType);

	// A reader's conversion of one pattern cell of its file into a cell.
	typedef void (*CellConverter)(const qb_ubyte* bytes, TXMCell cell);
	// Patterns stored unpacked: each `rows` rows of `channels` cells of
	// `cellSize` bytes, row by row, held with `effectColumns` effect columns.
	struct FixedPatternLayout
	{
		qb_uword rows;
		qb_ubyte channels;
		qb_uint32 cellSize;
		qb_ubyte effectColumns;
	};
	// Patterns 0 .. count − 1 (at most the module's pattern limit) in
	// `layout`, each cell through `convert`; cells past the file's end are
	// converted from zeros. 0, or -7 when a pattern cannot be allocated.
	qb_sint32 loadFixedPatterns(XMFileBase& file, XModule& module, qb_uint32 count, const FixedPatternLayout& layout, CellConverter convert);
	// Patterns 0 .. count − 1 of 64 rows × `channels` 4-byte cells held
	// with one effect column, as loadFixedPatterns reads them.
	qb_sint32 loadAmigaPatterns(XMFileBase& file, XModule& module, qb_uint32 count, qb_ubyte channels, CellConverter convert);
	// The unpadded chunks (big-endian sizes unless said otherwise) from the
	// file's position on, each read by `read` while the walker stands
	// behind its head; the walk ends with the file, at a blank head, behind
	// a chunk that does not lie whole within the file (read as far as it
	// goes), or at the first result other than 0, which is returned.
	typedef std::function<qb_sint32(ChunkWalker& chunk)> ChunkReader;
	qb_sint32 readChunks(XMFileBase& file, const ChunkReader& read, bool bigEndian = true);
	// Moves to `position` from the module's start, at most to the end of the
	// file: positions past the end read as an empty tail.
	void seekInModule(XMFileBase& file, qb_uint64 position);
	// Moves `count` bytes on, at most to the end of the file.
	void skipFileBytes(XMFileBase& file, qb_uint64 count);
	// The next `size` bytes of the file, as many as it holds (a chunk's data).
	std::vector<qb_ubyte> readFileBytes(XMFileBase& file, qb_uint64 size);
	// The first `limit` of the next `size` bytes, as many as the file holds,
	// and the file moved behind all of them (at most to its end): a part of
	// which a song can use no more than `limit` bytes costs no more to read.
	std::vector<qb_ubyte> readFileBytes(XMFileBase& file, qb_uint64 size, qb_uint64 limit);
	// The `size` bytes at `position` from the module's start, as many as the
	// file holds (a part of a song whose header says where it lies).
	std::vector<qb_ubyte> readModuleBytes(XMFileBase& file, qb_uint64 position, qb_uint64 size);
	// Whether the chunk heads of an identification header (4-byte tag,
	// 32-bit length, unpadded data), followed from `start` while they start
	// below byte 2040, include every one of the `count` tags.
	bool chunksSeen(const qb_ubyte* header, qb_uint64 start, bool bigEndian, const char* const* tags, qb_uint32 count);
	// Samples below the song's sample count that got no data become empty.
	void emptySamplesWithoutData(XModule& module);
}

#endif
