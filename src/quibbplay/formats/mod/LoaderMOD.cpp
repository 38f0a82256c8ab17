#include "quibbplay/formats/mod/LoaderMOD.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/mod/ModPeriods.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const char* const FORMAT_MOD = "MOD";
	const char* const FORMAT_M15 = "M15";

	const qb_uint32 TITLE_SIZE = 20;
	const qb_uint32 SAMPLE_HEADER_SIZE = 30;
	const qb_uint32 SAMPLE_NAME_SIZE = 22;
	const qb_uint32 ORDER_TABLE_SIZE = 128;
	const qb_uint32 ID_SIZE = 4;
	const qb_uint32 ID_OFFSET = 1080;
	const qb_uint32 ROWS = 64;
	const qb_uint32 CELL_SIZE = 4;
	const qb_uint32 ADPCM_TAG_SIZE = 5;
	const qb_uint32 FULL_VOLUME = 64;

	// A 15-instrument file has song lengths of 1 to 128, order entries up
	// to 127, and at most this many pattern cells that Soundtracker could
	// not have written (a period of no note, a sample above 15).
	const qb_uint32 M15_CHANNELS = 4;
	const qb_uint32 M15_MAX_SONG_LENGTH = 128;
	const qb_ubyte M15_MAX_ORDER_ENTRY = 127;
	const qb_uint32 M15_MAX_FOREIGN_CELLS = 16;
	// 31-instrument files of other trackers that have no ID at 1080 carry
	// one of these here; such a file is no 15-instrument file.
	const qb_uint32 OTHER_LAYOUT_ID_OFFSET = 1464;
	const char OTHER_LAYOUT_IDS[][ID_SIZE] = {{'I', 'T', '1', '0'}, {'M', 'T', 'N', '\0'}};

	// Startrekker's FLT8 stores each 8-channel pattern as two 4-channel
	// patterns, channels 0-3 then 4-7, and names them by even numbers.
	const qb_uint32 FLT8_BLOCK_CHANNELS = 4;
	// Some trackers wrote 8-channel songs under the 4-channel ID "M.K.".
	const qb_uint32 WIDE_MK_CHANNELS = 8;

	// The two layouts differ only in the number of sample headers and the ID.
	struct ModLayout
	{
		qb_uint32 instruments;
		bool hasId;

		qb_uint32 songLengthOffset() const { return TITLE_SIZE + instruments * SAMPLE_HEADER_SIZE; }
		qb_uint32 ordersOffset() const { return songLengthOffset() + 2; }
		qb_uint32 headerSize() const { return ordersOffset() + ORDER_TABLE_SIZE + (hasId ? ID_SIZE : 0); }
	};

	const ModLayout LAYOUT_31 = {31, true};
	const ModLayout LAYOUT_15 = {15, false};

	// The channel IDs, tested in this order.
	const char* const CHANNEL_IDS[] = {
		"M.K.", "M!K!", "FLT4", "FLT8", "OKTA", "OCTA", "FA08", "CD81",
		"1CHN", "2CHN", "3CHN", "4CHN", "5CHN", "6CHN", "7CHN", "8CHN", "9CHN",
		"10CH", "11CH", "12CH", "13CH", "14CH", "15CH", "16CH", "17CH", "18CH", "19CH", "20CH",
		"21CH", "22CH", "23CH", "24CH", "25CH", "26CH", "27CH", "28CH", "29CH", "30CH",
		"31CH", "32CH"};
	const qb_ubyte CHANNEL_ID_COUNTS[] = {
		4, 4, 4, 8, 8, 8, 8, 8,
		1, 2, 3, 4, 5, 6, 7, 8, 9,
		10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
		21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
		31, 32};

	struct ModSampleHeader
	{
		char name[SAMPLE_NAME_SIZE];
		qb_uint32 length;
		qb_ubyte finetune;
		qb_ubyte volume;
		qb_uint32 loopStart;
		qb_uint32 loopLength;
	};

	// Lengths and loop points are stored in 16-bit words.
	ModSampleHeader decodeSampleHeader(const qb_ubyte* bytes)
	{
		ModSampleHeader header;
		std::memcpy(header.name, bytes, SAMPLE_NAME_SIZE);
		header.length = BigEndian::GET_WORD(bytes + 22) * 2u;
		header.finetune = bytes[24] & 0x0F;
		header.volume = bytes[25];
		header.loopStart = BigEndian::GET_WORD(bytes + 26) * 2u;
		header.loopLength = BigEndian::GET_WORD(bytes + 28) * 2u;
		return header;
	}

	// Every entry counts, also those past the song length.
	qb_uint32 patternCountOf(const qb_ubyte* orders)
	{
		return 1u + *std::max_element(orders, orders + ORDER_TABLE_SIZE);
	}

	qb_uint32 patternBytes(qb_uint32 channels)
	{
		return channels * ROWS * CELL_SIZE;
	}

	// Cells that no Soundtracker wrote: a nonzero period that is no note's,
	// or a sample number above 15.
	qb_uint32 countForeignCells(const qb_ubyte* bytes, qb_uint32 size)
	{
		qb_uint32 count = 0;
		for (qb_uint32 i = 0; i + CELL_SIZE <= size; i += CELL_SIZE)
		{
			const qb_ubyte* cell = bytes + i;
			const qb_uint32 period = ((cell[0] & 0x0Fu) << 8) | cell[1];
			const qb_uint32 sample = (cell[0] & 0xF0u) | (cell[2] >> 4);
			if ((period && !ModPeriods::isNotePeriod(period)) || sample > LAYOUT_15.instruments)
				count++;
		}
		return count;
	}

	// A 15-instrument file is recognised by its structure; its texts often
	// hold junk, so they are not looked at. The patterns are checked as far
	// as the identification header holds them (load checks them all).
	bool isM15(const qb_ubyte* header)
	{
		for (qb_uint32 i = 0; i < LAYOUT_15.instruments; i++)
		{
			const qb_ubyte* bytes = header + TITLE_SIZE + i * SAMPLE_HEADER_SIZE;
			if (bytes[24] != 0 || bytes[25] > FULL_VOLUME)
				return false;
		}
		const qb_ubyte songLength = header[LAYOUT_15.songLengthOffset()];
		if (songLength < 1 || songLength > M15_MAX_SONG_LENGTH)
			return false;
		const qb_ubyte* orders = header + LAYOUT_15.ordersOffset();
		if (!std::all_of(orders, orders + ORDER_TABLE_SIZE, [](qb_ubyte order) { return order <= M15_MAX_ORDER_ENTRY; }))
			return false;
		for (const char* other : OTHER_LAYOUT_IDS)
		{
			if (std::memcmp(header + OTHER_LAYOUT_ID_OFFSET, other, ID_SIZE) == 0)
				return false;
		}
		const qb_uint32 held = XModule::IDENTIFY_HEADER_SIZE - LAYOUT_15.headerSize();
		const qb_uint32 size = std::min(patternCountOf(orders) * patternBytes(M15_CHANNELS), held);
		return countForeignCells(header + LAYOUT_15.headerSize(), size) <= M15_MAX_FOREIGN_CELLS;
	}

	// What identification could not see: the file holds every pattern, and
	// all of them look like Soundtracker's.
	bool holdsM15Patterns(XMFileBase& file, qb_uint32 patterns)
	{
		const qb_uint32 size = patterns * patternBytes(M15_CHANNELS);
		if (file.sizeWithBaseOffset() < LAYOUT_15.headerSize() + size)
			return false;
		std::vector<qb_ubyte> bytes(size);
		file.seekWithBaseOffset(LAYOUT_15.headerSize());
		file.readRecord(bytes.data(), size);
		return countForeignCells(bytes.data(), size) <= M15_MAX_FOREIGN_CELLS;
	}

	// Only the IDs that name their channel count ("xCHN", "xxCH") leave the
	// ProTracker replay rule off.
	bool namesChannels(const char* id)
	{
		return std::memcmp(id + 2, "CH", 2) == 0 || std::memcmp(id + 1, "CHN", 3) == 0;
	}

	// Sample header to sample: lengths in bytes, the loop fitted into the
	// sample, and the ProTracker loop rules.
	void convertSample(const ModSampleHeader& in, TXMSample& sample)
	{
		std::memcpy(sample.name, in.name, SAMPLE_NAME_SIZE);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		sample.relativeNote = 0;
		sample.finetune = XModule::modfinetunes[in.finetune];
		sample.length = in.length;
		sample.volume = LoaderToolkit::scaleVolume64(in.volume);
		sample.panning = 128;

		qb_uint32 loopStart = in.loopStart;
		qb_uint32 loopLength = in.loopLength;
		if (loopLength > in.length)
		{
			loopStart = 0;
			loopLength = in.length;
		}
		else if (loopStart > in.length - loopLength)
			loopStart = in.length - loopLength;

		sample.type = 0;
		if (loopLength <= 2)
			loopLength = 0;
		else
		{
			sample.type = TXMSample::TYPE_LOOP_FORWARD;
			// With the loop at the very start, the whole sample plays once
			// before the loop repeats.
			if (loopStart == 0 && loopLength < in.length)
				sample.type |= TXMSample::TYPE_ONCE_THEN_LOOP;
		}
		sample.loopStart = loopStart;
		sample.loopLength = loopLength;
	}

	// A pattern stored as blocks of 64 rows of blockChannels channels each,
	// side by side (one block for all IDs but FLT8).
	qb_sint32 loadPattern(XMFileBase& file, TXMPattern& pattern, qb_uint32 channels, qb_uint32 blockChannels)
	{
		if (!pattern.allocate(ROWS, (qb_ubyte)channels, 1))
			return MODULE_LOAD_OUT_OF_MEMORY;
		std::vector<qb_ubyte> bytes(patternBytes(blockChannels));
		for (qb_uint32 first = 0; first < channels; first += blockChannels)
		{
			// A file that ends inside its patterns reads as empty cells from there.
			std::fill(bytes.begin(), bytes.end(), 0);
			file.readRecord(bytes.data(), (qb_uint32)bytes.size());
			for (qb_uint32 i = 0; i < blockChannels * ROWS; i++)
			{
				const TXMCell cell = pattern.cellAt(i / blockChannels, first + i % blockChannels);
				LoaderToolkit::decodeAmigaCell(&bytes[i * CELL_SIZE], cell.note(), cell.instrument(), cell.effect(0), cell.operand(0));
				LoaderToolkit::convertProtrackerEffect(cell.effect(0), cell.operand(0));
			}
		}
		return MODULE_LOAD_OK;
	}

	// An "M.K." file whose size is exactly that of 8-channel patterns, with
	// the restart byte 0 and every sample at finetune 0 and volume 64 (the
	// size alone can match a 4-channel file).
	bool isWideMK(const qb_ubyte* header, qb_uint64 fileSize, qb_uint32 patterns)
	{
		if (header[LAYOUT_31.songLengthOffset() + 1] != 0)
			return false;
		qb_uint64 sampleBytes = 0;
		for (qb_uint32 i = 0; i < LAYOUT_31.instruments; i++)
		{
			const ModSampleHeader in = decodeSampleHeader(header + TITLE_SIZE + i * SAMPLE_HEADER_SIZE);
			if (in.length && (in.finetune != 0 || in.volume != FULL_VOLUME))
				return false;
			sampleBytes += in.length;
		}
		return (fileSize & ~(qb_uint64)1) == LAYOUT_31.headerSize() + (qb_uint64)patterns * patternBytes(WIDE_MK_CHANNELS) + sampleBytes;
	}

	// A sample's data may begin with "ADPCM" and be packed; anything else is
	// plain 8-bit data and the 5 bytes are given back.
	qb_sint32 loadSampleData(XMFileBase& file, XModule& module, qb_sint32 index)
	{
		qb_sint32 flags8 = 0;
		if (file.bytesLeft() >= ADPCM_TAG_SIZE)
		{
			const qb_uint64 start = file.pos();
			char tag[ADPCM_TAG_SIZE];
			file.read(tag, 1, ADPCM_TAG_SIZE);
			if (std::memcmp(tag, "ADPCM", ADPCM_TAG_SIZE) == 0)
				flags8 = XModule::DECODE_ADPCM;
			else
				file.seek(start);
		}
		return module.loadModuleSample(file, index, flags8, XModule::DECODE_16BIT);
	}
}

qb_sint32 LoaderMOD::getPTnumchannels(const char* id)
{
	qb_uint32 word;
	std::memcpy(&word, id, ID_SIZE);
	for (size_t i = 0; i < sizeof(CHANNEL_IDS) / sizeof(CHANNEL_IDS[0]); i++)
	{
		qb_uint32 candidate;
		std::memcpy(&candidate, CHANNEL_IDS[i], ID_SIZE);
		if (word == candidate)
			return CHANNEL_ID_COUNTS[i];
	}
	return 0;
}

const char* LoaderMOD::identifyModule(const qb_ubyte* header)
{
	if (getPTnumchannels(reinterpret_cast<const char*>(header + ID_OFFSET)))
		return FORMAT_MOD;
	return isM15(header) ? FORMAT_M15 : nullptr;
}

qb_sint32 LoaderMOD::load(XMFileBase& file, XModule* module)
{
	if (!LoaderToolkit::clearModule(*module))
		return MODULE_LOAD_OUT_OF_MEMORY;

	qb_ubyte header[XModule::IDENTIFY_HEADER_SIZE];
	file.readRecord(header, sizeof(header));
	const char* format = identifyModule(header);
	if (!format)
		return MODULE_LOAD_MALFORMED;
	const ModLayout& layout = format == FORMAT_M15 ? LAYOUT_15 : LAYOUT_31;
	const char* id = reinterpret_cast<const char*>(header + layout.ordersOffset() + ORDER_TABLE_SIZE);
	const qb_ubyte* orders = header + layout.ordersOffset();
	if (!layout.hasId && !holdsM15Patterns(file, patternCountOf(orders)))
		return MODULE_LOAD_UNKNOWN_FORMAT;
	const bool flt8 = layout.hasId && std::memcmp(id, "FLT8", ID_SIZE) == 0;
	qb_uint32 channels = layout.hasId ? (qb_uint32)getPTnumchannels(id) : M15_CHANNELS;
	if (layout.hasId && std::memcmp(id, "M.K.", ID_SIZE) == 0 && isWideMK(header, file.sizeWithBaseOffset(), patternCountOf(orders)))
		channels = WIDE_MK_CHANNELS;
	// A file too short to hold its own header is cut, not a song.
	if (channels == 0 || file.sizeWithBaseOffset() < layout.headerSize())
		return MODULE_LOAD_MALFORMED;

	TModuleHeader& song = module->header;
	std::memcpy(song.title, header, TITLE_SIZE);
	song.instrumentCount = (qb_uword)layout.instruments;

	// One sample for every instrument whose sample is longer than one word.
	qb_sint32 made = 0;
	for (qb_uint32 i = 0; i < layout.instruments; i++)
	{
		const ModSampleHeader in = decodeSampleHeader(header + TITLE_SIZE + i * SAMPLE_HEADER_SIZE);
		std::memcpy(module->instruments[i].name, in.name, SAMPLE_NAME_SIZE);
		if (in.length <= 2)
			continue;
		convertSample(in, module->samples[made]);
		module->setSingleSampleInstrument(i, made);
		made++;
	}
	song.sampleCount = (qb_uword)made;

	// A length past the order table would play entries the file never had.
	song.orderCount = (qb_uword)std::min<qb_uint32>(header[layout.songLengthOffset()], ORDER_TABLE_SIZE);
	song.titleTerminator = header[layout.songLengthOffset() + 1];
	std::memcpy(song.orders, orders, ORDER_TABLE_SIZE);
	if (flt8)
	{
		for (qb_ubyte& order : song.orders)
			order >>= 1;
	}
	if (layout.hasId)
		std::memcpy(song.signature, id, ID_SIZE);
	song.flags = (!layout.hasId || !namesChannels(id)) ? TModuleHeader::FLAG_PROTRACKER_RULES : 0;
	song.patternCount = (qb_uword)patternCountOf(song.orders);
	song.channelCount = (qb_uword)channels;

	file.seekWithBaseOffset(layout.headerSize());
	for (qb_uint32 p = 0; p < song.patternCount; p++)
	{
		qb_sint32 result = loadPattern(file, module->patterns[p], channels, flt8 ? FLT8_BLOCK_CHANNELS : channels);
		if (result != MODULE_LOAD_OK)
			return result;
	}

	for (qb_sint32 k = 0; k < made; k++)
	{
		if (loadSampleData(file, *module, k) != MODULE_LOAD_OK)
			return MODULE_LOAD_OUT_OF_MEMORY;
	}

	song.speed = 6;
	song.tempo = 125;
	song.mainVolume = 255;
	std::strcpy(song.tracker, layout.hasId ? "Protracker" : "Soundtracker");

	module->postLoadAnalyser();
	module->setAmigaPanning();
	module->postProcessSamples(false);
	return MODULE_LOAD_OK;
}
