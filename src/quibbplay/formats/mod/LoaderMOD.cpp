#include "quibbplay/formats/mod/LoaderMOD.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"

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

	bool isTitleByte(qb_ubyte c)
	{
		return c == 0 || (c >= 32 && c <= 125);
	}

	bool isM15SampleHeader(const qb_ubyte* bytes)
	{
		if (bytes[24] != 0 || bytes[25] > 64)
			return false;
		for (qb_uint32 i = 0; i < SAMPLE_NAME_SIZE; i++)
		{
			if ((bytes[i] >= 1 && bytes[i] <= 13) || bytes[i] > 125)
				return false;
		}
		return true;
	}

	bool isM15(const qb_ubyte* header)
	{
		if (!std::all_of(header, header + TITLE_SIZE, isTitleByte))
			return false;
		for (qb_uint32 i = 0; i < LAYOUT_15.instruments; i++)
		{
			if (!isM15SampleHeader(header + TITLE_SIZE + i * SAMPLE_HEADER_SIZE))
				return false;
		}
		const qb_ubyte songLength = header[LAYOUT_15.songLengthOffset()];
		if (songLength < 1 || songLength > 128)
			return false;
		const qb_ubyte* orders = header + LAYOUT_15.ordersOffset();
		return std::all_of(orders, orders + ORDER_TABLE_SIZE, [](qb_ubyte order) { return order <= 128; });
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

	qb_sint32 loadPattern(XMFileBase& file, TXMPattern& pattern, qb_uint32 channels)
	{
		if (!pattern.allocate(ROWS, (qb_ubyte)channels, 1))
			return MODULE_LOAD_OUT_OF_MEMORY;
		// A file that ends inside its patterns reads as empty cells from there.
		std::vector<qb_ubyte> bytes((size_t)channels * ROWS * CELL_SIZE);
		file.readRecord(bytes.data(), (qb_uint32)bytes.size());
		for (qb_uint32 i = 0; i < channels * ROWS; i++)
		{
			qb_ubyte* cell = pattern.data + i * CELL_SIZE;
			LoaderToolkit::decodeAmigaCell(&bytes[i * CELL_SIZE], cell[0], cell[1], cell[2], cell[3]);
			LoaderToolkit::convertProtrackerEffect(cell[2], cell[3]);
		}
		return MODULE_LOAD_OK;
	}

	// A sample's data may begin with "ADPCM" and be packed; anything else is
	// plain 8-bit data and the 5 bytes are given back.
	qb_sint32 loadSampleData(XMFileBase& file, XModule& module, qb_sint32 index)
	{
		qb_sint32 flags8 = 0;
		if (file.bytesLeft() >= ADPCM_TAG_SIZE)
		{
			const qb_uint32 start = file.pos();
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
	module->cleanUp();
	if (!module->instruments || !module->samples || !module->patterns)
		return MODULE_LOAD_OUT_OF_MEMORY;

	qb_ubyte header[XModule::IDENTIFY_HEADER_SIZE];
	file.readRecord(header, sizeof(header));
	const char* format = identifyModule(header);
	if (!format)
		return MODULE_LOAD_MALFORMED;
	const ModLayout& layout = format == FORMAT_M15 ? LAYOUT_15 : LAYOUT_31;
	const char* id = reinterpret_cast<const char*>(header + layout.ordersOffset() + ORDER_TABLE_SIZE);
	const qb_uint32 channels = layout.hasId ? (qb_uint32)getPTnumchannels(id) : 4;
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

	song.orderCount = header[layout.songLengthOffset()];
	song.titleTerminator = header[layout.songLengthOffset() + 1];
	const qb_ubyte* orders = header + layout.ordersOffset();
	std::memcpy(song.orders, orders, ORDER_TABLE_SIZE);
	if (layout.hasId)
		std::memcpy(song.signature, id, ID_SIZE);
	song.flags = (!layout.hasId || !namesChannels(id)) ? TModuleHeader::FLAG_PROTRACKER_RULES : 0;
	// Every entry counts, also those past the song length.
	song.patternCount = (qb_uword)(1 + *std::max_element(orders, orders + ORDER_TABLE_SIZE));
	song.channelCount = (qb_uword)channels;

	file.seekWithBaseOffset(layout.headerSize());
	for (qb_uint32 p = 0; p < song.patternCount; p++)
	{
		qb_sint32 result = loadPattern(file, module->patterns[p], channels);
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
