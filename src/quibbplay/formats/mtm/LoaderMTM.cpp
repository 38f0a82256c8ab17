/*
 * Reads a MultiTracker module in file order: header, sample headers, order table, tracks,
 * per-pattern track numbers, comment and sample data. MTMReader runs these steps in sequence and
 * stops at the first failure. Later steps rely on the counts that readHeader decoded. Each track
 * is stored once, and patterns refer to tracks by 1-based number.
 */
#include "quibbplay/formats/mtm/LoaderMTM.h"

#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const qb_uint32 HEADER_SIZE = 66;
	const qb_ubyte VERSION = 0x10;
	const qb_uint32 TITLE_SIZE = 20;
	const qb_uint32 SAMPLE_HEADER_SIZE = 37;
	const qb_uint32 SAMPLE_NAME_SIZE = 22;
	const qb_uint32 ORDER_TABLE_SIZE = 128;
	const qb_uint32 TRACK_SLOTS = 32;
	const qb_uint32 CELL_SIZE = 3;
	const qb_uint32 COMMENT_LINE = 40;
	const qb_uint32 SHORTEST_LOOP = 2;

	struct MTMHeader
	{
		char title[TITLE_SIZE];
		qb_uint32 tracks;
		qb_uint32 patterns;
		qb_uint32 orders;
		qb_uint32 commentLength;
		qb_uint32 samples;
		qb_uint32 rows;
		qb_uint32 channels;
	};

	MTMHeader decodeHeader(const qb_ubyte* bytes)
	{
		MTMHeader header;
		std::memcpy(header.title, bytes + 4, TITLE_SIZE);
		header.tracks = LittleEndian::GET_WORD(bytes + 24);
		// The file stores the pattern count minus one, so byte 0 means one pattern.
		header.patterns = bytes[26] + 1u;
		// The file always stores 128 order bytes, whatever the count says.
		header.orders = std::min<qb_uint32>(bytes[27] + 1u, ORDER_TABLE_SIZE);
		header.commentLength = LittleEndian::GET_WORD(bytes + 28);
		header.samples = bytes[30];
		header.rows = bytes[32];
		header.channels = bytes[33];
		return header;
	}

	// Loop points in bytes; a short loop start is moved to the sample's
	// start, and a loop of two bytes or less plays as none.
	void convertSample(const qb_ubyte* bytes, TXMSample& sample)
	{
		std::memcpy(sample.name, bytes, SAMPLE_NAME_SIZE);
		sample.length = LittleEndian::GET_DWORD(bytes + 22);
		sample.volume = LoaderToolkit::scaleVolume64(bytes[35]);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		// The nibble times 16, wrapped to a signed byte: nibble 8 gives 128, which reads as -128.
		sample.finetune = (qb_sbyte)(qb_ubyte)(bytes[34] * 16);
		LoaderToolkit::fitSampleLoop(sample, LittleEndian::GET_DWORD(bytes + 26), LittleEndian::GET_DWORD(bytes + 30),
			TXMSample::TYPE_LOOP_FORWARD);
		if (sample.loopStart <= SHORTEST_LOOP)
			sample.loopStart = 0;
		if (sample.loopLength <= SHORTEST_LOOP)
		{
			sample.loopLength = 0;
			sample.type = 0;
		}
	}

	void convertCell(const qb_ubyte* bytes, TXMCell cell)
	{
		const qb_ubyte note = bytes[0] >> 2;
		// The note is the top 6 bits of byte 0; a stored 1 becomes note 26.
		cell.note() = note ? LoaderToolkit::sanitizeNote(note + 25) : 0;
		// The instrument's 6 bits are the low 2 bits of byte 0 followed by the high nibble of byte
		// 1.
		cell.instrument() = (qb_ubyte)(((bytes[0] & 3) << 4) | (bytes[1] >> 4));
		cell.effect(0) = bytes[1] & 0x0F;
		cell.operand(0) = bytes[2];
		LoaderToolkit::convertProtrackerEffect(cell.effect(0), cell.operand(0));
		LoaderToolkit::convertExtendedPanning(cell.effect(0), cell.operand(0));
	}

	class MTMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		MTMHeader header;
		std::vector<qb_ubyte> tracks;
		std::vector<qb_ubyte> trackNumbers;

		qb_sint32 readHeader();
		qb_sint32 readSamples();
		qb_sint32 readTracks();
		qb_sint32 buildPatterns();
	};

	qb_sint32 MTMReader::readHeader()
	{
		qb_ubyte bytes[HEADER_SIZE];
		if (!file.readRecord(bytes, HEADER_SIZE) || bytes[3] != VERSION)
			return MODULE_LOAD_MALFORMED;
		header = decodeHeader(bytes);
		// Channels are later stored in a byte per pattern, and a zero row count would give empty
		// tracks.
		if (header.channels == 0 || header.channels > XModule::MAX_CHANNELS || header.rows == 0)
			return MODULE_LOAD_MALFORMED;

		std::memcpy(song.signature, bytes, 3);
		std::memcpy(song.title, header.title, TITLE_SIZE);
		song.flags = TModuleHeader::FLAG_PROTRACKER_RULES;
		song.mainVolume = 255;
		song.speed = 6;
		song.tempo = 125;
		// The instrument count includes empty samples; sampleCount counts only the stored ones.
		song.instrumentCount = (qb_uword)header.samples;
		song.patternCount = (qb_uword)header.patterns;
		song.channelCount = (qb_uword)header.channels;
		return MODULE_LOAD_OK;
	}

	qb_sint32 MTMReader::readSamples()
	{
		qb_uint32 made = 0;
		for (qb_uint32 i = 0; i < header.samples; i++)
		{
			qb_ubyte bytes[SAMPLE_HEADER_SIZE];
			if (!file.readRecord(bytes, SAMPLE_HEADER_SIZE))
				return MODULE_LOAD_MALFORMED;
			std::memcpy(module.instruments[i].name, bytes, SAMPLE_NAME_SIZE);
			// A zero-length sample keeps its instrument name but takes no sample slot, so samples
			// stay packed and instrument i may map to a lower sample index.
			if (LittleEndian::GET_DWORD(bytes + 22) == 0)
				continue;
			convertSample(bytes, module.samples[made]);
			module.setSingleSampleInstrument(i, (qb_sint32)made);
			made++;
		}
		song.sampleCount = (qb_uword)made;
		return MODULE_LOAD_OK;
	}

	// The order table, every track and the track numbers of every pattern
	// must lie in the file before any of them is used.
	qb_sint32 MTMReader::readTracks()
	{
		qb_ubyte orders[ORDER_TABLE_SIZE];
		// Computed in 64 bits: 65535 tracks of 255 rows would pass 32-bit products only at larger
		// counts, but the sum with numberBytes must not wrap.
		const qb_uint64 trackBytes = (qb_uint64)header.tracks * header.rows * CELL_SIZE;
		const qb_uint64 numberBytes = (qb_uint64)header.patterns * TRACK_SLOTS * 2;
		// The size is checked before the vectors are resized, so a bogus count fails instead of
		// allocating.
		if (!file.readRecord(orders, ORDER_TABLE_SIZE) || trackBytes + numberBytes > file.bytesLeft())
			return MODULE_LOAD_MALFORMED;
		// All 128 order bytes are read to move past them, but only the counted entries are kept.
		std::copy_n(orders, header.orders, song.orders);
		song.orderCount = (qb_uword)header.orders;

		tracks.resize((size_t)trackBytes);
		trackNumbers.resize((size_t)numberBytes);
		file.readRecord(tracks.data(), (qb_uint32)trackBytes);
		file.readRecord(trackNumbers.data(), (qb_uint32)numberBytes);
		return MODULE_LOAD_OK;
	}

	qb_sint32 MTMReader::buildPatterns()
	{
		const qb_uint32 trackSize = header.rows * CELL_SIZE;
		for (qb_uint32 p = 0; p < header.patterns; p++)
		{
			TXMPattern& pattern = module.patterns[p];
			if (!pattern.allocate(header.rows, (qb_ubyte)header.channels, 1))
				return MODULE_LOAD_OUT_OF_MEMORY;
			for (qb_uint32 c = 0; c < header.channels; c++)
			{
				// Every pattern has 32 two-byte slots, whatever the channel count: pattern 1,
				// channel 2 reads bytes 68 and 69.
				const qb_uint32 track = LittleEndian::GET_WORD(&trackNumbers[(p * TRACK_SLOTS + c) * 2]);
				// Number 0 marks an empty track; a number past the track count is skipped as well,
				// and both leave the channel as allocated.
				if (track == 0 || track > header.tracks)
					continue;
				const qb_ubyte* cells = &tracks[(size_t)(track - 1) * trackSize];
				for (qb_uint32 row = 0; row < header.rows; row++)
					convertCell(cells + row * CELL_SIZE, pattern.cellAt(row, c));
			}
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 MTMReader::load()
	{
		qb_sint32 result = readHeader();
		if (result == MODULE_LOAD_OK)
			result = readSamples();
		if (result == MODULE_LOAD_OK)
			result = readTracks();
		if (result == MODULE_LOAD_OK)
			result = buildPatterns();
		if (result != MODULE_LOAD_OK)
			return result;
		// The comment lies between the track numbers and the sample data, so it must be read
		// before the samples.
		module.readSongMessageLines(file, header.commentLength, COMMENT_LINE, XModule::MESSAGE_NUL_AS_BLANK);
		result = module.loadModuleSamples(file, XModule::DECODE_UNSIGNED, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;

		std::strcpy(song.tracker, "Multitracker");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderMTM::identifyModule(const qb_ubyte* header)
{
	// Needs both the "MTM" tag and version byte 0x10.
	return std::memcmp(header, "MTM", 3) == 0 && header[3] == VERSION ? "MTM" : nullptr;
}

qb_sint32 LoaderMTM::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<MTMReader>(file, module);
}
