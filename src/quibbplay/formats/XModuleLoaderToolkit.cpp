// Conversions and tidying steps that every module reader shares.
#include "quibbplay/model/XModule.h"

#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

const qb_sint32 XModule::periods[12] = {1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907};

const qb_sint32 XModule::sfinetunes[16] = {8363, 8413, 8463, 8529, 8581, 8651, 8723, 8757,
	7895, 7941, 7985, 8046, 8107, 8169, 8232, 8280};

const qb_sbyte XModule::modfinetunes[16] = {0, 16, 32, 48, 64, 80, 96, 112,
	-128, -112, -96, -80, -64, -48, -32, -16};

const qb_ubyte XModule::validXMEffects[24] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
	0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x14, 0x15, 0x19, 0x1B, 0x1D, 0x21};

const qb_ubyte XModule::numValidXMEffects = 24;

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

	const qb_uint32* const semitoneFactors = c4spdRates;
	const qb_uint32* const finetuneFactors = c4spdRates + 12;

	const qb_sint32 C4SPD_BASE = 8363;

	qb_sint32 floorDiv(qb_sint32 a, qb_sint32 b)
	{
		qb_sint32 q = a / b;
		return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
	}

}

// Sample loading ---------------------------------------------------------------

qb_sint32 XModule::loadModuleSample(XMFileBase& file, qb_sint32 index, qb_sint32 flags8, qb_sint32 flags16, qb_uint32 size)
{
	if (index < 0 || (qb_uint32)index >= MAX_SAMPLES)
		return MODULE_LOAD_OUT_OF_MEMORY;
	TXMSample& sample = samples[index];
	const bool wide = sample.is16Bit();
	const qb_sint32 flags = wide ? flags16 : flags8;
	const qb_uint64 valueBytes = wide ? 2 : 1;
	const qb_uint64 left = file.bytesLeft();
	const bool packed = (flags & (DECODE_MDL | DECODE_IT214 | DECODE_IT215 | DECODE_ADPCM)) != 0;

	// A file cannot make the reader allocate more than it could hold: plain
	// data end with the file, and packed data cannot expand beyond 8 values
	// a byte (every coding spends at least one bit a value).
	qb_uint64 count = std::min<qb_uint64>(sample.length, MAX_SAMPLE_LENGTH);
	qb_uint64 bytes = size ? size : count * valueBytes;
	if (packed)
		count = std::min<qb_uint64>(count, left * 8);
	else
	{
		bytes = std::min<qb_uint64>(bytes, left);
		if (size == 0)
			count = bytes / valueBytes;
	}
	sample.length = (qb_uint32)count;

	qb_uint64 blockBytes = std::max<qb_uint64>(bytes, count * valueBytes);
	sample.data = allocSampleMem((qb_uint32)blockBytes);
	if (!sample.data)
		return MODULE_LOAD_OUT_OF_MEMORY;
	if (!loadSample(file, sample.data, (qb_uint32)bytes, (qb_uint32)count, flags))
		return MODULE_LOAD_OUT_OF_MEMORY;
	return MODULE_LOAD_OK;
}

qb_sint32 XModule::loadModuleSamples(XMFileBase& file, qb_sint32 flags8, qb_sint32 flags16)
{
	for (qb_uint32 i = 0; i < header.sampleCount && i < MAX_SAMPLES; i++)
	{
		qb_sint32 result = loadModuleSample(file, (qb_sint32)i, flags8, flags16);
		if (result != MODULE_LOAD_OK)
			return result;
	}
	return MODULE_LOAD_OK;
}

// Rates, periods and names -----------------------------------------------------

qb_sint32 XModule::getc4spd(qb_sint32 relativeNote, qb_sint32 finetune)
{
	qb_sint32 t = (qb_ubyte)finetune;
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
	qb_uint64 b = o >= 0 ? ((qb_uint64)C4SPD_BASE << std::min(o, 40)) : ((qb_uint64)C4SPD_BASE >> std::min(-o, 40));
	qb_uint32 x = (qb_uint32)((b * semitoneFactors[s]) >> 16);
	return (qb_sint32)(qb_uint32)(((qb_uint64)x * finetuneFactors[t]) >> 16);
}

void XModule::convertc4spd(qb_uint32 rate, qb_sbyte* finetune, qb_sbyte* relativeNote)
{
	const qb_sint64 target = rate;
	qb_sint64 best = -1;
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

qb_sint32 XModule::amigaPeriodToNote(qb_uint32 period)
{
	for (qb_sint32 i = 0; i < 120; i++)
	{
		qb_uint32 notePeriod = (qb_uint32)(((periods[i % 12] * 16) >> (i / 12)) >> 2);
		if (notePeriod <= period)
			return i + 1;
	}
	return 0;
}

void XModule::convertStr(char* dst, const char* src, qb_sint32 length, bool filter)
{
	std::memset(dst, 0, (size_t)length);
	for (qb_sint32 i = 0; i < length; i++)
	{
		qb_ubyte c = (qb_ubyte)src[i];
		dst[i] = (filter && (c < 32 || c > 127)) ? ' ' : (char)c;
		if (c == 0)
			break;
	}
	qb_sint32 end = length;
	while (end > 0 && (qb_ubyte)dst[end - 1] <= 32)
		end--;
	dst[end] = 0;
}

// Envelopes --------------------------------------------------------------------

void XModule::fixEnvelopes(TEnvelope* list, qb_uint32 count)
{
	for (qb_uint32 i = 0; i < count; i++)
	{
		TEnvelope& envelope = list[i];
		if (envelope.pointCount != 1)
			continue;
		envelope.pointCount = 2;
		envelope.points[0].x = 0;
		envelope.points[1].x = 64;
		envelope.points[1].y = envelope.points[0].y;
	}
}

bool XModule::addEnvelope(TEnvelope*& list, const TEnvelope& envelope, qb_uint32& capacity, qb_uint32& count)
{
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

bool XModule::addEnvelope(EnvelopeKinds kind, const TEnvelope& envelope)
{
	return addEnvelope(envelopes[kind], envelope, envelopeCapacity[kind], envelopeCount[kind]);
}

// Cells ------------------------------------------------------------------------

void XModule::convertXMVolumeEffects(qb_ubyte volume, qb_ubyte& effect, qb_ubyte& operand)
{
	effect = 0;
	operand = 0;
	const qb_ubyte high = volume >> 4;
	const qb_ubyte low = volume & 15;

	if (volume >= 0x10 && volume <= 0x50)
	{
		effect = EffectSetVolume;
		operand = scaleVolume64(volume - 16);
		return;
	}

	switch (high)
	{
		case 0x6: if (low) { effect = EffectVolumeSlide; operand = low; } break;
		case 0x7: if (low) { effect = EffectVolumeSlide; operand = low << 4; } break;
		case 0x8: if (low) { effect = EffectFineVolumeSlideDown; operand = low; } break;
		case 0x9: if (low) { effect = EffectFineVolumeSlideUp; operand = low; } break;
		case 0xA: if (low) { effect = EffectVibrato; operand = low << 4; } break;
		case 0xB: effect = EffectVibrato; operand = low; break;
		case 0xC: effect = EffectSetPanning; operand = low == 15 ? 255 : low << 4; break;
		case 0xD: if (low) { effect = EffectPanningSlide; operand = low; } break;
		case 0xE: if (low) { effect = EffectPanningSlide; operand = low << 4; } break;
		case 0xF: effect = EffectTonePortamento; operand = low << 4; break;
		default: break;
	}
}

namespace
{
	const qb_ubyte XM_KEY_OFF = 97;
	const qb_ubyte XM_EFFECT_EXTENDED = 0x0E;
	const qb_ubyte XM_EFFECT_EXTRA_FINE_PORTAMENTO = 0x21;
	const qb_uint32 XM_SAMPLE_NAME_SIZE = 22;

	bool isValidXMEffect(qb_ubyte effect)
	{
		for (qb_uint32 i = 0; i < XModule::numValidXMEffects; i++)
		{
			if (XModule::validXMEffects[i] == effect)
				return true;
		}
		return false;
	}

	// XM effects into the internal numbering: E-commands become 0x30 + x,
	// the two extra fine portamentos 0x41 and 0x42, volumes 0..255.
	void translateXMEffect(qb_ubyte& effect, qb_ubyte& operand)
	{
		if (!isValidXMEffect(effect))
		{
			effect = EffectNone;
			operand = 0;
		}
		else if (effect == EffectSetVolume || effect == EffectSetGlobalVolume)
			operand = XModule::scaleVolume64(operand);
		else if (effect == XM_EFFECT_EXTENDED)
		{
			effect = (qb_ubyte)(EffectExtendedBase + (operand >> 4));
			operand &= 15;
		}
		else if (effect == XM_EFFECT_EXTRA_FINE_PORTAMENTO)
		{
			// Only X1 and X2 exist; other trackers' X extensions would land
			// on unrelated internal effects, so they are dropped.
			qb_ubyte kind = operand >> 4;
			bool known = kind == 1 || kind == 2;
			effect = known ? (qb_ubyte)(0x40 + kind) : (qb_ubyte)EffectNone;
			operand = known ? (qb_ubyte)(operand & 15) : 0;
		}
		if (effect == EffectNone && operand != 0)
			effect = EffectArpeggio;
	}
}

void XModule::convertXMEvent(const qb_ubyte* event, qb_ubyte* cell)
{
	qb_ubyte effect = event[3];
	qb_ubyte operand = event[4];
	translateXMEffect(effect, operand);
	cell[0] = sanitizeNote(event[0], XM_KEY_OFF);
	cell[1] = event[1];
	convertXMVolumeEffects(event[2], cell[2], cell[3]);
	cell[4] = effect;
	cell[5] = operand;
}

void XModule::convertXMSampleHeader(const qb_ubyte* record, TXMSample& sample)
{
	sample.length = LittleEndian::GET_DWORD(record);
	sample.loopStart = LittleEndian::GET_DWORD(record + 4);
	sample.loopLength = LittleEndian::GET_DWORD(record + 8);
	sample.volume = scaleVolume64(record[12]);
	sample.finetune = (qb_sbyte)record[13];
	sample.type = record[14];
	sample.panning = record[15];
	sample.relativeNote = (qb_sbyte)record[16];
	sample.reserved = record[17];
	std::memcpy(sample.name, record + 18, XM_SAMPLE_NAME_SIZE);
}

qb_ubyte XModule::sanitizeNote(qb_sint32 note, qb_sint32 keyOffCode, qb_sint32 cutCode, qb_sint32 fadeCode)
{
	if (keyOffCode && note == keyOffCode)
		return NOTE_OFF;
	if (cutCode && note == cutCode)
		return NOTE_CUT;
	if (fadeCode && note == fadeCode)
		return NOTE_FADE;
	if (note >= 1 && note <= NOTE_LAST)
		return (qb_ubyte)note;
	return 0;
}

// Orders -----------------------------------------------------------------------

void XModule::removeOrderSkips()
{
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
			qb_ubyte* cell = pattern.data + c * pattern.cellSize();
			for (qb_uint32 column = 0; column < pattern.effectColumns; column++)
			{
				qb_ubyte* effect = cell + 2 + column * 2;
				if (effect[0] == EffectPositionJump && effect[1] < oldCount)
					effect[1] = (qb_ubyte)newPosition[effect[1]];
			}
		}
	}

	header.orderCount = (qb_uword)keptCount;
	std::memcpy(header.orders, kept, sizeof(kept));
}

// The song flag 0x800 serves songs that change a playing voice's instrument
// with instrument-only cells or under tone portamento.
void XModule::postLoadAnalyser()
{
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
				const qb_ubyte* cell = pattern.cell(row, channel);
				const qb_sint32 note = cell[0];
				const qb_sint32 instrument = cell[1];
				const qb_ubyte effect = cell[2];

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
				bool flag = (instrument == 0 || note == 0) && loneCount > 2 && loneSeen;

				if (current < 0 || note == 0)
				{
					if (instrument != 0)
						current = instrument;
				}
				else if (instrument != 0)
				{
					if (instrument != current && (effect == EffectTonePortamento || effect == EffectTonePortamentoVolumeSlide))
						flag = true;
					current = instrument;
				}

				if (flag)
				{
					header.flags |= 0x800;
					return;
				}
			}
		}
	}
}

// Helpers of several readers ------------------------------------------------------

qb_ubyte XModule::scaleVolume64(qb_uint32 value)
{
	return (qb_ubyte)((std::min<qb_uint32>(value, 64) * 261120 + 65535) >> 16);
}

qb_ubyte XModule::scaleVolume128(qb_uint32 value)
{
	return (qb_ubyte)((std::min<qb_uint32>(value, 128) * 130560 + 65535) >> 16);
}

void XModule::setSingleSampleInstrument(qb_uint32 instrument, qb_sint32 sample)
{
	TModuleInstrument& target = instruments[instrument];
	target.sampleCount = 1;
	for (qb_sword& entry : target.sampleMap)
		entry = (qb_sword)sample;
}

void XModule::decodeAmigaCell(const qb_ubyte* bytes, qb_ubyte& note, qb_ubyte& instrument, qb_ubyte& effect, qb_ubyte& operand)
{
	const qb_uint32 period = ((qb_uint32)(bytes[0] & 0x0F) << 8) | bytes[1];
	note = period ? (qb_ubyte)amigaPeriodToNote(period) : 0;
	instrument = (qb_ubyte)((bytes[0] & 0xF0) | (bytes[2] >> 4));
	effect = bytes[2] & 0x0F;
	operand = bytes[3];
}

void XModule::convertProtrackerEffect(qb_ubyte& effect, qb_ubyte& operand)
{
	switch (effect)
	{
		case 0x0:
			effect = operand ? EffectArpeggio : EffectNone;
			break;
		case 0x1:
		case 0x2:
		case 0xA:
			if (!operand)
				effect = EffectNone;
			break;
		case 0x5:
			if (!operand)
				effect = EffectTonePortamento;
			break;
		case 0x6:
			if (!operand)
				effect = EffectVibrato;
			break;
		case 0xC:
			operand = scaleVolume64(operand);
			break;
		case 0xE:
			effect = (qb_ubyte)(EffectExtendedBase + (operand >> 4));
			operand &= 0x0F;
			break;
		default:
			break;
	}
}

void XModule::setAmigaPanning()
{
	for (qb_uint32 channel = 0; channel < header.channelCount && channel < 256; channel++)
	{
		const qb_uint32 side = channel & 3;
		header.panning[channel] = (side == 1 || side == 2) ? 255 : 0;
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
			case 0x7:
				if (impulseTracker)
				{
					effect = EffectExtendedCommand;
					value = (qb_ubyte)(0x70 + x);
				}
				break;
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
			default: break;
		}
	}
}

void XModule::convertS3MEffect(qb_ubyte command, qb_ubyte operand, bool impulseTracker, qb_ubyte& effect, qb_ubyte& value)
{
	effect = EffectNone;
	value = 0;
	if (command == COMMAND_S)
		convertSCommand(operand, impulseTracker, effect, value);
	else if (command == COMMAND_V)
	{
		effect = EffectSetGlobalVolume;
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
		if (!kept && impulseTracker)
			kept = impulseTrackerCommand(command);
		if (kept)
		{
			effect = kept;
			value = operand;
		}
	}
}

void XModule::setOrderList(const qb_ubyte* orders, qb_uint32 count, qb_ubyte endMarker)
{
	const qb_uint32 used = std::min<qb_uint32>((qb_uint32)(std::find(orders, orders + count, endMarker) - orders), MAX_ORDERS);
	std::copy_n(orders, used, header.orders);
	header.orderCount = (qb_uword)used;
}

bool XModule::loadSongMessage(XMFileBase& file, qb_uint32 length)
{
	// The size word of the file's read calls bounds a message too.
	const qb_uint32 available = std::min({length, file.bytesLeft(), (qb_uint32)0x7FFFFFFE});
	allocateSongMessage(available + 1);
	if (!message)
		return false;
	file.read(message, 1, (qb_sint32)available);
	return true;
}

qb_sint32 XModule::loadAmigaPatterns(XMFileBase& file, qb_uint32 count, qb_ubyte channels, AmigaCellConverter convert)
{
	const qb_uint32 AMIGA_ROWS = 64;
	const qb_uint32 AMIGA_CELL_SIZE = 4;
	std::vector<qb_ubyte> bytes((size_t)channels * AMIGA_ROWS * AMIGA_CELL_SIZE);
	for (qb_uint32 p = 0; p < count && p < MAX_PATTERNS; p++)
	{
		TXMPattern& pattern = patterns[p];
		if (!pattern.allocate(AMIGA_ROWS, channels, 1))
			return MODULE_LOAD_OUT_OF_MEMORY;
		file.readRecord(bytes.data(), (qb_uint32)bytes.size());
		for (qb_uint32 i = 0; i < (qb_uint32)channels * AMIGA_ROWS; i++)
			convert(&bytes[i * AMIGA_CELL_SIZE], pattern.data + i * pattern.cellSize());
	}
	return MODULE_LOAD_OK;
}

void XModule::skipFileBytes(XMFileBase& file, qb_uint64 count)
{
	file.seek((qb_uint32)std::min<qb_uint64>(count, file.bytesLeft()), XMFileBase::SeekOffsetTypeCurrent);
}
