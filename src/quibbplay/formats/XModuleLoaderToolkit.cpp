// The song's own steps that readers take: loading sample data, rates,
// envelope lists, order lists and the tidying after a load.
#include "quibbplay/model/XModule.h"

#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

const qb_sbyte XModule::modfinetunes[16] = {0, 16, 32, 48, 64, 80, 96, 112,
	-128, -112, -96, -80, -64, -48, -32, -16};

namespace
{
	// floor(65536 × 2^(k / 12)) for the 12 semitones, then
	// floor(65536 × 2^(j / 1536)) for the 128 finetune steps of a semitone.
	const qb_uint32 c4spdRates[140] = {
		65536, 69432, 73561, 77935, 82570, 87480, 92681, 98193, 104031, 110217, 116771, 123715,
		65536, 65565, 65595, 65624, 65654, 65684, 65713, 65743, 65773, 65802,
		65832, 65862, 65891, 65921, 65951, 65981, 66010, 66040, 66070, 66100,
		66130, 66160, 66189, 66219, 66249, 66279, 66309, 66339, 66369, 66399,
		66429, 66459, 66489, 66519, 66549, 66579, 66609, 66639, 66669, 66699,
		66729, 66759, 66789, 66820, 66850, 66880, 66910, 66940, 66971, 67001,
		67031, 67061, 67092, 67122, 67152, 67182, 67213, 67243, 67273, 67304,
		67334, 67365, 67395, 67425, 67456, 67486, 67517, 67547, 67578, 67608,
		67639, 67669, 67700, 67730, 67761, 67792, 67822, 67853, 67883, 67914,
		67945, 67975, 68006, 68037, 68067, 68098, 68129, 68160, 68190, 68221,
		68252, 68283, 68314, 68344, 68375, 68406, 68437, 68468, 68499, 68530,
		68561, 68592, 68623, 68654, 68685, 68716, 68747, 68778, 68809, 68840,
		68871, 68902, 68933, 68964, 68995, 69026, 69057, 69089, 69120, 69151,
		69182, 69213, 69245, 69276, 69307, 69339, 69370, 69401};

	// Entries 0..11 of the table are the semitone factors and entries 12..139 the finetune
	// factors. Both are on a 16.16 scale where 65536 means 1.
	const qb_uint32* const semitoneFactors = c4spdRates;
	const qb_uint32* const finetuneFactors = c4spdRates + 12;

	// Rounds toward minus infinity, unlike C++'s / operator: floorDiv(-1, 12) is -1 where -1 / 12
	// is 0.
	qb_sint32 floorDiv(qb_sint32 a, qb_sint32 b)
	{
		qb_sint32 q = a / b;
		return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
	}

}

// Sample loading ---------------------------------------------------------------

qb_sint32 XModule::loadModuleSample(XMFileBase& file, qb_sint32 index, qb_sint32 flags8, qb_sint32 flags16, qb_uint32 size)
{
	// An index out of range reports malformed before anything is changed.
	if (index < 0 || (qb_uint32)index >= MAX_SAMPLES)
		return MODULE_LOAD_MALFORMED;
	TXMSample& sample = samples[index];
	const bool wide = sample.is16Bit();
	const qb_sint32 flags = wide ? flags16 : flags8;
	const qb_uint64 valueBytes = wide ? 2 : 1;
	const qb_uint64 left = file.bytesLeft();
	const bool packed = (flags & (DECODE_MDL | DECODE_IT214 | DECODE_IT215 | DECODE_ADPCM)) != 0;

	// A file cannot make the reader allocate more than it could hold: the
	// data end with the file, and packed data (of the size given, else the
	// rest of the file) cannot expand beyond 8 values a byte (every coding
	// spends at least one bit a value).
	qb_uint64 count = sample.length;
	// Example: an unpacked 8-bit sample of 1000 values with no size given and 600 bytes left is
	// cut to 600 values. A packed sample of 100000 values with 1000 bytes left keeps at most 8000.
	qb_uint64 bytes = std::min<qb_uint64>(size ? size : count * valueBytes, left);
	if (packed)
		count = std::min<qb_uint64>(count, (size ? bytes : left) * 8);
	else if (size == 0)
		count = bytes / valueBytes;
	// Packed data are decoded from their own buffer into the values.
	const qb_uint64 blockBytes = packed ? count * valueBytes : std::max<qb_uint64>(bytes, count * valueBytes);
	// What the file holds beyond the limit is no song's sample.
	if (blockBytes > MAX_SAMPLE_BYTES)
		return MODULE_LOAD_MALFORMED;
	// The length is cut before allocating, so it already holds the reduced count if the load then
	// fails.
	sample.length = (qb_uint32)count;

	sample.data = allocSampleMem((qb_uint32)blockBytes);
	if (!sample.data)
		return MODULE_LOAD_OUT_OF_MEMORY;
	// A packed decoder sees the size the file claims: data that it cuts
	// short decode only as far as their codes are whole.
	const qb_uint32 given = packed && size ? size : (qb_uint32)bytes;
	// A failed read also returns MODULE_LOAD_OUT_OF_MEMORY.
	if (!loadSample(file, sample.data, given, (qb_uint32)count, flags))
		return MODULE_LOAD_OUT_OF_MEMORY;
	return MODULE_LOAD_OK;
}

qb_sint32 XModule::loadModuleSamples(XMFileBase& file, qb_sint32 flags8, qb_sint32 flags16)
{
	// Samples are loaded one after another from the current file position. The first failure stops
	// the rest.
	for (qb_uint32 i = 0; i < header.sampleCount && i < MAX_SAMPLES; i++)
	{
		qb_sint32 result = loadModuleSample(file, (qb_sint32)i, flags8, flags16);
		if (result != MODULE_LOAD_OK)
			return result;
	}
	return MODULE_LOAD_OK;
}

// Rates, periods and names -----------------------------------------------------

void XModule::c4spdFactors(qb_sint32 relativeNote, qb_sint32 finetune, qb_sint32& octave, qb_uint32& semitoneFactor,
	qb_uint32& finetuneFactor)
{
	// The finetune is read as a byte 0..255, and 128..255 count up from one semitone lower.
	// relativeNote 0 with finetune -16 gives t = 240, which means semitone 11 of octave -1 and
	// step 112.
	qb_sint32 t = (qb_ubyte)finetune;
	// With the offset of 96, relative notes 0..11 fall in octave 0 and -12..-1 in octave -1.
	qb_sint32 n = relativeNote + 96;
	qb_sint32 s = n - floorDiv(n, 12) * 12;
	qb_sint32 o = floorDiv(n, 12) - 8;
	if (t >= 128)
	{
		s--;
		t -= 128;
		if (s == -1)
		{
			s = 11;
			o--;
		}
	}
	octave = o;
	semitoneFactor = semitoneFactors[s];
	finetuneFactor = finetuneFactors[t];
}

qb_sint32 XModule::getc4spd(qb_sint32 relativeNote, qb_sint32 finetune)
{
	qb_sint32 o = 0;
	qb_uint32 semitone = 0;
	qb_uint32 fine = 0;
	c4spdFactors(relativeNote, finetune, o, semitone, fine);
	// The octave becomes a shift of C4SPD, capped at 40 places either way. The two 16.16 factors
	// are then applied, truncating after each. relativeNote 12 with finetune 0 gives exactly 2 ×
	// C4SPD.
	qb_uint64 b = o >= 0 ? ((qb_uint64)C4SPD << std::min(o, 40)) : ((qb_uint64)C4SPD >> std::min(-o, 40));
	qb_uint32 x = (qb_uint32)((b * semitone) >> 16);
	return (qb_sint32)(qb_uint32)(((qb_uint64)x * fine) >> 16);
}

void XModule::convertc4spd(qb_uint32 rate, qb_sbyte* finetune, qb_sbyte* relativeNote)
{
	const qb_sint64 target = rate;
	qb_sint64 best = -1;
	// Relative notes -48..70 are tried upward. Since rates rise with the note, the first one that
	// gets no nearer means the one before it is the nearest. If the scan never stops, 70 stands.
	qb_sint32 note = 118 - 48;
	for (qb_sint32 k = 0; k <= 118; k++)
	{
		qb_sint64 distance = std::llabs((qb_sint64)getc4spd(k - 48, 0) - target);
		if (best >= 0 && distance >= best)
		{
			note = k - 1 - 48;
			break;
		}
		best = distance;
	}

	// The finetune search starts from the distance at finetune 0. As bytes, 128..255 are the
	// negative finetunes, and a tie keeps the earlier value.
	best = std::llabs((qb_sint64)getc4spd(note, 0) - target);
	qb_sint32 tune = 0;
	for (qb_sint32 t = 0; t < 256; t++)
	{
		qb_sint64 distance = std::llabs((qb_sint64)getc4spd(note, t) - target);
		if (distance < best)
		{
			best = distance;
			tune = t;
		}
	}
	*finetune = (qb_sbyte)tune;
	*relativeNote = (qb_sbyte)note;
}

void XModule::convertStr(char* dst, const char* src, qb_sint32 length, bool filter)
{
	// dst needs length + 1 bytes, because the terminator lands at dst[length] when nothing is
	// trimmed.
	std::memset(dst, 0, (size_t)length);
	for (qb_sint32 i = 0; i < length; i++)
	{
		qb_ubyte c = (qb_ubyte)src[i];
		// With filter, a NUL is stored as a blank before the copy stops, and the trim below then
		// removes it.
		dst[i] = (filter && (c < 32 || c > 127)) ? ' ' : (char)c;
		if (c == 0)
			break;
	}
	qb_sint32 end = length;
	// Trailing bytes up to 32, meaning blanks and control characters, are trimmed.
	while (end > 0 && (qb_ubyte)dst[end - 1] <= 32)
		end--;
	dst[end] = 0;
}

// Envelopes --------------------------------------------------------------------

namespace
{
	// Appends to one envelope list, growing it 8 envelopes at a time.
	bool appendEnvelope(TEnvelope*& list, const TEnvelope& envelope, qb_uint32& capacity, qb_uint32& count)
	{
		// A null list starts afresh with room for 8 and a count of 0. A full list grows by 8 and
		// copies count entries. If allocation fails, the list, count and capacity stay as they
		// were.
		if (!list || count >= capacity)
		{
			qb_uint32 newCapacity = list ? capacity + 8 : 8;
			TEnvelope* grown = static_cast<TEnvelope*>(std::malloc(sizeof(TEnvelope) * newCapacity));
			if (!grown)
				return false;
			if (list)
			{
				std::memcpy(grown, list, sizeof(TEnvelope) * count);
				std::free(list);
			}
			else
				count = 0;
			list = grown;
			capacity = newCapacity;
		}
		list[count++] = envelope;
		return true;
	}
}

bool XModule::addEnvelope(EnvelopeKinds kind, const TEnvelope& envelope)
{
	// Each envelope kind keeps its own list, count and capacity.
	return appendEnvelope(envelopes[kind], envelope, envelopeCapacity[kind], envelopeCount[kind]);
}

// Orders -----------------------------------------------------------------------

void XModule::removeOrderSkips()
{
	// Orders naming a pattern index at or above patternCount are removed, and position jumps are
	// renumbered to match.
	const qb_uint32 oldCount = std::min<qb_uint32>(header.orderCount, MAX_ORDERS);
	qb_sint32 newPosition[MAX_ORDERS];
	qb_ubyte kept[MAX_ORDERS] = {0};
	qb_uint32 keptCount = 0;

	for (qb_uint32 i = 0; i < oldCount; i++)
	{
		if (header.orders[i] < header.patternCount)
		{
			newPosition[i] = (qb_sint32)keptCount;
			kept[keptCount++] = header.orders[i];
		}
		else
			newPosition[i] = -1;
	}
	// A dropped position continues at the first remaining position after it.
	qb_sint32 next = 0;
	// Example: orders 0, 254, 1 with two patterns keep 0, 1, and newPosition is 0, 1, 1. Dropped
	// positions at the end get 0, the start of the list.
	for (qb_sint32 i = (qb_sint32)oldCount - 1; i >= 0; i--)
	{
		if (newPosition[i] < 0)
			newPosition[i] = next;
		else
			next = newPosition[i];
	}

	for (qb_uint32 p = 0; p < header.patternCount && p < MAX_PATTERNS; p++)
	{
		TXMPattern& pattern = patterns[p];
		if (!pattern.data)
			continue;
		const qb_uint32 cells = (qb_uint32)pattern.rows * pattern.channels;
		for (qb_uint32 c = 0; c < cells; c++)
		{
			const TXMCell cell(pattern.data + c * pattern.cellSize());
			for (qb_uint32 column = 0; column < pattern.effectColumns; column++)
			{
				qb_ubyte& operand = cell.operand(column);
				// Jump operands at or past the old order count are left as they are.
				if (cell.effect(column) == EffectPositionJump && operand < oldCount)
					operand = (qb_ubyte)newPosition[operand];
			}
		}
	}

	header.orderCount = (qb_uword)keptCount;
	// kept is zero-filled, so every slot after keptCount is cleared.
	std::memcpy(header.orders, kept, sizeof(kept));
}

// The ProTracker 2 swap rule serves songs that change a playing voice's instrument
// with instrument-only cells or under tone portamento.
void XModule::postLoadAnalyser()
{
	// FLAG_PROTRACKER2_SWAP is set at the first channel that shows either sign, and the scan stops
	// there. Patterns without effect columns are not examined.
	for (qb_uint32 p = 0; p < MAX_PATTERNS; p++)
	{
		const TXMPattern& pattern = patterns[p];
		if (!pattern.data || pattern.effectColumns == 0)
			continue;
		for (qb_uint32 channel = 0; channel < pattern.channels; channel++)
		{
			qb_sint32 loneCount = 0;
			qb_sint32 lastLone = -1;
			qb_sint32 current = -1;
			bool loneSeen = false;
			for (qb_uint32 row = 0; row < pattern.rows; row++)
			{
				const TXMConstCell cell = pattern.cellAt(row, channel);
				const qb_sint32 note = cell.note();
				const qb_sint32 instrument = cell.instrument();
				const qb_ubyte effect = cell.effect(0);

				// Counts instrument-only cells whose instrument differs from the previous lone
				// one. A cell with both a note and an instrument ends the run.
				if (instrument != 0 && note == 0 && instrument != lastLone)
				{
					loneCount++;
					loneSeen = true;
					lastLone = instrument;
				}
				else if (instrument != 0 && note != 0 && loneSeen)
				{
					loneCount = 0;
					lastLone = -1;
					loneSeen = false;
				}
				// One sign: more than two such changes in a run, then a cell lacking a note or an
				// instrument.
				bool flag = (instrument == 0 || note == 0) && loneCount > 2 && loneSeen;

				if (current < 0 || note == 0)
				{
					if (instrument != 0)
						current = instrument;
				}
				else if (instrument != 0)
				{
					// The other sign: a note with a new instrument under tone portamento, judged
					// by the first effect column only.
					if (instrument != current && (effect == EffectTonePortamento || effect == EffectTonePortamentoVolumeSlide))
						flag = true;
					current = instrument;
				}

				if (flag)
				{
					header.flags |= TModuleHeader::FLAG_PROTRACKER2_SWAP;
					return;
				}
			}
		}
	}
}

void XModule::setSingleSampleInstrument(qb_uint32 instrument, qb_sint32 sample)
{
	TModuleInstrument& target = instruments[instrument];
	target.sampleCount = 1;
	// Every slot of the sample map points at the one sample.
	for (qb_sword& entry : target.sampleMap)
		entry = (qb_sword)sample;
}

void XModule::setAmigaPanning()
{
	for (qb_uint32 channel = 0; channel < header.channelCount && channel < 256; channel++)
	{
		// Channels go left, right, right, left in groups of four: channels 0 and 3 get 0, channels
		// 1 and 2 get 255.
		const qb_uint32 side = channel & 3;
		header.panning[channel] = (side == 1 || side == 2) ? 255 : 0;
	}
}

void XModule::setOrderList(const qb_ubyte* orders, qb_uint32 count, qb_ubyte endMarker)
{
	// The orders end at the first endMarker or after count, and at most MAX_ORDERS are kept.
	// Orders 0, 1, 255, 2 with marker 255 give two orders.
	const qb_uint32 used = std::min<qb_uint32>((qb_uint32)(std::find(orders, orders + count, endMarker) - orders), MAX_ORDERS);
	std::copy_n(orders, used, header.orders);
	header.orderCount = (qb_uword)used;
}

void XModule::loadSongMessage(XMFileBase& file, qb_uint32 length)
{
	// At most MAX_MESSAGE_BYTES are read, into a buffer one byte longer. The rest of length is
	// skipped, so reading continues after the whole message.
	const qb_uint32 available = std::min(file.heldBytes(length), MAX_MESSAGE_BYTES);
	allocateSongMessage(available + 1);
	file.read(message, 1, (qb_sint32)available);
	LoaderToolkit::skipFileBytes(file, length - available);
}

void XModule::addSongMessageLines(const qb_ubyte* text, qb_uint32 length, qb_uint32 width, qb_uint32 options)
{
	// A zero width gives no lines and leaves the message as it was.
	if (width == 0)
		return;
	// The lines are joined as addSongMessageLine joins them and stored once:
	// adding them one by one would copy the message again for every line,
	// and a long text (AMS blank runs expand a hundredfold) would take hours.
	std::string joined(message ? message : "");
	bool added = false;
	std::vector<char> source(width);
	std::vector<char> line(width + 1);
	for (qb_uint32 at = 0; at < length; at += width)
	{
		const qb_uint32 size = std::min(width, length - at);
		std::fill(source.begin(), source.end(), 0);
		for (qb_uint32 i = 0; i < size; i++)
			source[i] = (text[at + i] == 0 && (options & MESSAGE_NUL_AS_BLANK)) ? ' ' : (char)text[at + i];
		convertStr(line.data(), source.data(), (qb_sint32)width, false);
		if (line[0] == 0 && (options & MESSAGE_SKIP_EMPTY))
			continue;
		// Lines are appended to any existing message, separated by CR (0x0D).
		if (!joined.empty())
			joined += (char)0x0D;
		joined += line.data();
		added = true;
	}
	// If every line was skipped, the message is left as it was.
	if (!added)
		return;
	allocateSongMessage((qb_uint32)joined.size() + 1);
	std::memcpy(message, joined.c_str(), joined.size() + 1);
}

void XModule::readSongMessageLines(XMFileBase& file, qb_uint32 length, qb_uint32 width, qb_uint32 options)
{
	// Only the byte count that heldBytes returns for length is read and split into lines.
	std::vector<qb_ubyte> text(file.heldBytes(length));
	file.readRecord(text.data(), (qb_uint32)text.size());
	addSongMessageLines(text.data(), (qb_uint32)text.size(), width, options);
}

void XModule::readOrderList(XMFileBase& file, qb_uint32 count, qb_ubyte endMarker)
{
	// All count bytes are read before setOrderList looks for the end marker.
	std::vector<qb_ubyte> orders(count);
	file.readRecord(orders.data(), count);
	setOrderList(orders.data(), count, endMarker);
}

qb_sint32 XModule::loadModuleSamplesAt(XMFileBase& file, const std::vector<qb_uint64>& offsets, qb_sint32 flags8, qb_sint32 flags16)
{
	// Samples beyond the number of offsets given are not loaded.
	for (qb_uint32 k = 0; k < header.sampleCount && k < offsets.size(); k++)
	{
		// An offset of 0 marks a sample without data: its length is zeroed and nothing is read.
		if (offsets[k] == 0)
		{
			samples[k].length = 0;
			continue;
		}
		LoaderToolkit::seekInModule(file, offsets[k]);
		const qb_sint32 result = loadModuleSample(file, (qb_sint32)k, flags8, flags16);
		if (result != MODULE_LOAD_OK)
			return result;
	}
	return MODULE_LOAD_OK;
}
