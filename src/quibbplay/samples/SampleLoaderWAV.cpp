/*
 * Reads and writes RIFF WAVE sample files. findFormat checks the RIFF and WAVE tags and walks to
 * the fmt chunk, which parseFMTChunk validates; getNumChannels uses only this. loadSample
 * continues the walk from behind the fmt chunk. It decodes each data chunk with parseDATAChunk
 * through readFrames, using the decoder that matches the value width, and keeps the last smpl loop
 * to apply once the walk ends. saveSample writes mono PCM, with a smpl chunk when the sample
 * loops, into a temporary file that SafeSave commits.
 */
#include "quibbplay/samples/SampleLoaderWAV.h"

#include "quibbplay/core/ChunkWalker.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/SafeSave.h"
#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"

#include <cmath>
#include <cstring>

namespace
{
	// The six fields parseFMTChunk reads: 2+2+4+4+2+2 bytes.
	const qb_uint32 FMT_MIN_SIZE = 16;
	// An extensible fmt chunk: 16 bytes, the extension size, valid bits,
	// channel mask, then the 16-byte sub-format GUID.
	const qb_uint32 FMT_EXTENSIBLE_SIZE = 40;
	// Extension size (2), valid bits (2) and channel mask (4) come before the GUID, whose first
	// word is the format code.
	const qb_uint32 EXTENSION_SKIP = 8;
	// Compared with the 14 GUID bytes after its first word.
	const qb_ubyte GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
	// 36 = WAVE tag 4 + fmt header 8 + 16 + data header 8.
	const qb_uint32 RIFF_BASE_SIZE = 36;
	// Nine sampler dwords and one loop of six: 15 × 4 = 60.
	const qb_uint32 SMPL_CHUNK_SIZE = 60;
	const qb_uint32 SMPL_TOTAL_SIZE = SMPL_CHUNK_SIZE + ChunkWalker::HEADER_SIZE;
	// Sample period = this value divided by the rate: 8363 gives 119574.
	const qb_uint32 SAMPLER_PERIOD_BASE = 1000000000;
	const qb_uint32 LOOP_TYPE_FORWARD = 0;
	const qb_uint32 LOOP_TYPE_PINGPONG = 1;
	// Unsigned 8-bit data become signed by this XOR (and back on writing).
	const qb_ubyte UNSIGNED_XOR_8BIT = 0x7F;
	const float FLOAT_SCALE = 32767.0f;

	qb_sint32 decodeUnsigned8(const qb_ubyte* bytes) { return (qb_sbyte)(bytes[0] ^ UNSIGNED_XOR_8BIT); }
	qb_sint32 decodeSigned16(const qb_ubyte* bytes) { return (qb_sword)LittleEndian::GET_WORD(bytes); }
	// 24 and 32-bit integers keep their upper 16 bits.
	qb_sint32 decodeSigned24(const qb_ubyte* bytes) { return (qb_sword)LittleEndian::GET_WORD(bytes + 1); }
	qb_sint32 decodeSigned32(const qb_ubyte* bytes) { return (qb_sword)LittleEndian::GET_WORD(bytes + 2); }

	// Values beyond -1..1 clip at the 16-bit range instead of wrapping.
	qb_sint32 decodeFloat32(const qb_ubyte* bytes)
	{
		// The bits are copied into a float rather than converted. Scaling truncates toward zero:
		// 0.5 gives 16383, and -1.0 gives -32767.
		qb_uint32 raw = LittleEndian::GET_DWORD(bytes);
		float value;
		std::memcpy(&value, &raw, sizeof(value));
		float scaled = value * FLOAT_SCALE;
		// The negated test also catches NaN, which becomes 0. Values of -32768 and below, minus
		// infinity included, give -32768.
		if (!(scaled > -32768.0f))
			return std::isnan(scaled) ? 0 : -32768;
		if (scaled > 32767.0f)
			return 32767;
		return (qb_sint32)scaled;
	}
}

const char* const SampleLoaderWAV::channelNames[2] = {"Left", "Right"};

SampleLoaderWAV::SampleLoaderWAV(const SYSCHAR* fileName, XModule& song) :
	SampleLoaderAbstract(fileName, song)
{
}

bool SampleLoaderWAV::identifySample()
{
	return getNumChannels() != 0;
}

// parseFMTChunk admits only 1 or 2 channels, so a readable file returns one of those.
qb_sint32 SampleLoaderWAV::getNumChannels()
{
	XMFile file(fileName);
	TWAVHeader header;
	if (!file.isOpen() || !findFormat(file, header))
		return 0;
	return header.channels;
}

const char* SampleLoaderWAV::getChannelName(qb_sint32 index)
{
	// Any other index gives the shared empty name.
	return index == 0 || index == 1 ? channelNames[index] : emptyChannelName;
}

bool SampleLoaderWAV::findFormat(XMFile& file, TWAVHeader& header)
{
	// Zeroing leaves dataTag and dataSize empty until loadSample finds a data chunk.
	std::memset(&header, 0, sizeof(header));
	if (!file.readRecord(header.riffTag, sizeof(header.riffTag)))
		return false;
	header.riffSize = file.readDword();
	if (!file.readRecord(header.waveTag, sizeof(header.waveTag)))
		return false;
	if (std::memcmp(header.riffTag, "RIFF", 4) != 0 || std::memcmp(header.waveTag, "WAVE", 4) != 0)
		return false;

	ChunkWalker walker(file, false);
	// Chunks before fmt are skipped. A data chunk placed there is never loaded, because
	// loadSample's walk starts behind fmt.
	while (walker.readHeader())
	{
		if (walker.is("fmt "))
		{
			std::memcpy(header.fmtTag, "fmt ", 4);
			header.fmtSize = walker.size();
			return parseFMTChunk(file, header) == MODULE_LOAD_OK && walker.skip();
		}
		if (!walker.skip())
			return false;
	}
	return false;
}

qb_sint32 SampleLoaderWAV::parseFMTChunk(XMFile& file, TWAVHeader& header)
{
	// Fewer than 16 bytes cannot hold the fields read below.
	if (header.fmtSize < FMT_MIN_SIZE)
		return MODULE_LOAD_MALFORMED;
	header.format = file.readWord();
	header.channels = file.readWord();
	header.sampleRate = file.readDword();
	header.byteRate = file.readDword();
	header.blockAlign = file.readWord();
	header.bitsPerSample = file.readWord();
	const qb_uword bits = header.bitsPerSample;
	// Many programs write 24- and 32-bit data in the extensible form; its
	// sub-format names the same PCM or float coding.
	if (header.format == FORMAT_EXTENSIBLE && header.fmtSize >= FMT_EXTENSIBLE_SIZE)
	{
		// The extension is read only when the chunk has at least 40 bytes. A shorter extensible
		// chunk keeps format 0xFFFE and fails the check below.
		qb_ubyte extension[EXTENSION_SKIP + 16];
		if (!file.readRecord(extension, sizeof(extension)) ||
			std::memcmp(extension + EXTENSION_SKIP + 2, GUID_TAIL, sizeof(GUID_TAIL)) != 0)
			return MODULE_LOAD_MALFORMED;
		header.format = LittleEndian::GET_WORD(extension + EXTENSION_SKIP);
	}
	if (header.format != FORMAT_PCM && header.format != FORMAT_FLOAT)
		return MODULE_LOAD_MALFORMED;
	if (header.channels != 1 && header.channels != 2)
		return MODULE_LOAD_MALFORMED;
	if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
		return MODULE_LOAD_MALFORMED;
	return MODULE_LOAD_OK;
}

qb_sint32 SampleLoaderWAV::parseDATAChunk(XMFile& file, TWAVHeader& header, qb_sint32 index, qb_sint32 channel)
{
	TXMSample* sample = sampleAt(index);
	if (!sample)
		return MODULE_LOAD_MALFORMED;

	TFrameLayout layout;
	layout.channels = header.channels;
	layout.bytesPerValue = header.bitsPerSample / 8;
	// Every width above 8 bits ends as a 16-bit sample.
	layout.sixteenBit = header.bitsPerSample != 8;
	layout.mixRule = MixRuleShift;
	switch (header.bitsPerSample)
	{
		case 8: layout.decode = decodeUnsigned8; break;
		case 16: layout.decode = decodeSigned16; break;
		case 24: layout.decode = decodeSigned24; break;
		default:
			layout.decode = header.format == FORMAT_FLOAT ? decodeFloat32 : decodeSigned32;
			// Float data mix by division, all others by shift. A frame of -1 and 0 sums to -1,
			// which shifts to -1 but divides to 0.
			if (header.format == FORMAT_FLOAT)
				layout.mixRule = MixRuleDivide;
			break;
	}

	// An empty data chunk is no sample: loading on would put a later loop
	// onto the old data.
	const qb_uint32 frameSize = layout.channels * layout.bytesPerValue;
	// Stereo 24-bit frames take 6 bytes, so a 5-byte chunk counts as empty. The chunk's stated
	// size may exceed the file; readFrames caps the count.
	if (header.dataSize / frameSize == 0)
		return MODULE_LOAD_MALFORMED;

	qb_uint32 length = 0;
	qb_ubyte* block = readFrames(file, header.dataSize / frameSize, layout, channel, length);
	// A block holding no values is released and the load fails. A null block goes on to
	// storeFrames, which reports -7.
	if (length == 0 && block)
	{
		SampleBlock::release(block);
		return MODULE_LOAD_MALFORMED;
	}
	const qb_sint32 result = storeFrames(*sample, block, length, layout.sixteenBit, header.sampleRate);
	if (result != MODULE_LOAD_OK)
		return result;
	// storeFrames left the sample without a loop; here volume is set to full and panning to
	// centre.
	sample->flags = TXMSample::FLAG_SET_VOLUME | TXMSample::FLAG_SET_PANNING;
	sample->volume = 255;
	sample->panning = 128;
	return MODULE_LOAD_OK;
}

qb_sint32 SampleLoaderWAV::parseSMPLChunk(XMFile& file, TWAVHeader& header, TSamplerChunk& sampler, TSampleLoop& loop)
{
	// Only the first loop is read; further loops and sampler data are left for the walker's skip.
	// The result is always 0.
	qb_uint32 values[9];
	file.readDwords(values, 9);
	sampler.manufacturer = values[0];
	sampler.product = values[1];
	sampler.samplePeriod = values[2];
	sampler.midiUnityNote = values[3];
	sampler.midiPitchFraction = values[4];
	sampler.smpteFormat = values[5];
	sampler.smpteOffset = values[6];
	sampler.numSampleLoops = values[7];
	sampler.samplerData = values[8];
	if (sampler.numSampleLoops != 0)
	{
		file.readDwords(values, 6);
		loop.cuePointID = values[0];
		loop.type = values[1];
		loop.start = values[2];
		loop.end = values[3];
		loop.fraction = values[4];
		loop.playCount = values[5];
	}
	return MODULE_LOAD_OK;
}

qb_sint32 SampleLoaderWAV::loadSample(qb_sint32 index, qb_sint32 channel)
{
	TXMSample* sample = sampleAt(index);
	XMFile file(fileName);
	TWAVHeader header;
	if (!sample || !file.isOpen() || !findFormat(file, header))
		return MODULE_LOAD_MALFORMED;

	ChunkWalker walker(file, false);
	bool dataLoaded = false;
	TSamplerChunk sampler = {};
	TSampleLoop loop = {};
	// A smpl chunk may come before or after data: its loop is kept and applied once the walk ends,
	// and a later smpl replaces it. Each data chunk reloads the sample, so the last one that
	// decodes wins.
	while (walker.readHeader())
	{
		if (walker.is("data"))
		{
			std::memcpy(header.dataTag, "data", 4);
			header.dataSize = walker.size();
			qb_sint32 result = parseDATAChunk(file, header, index, channel);
			if (result < 0)
				return result;
			dataLoaded = true;
		}
		else if (walker.is("smpl"))
			parseSMPLChunk(file, header, sampler, loop);
		if (!walker.skip())
			break;
	}
	if (!dataLoaded)
		return MODULE_LOAD_MALFORMED;

	// The loop end counts the first frame behind the loop.
	if (sampler.numSampleLoops != 0)
	{
		// Example: with 1000 values and a loop from 100 to 1200, the end is cut to 1000, giving a
		// loop length of 900. A start at or beyond the end sets no loop.
		qb_uint32 end = loop.end < sample->length ? loop.end : sample->length;
		if (loop.start < end)
		{
			sample->loopStart = loop.start;
			sample->loopLength = end - loop.start;
			// Other loop types set the positions without a loop flag.
			if (loop.type == LOOP_TYPE_FORWARD)
				sample->type |= TXMSample::TYPE_LOOP_FORWARD;
			else if (loop.type == LOOP_TYPE_PINGPONG)
				sample->type |= TXMSample::TYPE_LOOP_PINGPONG;
		}
	}
	return MODULE_LOAD_OK;
}

qb_sint32 SampleLoaderWAV::saveSample(const SYSCHAR* fileName, qb_sint32 index)
{
	TXMSample* sample = sampleAt(index);
	SafeSave save(fileName);
	if (!sample || !save.tempPath())
		return RESULT_WRITE_FAILED;
	XMFile file(save.tempPath(), true);

	const qb_uint32 count = sample->writableLength();
	const qb_uint32 bytesPerValue = sample->is16Bit() ? 2 : 1;
	const qb_uint32 dataSize = count * bytesPerValue;
	const qb_uint32 rate = (qb_uint32)XModule::getc4spd(sample->relativeNote, sample->finetune);
	const bool looping = sample->hasLoop();

	file.writeString("RIFF");
	// 1000 16-bit values without a loop give 2000 + 36 = 2036.
	file.writeDword(dataSize + RIFF_BASE_SIZE + (looping ? SMPL_TOTAL_SIZE : 0));
	file.writeString("WAVE");
	file.writeString("fmt ");
	file.writeDword(FMT_MIN_SIZE);
	file.writeWord(FORMAT_PCM);
	file.writeWord(1);
	file.writeDword(rate);
	// Mono, so the byte rate and block align come from one value's width.
	file.writeDword(rate * bytesPerValue);
	file.writeWord((qb_uword)bytesPerValue);
	file.writeWord((qb_uword)(bytesPerValue * 8));

	if (looping)
	{
		file.writeString("smpl");
		file.writeDword(SMPL_CHUNK_SIZE);
		// The sample period comes first, then a loop count of one. A zero rate writes period 0
		// instead of dividing.
		const qb_uint32 samplerValues[9] = {0, 0, rate ? SAMPLER_PERIOD_BASE / rate : 0, 0, 0, 0, 0, 1, 0};
		file.writeDwords(samplerValues, 9);
		const qb_uint32 loopType = sample->loopKind() == TXMSample::TYPE_LOOP_PINGPONG ? LOOP_TYPE_PINGPONG : LOOP_TYPE_FORWARD;
		// The end is written as the frame behind the loop, the reading loadSample applies.
		const qb_uint32 loopValues[6] = {0, loopType, sample->loopStart, sample->loopStart + sample->loopLength, 0, 0};
		file.writeDwords(loopValues, 6);
	}

	file.writeString("data");
	file.writeDword(dataSize);
	// 8-bit values get the same XOR as on reading.
	sample->writeValues(file, false, UNSIGNED_XOR_8BIT);
	return save.commit(file) ? MODULE_LOAD_OK : RESULT_WRITE_FAILED;
}
