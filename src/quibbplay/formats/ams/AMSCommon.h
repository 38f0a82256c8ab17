// What the two AMS formats (Extreme Tracker and Velvet Studio) share: the
// pattern events, the effect numbers, the sample settings and the sample
// data with its packed form.
#ifndef QUIBBPLAY_AMSCOMMON_H
#define QUIBBPLAY_AMSCOMMON_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/XModule.h"

#include <string>

class ByteCursor;
class XMFileBase;
class XModule;
struct TXMPattern;
struct TXMSample;

namespace AMSCommon
{
	// Sample flag marks the header pass leaves for the sample-data pass.
	constexpr qb_ubyte FLAG_SHADOW = 0x40;
	constexpr qb_ubyte FLAG_PACKED = 0x80;
	// Names are cut to the model's fields.
	constexpr qb_uint32 NAME_SIZE = 32;
	constexpr qb_uint32 MAX_EFFECT_COLUMNS = 4;
	// The most of a pattern's events a song uses: a note, an instrument and
	// the kept effects in every cell of the most rows, and each row's end.
	// What a pattern's length claims beyond is passed over unread.
	constexpr qb_uint32 PATTERN_DATA_LIMIT = XModule::MAX_ROWS * (XModule::MAX_CHANNELS * (3 + 2 * MAX_EFFECT_COLUMNS) + 1);

	// One AMS effect (number 0..0x3F) in place, in the internal numbering.
	void convertAMSEffects(qb_ubyte& effect, qb_ubyte& operand);

	// The panning nibble, the finetune nibble with the C-4 rate and the
	// relative note, and the volume into a sample.
	void setSampleSound(TXMSample& sample, qb_ubyte finetuneAndPanning, qb_uint32 rate, qb_sbyte relativeNote, qb_ubyte volume);

	typedef qb_ubyte (*NoteConverter)(qb_ubyte note);
	// A pattern's events into its cells, `columns` effects a cell kept;
	// events on channels the pattern lacks and rows past its end are read
	// and dropped, as is a last row that no row end closes.
	void decodePattern(ByteCursor& events, TXMPattern& pattern, qb_uint32 columns, NoteConverter convertNote);

	// Decodes one packed block of `blockSize` bytes: its unpacked size d,
	// its packed size p, a marker byte and p packed bytes (p held to the
	// block, d to the longest sample). The first min(d, outSize) of the d
	// values go to `out`. Returns d.
	qb_uint32 UnpackMethod1(const qb_ubyte* block, qb_uint32 blockSize, qb_ubyte* out, qb_uint32 outSize);

	// The data of samples 0 .. count − 1 in order, plain or packed; samples
	// marked as shadows read nothing. 0 or -7.
	qb_sint32 loadAMSSamples(XModule* module, XMFileBase& file);

	// A counted string (a length byte and that many characters), cut to
	// NAME_SIZE characters.
	std::string readName(XMFileBase& file);
	// Orders: `count` 16-bit words, their low bytes, at most 255 kept.
	void readOrders(XMFileBase& file, XModule& module, qb_uint32 count);
}

#endif
