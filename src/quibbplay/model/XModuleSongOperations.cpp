// Operations on a whole song: dropping patterns no order plays, the MOD
// compatibility test, reading the message line by line, and the title,
// tracker and signature as C strings.
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>

namespace
{
	// Reasons a song does not fit a 4-channel MOD file.
	enum PTIncompatibility
	{
		// isPTCompatible returns these as qb_sint32. Zero means the song fits, and any other value
		// names the first check that failed.
		PTCompatible = 0,
		PTTooManyInstruments = 1,
		PTLinearFrequencies = 2,
		PTSampleFormat = 3,
		PTInstrumentFeatures = 4,
		PTPatternLayout = 5
	};

	// MOD limits the checks use: at most 31 instruments, a 96-entry note map, a longest sample
	// length, 64 rows per pattern, and notes 37 to 72 inclusive.
	const qb_uint32 MOD_MAX_INSTRUMENTS = 31;
	const qb_uint32 MOD_NOTE_MAP_SIZE = 96;
	const qb_uint32 MOD_MAX_SAMPLE_LENGTH = 0x1FFFF;
	const qb_uword MOD_ROWS = 64;
	const qb_ubyte MOD_FIRST_NOTE = 37;
	const qb_ubyte MOD_LAST_NOTE = 72;
	// A carriage return ends each line of the song message.
	const char LINE_SEPARATOR = 0x0D;

	// Effects a MOD cell can hold: 0..F, arpeggio and the E commands
	// except the last.
	bool isMODEffect(qb_ubyte effect)
	{
		return effect <= 0x0F || effect == EffectArpeggio || (effect >= EffectExtendedBase && effect <= EffectPatternDelay);
	}

	// Copies the record as raw bytes without running any constructor or destructor, so the data
	// pointer moves along with the bytes. The source still holds the same pointer until it is
	// overwritten or zeroed.
	void copyRecord(TXMPattern& to, const TXMPattern& from)
	{
		std::memcpy(static_cast<void*>(&to), static_cast<const void*>(&from), sizeof(TXMPattern));
	}
}

// Converts at most 32 characters into a 33-byte buffer. The name counts as present when the
// converted text does not start with a zero byte.
bool XModule::hasName(const char* field, qb_sint32 length, bool filter)
{
	char text[33];
	QB_ASSERT(length <= 32);
	convertStr(text, field, length, filter);
	return text[0] != 0;
}

// An index outside the sample table, such as -1, counts as unused. A sample is used when it has a
// name, or when it has data and a nonzero length.
bool XModule::isSampleUsed(qb_sint32 index) const
{
	if (index < 0 || index >= (qb_sint32)MAX_SAMPLES)
		return false;
	const TXMSample& sample = samples[index];
	return hasName(sample.name, 32, false) || (sample.data && sample.length);
}

// Returns how many existing patterns no order entry names, and packs the named ones down in their
// old order. With evaluate set it only counts. Example: 4 patterns and orders {0,2,2} give 2;
// pattern 2 becomes 1, the orders become {0,1,1} and patternCount becomes 2.
qb_sint32 XModule::removeUnusedPatterns(bool evaluate)
{
	const qb_uint32 patternCount = std::min<qb_uint32>(header.patternCount, MAX_PATTERNS);
	const qb_uint32 orderCount = std::min<qb_uint32>(header.orderCount, MAX_ORDERS);
	bool named[MAX_PATTERNS] = {false};
	for (qb_uint32 order = 0; order < orderCount; order++)
	{
		if (header.orders[order] < patternCount)
			named[header.orders[order]] = true;
	}
	const qb_uint32 namedCount = (qb_uint32)std::count(named, named + patternCount, true);
	const qb_uint32 unused = patternCount - namedCount;
	// When no order names an existing pattern it returns 0 and removes nothing, since removing
	// would leave the song with no patterns.
	if (namedCount == 0 || unused == 0 || evaluate)
		return namedCount == 0 ? 0 : (qb_sint32)unused;

	// Raw storage with no constructors run: it only holds byte copies while the slots are rebuilt.
	TXMPattern* moved = static_cast<TXMPattern*>(::operator new(sizeof(TXMPattern) * patternCount));
	qb_ubyte newNumber[MAX_PATTERNS];
	qb_uint32 next = 0;
	for (qb_uint32 p = 0; p < patternCount; p++)
	{
		if (named[p])
			newNumber[p] = (qb_ubyte)next++;
		else
			patterns[p].freeData();
		copyRecord(moved[p], patterns[p]);
	}
	// Zeroing leaves the slots from namedCount up empty. Each kept data pointer then goes back
	// into exactly one slot, because newNumber[p] is never above p.
	std::memset(static_cast<void*>(patterns), 0, sizeof(TXMPattern) * patternCount);
	for (qb_uint32 p = 0; p < patternCount; p++)
	{
		if (named[p])
			copyRecord(patterns[newNumber[p]], moved[p]);
	}
	::operator delete(moved);

	// Entries naming no existing pattern have no new number; they keep
	// naming a missing one.
	for (qb_uint32 order = 0; order < orderCount; order++)
	{
		if (header.orders[order] < patternCount)
			header.orders[order] = newNumber[header.orders[order]];
	}
	header.patternCount = (qb_uword)namedCount;
	return (qb_sint32)unused;
}

// The checks run in a fixed order: frequency table, highest used instrument, every sample slot,
// then every pattern. The first failure is the result.
qb_sint32 XModule::isPTCompatible() const
{
	// Bit 0 of the frequency table set means linear frequencies.
	if (header.frequencyTable & 1)
		return PTLinearFrequencies;

	// Only the highest instrument in use counts; walking down to it, an
	// instrument that switches samples before any used one fails too.
	for (qb_sint32 i = (qb_sint32)std::min<qb_uint32>(header.instrumentCount, MAX_INSTRUMENTS) - 1; i >= 1; i--)
	{
		const TModuleInstrument& instrument = instruments[i];
		bool used = hasName(instrument.name, 32, false);
		if (!used && instrument.sampleCount)
		{
			qb_sint32 previous = -1;
			for (qb_uint32 note = 0; note < MOD_NOTE_MAP_SIZE && !used; note++)
			{
				const qb_sint32 sample = instrument.sampleMap[note];
				if (sample == -1)
					continue;
				used = isSampleUsed(sample);
				if (!used && previous != -1 && sample != previous)
					return PTInstrumentFeatures;
				previous = sample;
			}
		}
		if (used)
		{
			if ((qb_uint32)i >= MOD_MAX_INSTRUMENTS)
				return PTTooManyInstruments;
			break;
		}
	}

	// All MAX_SAMPLES slots are checked. The length limit, the envelopes and the vibrato apply
	// even to empty samples; the format checks apply only to samples with a nonzero length.
	for (qb_uint32 i = 0; i < MAX_SAMPLES; i++)
	{
		const TXMSample& sample = samples[i];
		if (sample.length > MOD_MAX_SAMPLE_LENGTH)
			return PTSampleFormat;
		if (sample.length && (sample.is16Bit() || (sample.loopKind() & TXMSample::TYPE_LOOP_PINGPONG) ||
			sample.panning != 128 || sample.relativeNote != 0))
			return PTSampleFormat;
		// A null envelope counts as switched off.
		const TEnvelope* volume = getEnvelope(EnvelopeVolume, sample.volumeEnvelope);
		const TEnvelope* panning = getEnvelope(EnvelopePanning, sample.panningEnvelope);
		if ((volume && (volume->type & TEnvelope::TYPE_ON)) || (panning && (panning->type & TEnvelope::TYPE_ON)) ||
			(sample.vibratoDepth && sample.vibratoRate))
			return PTInstrumentFeatures;
	}

	const qb_uint32 patternCount = std::min<qb_uint32>(header.patternCount, MAX_PATTERNS);
	for (qb_uint32 p = 0; p < patternCount; p++)
	{
		const TXMPattern& pattern = patterns[p];
		// Every pattern must have 64 rows, even one without data.
		if (pattern.rows != MOD_ROWS)
			return PTPatternLayout;
		if (!pattern.data || pattern.effectColumns == 0)
			continue;
		// The last column is the effect column; one before it stands for
		// XM's volume column, which MOD lacks.
		const qb_uint32 effectColumn = pattern.effectColumns >= 2 ? 1 : 0;
		// With two effect columns, column 0 must be empty and column 1 must hold a MOD effect;
		// with one column, column 0 must hold a MOD effect.
		const qb_uint32 channels = std::min<qb_uint32>(header.channelCount, pattern.channels);
		for (qb_uint32 row = 0; row < MOD_ROWS; row++)
		{
			for (qb_uint32 channel = 0; channel < channels; channel++)
			{
				const TXMConstCell cell = pattern.cellAt(row, channel);
				// Note 0 is an empty cell. Any other note must lie from 37 to 72.
				if (cell.note() && (cell.note() < MOD_FIRST_NOTE || cell.note() > MOD_LAST_NOTE))
					return PTPatternLayout;
				if (effectColumn == 1 && cell.effect(0))
					return PTPatternLayout;
				if (!isMODEffect(cell.effect(effectColumn)))
					return PTPatternLayout;
			}
		}
	}
	return PTCompatible;
}

// Song message ---------------------------------------------------------------

const char* XModule::messageEnd() const
{
	// The message ends at its first zero byte, or after messageSize bytes if it has none.
	return message + strnlen(message, messageSize);
}

namespace
{
	qb_sint32 lineLength(const char* line, const char* end)
	{
		// Counts the characters before the next carriage return, or up to end if there is none.
		return (qb_sint32)(std::find(line, end, LINE_SEPARATOR) - line);
	}
}

qb_sint32 XModule::getFirstSongMessageLineLength()
{
	// Returns -1 for a missing or empty message. Otherwise the cursor goes back to the start and
	// the result is the first line's length, which is 0 when the message starts with a carriage
	// return.
	if (!message || messageEnd() == message)
		return -1;
	messageCursor = message;
	return lineLength(messageCursor, messageEnd());
}

qb_sint32 XModule::getNextSongMessageLineLength()
{
	if (!message)
		return -1;
	const char* end = messageEnd();
	// A cursor that was never set starts at the beginning, so calling this without
	// getFirstSongMessageLineLength gives the second line.
	if (!messageCursor)
		messageCursor = message;
	const char* separator = std::find(messageCursor, end, LINE_SEPARATOR);
	// When no separator remains the result is -1 and the cursor stays where it was. Example: for
	// "AB\rC", first gives 2, next gives 1, and the next call gives -1.
	if (separator == end)
		return -1;
	QB_ASSERT(*separator == 0x0D);
	messageCursor = separator + 1;
	return lineLength(messageCursor, end);
}

void XModule::getSongMessageLine(char* buffer) const
{
	// Copies the line at the cursor and terminates it, so the buffer needs the line's length plus
	// one byte. Without a message or a cursor it writes an empty string.
	qb_sint32 length = 0;
	if (message && messageCursor)
	{
		length = lineLength(messageCursor, messageEnd());
		std::memcpy(buffer, messageCursor, (size_t)length);
	}
	buffer[length] = 0;
}

// Names ----------------------------------------------------------------------

void XModule::getTitle(char* buffer, bool filter) const
{
	// The buffer needs sizeof(header.title) + 1 bytes. Before a song is loaded it is filled with
	// zeros.
	if (loaded)
		convertStr(buffer, header.title, sizeof(header.title), filter);
	else
		std::memset(buffer, 0, sizeof(header.title) + 1);
}

void XModule::getTracker(char* buffer, bool filter) const
{
	if (loaded)
		convertStr(buffer, header.tracker, sizeof(header.tracker), filter);
	else
		std::memset(buffer, 0, sizeof(header.tracker) + 1);
}

void XModule::getSignature(char* buffer, bool filter) const
{
	if (loaded)
		convertStr(buffer, header.signature, sizeof(header.signature), filter);
	else
		std::memset(buffer, 0, sizeof(header.signature) + 1);
}
