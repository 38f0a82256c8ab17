/*
 * Reads the older Epic MegaGames MASI modules, whose 98-byte header gives the offsets of the order
 * list, the pattern blocks and the sample headers. load checks that the header, the order list and
 * the sample headers fit in the module, and then reads the sample headers to collect data offsets.
 * It decodes the pattern blocks one after another into a grid that PSMCommon turns into patterns.
 * Only after that does it load the delta-coded sample data at the collected offsets. The song's
 * channel count is that of its widest pattern.
 */
#include "quibbplay/formats/psm/LoaderPSMv1.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"
#include "quibbplay/formats/psm/PSMCommon.h"
#include "quibbplay/model/ModuleEffectCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	// All four bytes are compared; only three are copied into the song.
	const qb_ubyte SIGNATURE[4] = {'P', 'S', 'M', 0xFE};
	const qb_uint32 SIGNATURE_SIZE = 3;
	const qb_uint32 HEADER_SIZE = 98;
	const qb_uint32 TITLE_OFFSET = 4;
	const qb_uint32 TITLE_SIZE = 20;

	const qb_uint32 SAMPLE_HEADER_SIZE = 64;
	const qb_uint32 FILE_NAME_SIZE = 12;
	const qb_uint32 DESCRIPTION_OFFSET = 13;
	const qb_uint32 DESCRIPTION_SIZE = 22;
	const qb_ubyte SAMPLE_LOOPS = 0x80;
	const qb_uint64 PSM_RATE_BASE = 8363;

	const qb_uint32 BLOCK_HEAD = 4;
	const qb_uint32 EMPTY_PATTERN_ROWS = 64;
	const qb_ubyte CHANNEL_MASK = 0x1F;
	const qb_ubyte NOTE_FOLLOWS = 0x80;
	const qb_ubyte VOLUME_FOLLOWS = 0x40;
	const qb_ubyte EFFECT_FOLLOWS = 0x20;
	const qb_ubyte NOTE_CUT = 254;
	const qb_sint32 NOTE_BIAS = 24;
	const qb_ubyte HIGHEST_VOLUME = 64;
	// The 0xFF volume of an empty event is above 64, so a cell without a volume byte gets no
	// volume command.
	const LoaderToolkit::PackedEvent EMPTY_EVENT = {0, 0, 0xFF, 0, 0};

	const PSMCommon::EffectEntry EFFECTS[] = {
		{1, EffectFineVolumeSlideUp, 1, 0}, {2, EffectVolumeSlideUp, 4, 0}, {3, EffectFineVolumeSlideDown, 1, 0},
		{4, EffectVolumeSlideDown, 4, 0}, {10, EffectFinePortamentoUp, 1, 0}, {11, EffectPortamentoUp, 1, 0},
		{12, EffectFinePortamentoDown, 1, 0}, {13, EffectPortamentoDown, 1, 0}, {14, EffectTonePortamento, 1, 0},
		{15, EffectGlissando, 1, 0}, {16, EffectTonePortamento, 4, EffectVolumeSlideUp}, {17, EffectTonePortamento, 4, EffectVolumeSlideDown},
		{20, EffectVibrato, 1, 0}, {21, EffectVibratoWaveform, 1, 0}, {22, EffectVibrato, 4, EffectVolumeSlideUp},
		{23, EffectVibrato, 4, EffectVolumeSlideDown}, {30, EffectTremolo, 1, 0}, {31, EffectTremoloWaveform, 1, 0},
		{40, EffectSampleOffset, 1, 0}, {41, EffectMultiRetrigger, 1, 0}, {42, EffectNoteCut, 1, 0}, {43, EffectNoteDelay, 1, 0},
		{50, EffectPositionJump, 1, 0}, {51, EffectPatternBreak, 1, 0}, {52, EffectPatternLoop, 1, 0}, {53, EffectPatternDelay, 1, 0},
		{60, EffectSetSpeed, 1, 0}, {61, EffectSetTempo, 1, 0}, {70, EffectArpeggio, 1, 0}, {71, EffectSetFinetune, 1, 0},
		{72, EffectSetPanning, 17, 0},
	};

	// A note byte of 254 is a cut and 0 is no note. Other notes are raised by 24 and wrap within a
	// byte, so 240 becomes 8 before sanitizing. Volumes 0..64 become a scaled set-volume command
	// in the first effect column.
	void convertCell(const LoaderToolkit::PackedEvent& event, TXMCell cell)
	{
		if (event.note == NOTE_CUT)
			cell.note() = XModule::NOTE_CUT;
		else if (event.note)
			cell.note() = LoaderToolkit::sanitizeNote((event.note + NOTE_BIAS) & 0xFF);
		cell.instrument() = event.instrument;
		if (event.volume <= HIGHEST_VOLUME)
		{
			cell.effect(0) = EffectSetVolume;
			cell.operand(0) = LoaderToolkit::scaleVolume64(event.volume);
		}
		PSMCommon::convertEffect(EFFECTS, sizeof(EFFECTS) / sizeof(EFFECTS[0]), event.effect, event.operand, cell);
	}

	// Every part of the module lies where the header says: each is read
	// from there, and only when the module holds it whole.
	class PSMReader : private ModuleReader
	{
	public:
		// The module size is taken once, from the file as seen at its base offset, and bounds
		// every read.
		PSMReader(XMFileBase& file, XModule& module) : ModuleReader(file, module), moduleSize(file.sizeWithBaseOffset()) {}

		qb_sint32 load();

	private:
		const qb_uint64 moduleSize;

		// Every offset and size passed in fits in 32 bits, so the 64-bit sum cannot wrap.
		bool holds(qb_uint64 offset, qb_uint64 size) const { return offset + size <= moduleSize; }
		std::vector<qb_ubyte> bytesAt(qb_uint64 offset, qb_uint64 size) { return LoaderToolkit::readModuleBytes(file, offset, size); }
		std::vector<qb_uint64> readSampleHeaders(qb_uint32 offset);
		qb_sint32 readPatterns(qb_uint32 offset, qb_uint32 count);
		qb_uint32 decodeEvents(ByteCursor& events, PSMCommon::Grid& grid) const;
	};

	// The data offset of each sample; headers without length or
	// instrument make no sample (offset 0).
	std::vector<qb_uint64> PSMReader::readSampleHeaders(qb_uint32 offset)
	{
		// load has already checked that every header lies in the module.
		std::vector<qb_uint64> offsets(song.sampleCount, 0);
		const std::vector<qb_ubyte> headers = bytesAt(offset, (qb_uint64)SAMPLE_HEADER_SIZE * song.sampleCount);
		qb_uint32 instruments = 0;
		for (qb_uint32 s = 0; s < song.sampleCount; s++)
		{
			const qb_ubyte* header = &headers[s * SAMPLE_HEADER_SIZE];
			// The length is read as signed, so a value with its top bit set counts as no sample.
			const qb_sint32 length = (qb_sint32)LittleEndian::GET_DWORD(header + 48);
			// Byte 45 is the 1-based instrument number; headers naming the same number each
			// reassign that instrument.
			const qb_uint32 number = header[45];
			if (length <= 0 || number == 0)
				continue;
			const qb_uint32 i = number - 1;
			std::memcpy(module.instruments[i].name, header + DESCRIPTION_OFFSET, DESCRIPTION_SIZE);
			module.setSingleSampleInstrument(i, (qb_sint32)s);
			instruments = std::max(instruments, i + 1);
			TXMSample& sample = module.samples[s];
			std::memcpy(sample.name, header, FILE_NAME_SIZE);
			sample.length = (qb_uint32)length;
			const qb_uint32 loopEnd = LittleEndian::GET_DWORD(header + 56);
			// A loop needs both a nonzero end and flag 0x80 in byte 47; otherwise an end of 0 is
			// passed along with the start.
			const bool looped = loopEnd > 0 && (header[47] & SAMPLE_LOOPS);
			LoaderToolkit::fitSampleLoop(sample, LittleEndian::GET_DWORD(header + 52), looped ? loopEnd : 0, TXMSample::TYPE_LOOP_FORWARD);
			sample.volume = LoaderToolkit::scaleVolume64(header[61]);
			sample.flags = TXMSample::FLAG_SET_VOLUME;
			// The rate word at 62 is multiplied in 64 bits by the finetune table entry picked by
			// the low nibble of byte 60, then divided by 8363.
			const qb_uint64 rate = (qb_uint64)LittleEndian::GET_WORD(header + 62) * (qb_uint32)LoaderToolkit::sfinetunes[header[60] & 0x0F] / PSM_RATE_BASE;
			XModule::convertc4spd((qb_uint32)rate, &sample.finetune, &sample.relativeNote);
			offsets[s] = LittleEndian::GET_DWORD(header + 37);
		}
		// The instrument count is the highest number used, and at least 1.
		song.instrumentCount = (qb_uword)std::max<qb_uint32>(instruments, 1);
		return offsets;
	}

	// Events into the grid; returns the highest channel met. An event cut
	// by the block's end is not stored.
	qb_uint32 PSMReader::decodeEvents(ByteCursor& events, PSMCommon::Grid& grid) const
	{
		qb_uint32 highest = 0;
		// A zero byte ends a row; decoding stops at the grid's last row or at the end of the
		// block's events.
		for (qb_uint32 row = 0; row < PSMCommon::GRID_ROWS && !events.atEnd(); )
		{
			const qb_ubyte what = events.u8();
			if (what == 0)
			{
				row++;
				continue;
			}
			// The low five bits pick the channel. The event starts from what the cell already
			// holds, so fields that are not sent keep their earlier values within the pattern.
			LoaderToolkit::PackedEvent& cell = PSMCommon::at(grid, row, what & CHANNEL_MASK);
			LoaderToolkit::PackedEvent event = cell;
			if (what & NOTE_FOLLOWS)
			{
				event.note = events.u8();
				event.instrument = events.u8();
			}
			if (what & VOLUME_FOLLOWS)
				event.volume = events.u8();
			if (what & EFFECT_FOLLOWS)
			{
				event.effect = events.u8();
				event.operand = events.u8();
			}
			// An event read past the end is dropped whole, and decoding stops.
			if (events.overrun())
				break;
			cell = event;
			highest = std::max<qb_uint32>(highest, what & CHANNEL_MASK);
		}
		return highest;
	}

	// Blocks follow each other; one whose size is below its head or
	// reaches past the module ends the reading, and the patterns left are
	// empty.
	qb_sint32 PSMReader::readPatterns(qb_uint32 offset, qb_uint32 count)
	{
		PSMCommon::Grid grid;
		qb_uint64 at = offset;
		bool reading = true;
		qb_uint32 songChannels = 1;
		for (qb_uint32 p = 0; p < count; p++)
		{
			PSMCommon::resetGrid(grid, EMPTY_EVENT);
			// Each block starts with a little-endian word giving its full size, the 4-byte head
			// included; bytes 2 and 3 give its rows and channels.
			const qb_uint32 size = reading && holds(at, BLOCK_HEAD) ? LittleEndian::GET_WORD(bytesAt(at, BLOCK_HEAD).data()) : 0;
			// Once one block fails, reading stays off for every later pattern.
			reading = reading && size >= BLOCK_HEAD && holds(at, size);
			// A pattern that is not read is 64 empty rows on one channel.
			qb_uint32 rows = EMPTY_PATTERN_ROWS;
			qb_uint32 channels = 1;
			if (reading)
			{
				const std::vector<qb_ubyte> block = bytesAt(at, size);
				ByteCursor events(block.data() + BLOCK_HEAD, size - BLOCK_HEAD);
				const qb_uint32 highest = decodeEvents(events, grid);
				rows = std::max<qb_uint32>(1, block[2]);
				// The channel count is the smaller of the highest channel used plus one and the
				// stored count, and at least 1: a highest channel of 5 with a stored 8 gives 6.
				channels = std::max<qb_uint32>(1, std::min<qb_uint32>(highest + 1, block[3]));
				// The next block starts right after this one.
				at += size;
			}
			songChannels = std::max(songChannels, channels);
			if (PSMCommon::makePattern(module.patterns[p], grid, rows, channels, convertCell) != MODULE_LOAD_OK)
				return MODULE_LOAD_OUT_OF_MEMORY;
		}
		// The song takes the channel count of its widest pattern.
		song.channelCount = (qb_uword)songChannels;
		return MODULE_LOAD_OK;
	}

	// The order list and the sample headers must lie inside the module.
	qb_sint32 PSMReader::load()
	{
		// Without a full header nothing can be read.
		if (!holds(0, HEADER_SIZE))
			return MODULE_LOAD_MALFORMED;
		const std::vector<qb_ubyte> headerBytes = bytesAt(0, HEADER_SIZE);
		const qb_ubyte* header = headerBytes.data();
		std::memcpy(song.signature, header, SIGNATURE_SIZE);
		std::memcpy(song.title, header + TITLE_OFFSET, TITLE_SIZE);
		song.speed = header[67];
		song.tempo = header[68];
		song.mainVolume = 255;
		song.orderCount = header[72];
		song.patternCount = header[74];
		song.sampleCount = header[76];
		const qb_uint32 orderOffset = LittleEndian::GET_DWORD(header + 82);
		const qb_uint32 patternOffset = LittleEndian::GET_DWORD(header + 90);
		const qb_uint32 sampleOffset = LittleEndian::GET_DWORD(header + 94);
		// Pattern blocks are bounded one by one later, so only the order list and the sample
		// headers are checked here.
		if (!holds(orderOffset, song.orderCount) || !holds(sampleOffset, (qb_uint64)SAMPLE_HEADER_SIZE * song.sampleCount))
			return MODULE_LOAD_MALFORMED;
		const std::vector<qb_ubyte> orders = bytesAt(orderOffset, song.orderCount);
		std::copy(orders.begin(), orders.end(), song.orders);

		const std::vector<qb_uint64> offsets = readSampleHeaders(sampleOffset);
		if (readPatterns(patternOffset, song.patternCount) != MODULE_LOAD_OK)
			return MODULE_LOAD_OUT_OF_MEMORY;
		// Sample data loads after the patterns; offsets of 0 mark headers that made no sample.
		const qb_sint32 result = module.loadModuleSamplesAt(file, offsets, XModule::DECODE_DELTA, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;

		std::strcpy(song.tracker, "Epic Megagames MASI <old>");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderPSMv1::identifyModule(const qb_ubyte* header)
{
	// All four signature bytes must match.
	return std::memcmp(header, SIGNATURE, sizeof(SIGNATURE)) == 0 ? "PSMv1" : nullptr;
}

qb_sint32 LoaderPSMv1::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<PSMReader>(file, module);
}
