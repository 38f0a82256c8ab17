// Conversions that the module readers share: rates and periods, names,
// XM events and sample headers, Amiga cells and ProTracker and Scream
// Tracker effects into the internal numbering.
#include "quibbplay/formats/LoaderToolkit.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/ChunkWalker.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/xm/XMLayout.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

// The readers use these values times 4, and amigaPeriodToNote shifts that right by the octave: C
// of octave 0 is 6848 and C of octave 4 is 428.
const qb_sint32 LoaderToolkit::periods[12] = {1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907};

const qb_sint32 LoaderToolkit::sfinetunes[16] = {8363, 8413, 8463, 8529, 8581, 8651, 8723, 8757,
	7895, 7941, 7985, 8046, 8107, 8169, 8232, 8280};

const qb_ubyte LoaderToolkit::validXMEffects[LoaderToolkit::numValidXMEffects] = {0x00, 0x01, 0x02, 0x03, 0x04,
	0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x14, 0x15, 0x19, 0x1B, 0x1D, 0x21};

bool LoaderToolkit::isValidXMEffect(qb_sint32 effect)
{
	// The table holds bytes, so an effect below 0 or above 255 never matches.
	return std::find(std::begin(validXMEffects), std::end(validXMEffects), effect) != std::end(validXMEffects);
}

qb_ubyte LoaderToolkit::scaleVolume64(qb_uint32 value)
{
	// 261120 / 65536 is exactly 255/64, and adding 65535 before the shift rounds up, so the result
	// is the ceiling of value × 255 / 64: 1 gives 4, 64 gives 255.
	return (qb_ubyte)((std::min<qb_uint32>(value, 64) * 261120 + 65535) >> 16);
}

qb_ubyte LoaderToolkit::scaleVolume128(qb_uint32 value)
{
	// Likewise the ceiling of value × 255 / 128: 1 gives 2, 128 gives 255.
	return (qb_ubyte)((std::min<qb_uint32>(value, 128) * 130560 + 65535) >> 16);
}

qb_ubyte LoaderToolkit::scaleVolume127(qb_uint32 value)
{
	// 131588 / 65536 lies slightly above 255/127, and the product is rounded up the same way, so
	// 127 gives 255.
	return (qb_ubyte)((std::min<qb_uint32>(value, 127) * 131588 + 65535) >> 16);
}

qb_sint32 LoaderToolkit::amigaPeriodToNote(qb_uint32 period)
{
	for (qb_sint32 i = 0; i < 120; i++)
	{
		// Note i + 1's period is periods[i % 12] × 4 shifted right by its octave i / 12, and
		// scanning upward, the first one at or below `period` wins. Period 428 passes B of octave
		// 3 (453) and stops at C of octave 4, note 49. Any period above 6848 gives note 1, and any
		// below 7 (B of octave 9) gives 0.
		qb_uint32 notePeriod = (qb_uint32)(((periods[i % 12] * 16) >> (i / 12)) >> 2);
		if (notePeriod <= period)
			return i + 1;
	}
	return 0;
}

void LoaderToolkit::fixEnvelopes(TEnvelope* list, qb_uint32 count)
{
	for (qb_uint32 i = 0; i < count; i++)
	{
		TEnvelope& envelope = list[i];
		// Only single-point envelopes change; empty and longer ones are kept as they are.
		if (envelope.pointCount != 1)
			continue;
		envelope.pointCount = 2;
		envelope.points[0].x = 0;
		envelope.points[1].x = 64;
		envelope.points[1].y = envelope.points[0].y;
	}
}

void LoaderToolkit::convertEnvelope(const EnvelopeRecord& record, TEnvelope& envelope)
{
	const qb_ubyte TYPE_BITS = TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP;
	// Clearing first leaves every unused point, the loop and sustain fields and all flags at zero.
	std::memset(&envelope, 0, sizeof(envelope));
	// The count never exceeds the stored pairs: a record claiming 30 points with 25 stored gives
	// 25.
	envelope.pointCount = (qb_ubyte)std::min<qb_uint32>(record.pointCount, record.storedPoints);
	for (qb_uint32 j = 0; j < envelope.pointCount; j++)
	{
		envelope.points[j].x = LittleEndian::GET_WORD(record.points + j * 4);
		// Each pair takes 4 bytes, a position word and then a value word, and the value is scaled
		// before it is narrowed to 16 bits.
		envelope.points[j].y = (qb_uword)(LittleEndian::GET_WORD(record.points + j * 4 + 2) * record.valueScale);
	}
	// Bits of the record's type other than on, sustain and loop are dropped.
	envelope.type = record.type & TYPE_BITS;
	// There is a single sustain point, so start and end are the same index.
	envelope.sustainStart = envelope.sustainEnd = record.sustain;
	envelope.loopStart = record.loopStart;
	envelope.loopEnd = record.loopEnd;
	if (record.sustain >= envelope.pointCount)
		envelope.type &= (qb_ubyte)~TEnvelope::TYPE_SUSTAIN;
	// Besides a loop end past the points, a loop whose start lies after its end is also switched
	// off, e.g. start 5 and end 3.
	if (record.loopEnd >= envelope.pointCount || record.loopStart > record.loopEnd)
		envelope.type &= (qb_ubyte)~TEnvelope::TYPE_LOOP;
}

void LoaderToolkit::countEnvelopes(XModule& module)
{
	TModuleHeader& header = module.header;
	header.volumeEnvelopeCount = (qb_uword)module.envelopeCount[XModule::EnvelopeVolume];
	header.panningEnvelopeCount = (qb_uword)module.envelopeCount[XModule::EnvelopePanning];
	header.frequencyEnvelopeCount = (qb_uword)module.envelopeCount[XModule::EnvelopeFrequency];
	header.vibratoEnvelopeCount = (qb_uword)module.envelopeCount[XModule::EnvelopeVibrato];
	header.pitchEnvelopeCount = (qb_uword)module.envelopeCount[XModule::EnvelopePitch];
}

qb_sint32 LoaderToolkit::readInstruments(XModule& module, qb_uint32 count, const InstrumentReader& read)
{
	// base starts at 0 and is passed by reference through every call, so each instrument's samples
	// begin where the previous one's ended.
	qb_uint32 base = 0;
	for (qb_uint32 i = 0; i < count; i++)
	{
		const qb_sint32 result = read(i, base);
		// On a failure the sample count and the envelope counts are left untouched.
		if (result != MODULE_LOAD_OK)
			return result;
	}
	// E.g. instruments with 2, 0 and 3 samples move base to 2, 2 and 5, so the song gets 5
	// samples.
	module.header.sampleCount = (qb_uword)base;
	countEnvelopes(module);
	return MODULE_LOAD_OK;
}

void LoaderToolkit::mapInstrumentSamples(TModuleInstrument& instrument, const qb_ubyte* map, qb_uint32 notes, qb_uint32 base, qb_uint32 count)
{
	for (qb_uint32 note = 0; note < notes; note++)
		instrument.sampleMap[note] = map[note] < count ? (qb_sword)(base + map[note]) : (qb_sword)-1;
}

void LoaderToolkit::convertXMVolumeEffects(qb_ubyte volume, qb_ubyte& effect, qb_ubyte& operand)
{
	// Bytes that match no case below leave this empty pair.
	effect = 0;
	operand = 0;
	const qb_ubyte high = volume >> 4;
	const qb_ubyte low = volume & 15;

	// 0x10..0x50 are volumes 0..64: 0x50 gives 255 and 0x30 gives 128.
	if (volume >= 0x10 && volume <= 0x50)
	{
		effect = EffectSetVolume;
		operand = scaleVolume64(volume - 16);
		return;
	}

	switch (high)
	{
		// 6x slides down and 7x slides up, placed in the low and high nibble of the slide operand.
		// A zero nibble gives nothing for 6x..Ax and Dx..Ex, while Bx and Fx are kept even with 0.
		case 0x6: if (low) { effect = EffectVolumeSlide; operand = low; } break;
		case 0x7: if (low) { effect = EffectVolumeSlide; operand = low << 4; } break;
		case 0x8: if (low) { effect = EffectFineVolumeSlideDown; operand = low; } break;
		case 0x9: if (low) { effect = EffectFineVolumeSlideUp; operand = low; } break;
		case 0xA: if (low) { effect = EffectVibrato; operand = low << 4; } break;
		case 0xB: effect = EffectVibrato; operand = low; break;
		// 0xCF gives 255 rather than 240, so full right reaches the top of the range; 0xC8 gives
		// 128.
		case 0xC: effect = EffectSetPanning; operand = low == 15 ? 255 : low << 4; break;
		case 0xD: if (low) { effect = EffectPanningSlide; operand = low; } break;
		case 0xE: if (low) { effect = EffectPanningSlide; operand = low << 4; } break;
		// E.g. 0xF3 becomes tone portamento with operand 0x30.
		case 0xF: effect = EffectTonePortamento; operand = low << 4; break;
		default: break;
	}
}

namespace
{
	const qb_ubyte XM_EFFECT_EXTENDED = 0x0E;
	const qb_ubyte XM_EFFECT_EXTRA_FINE_PORTAMENTO = 0x21;

	// XM effects into the internal numbering: E-commands become 0x30 + x,
	// the two extra fine portamentos 0x41 and 0x42, volumes 0..255.
	void translateXMEffect(qb_ubyte& effect, qb_ubyte& operand)
	{
		// Invalid digits lose their operand too, so the arpeggio rule at the end cannot turn them
		// into an effect.
		if (!LoaderToolkit::isValidXMEffect(effect))
		{
			effect = EffectNone;
			operand = 0;
		}
		else if (effect == EffectSetVolume || effect == EffectSetGlobalVolume)
			operand = LoaderToolkit::scaleVolume64(operand);
		else if (effect == XM_EFFECT_EXTENDED)
		{
			// E.g. E93 becomes EffectExtendedBase + 9 with operand 3.
			effect = (qb_ubyte)(EffectExtendedBase + (operand >> 4));
			operand &= 15;
		}
		else if (effect == XM_EFFECT_EXTRA_FINE_PORTAMENTO)
		{
			// Only X1 and X2 exist; other trackers' X extensions would land
			// on unrelated internal effects, so they are dropped.
			qb_ubyte kind = operand >> 4;
			// X1y and X2y keep only y; any other X loses its operand as well.
			bool known = kind == 1 || kind == 2;
			effect = known ? (qb_ubyte)(0x40 + kind) : (qb_ubyte)EffectNone;
			operand = known ? (qb_ubyte)(operand & 15) : 0;
		}
		// Only an effect still at EffectNone that carries an operand becomes an arpeggio. Every
		// case dropped above clears its operand, so those stay empty.
		if (effect == EffectNone && operand != 0)
			effect = EffectArpeggio;
	}
}

void LoaderToolkit::convertXMEvent(const qb_ubyte* event, TXMCell cell)
{
	using namespace XMLayout;
	// The translation works on copies, so the event bytes themselves are never changed.
	qb_ubyte effect = event[EVENT_EFFECT];
	qb_ubyte operand = event[EVENT_OPERAND];
	translateXMEffect(effect, operand);
	// TXMCell is built on a pointer into pattern data, as loadFixedPatterns constructs it, so
	// writing through this copy fills the pattern.
	cell.note() = sanitizeNote(event[EVENT_NOTE], NOTE_KEY_OFF);
	cell.instrument() = event[EVENT_INSTRUMENT];
	convertXMVolumeEffects(event[EVENT_VOLUME], cell.effect(0), cell.operand(0));
	cell.effect(1) = effect;
	cell.operand(1) = operand;
}

void LoaderToolkit::convertXMSampleHeader(const qb_ubyte* record, TXMSample& sample)
{
	using namespace XMLayout;
	sample.length = LittleEndian::GET_DWORD(record + SAMPLE_LENGTH_AT);
	sample.loopStart = LittleEndian::GET_DWORD(record + SAMPLE_LOOP_START_AT);
	sample.loopLength = LittleEndian::GET_DWORD(record + SAMPLE_LOOP_LENGTH_AT);
	sample.volume = scaleVolume64(record[SAMPLE_VOLUME_AT]);
	// Finetune and relative note are read as signed bytes, so 0xF0 is -16.
	sample.finetune = (qb_sbyte)record[SAMPLE_FINETUNE_AT];
	sample.type = record[SAMPLE_TYPE_AT];
	sample.panning = record[SAMPLE_PANNING_AT];
	sample.relativeNote = (qb_sbyte)record[SAMPLE_RELATIVE_NOTE_AT];
	// The XM byte as read; a reader that gives it a meaning sets it again.
	sample.reserved = record[SAMPLE_RESERVED_AT];
	// The name is copied as its bytes stand, NAME_SIZE of them.
	std::memcpy(sample.name, record + SAMPLE_NAME_AT, NAME_SIZE);
}

qb_ubyte LoaderToolkit::sanitizeNote(qb_sint32 note, qb_sint32 keyOffCode, qb_sint32 cutCode, qb_sint32 fadeCode)
{
	// A code of 0 switches its check off, so an empty note 0 is never taken as a key off. When
	// codes coincide, key off is checked first and wins.
	if (keyOffCode && note == keyOffCode)
		return XModule::NOTE_OFF;
	if (cutCode && note == cutCode)
		return XModule::NOTE_CUT;
	if (fadeCode && note == fadeCode)
		return XModule::NOTE_FADE;
	// Any other value outside 1..NOTE_LAST becomes 0, including a raw value equal to the internal
	// off, cut or fade numbers.
	if (note >= 1 && note <= XModule::NOTE_LAST)
		return (qb_ubyte)note;
	return 0;
}

void LoaderToolkit::decodeAmigaCell(const qb_ubyte* bytes, qb_ubyte& note, qb_ubyte& instrument, qb_ubyte& effect, qb_ubyte& operand)
{
	// The period's 12 bits are the low nibble of byte 0 and all of byte 1. For bytes 11 AC 2C 20,
	// period 0x1AC (428) is note 49, the instrument is 0x10 | 0x2 = 18, the effect is 0xC and the
	// operand 0x20.
	const qb_uint32 period = ((qb_uint32)(bytes[0] & 0x0F) << 8) | bytes[1];
	note = period ? (qb_ubyte)amigaPeriodToNote(period) : 0;
	instrument = (qb_ubyte)((bytes[0] & 0xF0) | (bytes[2] >> 4));
	effect = bytes[2] & 0x0F;
	operand = bytes[3];
}

void LoaderToolkit::convertProtrackerEffect(qb_ubyte& effect, qb_ubyte& operand)
{
	switch (effect)
	{
		case 0x0:
			// 0xy is an arpeggio only when x or y is set; 000 is no effect.
			effect = operand ? EffectArpeggio : EffectNone;
			break;
		case 0x1:
		case 0x2:
		case 0xA:
			// Portamentos 1 and 2 and volume slide A are dropped when their operand is zero.
			if (!operand)
				effect = EffectNone;
			break;
		case 0x5:
			// 500 and 600 keep only their tone portamento or vibrato part, with operand 0.
			if (!operand)
				effect = EffectTonePortamento;
			break;
		case 0x6:
			if (!operand)
				effect = EffectVibrato;
			break;
		case 0xC:
			// The set-volume operand of 0..64 becomes 0..255.
			operand = scaleVolume64(operand);
			break;
		case 0xE:
			// E.g. E60 becomes EffectExtendedBase + 6 with operand 0. Nibbles not listed keep
			// their number and operand.
			effect = (qb_ubyte)(EffectExtendedBase + (operand >> 4));
			operand &= 0x0F;
			break;
		default:
			break;
	}
}

namespace
{
	// Scream Tracker 3 commands A..Z (1..26) that keep their operand; 0 for
	// those not kept or converted apart.
	const qb_ubyte S3M_COMMANDS[27] = {
		0,
		EffectSetSpeed, EffectPositionJump, EffectPatternBreak, EffectST3VolumeSlide,
		EffectFinePortamentoCapableDown, EffectFinePortamentoCapableUp, EffectTonePortamento,
		EffectVibrato, EffectTremor, EffectArpeggio, EffectVibratoVolumeSlide,
		EffectTonePortamentoVolumeSlide, 0, 0, EffectSampleOffset, 0, EffectMultiRetrigger,
		EffectTremolo, 0, EffectSetTempo, EffectFineVibrato, 0, EffectGlobalVolumeSlideFine,
		0, 0, 0};
	const qb_ubyte COMMAND_M = 13;
	const qb_ubyte COMMAND_N = 14;
	const qb_ubyte COMMAND_P = 16;
	const qb_ubyte COMMAND_S = 19;
	const qb_ubyte COMMAND_V = 22;
	const qb_ubyte COMMAND_X = 24;
	const qb_ubyte COMMAND_Y = 25;

	// The commands Impulse Tracker adds that keep their operand.
	qb_ubyte impulseTrackerCommand(qb_ubyte command)
	{
		switch (command)
		{
			// Reached only when impulseTracker is set and the S3M table has 0 for the command. X
			// passes its panning byte through unchanged.
			case COMMAND_N: return EffectChannelVolumeSlide;
			case COMMAND_P: return EffectPanningSlideIT;
			case COMMAND_X: return EffectSetPanning;
			case COMMAND_Y: return EffectPanbrello;
			default: return EffectNone;
		}
	}

	void convertSCommand(qb_ubyte operand, bool impulseTracker, qb_ubyte& effect, qb_ubyte& value)
	{
		const qb_ubyte x = operand & 0x0F;
		switch (operand >> 4)
		{
			// S7x and SAx exist only for Impulse Tracker, and both become one extended command
			// with operand 0x70 + x or 0xF0 + x.
			case 0x7:
				if (impulseTracker)
				{
					effect = EffectExtendedCommand;
					value = (qb_ubyte)(0x70 + x);
				}
				break;
			// S8x becomes x × 16, with 15 giving 255, so S8F is full right.
			case 0x8: effect = EffectSetPanning; value = x == 15 ? 255 : x * 16; break;
			case 0xA:
				if (impulseTracker)
				{
					effect = EffectExtendedCommand;
					value = (qb_ubyte)(0xF0 + x);
				}
				break;
			case 0xB: effect = EffectPatternLoop; value = x; break;
			case 0xC: effect = EffectNoteCut; value = x; break;
			case 0xD: effect = EffectNoteDelay; value = x; break;
			case 0xE: effect = EffectPatternDelay; value = x; break;
			// Sub-commands not listed leave the EffectNone that convertS3MEffect set.
			default: break;
		}
	}
}

void LoaderToolkit::convertS3MEffect(qb_ubyte command, qb_ubyte operand, bool impulseTracker, qb_ubyte& effect, qb_ubyte& value)
{
	// These defaults let every command that is not kept leave an empty pair.
	effect = EffectNone;
	value = 0;
	if (command == COMMAND_S)
		convertSCommand(operand, impulseTracker, effect, value);
	else if (command == COMMAND_V)
	{
		effect = EffectSetGlobalVolume;
		// V40 in S3M (64) and V80 in Impulse Tracker (128) both give 255.
		value = impulseTracker ? scaleVolume128(operand) : scaleVolume64(operand);
	}
	else if (impulseTracker && command == COMMAND_M)
	{
		effect = EffectSetInstrumentVolume;
		value = scaleVolume64(operand);
	}
	else if (command < sizeof(S3M_COMMANDS))
	{
		qb_ubyte kept = S3M_COMMANDS[command];
		// Impulse Tracker's additions are consulted only where the S3M table has 0; Z is kept by
		// neither.
		if (!kept && impulseTracker)
			kept = impulseTrackerCommand(command);
		if (kept)
		{
			effect = kept;
			value = operand;
		}
	}
}

void LoaderToolkit::fitSampleLoop(TXMSample& sample, qb_sint64 start, qb_sint64 end, qb_ubyte loopType)
{
	// The loop bits are cleared first, so a rejected loop leaves the sample unlooped whatever its
	// type said.
	sample.type &= (qb_ubyte)~TXMSample::TYPE_LOOP_MASK;
	// For a sample of length 1000, start 200 and end 1500 give loop start 200 and length 800.
	// Start 1000, start -1, or end 200 with start 200 give no loop.
	if (start < 0 || start >= (qb_sint64)sample.length || end <= start)
	{
		sample.loopStart = 0;
		sample.loopLength = 0;
		return;
	}
	sample.loopStart = (qb_uint32)start;
	sample.loopLength = (qb_uint32)(std::min<qb_sint64>(end, sample.length) - start);
	sample.type |= loopType;
}

void LoaderToolkit::convertExtendedPanning(qb_ubyte& effect, qb_ubyte& operand)
{
	if (effect != EffectSetCoarsePanning)
		return;
	effect = EffectSetPanning;
	operand = (qb_ubyte)(operand * 16);
}

qb_uint32 LoaderToolkit::unpackPattern(ByteCursor& cursor, const PackedLayout& layout, std::vector<PackedEvent>& grid)
{
	const qb_ubyte NOTE_BIT = 0x20;
	// The grid is refilled on every call, so no cell of a previous pattern remains.
	grid.assign(PACKED_ROWS * PACKED_CHANNELS, layout.empty);
	qb_uint32 highest = 1;
	qb_uint32 row = 0;
	// The walk stops after the 64th row's end byte or at the end of the data, whichever comes
	// first.
	while (row < PACKED_ROWS && !cursor.atEnd())
	{
		const qb_ubyte what = cursor.u8();
		if (what == 0)
		{
			row++;
			continue;
		}
		PackedEvent event = layout.empty;
		// Bits are taken upward from 0x20 until the shift leaves the byte (0x80 << 1 narrows to
		// 0), which is why the fields follow in the order of their bits.
		for (qb_ubyte bit = NOTE_BIT; bit != 0; bit = (qb_ubyte)(bit << 1))
		{
			if (!(what & bit))
				continue;
			if (bit == NOTE_BIT)
			{
				event.note = cursor.u8();
				event.instrument = cursor.u8();
			}
			else if (bit == layout.volumeBit)
				event.volume = cursor.u8();
			else if (bit == layout.effectBit)
			{
				event.effect = cursor.u8();
				event.operand = cursor.u8();
			}
		}
		// An event whose fields ran past the data is discarded whole, and the walk ends.
		if (cursor.overrun())
			break;
		// The low 5 bits give 0..31, always within the grid's 32 channels.
		const qb_uint32 channel = what & 31;
		// Only announced fields are written, so a second event for the same channel and row
		// overwrites just the fields it carries.
		PackedEvent& cell = grid[row * PACKED_CHANNELS + channel];
		if (what & NOTE_BIT)
		{
			cell.note = event.note;
			cell.instrument = event.instrument;
		}
		if (what & layout.volumeBit)
			cell.volume = event.volume;
		if (what & layout.effectBit)
		{
			cell.effect = event.effect;
			cell.operand = event.operand;
		}
		// A byte that names a channel but announces no field does not count. Events on channel 0
		// alone still return 1.
		if (what & (NOTE_BIT | layout.volumeBit | layout.effectBit))
			highest = std::max(highest, channel);
	}
	return highest;
}

bool LoaderToolkit::clearModule(XModule& module)
{
	module.cleanUp();
	// Returns false if any of the instrument, sample or pattern tables is missing after cleanUp.
	return module.instruments && module.samples && module.patterns;
}

qb_sint32 LoaderToolkit::loadFixedPatterns(XMFileBase& file, XModule& module, qb_uint32 count, const FixedPatternLayout& layout, CellConverter convert)
{
	const qb_uint32 cells = (qb_uint32)layout.rows * layout.channels;
	// One buffer the size of a pattern is reused for every pattern.
	std::vector<qb_ubyte> bytes((size_t)cells * layout.cellSize);
	// Patterns beyond MAX_PATTERNS are not read, so the file stays in front of their data.
	for (qb_uint32 p = 0; p < count && p < XModule::MAX_PATTERNS; p++)
	{
		TXMPattern& pattern = module.patterns[p];
		// A failed allocation returns at once; patterns allocated before it stay allocated.
		if (!pattern.allocate(layout.rows, layout.channels, layout.effectColumns))
			return MODULE_LOAD_OUT_OF_MEMORY;
		file.readRecord(bytes.data(), (qb_uint32)bytes.size());
		for (qb_uint32 i = 0; i < cells; i++)
			convert(&bytes[(size_t)i * layout.cellSize], TXMCell(pattern.data + i * pattern.cellSize()));
	}
	return MODULE_LOAD_OK;
}

qb_sint32 LoaderToolkit::loadAmigaPatterns(XMFileBase& file, XModule& module, qb_uint32 count, qb_ubyte channels, CellConverter convert)
{
	const qb_uword AMIGA_ROWS = 64;
	const qb_uint32 AMIGA_CELL_SIZE = 4;
	// E.g. with 4 channels, each pattern reads 64 × 4 × 4 = 1024 bytes.
	return loadFixedPatterns(file, module, count, {AMIGA_ROWS, channels, AMIGA_CELL_SIZE, 1}, convert);
}

qb_sint32 LoaderToolkit::readChunks(XMFileBase& file, const ChunkReader& read, bool bigEndian)
{
	ChunkWalker chunk(file, bigEndian, false);
	while (chunk.readHeader())
	{
		// The reader sees the walker right behind the chunk's head; whatever it reads, skip then
		// moves on to the next head.
		const qb_sint32 result = read(chunk);
		if (result != MODULE_LOAD_OK)
			return result;
		// A chunk that cannot be skipped ends the walk with success, not an error.
		if (!chunk.skip())
			break;
	}
	return MODULE_LOAD_OK;
}

void LoaderToolkit::seekInModule(XMFileBase& file, qb_uint64 position)
{
	// sizeWithBaseOffset bounds the target, so a position past the end leaves the file at its end.
	file.seekWithBaseOffset(std::min(position, file.sizeWithBaseOffset()));
}

void LoaderToolkit::skipFileBytes(XMFileBase& file, qb_uint64 count)
{
	// bytesLeft bounds the move, so a count past the end stops at the end.
	file.seek((qb_sint64)std::min(count, file.bytesLeft()), XMFileBase::SeekOffsetTypeCurrent);
}

std::vector<qb_ubyte> LoaderToolkit::readFileBytes(XMFileBase& file, qb_uint64 size)
{
	// The size is capped at UINT32_MAX before the 32-bit cast, so 2^32 + 10 asks for UINT32_MAX
	// bytes rather than 10. The buffer is as long as heldBytes reports.
	std::vector<qb_ubyte> bytes(file.heldBytes((qb_uint32)std::min<qb_uint64>(size, UINT32_MAX)));
	file.readRecord(bytes.data(), (qb_uint32)bytes.size());
	return bytes;
}

std::vector<qb_ubyte> LoaderToolkit::readFileBytes(XMFileBase& file, qb_uint64 size, qb_uint64 limit)
{
	std::vector<qb_ubyte> bytes = readFileBytes(file, std::min(size, limit));
	// E.g. with size 5000 and limit 4096, 4096 bytes are read and the remaining 904 skipped.
	skipFileBytes(file, size - std::min(size, limit));
	return bytes;
}

std::vector<qb_ubyte> LoaderToolkit::readModuleBytes(XMFileBase& file, qb_uint64 position, qb_uint64 size)
{
	seekInModule(file, position);
	return readFileBytes(file, size);
}

bool LoaderToolkit::chunksSeen(const qb_ubyte* header, qb_uint64 start, bool bigEndian, const char* const* tags, qb_uint32 count)
{
	// A head starting below this offset lies whole inside the 2048 bytes.
	const qb_uint64 walkEnd = 2040;
	// There is one flag per tag, set once that tag is met at any head, so order and repeats do not
	// matter.
	std::vector<bool> seen(count, false);
	for (qb_uint64 at = start; at < walkEnd; )
	{
		for (qb_uint32 t = 0; t < count; t++)
			seen[t] = seen[t] || std::memcmp(header + at, tags[t], 4) == 0;
		const qb_uint32 length = bigEndian ? BigEndian::GET_DWORD(header + at + 4) : LittleEndian::GET_DWORD(header + at + 4);
		// The next head follows this one's 8 bytes and its data: a head at 12 with length 100 puts
		// the next at 120. The sum is 64-bit, so a length near 2^32 simply ends the walk.
		at += 8 + (qb_uint64)length;
	}
	// With count 0 the answer is true.
	return std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
}

void LoaderToolkit::emptySamplesWithoutData(XModule& module)
{
	// The loop is also bounded by MAX_SAMPLES, so a sample count above the table size stops at the
	// table's end.
	for (qb_uint32 k = 0; k < module.header.sampleCount && k < XModule::MAX_SAMPLES; k++)
	{
		// A sample with no data gets length 0, so its length never claims bytes that are absent.
		if (!module.samples[k].data)
			module.samples[k].length = 0;
	}
}
