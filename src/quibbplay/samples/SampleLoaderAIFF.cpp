/*
 * Reads AIFF and AIFC sample files. walkChunks scans the FORM container and records the COMM bytes
 * and where the SSND data lie; getNumChannels and loadSample each open and walk the file afresh.
 * loadSample checks the COMM fields, seeks past the SSND offset and picks a decoder for the width
 * and byte order. It then hands the frames to readFrames and storeFrames of the base class, with
 * the 80-bit rate turned into a whole number.
 */
#include "quibbplay/samples/SampleLoaderAIFF.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/ChunkWalker.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>

namespace
{
	const qb_uint32 COMM_SIZE_AIFF = 18;
	const qb_uint32 COMM_SIZE_AIFC = 22;
	const qb_uint32 COMM_CHANNELS = 0;
	const qb_uint32 COMM_FRAMES = 2;
	const qb_uint32 COMM_BITS = 6;
	const qb_uint32 COMM_RATE = 8;
	// The compression tag follows the AIFF fields, so only an AIFC COMM chunk holds it.
	const qb_uint32 COMM_COMPRESSION = 18;
	// SSND: offset and block size, then the frames from 8 + offset on.
	const qb_uint32 SSND_HEADER_SIZE = 8;
	// The extended value is mantissa × 2^(exponent − 16383 − 63), because its 64-bit mantissa
	// keeps the integer bit at the top.
	const qb_sint32 EXTENDED_BIAS = 16383 + 63;

	qb_sint32 decodeSigned8(const qb_ubyte* bytes) { return (qb_sbyte)bytes[0]; }
	qb_sint32 decodeBigEndian16(const qb_ubyte* bytes) { return (qb_sword)BigEndian::GET_WORD(bytes); }
	qb_sint32 decodeLittleEndian16(const qb_ubyte* bytes) { return (qb_sword)LittleEndian::GET_WORD(bytes); }
}

const char* const SampleLoaderAIFF::channelNames[2] = {"Left", "Right"};

SampleLoaderAIFF::SampleLoaderAIFF(const SYSCHAR* fileName, XModule& song) :
	SampleLoaderAbstract(fileName, song)
{
}

bool SampleLoaderAIFF::identifySample()
{
	return getNumChannels() != 0;
}

const char* SampleLoaderAIFF::getChannelName(qb_sint32 index)
{
	// Indices 0 and 1 are named whatever the file's channel count; other indices get the empty
	// name.
	return index == 0 || index == 1 ? channelNames[index] : emptyChannelName;
}

bool SampleLoaderAIFF::walkChunks(XMFile& file, TChunks& chunks)
{
	// Zeroed so that every chunk not found, and the COMM bytes past a short chunk, read as 0.
	std::memset(&chunks, 0, sizeof(chunks));
	if (!ChunkWalker::startsWith(file, "FORM"))
		return false;

	ChunkWalker walker(file, true);
	while (!chunks.complete() && walker.readHeader())
	{
		if (walker.is("FORM"))
		{
			char formType[ChunkWalker::TAG_SIZE];
			if (!walker.readTag(formType))
				break;
			if (!chunks.form && (std::memcmp(formType, "AIFF", 4) == 0 || std::memcmp(formType, "AIFC", 4) == 0))
			{
				chunks.form = true;
				chunks.aifc = formType[3] == 'C';
			}
			// With no skip, the walk goes on just after the form type, among the FORM's own
			// chunks; only the first AIFF or AIFC form type sets form and aifc.
			continue;
		}
		if (walker.is("FVER"))
			chunks.formatVersion = true;
		else if (walker.is("COMM"))
		{
			chunks.common = true;
			chunks.commonSize = walker.size();
			file.read(chunks.commonBytes, 1, (qb_sint32)std::min(walker.size(), COMM_READ_SIZE));
		}
		else if (walker.is("SSND"))
		{
			chunks.soundData = true;
			chunks.soundDataStart = file.pos();
			chunks.soundDataSize = walker.size();
		}
		if (!walker.skip())
			break;
	}
	return true;
}

qb_sint32 SampleLoaderAIFF::getNumChannels()
{
	XMFile file(fileName);
	TChunks chunks;
	if (!file.isOpen() || !walkChunks(file, chunks) || !chunks.complete())
		return 0;
	return BigEndian::GET_WORD(chunks.commonBytes + COMM_CHANNELS);
}

qb_uint32 SampleLoaderAIFF::extendedToRate(const qb_ubyte* extended)
{
	const qb_sint32 exponent = BigEndian::GET_WORD(extended) & 0x7FFF;
	const qb_uint64 mantissa = ((qb_uint64)BigEndian::GET_DWORD(extended + 2) << 32) | BigEndian::GET_DWORD(extended + 6);
	// For 44100 Hz the exponent is 16398 and the mantissa is 0xAC44 followed by 48 zero bits:
	// shift is −48, and mantissa >> 48 gives 44100.
	const qb_sint32 shift = exponent - EXTENDED_BIAS;
	qb_uint64 rate;
	// For a positive shift, a mantissa above MAX_SAMPLE_RATE >> shift is taken as the limit
	// unshifted; capping the shift at 31 keeps shifts of 64 or more defined. A zero mantissa gives
	// 0, which the clamp raises to MIN_SAMPLE_RATE.
	if (mantissa == 0 || shift <= -64)
		rate = 0;
	else if (shift < 0)
		rate = mantissa >> -shift;
	else
		rate = mantissa > (MAX_SAMPLE_RATE >> std::min(shift, 31)) ? MAX_SAMPLE_RATE : mantissa << shift;
	return (qb_uint32)std::max<qb_uint64>(MIN_SAMPLE_RATE, std::min<qb_uint64>(rate, MAX_SAMPLE_RATE));
}

qb_sint32 SampleLoaderAIFF::loadSample(qb_sint32 index, qb_sint32 channel)
{
	TXMSample* sample = sampleAt(index);
	XMFile file(fileName);
	TChunks chunks;
	if (!sample || !file.isOpen() || !walkChunks(file, chunks) || !chunks.complete())
		return MODULE_LOAD_MALFORMED;
	// The size from the chunk header must cover the fields read: 18 bytes, or 22 with the AIFC
	// tag.
	if (chunks.commonSize < (chunks.aifc ? COMM_SIZE_AIFC : COMM_SIZE_AIFF))
		return MODULE_LOAD_MALFORMED;

	const qb_ubyte* common = chunks.commonBytes;
	const qb_uword channels = BigEndian::GET_WORD(common + COMM_CHANNELS);
	const qb_uword bits = BigEndian::GET_WORD(common + COMM_BITS);
	// These checks also keep frameSize between 1 and 4, never 0, for the division below.
	if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16))
		return MODULE_LOAD_MALFORMED;

	// Only uncompressed data: big-endian ("NONE", "twos") or little-endian.
	bool littleEndian = false;
	if (chunks.aifc)
	{
		const char* compression = reinterpret_cast<const char*>(common + COMM_COMPRESSION);
		littleEndian = std::memcmp(compression, "sowt", 4) == 0;
		if (!littleEndian && std::memcmp(compression, "NONE", 4) != 0 && std::memcmp(compression, "twos", 4) != 0)
			return MODULE_LOAD_MALFORMED;
	}

	// The frames start `offset` bytes into the SSND data.
	qb_ubyte soundHeader[SSND_HEADER_SIZE];
	file.seek(chunks.soundDataStart);
	if (chunks.soundDataSize < SSND_HEADER_SIZE || !file.readRecord(soundHeader, SSND_HEADER_SIZE))
		return MODULE_LOAD_MALFORMED;
	const qb_uint32 offset = BigEndian::GET_DWORD(soundHeader);
	const qb_uint32 soundBytes = chunks.soundDataSize - SSND_HEADER_SIZE;
	// Checking offset against soundBytes keeps soundBytes − offset from wrapping.
	if (offset > soundBytes || file.seek(chunks.soundDataStart + SSND_HEADER_SIZE + offset) != 0)
		return MODULE_LOAD_MALFORMED;

	TFrameLayout layout;
	layout.channels = channels;
	layout.bytesPerValue = bits / 8;
	layout.sixteenBit = bits == 16;
	layout.mixRule = MixRuleShift;
	layout.decode = bits == 8 ? decodeSigned8 : littleEndian ? decodeLittleEndian16 : decodeBigEndian16;
	const qb_uint32 frameSize = layout.channels * layout.bytesPerValue;
	// Stereo 16-bit data of 1000 bytes past the offset hold 250 frames, whatever COMM claims;
	// readFrames limits them again by the bytes left in the file.
	const qb_uint32 frames = std::min(BigEndian::GET_DWORD(common + COMM_FRAMES), (soundBytes - offset) / frameSize);

	qb_uint32 length = 0;
	qb_ubyte* block = readFrames(file, frames, layout, channel, length);
	return storeFrames(*sample, block, length, layout.sixteenBit, extendedToRate(common + COMM_RATE));
}
