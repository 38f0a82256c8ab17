/*
 * Reads and writes IFF 8SVX and 16SV sample files. getNumChannels walks the chunks only to see
 * that a sample FORM, a VHDR and a BODY appear. loadSample walks again, collecting the voice
 * header and the NAME and ANNO text, and decodes the BODY through readBody into a new block. That
 * block replaces the sample's data only after the walk succeeded. A BODY met before any VHDR is
 * skipped, since decoding needs the compression code. saveSample writes a FORM with NAME, VHDR and
 * an uncompressed BODY into a temporary file that SafeSave commits.
 */
#include "quibbplay/samples/SampleLoaderIFF.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/ChunkWalker.h"
#include "quibbplay/core/SafeSave.h"
#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
	const qb_uint32 VHDR_SIZE = 20;
	const qb_uint32 NAME_CHUNK_SIZE = 22;
	// FORM size of a written file without its data: form type, NAME, VHDR
	// and the BODY header.
	const qb_uint32 FORM_BASE_SIZE = 70;
	const qb_uint32 SAMPLE_NAME_SIZE = 32;
	// Full volume in a VHDR. Loading scales it to 0..255, so 0x8000 gives 127.
	const qb_uint32 FULL_VOLUME = 0x10000;
	const qb_ubyte WRITTEN_OCTAVES = 1;
	// A compressed BODY: a pad byte, the start value, then two codes a byte.
	const qb_uint32 COMPRESSED_HEADER_SIZE = 2;

	// Each table is indexed by one 4-bit code. Both tables add 0 at code 8, and each sum wraps
	// within a byte.
	const qb_sbyte fibonacciDeltas[16] = {-34, -21, -13, -8, -5, -3, -2, -1, 0, 1, 2, 3, 5, 8, 13, 21};
	const qb_sbyte exponentialDeltas[16] = {-128, -64, -32, -16, -8, -4, -2, -1, 0, 1, 2, 4, 8, 16, 32, 64};

	// Text of a NAME or ANNO chunk, as far as a sample name can hold it.
	struct TText
	{
		bool found;
		// One byte longer than a sample name, so the text stays terminated even when the chunk
		// fills all 32 bytes.
		char text[SAMPLE_NAME_SIZE + 1];

		// Zeroing first pads a short chunk. Bytes past 32 stay unread, and the walker's skip
		// passes them. found is false for a chunk that starts with a zero byte.
		void read(XMFile& file, qb_uint32 size)
		{
			std::memset(text, 0, sizeof(text));
			file.read(text, 1, (qb_sint32)std::min(size, SAMPLE_NAME_SIZE));
			found = text[0] != 0;
		}
	};

	// Most significant byte first: 70 is written as 00 00 00 46.
	void writeBigDword(XMFile& file, qb_uint32 value)
	{
		const qb_ubyte bytes[4] = {(qb_ubyte)(value >> 24), (qb_ubyte)(value >> 16), (qb_ubyte)(value >> 8), (qb_ubyte)value};
		file.write(bytes, 1, 4);
	}

	void writeBigWord(XMFile& file, qb_uword value)
	{
		const qb_ubyte bytes[2] = {(qb_ubyte)(value >> 8), (qb_ubyte)value};
		file.write(bytes, 1, 2);
	}
}

// The decoded data of a BODY chunk.
struct SampleLoaderIFF::TBody
{
	qb_ubyte* block;
	// Data bytes (8-bit: values; 16-bit: twice the values).
	qb_uint32 bytes;
};

SampleLoaderIFF::SampleLoaderIFF(const SYSCHAR* fileName, XModule& song) :
	SampleLoaderAbstract(fileName, song)
{
}

bool SampleLoaderIFF::identifySample()
{
	return getNumChannels() != 0;
}

// Compares exactly four bytes of the tag.
bool SampleLoaderIFF::isSampleForm(const char* formType)
{
	return std::memcmp(formType, "8SVX", 4) == 0 || std::memcmp(formType, "16SV", 4) == 0;
}

qb_sint32 SampleLoaderIFF::getNumChannels()
{
	XMFile file(fileName);
	if (!file.isOpen() || !ChunkWalker::startsWith(file, "FORM"))
		return 0;
	// A FORM header is not skipped: after its type tag the walk goes on inside it, which is how
	// VHDR and BODY are reached. The loop stops once all three were seen, or when a header or skip
	// fails.
	ChunkWalker walker(file, true);
	bool form = false, voiceHeader = false, body = false;
	while (!(form && voiceHeader && body) && walker.readHeader())
	{
		if (walker.is("FORM"))
		{
			char formType[ChunkWalker::TAG_SIZE];
			if (!walker.readTag(formType))
				break;
			form = form || isSampleForm(formType);
			continue;
		}
		voiceHeader = voiceHeader || walker.is("VHDR");
		body = body || walker.is("BODY");
		if (!walker.skip())
			break;
	}
	return form && voiceHeader && body ? 1 : 0;
}

// The caller has checked that the chunk holds at least 20 bytes. Fields are big-endian at offsets
// 0, 4, 8, 12, 14, 15 and 16.
void SampleLoaderIFF::readVoiceHeader(XMFile& file, TVoiceHeader& header)
{
	qb_ubyte bytes[VHDR_SIZE];
	file.readRecord(bytes, VHDR_SIZE);
	header.oneShotSamples = BigEndian::GET_DWORD(bytes);
	header.repeatSamples = BigEndian::GET_DWORD(bytes + 4);
	header.samplesPerCycle = BigEndian::GET_DWORD(bytes + 8);
	header.samplesPerSecond = BigEndian::GET_WORD(bytes + 12);
	header.octaves = bytes[14];
	header.compression = bytes[15];
	header.volume = BigEndian::GET_DWORD(bytes + 16);
}

// Reads a BODY of `size` bytes (of which the file may hold fewer). 0 with
// the data in `body`, 0 without data for a coding this class cannot read,
// -7 or -8.
qb_sint32 SampleLoaderIFF::readBody(XMFile& file, qb_uint32 size, bool sixteenBit, TVoiceHeader& header, TBody& body)
{
	// What the file really holds of the BODY, which can be less than its stated size.
	const qb_uint32 present = file.heldBytes(size);
	const qb_uint64 maxBytes = XModule::MAX_SAMPLE_BYTES;

	if (header.compression == COMPRESSION_NONE)
	{
		// The one-shot count is also the least data size; what the BODY
		// lacks stays silent. A BODY is never longer than the file holds.
		qb_uint32 bytes = (qb_uint32)std::min<qb_uint64>(std::max(present, header.oneShotSamples), maxBytes);
		header.oneShotSamples = std::max(header.oneShotSamples, size);
		// Example: with 1000 bytes present and a one-shot count of 1200, the block has 1200 bytes;
		// 1000 are read and the last 200 stay zero. For 16-bit data an odd count such as 1201
		// drops to 1200.
		if (sixteenBit)
			bytes &= ~1u;
		body.block = SampleBlock::allocate(bytes);
		if (!body.block)
			return MODULE_LOAD_OUT_OF_MEMORY;
		std::memset(body.block, 0, bytes);
		const qb_uint32 values = sixteenBit ? bytes / 2 : bytes;
		XModule::loadSample(file, body.block, std::min(present, bytes), values, sixteenBit ? XModule::DECODE_16BIT : 0);
		body.bytes = bytes;
		return MODULE_LOAD_OK;
	}

	// 16-bit compressed data and unknown codes give no block. loadSample then walks on and reports
	// -8 unless a later BODY yields data.
	if (sixteenBit || header.compression > COMPRESSION_EXPONENTIAL)
		return MODULE_LOAD_OK;
	if (present < COMPRESSED_HEADER_SIZE)
		return MODULE_LOAD_MALFORMED;

	// Each packed byte after the header gives two values. Capping at half the largest sample plus
	// the header keeps the values within that limit; 10 packed bytes give 16 values.
	const qb_uint32 packed = (qb_uint32)std::min<qb_uint64>(present, maxBytes / 2 + COMPRESSED_HEADER_SIZE);
	qb_ubyte* codes = new (std::nothrow) qb_ubyte[packed];
	if (!codes)
		return MODULE_LOAD_OUT_OF_MEMORY;
	file.read(codes, 1, (qb_sint32)packed);
	const qb_uint32 values = 2 * (packed - COMPRESSED_HEADER_SIZE);
	body.block = SampleBlock::allocate(values);
	if (!body.block)
	{
		delete[] codes;
		return MODULE_LOAD_OUT_OF_MEMORY;
	}
	const qb_sbyte* deltas = header.compression == COMPRESSION_FIBONACCI ? fibonacciDeltas : exponentialDeltas;
	// Byte 0 is padding and byte 1 the start value, which is not itself stored. Each value is the
	// previous one plus a delta, high nibble first. Example: from start 0, code 0x97 gives +1 then
	// -1, so the values are 1 and 0.
	qb_ubyte x = codes[1];
	for (qb_uint32 i = 0; i < values; i++)
	{
		const qb_ubyte code = codes[COMPRESSED_HEADER_SIZE + i / 2];
		x = (qb_ubyte)(x + deltas[(i & 1) ? (code & 15) : (code >> 4)]);
		body.block[i] = x;
	}
	delete[] codes;
	header.oneShotSamples = std::max(header.oneShotSamples, values);
	body.bytes = values;
	return MODULE_LOAD_OK;
}

// An index outside the table, a file that cannot be opened or one not starting with FORM gives -8.
qb_sint32 SampleLoaderIFF::loadSample(qb_sint32 index, qb_sint32 channel)
{
	TXMSample* sample = sampleAt(index);
	XMFile file(fileName);
	if (!sample || !file.isOpen() || !ChunkWalker::startsWith(file, "FORM"))
		return MODULE_LOAD_MALFORMED;

	ChunkWalker walker(file, true);
	bool form = false, sixteenBit = false, voiceHeaderFound = false;
	TVoiceHeader voiceHeader = {};
	TText name = {}, annotation = {};
	TBody body = {};
	qb_sint32 result = MODULE_LOAD_OK;
	// The walk ends at the first complete set of sample FORM, VHDR and decoded BODY. Only the
	// first sample FORM decides between 8 and 16 bits.
	while (!(form && voiceHeaderFound && body.block) && walker.readHeader())
	{
		if (walker.is("FORM"))
		{
			char formType[ChunkWalker::TAG_SIZE];
			if (!walker.readTag(formType))
				break;
			if (!form && isSampleForm(formType))
			{
				form = true;
				sixteenBit = std::memcmp(formType, "16SV", 4) == 0;
			}
			continue;
		}
		if (walker.is("VHDR"))
		{
			// A short VHDR would leave fields unread, so it ends the load as malformed.
			if (walker.size() < VHDR_SIZE)
			{
				result = MODULE_LOAD_MALFORMED;
				break;
			}
			readVoiceHeader(file, voiceHeader);
			voiceHeaderFound = true;
		}
		else if (walker.is("NAME"))
			name.read(file, walker.size());
		else if (walker.is("ANNO"))
			annotation.read(file, walker.size());
		else if (walker.is("BODY") && voiceHeaderFound)
		{
			result = readBody(file, walker.size(), sixteenBit, voiceHeader, body);
			if (result != MODULE_LOAD_OK)
				break;
		}
		if (!walker.skip())
			break;
	}

	if (result == MODULE_LOAD_OK && !(form && voiceHeaderFound && body.block))
		result = MODULE_LOAD_MALFORMED;
	// Up to here the sample is untouched; on any failure only the new block is released.
	if (result != MODULE_LOAD_OK)
	{
		SampleBlock::release(body.block);
		return result;
	}
	if (!replaceSampleData(*sample, body.block))
		return MODULE_LOAD_OUT_OF_MEMORY;

	// 16SV sizes in the BODY and VHDR are counted in bytes, so they are halved: 2000 bytes give
	// 1000 values, and a loop start of 400 becomes 200.
	const qb_uint32 shift = sixteenBit ? 1 : 0;
	sample->length = body.bytes >> shift;
	sample->loopStart = voiceHeader.repeatSamples >> shift;
	sample->loopLength = voiceHeader.samplesPerCycle >> shift;
	// A loop is set only for a nonzero cycle length.
	sample->type = (sixteenBit ? TXMSample::TYPE_16BIT : 0) | (sample->loopLength ? TXMSample::TYPE_LOOP_FORWARD : 0);
	sample->volume = (qb_ubyte)std::min<qb_uint64>((qb_uint64)voiceHeader.volume * 255 / FULL_VOLUME, 255);
	sample->panning = 0x80;
	sample->flags = TXMSample::FLAG_SET_VOLUME | TXMSample::FLAG_SET_PANNING;
	XModule::convertc4spd(voiceHeader.samplesPerSecond, &sample->finetune, &sample->relativeNote);
	// NAME wins over ANNO, and either wins over the preferred default name.
	nameToSample(name.found ? name.text : annotation.found ? annotation.text : preferredDefaultName, sample);
	return MODULE_LOAD_OK;
}

qb_sint32 SampleLoaderIFF::saveSample(const SYSCHAR* fileName, qb_sint32 index)
{
	TXMSample* sample = sampleAt(index);
	SafeSave save(fileName);
	if (!sample || !save.tempPath())
		return RESULT_WRITE_FAILED;
	XMFile file(save.tempPath(), true);

	const qb_uint32 width = sample->is16Bit() ? 2 : 1;
	const qb_uint32 dataBytes = sample->writableLength() * width;
	const bool looping = sample->hasLoop();

	file.writeString("FORM");
	// 70 = form type 4 + NAME 8 + 22 + VHDR 8 + 20 + BODY header 8; the data follows.
	writeBigDword(file, FORM_BASE_SIZE + dataBytes);
	file.writeString(sample->is16Bit() ? "16SV" : "8SVX");
	file.writeString("NAME");
	writeBigDword(file, NAME_CHUNK_SIZE);
	// Only the first 22 of the 32 name bytes are written.
	file.write(sample->name, 1, NAME_CHUNK_SIZE);
	file.writeString("VHDR");
	writeBigDword(file, VHDR_SIZE);
	// The one-shot size covers all data, and the loop counts are in bytes, the inverse of the
	// halving on load.
	writeBigDword(file, dataBytes);
	writeBigDword(file, looping ? sample->loopStart * width : 0);
	writeBigDword(file, looping ? sample->loopLength * width : 0);
	// The rate is cut to 16 bits, the width of the field.
	writeBigWord(file, (qb_uword)XModule::getc4spd(sample->relativeNote, sample->finetune));
	file.writeByte(WRITTEN_OCTAVES);
	file.writeByte(COMPRESSION_NONE);
	// 255 gives 0x10000; 128 gives 32896.
	writeBigDword(file, sample->volume * FULL_VOLUME / 255);
	file.writeString("BODY");
	writeBigDword(file, dataBytes);
	sample->writeValues(file, false);
	return save.commit(file) ? MODULE_LOAD_OK : RESULT_WRITE_FAILED;
}
