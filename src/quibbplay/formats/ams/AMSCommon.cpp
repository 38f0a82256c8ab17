#include "quibbplay/formats/ams/AMSCommon.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/model/XModule.h"
#include "quibbplay/samples/SampleLoader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const qb_ubyte ROW_END = 0xFF;
	const qb_ubyte EVENT_ENDS_ROW = 0x80;
	const qb_ubyte EVENT_NO_NOTE = 0x40;
	const qb_ubyte CHANNEL_MASK = 0x1F;
	const qb_ubyte NOTE_HAS_EFFECTS = 0x80;
	const qb_ubyte EFFECT_MORE = 0x80;
	const qb_ubyte EFFECT_IS_VOLUME = 0x40;
	const qb_ubyte EFFECT_NUMBER = 0x3F;
	const qb_uint32 MAX_ORDER_COUNT = 255;
	const qb_uint32 PACKED_HEADER_SIZE = 9;
	// The most sample bytes one packed byte can give: a run turns 3 bytes
	// into at most 255, and each byte of the expanded stream holds a bit of
	// 8 sample bytes.
	const qb_uint64 MOST_BYTES_A_PACKED_BYTE = 8 * (255 / 3);
	// The run-length stage spends at most 3 packed bytes on one stream
	// byte: a run of one (the marker, 1, the value). A lone marker costs 2,
	// any other byte itself.
	const qb_uint64 MOST_PACKED_BYTES_A_STREAM_BYTE = 3;
	const qb_uint64 BITS_A_BYTE = 8;
	const qb_sint32 C4_RATE = 8363;
	const qb_ubyte PANNING_FULL_RIGHT = 15;

	void storeDword(qb_ubyte* at, qb_uint32 value)
	{
		for (int i = 0; i < 4; i++)
			at[i] = (qb_ubyte)(value >> (8 * i));
	}

	qb_ubyte twiceNibble(qb_ubyte nibble)
	{
		return (qb_ubyte)(nibble * 2);
	}

	void convertExtended(qb_ubyte& effect, qb_ubyte& operand)
	{
		effect = (qb_ubyte)(EffectExtendedBase + (operand >> 4));
		operand &= 0x0F;
		if (effect == EffectSetCoarsePanning && operand == 0)
		{
			effect = EffectPlayDirection;
			operand = 3;
		}
	}

	// 0x1A: slide down by the low nibble, else up by the high one, doubled.
	void convertVolumeSlide(qb_ubyte& effect, qb_ubyte& operand)
	{
		const qb_ubyte down = operand & 0x0F;
		const qb_ubyte up = operand >> 4;
		if (down)
		{
			effect = EffectVolumeSlideDown;
			operand = twiceNibble(down);
		}
		else if (up)
		{
			effect = EffectVolumeSlideUp;
			operand = twiceNibble(up);
		}
	}

	void convertFineCommand(qb_ubyte& effect, qb_ubyte& operand)
	{
		const qb_ubyte low = operand & 0x0F;
		switch (operand >> 4)
		{
			case 0x1: effect = EffectFinePortamentoUp; operand = low; break;
			case 0x2: effect = EffectFinePortamentoDown; operand = low; break;
			case 0xA: effect = EffectFineVolumeSlideUp255; operand = twiceNibble(low); break;
			case 0xB: effect = EffectFineVolumeSlideDown255; operand = twiceNibble(low); break;
			default: break;
		}
	}

	// 0x2A: a panning slide as the extended command's 0xAy and 0xBx.
	void convertPanningSlide(qb_ubyte& effect, qb_ubyte& operand)
	{
		const qb_ubyte right = operand & 0x0F;
		const qb_ubyte left = operand >> 4;
		effect = EffectExtendedCommand;
		if (right)
			operand = (qb_ubyte)(0xB0 + std::min(right * 2, 15));
		else if (left)
			operand = (qb_ubyte)(0xA0 + std::min(left * 2, 15));
	}

	// Stores one event's effects from the first column on.
	void readEffects(ByteCursor& events, TXMCell cell, qb_uint32 columns)
	{
		qb_uint32 index = 0;
		qb_ubyte byte;
		do
		{
			byte = events.u8();
			qb_ubyte effect = EffectSetVolume;
			qb_ubyte operand;
			if (byte & EFFECT_IS_VOLUME)
				operand = LoaderToolkit::scaleVolume127(std::min(2u * (byte & EFFECT_NUMBER), 127u));
			else
			{
				effect = byte & EFFECT_NUMBER;
				operand = events.u8();
				AMSCommon::convertAMSEffects(effect, operand);
			}
			if (index < columns)
			{
				cell.effect(index) = effect;
				cell.operand(index) = operand;
			}
			index++;
		} while ((byte & EFFECT_MORE) && !events.overrun());
	}

	// The run-length stage: bytes other than the marker are themselves, the
	// marker and 0 one marker, the marker, c and v c copies of v. Stops at
	// `size` output bytes, at the input's end, or where the counter would
	// pass 0; the d bytes of the stream are zero from there on, which the
	// stream leaves out.
	std::vector<qb_ubyte> expandRuns(const qb_ubyte* input, qb_uint32 packedSize, qb_ubyte marker, qb_uint32 size)
	{
		std::vector<qb_ubyte> out;
		ByteCursor cursor(input, packedSize);
		qb_uint32 counter = packedSize;
		while (counter > 0 && out.size() < size)
		{
			const qb_ubyte byte = cursor.u8();
			if (byte != marker)
			{
				out.push_back(byte);
				counter--;
				continue;
			}
			const qb_ubyte count = cursor.u8();
			if (count == 0)
			{
				if (counter < 2)
					break;
				out.push_back(marker);
				counter -= 2;
				continue;
			}
			if (counter < 3)
				break;
			const qb_ubyte value = cursor.u8();
			out.insert(out.end(), std::min<size_t>(count, size - out.size()), value);
			counter -= 3;
		}
		return out;
	}

	// The bit-plane stage for byte k of d: the d stream bytes form one bit
	// stream (byte j rotated left by 8j / d first, read from bit 7) whose
	// bits n fill bit 7 − n / d of byte n % d; byte k gathers stream bits
	// k, d + k, 2d + k, ... Only the bytes a sample keeps are gathered.
	qb_ubyte gatherBitPlanes(const std::vector<qb_ubyte>& stream, qb_uint64 size, qb_uint64 k)
	{
		qb_ubyte byte = 0;
		for (qb_uint32 plane = 0; plane < 8; plane++)
		{
			const qb_uint64 n = plane * size + k;
			const qb_uint64 j = n / 8;
			if (j >= stream.size())
				break;
			const qb_uint32 rotation = (qb_uint32)((8 * j / size) % 8);
			const qb_ubyte rotated = (qb_ubyte)((stream[j] << rotation) | (stream[j] >> ((8 - rotation) % 8)));
			if (rotated & (0x80 >> (n % 8)))
				byte = (qb_ubyte)(byte | (0x80 >> plane));
		}
		return byte;
	}

	// The delta stage: sign-and-magnitude differences (0x80 stays 0x80)
	// subtracted from a running byte.
	qb_ubyte subtractDelta(qb_ubyte sum, qb_ubyte delta)
	{
		const qb_sint32 value = (delta & 0x80) && delta != 0x80 ? -(delta & 0x7F) : delta;
		return (qb_ubyte)(sum - value);
	}

	// The most packed bytes that the first `kept` of `size` sample bytes
	// can need. Sample byte k gathers stream bits plane × size + k of the
	// planes 0..7: the last stream byte the kept bytes reach is
	// (7 × size + kept − 1) / 8, and the packer's worst case spends
	// MOST_PACKED_BYTES_A_STREAM_BYTE on each stream byte up to it. Packed
	// bytes past those give nothing the sample keeps.
	qb_uint64 mostPackedBytes(qb_uint64 size, qb_uint64 kept)
	{
		const qb_uint64 lastBit = (BITS_A_BYTE - 1) * size + kept - 1;
		return MOST_PACKED_BYTES_A_STREAM_BYTE * (lastBit / BITS_A_BYTE + 1);
	}

	qb_sint32 loadPackedSample(XModule& module, XMFileBase& file, TXMSample& sample)
	{
		qb_ubyte head[PACKED_HEADER_SIZE];
		file.readRecord(head, PACKED_HEADER_SIZE);
		const qb_uint32 unpacked = std::min(LittleEndian::GET_DWORD(head), XModule::MAX_SAMPLE_BYTES);
		const qb_uint32 held = file.heldBytes(LittleEndian::GET_DWORD(head + 4));
		const qb_uint32 width = sample.is16Bit() ? 2 : 1;
		// What d bytes hold of the sample, and no more than the packed bytes
		// can give: a larger d is a damaged header, and the sample bytes
		// past what the stream reaches would all repeat the last one.
		const qb_uint64 reachable = std::min<qb_uint64>(unpacked, held * MOST_BYTES_A_PACKED_BYTE);
		sample.length = (qb_uint32)std::min<qb_uint64>(sample.length, reachable / width);
		if (sample.length == 0)
		{
			LoaderToolkit::skipFileBytes(file, held);
			return MODULE_LOAD_OK;
		}
		const qb_uint32 bytes = sample.length * width;
		const qb_uint32 packed = (qb_uint32)std::min<qb_uint64>(held, mostPackedBytes(unpacked, bytes));
		std::vector<qb_ubyte> block((size_t)packed + PACKED_HEADER_SIZE);
		std::memcpy(block.data(), head, PACKED_HEADER_SIZE);
		// The unpacked size as far as a sample may reach, the packed bytes
		// as far as the sample can need them.
		storeDword(block.data(), unpacked);
		storeDword(block.data() + 4, packed);
		file.readRecord(block.data() + PACKED_HEADER_SIZE, packed);
		LoaderToolkit::skipFileBytes(file, held - packed);
		sample.data = module.allocSampleMem(bytes);
		if (!sample.data)
			return MODULE_LOAD_OUT_OF_MEMORY;
		AMSCommon::UnpackMethod1(block.data(), (qb_uint32)block.size(), sample.data, bytes);
		if (sample.is16Bit())
		{
			for (qb_uint32 i = 0; i < sample.length; i++)
				XModule::SampleLoader::storeWord(sample.data, i, LittleEndian::GET_WORD(sample.data + i * 2));
		}
		return MODULE_LOAD_OK;
	}
}

void AMSCommon::convertAMSEffects(qb_ubyte& effect, qb_ubyte& operand)
{
	switch (effect)
	{
		case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:
		case 0x09: case 0x0A: case 0x0B: case 0x0D: case 0x0F:
			break;
		case 0x08: operand = operand < 15 ? (qb_ubyte)(operand * 16) : 0xFF; break;
		case 0x0C: operand = LoaderToolkit::scaleVolume127(operand); break;
		case 0x0E: convertExtended(effect, operand); break;
		case 0x10:
			if (operand <= 2)
				effect = EffectPlayDirection;
			else
				effect = operand = 0;
			break;
		case 0x11: effect = EffectExtraFinePortamentoUp; break;
		case 0x12: effect = EffectExtraFinePortamentoDown; break;
		case 0x13: effect = EffectMultiRetrigger; break;
		case 0x18: operand = (qb_ubyte)((operand << 4) | (operand >> 4)); break;
		case 0x1A: convertVolumeSlide(effect, operand); break;
		case 0x1C:
			effect = EffectSetInstrumentVolume;
			operand = LoaderToolkit::scaleVolume127(operand);
			break;
		case 0x1E: convertFineCommand(effect, operand); break;
		case 0x20: effect = EffectKeyOffAtTick; break;
		case 0x21: effect = EffectPortamentoUp; break;
		case 0x22: effect = EffectPortamentoDown; break;
		case 0x2A: convertPanningSlide(effect, operand); break;
		case 0x2C:
			effect = EffectSetGlobalVolume;
			operand = LoaderToolkit::scaleVolume127(operand);
			break;
		default: effect = operand = 0; break;
	}
}

void AMSCommon::setSampleSound(TXMSample& sample, qb_ubyte finetuneAndPanning, qb_uint32 rate, qb_sbyte relativeNote, qb_ubyte volume)
{
	const qb_ubyte panning = finetuneAndPanning >> 4;
	sample.panning = 128;
	if (panning)
	{
		sample.flags |= TXMSample::FLAG_SET_PANNING;
		// Nibble 15 would give 268: full right.
		sample.panning = panning == PANNING_FULL_RIGHT ? 255 : (qb_ubyte)(((panning - 1) * 1259226) >> 16);
	}
	const qb_sint64 c4 = XModule::getc4spd(relativeNote, XModule::modfinetunes[finetuneAndPanning & 0x0F]);
	XModule::convertc4spd((qb_uint32)(c4 * (qb_sint64)rate / C4_RATE), &sample.finetune, &sample.relativeNote);
	sample.volume = LoaderToolkit::scaleVolume127(volume);
}

void AMSCommon::decodePattern(ByteCursor& events, TXMPattern& pattern, qb_uint32 columns, NoteConverter convertNote)
{
	std::vector<qb_ubyte> row(pattern.rowSize());
	std::vector<qb_ubyte> dropped(pattern.cellSize());
	qb_uint32 rowIndex = 0;
	while (!events.atEnd())
	{
		const qb_ubyte what = events.u8();
		if (what != ROW_END)
		{
			const qb_uint32 channel = what & CHANNEL_MASK;
			const TXMCell cell(channel < pattern.channels ? &row[channel * pattern.cellSize()] : dropped.data());
			bool effects = true;
			if (!(what & EVENT_NO_NOTE))
			{
				const qb_ubyte note = events.u8();
				cell.note() = convertNote(note & 0x7F);
				cell.instrument() = events.u8();
				effects = (note & NOTE_HAS_EFFECTS) != 0;
			}
			if (effects)
				readEffects(events, cell, columns);
			if (events.overrun() || !(what & EVENT_ENDS_ROW))
				continue;
		}
		if (rowIndex < pattern.rows)
			std::memcpy(pattern.cell(rowIndex, 0), row.data(), row.size());
		std::fill(row.begin(), row.end(), 0);
		rowIndex++;
	}
}

qb_uint32 AMSCommon::UnpackMethod1(const qb_ubyte* block, qb_uint32 blockSize, qb_ubyte* out, qb_uint32 outSize)
{
	if (blockSize < PACKED_HEADER_SIZE)
		return 0;
	const qb_uint32 size = std::min(LittleEndian::GET_DWORD(block), XModule::MAX_SAMPLE_BYTES);
	const qb_uint32 packed = std::min(LittleEndian::GET_DWORD(block + 4), blockSize - PACKED_HEADER_SIZE);
	const std::vector<qb_ubyte> stream = expandRuns(block + PACKED_HEADER_SIZE, packed, block[8], size);
	// From byte 8 × (stream length) on every delta is gathered from the
	// zeros past the stream: the values stay where they are.
	const qb_uint32 wanted = std::min(size, outSize);
	const qb_uint32 computed = (qb_uint32)std::min<qb_uint64>(wanted, 8 * (qb_uint64)stream.size());
	qb_ubyte sum = 0;
	for (qb_uint32 k = 0; k < computed; k++)
	{
		sum = subtractDelta(sum, gatherBitPlanes(stream, size, k));
		out[k] = sum;
	}
	std::fill(out + computed, out + wanted, sum);
	return size;
}

qb_sint32 AMSCommon::loadAMSSamples(XModule* module, XMFileBase& file)
{
	for (qb_uint32 s = 0; s < module->header.sampleCount && s < XModule::MAX_SAMPLES; s++)
	{
		TXMSample& sample = module->samples[s];
		qb_sint32 result = MODULE_LOAD_OK;
		if (sample.flags & FLAG_SHADOW)
			continue;
		if (sample.flags & FLAG_PACKED)
			result = loadPackedSample(*module, file, sample);
		else if (sample.length > 0)
			result = module->loadModuleSample(file, (qb_sint32)s);
		if (result != MODULE_LOAD_OK)
			return result;
	}
	return MODULE_LOAD_OK;
}

std::string AMSCommon::readName(XMFileBase& file)
{
	const qb_uint32 length = file.readByte();
	char text[256] = {0};
	file.readRecord(text, length);
	return std::string(text, std::min(std::strlen(text), (size_t)NAME_SIZE));
}

void AMSCommon::readOrders(XMFileBase& file, XModule& module, qb_uint32 count)
{
	// Every stored word is read; a count of 256 or more keeps 255.
	const qb_uint32 kept = std::min(count, MAX_ORDER_COUNT);
	for (qb_uint32 i = 0; i < count && file.bytesLeft() >= 2; i++)
	{
		const qb_uword order = file.readWord();
		if (i < kept)
			module.header.orders[i] = (qb_ubyte)order;
	}
	module.header.orderCount = (qb_uword)kept;
}
