/*
 * Loads a chunked module file: after an 8-byte signature, each chunk is handed by its ID to a
 * reader that fills the module header, the instruments and samples, the patterns or the sample
 * data. OktSong carries what later chunks need from earlier ones: the channel count, how many
 * pattern and sample-data chunks have come, and which patterns got data. The chunks rely on order:
 * channels before any pattern body, the pattern count before the bodies it admits, and the sample
 * list before the sample bodies, each body filling the next pattern or sample in turn. After the
 * walk, anything left unfilled gets empty defaults.
 */
#include "quibbplay/formats/okt/LoaderOKT.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/ChunkWalker.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const char* const FORMAT_NAME = "OKT";
	const char SIGNATURE[] = "OKTASONG";
	const qb_uint32 SIGNATURE_SIZE = 8;

	// Four 16-bit words, one per base channel.
	const qb_uint32 CMOD_SIZE = 8;
	// Each base channel counts once, or twice when its CMOD word is nonzero, which gives 4 to 8
	// channels.
	const qb_uint32 AMIGA_CHANNELS = 4;
	const qb_uint32 WORD_CHUNK_SIZE = 2;
	const qb_uint32 SAMPLE_ENTRY_SIZE = 32;
	const qb_uint32 SAMPLE_NAME_SIZE = 20;
	const qb_uint32 CELL_SIZE = 4;
	const qb_uint32 ROW_COUNT_SIZE = 2;
	const qb_uword EMPTY_PATTERN_ROWS = 64;
	// Added to a nonzero note byte: byte 1 becomes note 37.
	const qb_uint32 NOTE_OFFSET = 36;
	const qb_ubyte PLAY_DIRECTION_OPERAND = 3;

	struct OktSong
	{
		// Stays 0 until a CMOD chunk is read; pattern bodies and the finished song both need it
		// nonzero.
		qb_uint32 channels = 0;
		// Counts every pattern body, used or not, so each body goes to the pattern matching its
		// place among the bodies.
		qb_uint32 patternsRead = 0;
		bool samplesListed = false;
		// Index of the next sample that a sample-data chunk fills.
		qb_uint32 samplesFilled = 0;
		// Sized for the most patterns; the clamp on the SLEN count keeps the pattern count within
		// it.
		std::vector<bool> patternFilled = std::vector<bool>(XModule::MAX_PATTERNS, false);
	};

	// The bytes of a chunk that the file still holds.
	std::vector<qb_ubyte> readChunk(XMFileBase& file, qb_uint32 length)
	{
		std::vector<qb_ubyte> bytes(file.heldBytes(length));
		file.readRecord(bytes.data(), (qb_uint32)bytes.size());
		return bytes;
	}

	// Oktalyzer's set-volume command folds four slides into its operand.
	void convertVolumeCommand(qb_ubyte operand, qb_ubyte& effect, qb_ubyte& value)
	{
		// Operands above 128 give no effect.
		effect = EffectNone;
		value = 0;
		if (operand <= 64)
		{
			effect = EffectSetVolume;
			value = LoaderToolkit::scaleVolume64(operand);
		}
		else if (operand <= 80)
		{
			// Operands 65 to 80 slide by operand − 64: operand 70 slides by 6.
			effect = EffectVolumeSlide;
			value = operand - 64;
		}
		else if (operand <= 96)
		{
			// Operands 81 to 96 move their low four bits to the high ones: operand 85 (0x55)
			// becomes 0x50.
			effect = EffectVolumeSlide;
			value = (qb_ubyte)((operand << 4) & 0xF0);
		}
		else if (operand <= 112)
		{
			// Operands 97 to 112 and 113 to 128 become fine slides by operand − 96 and operand −
			// 112.
			effect = EffectFineVolumeSlideDown;
			value = operand - 96;
		}
		else if (operand <= 128)
		{
			effect = EffectFineVolumeSlideUp;
			value = operand - 112;
		}
	}

	void convertEffect(qb_ubyte command, qb_ubyte operand, qb_ubyte& effect, qb_ubyte& value)
	{
		// Most commands keep their operand unchanged.
		value = operand;
		switch (command)
		{
			case 1: effect = EffectPortamentoDown; break;
			case 2: effect = EffectPortamentoUp; break;
			case 10: effect = EffectArpeggioVariant1; break;
			case 11: effect = EffectArpeggioVariant2; break;
			case 12: effect = EffectArpeggioVariant3; break;
			case 13:
			case 21: effect = EffectNoteSlideDown; break;
			case 17:
			case 30: effect = EffectNoteSlideUp; break;
			case 25: effect = EffectPositionJump; break;
			case 27:
				// This command ignores the file's operand and always sets a fixed one.
				effect = EffectPlayDirection;
				value = PLAY_DIRECTION_OPERAND;
				break;
			case 28: effect = EffectSetSpeedOrTempo; break;
			case 31: convertVolumeCommand(operand, effect, value); break;
			// Unlisted commands drop both effect and operand.
			default:
				effect = EffectNone;
				value = 0;
				break;
		}
	}

	qb_sint32 readChannels(XMFileBase& file, qb_uint32 length, OktSong& song)
	{
		if (length != CMOD_SIZE)
			return MODULE_LOAD_MALFORMED;
		const std::vector<qb_ubyte> bytes = readChunk(file, length);
		ByteCursor cursor(bytes.data(), bytes.size());
		// A later CMOD chunk replaces the count rather than adding to it. Example: words 0, 1, 1,
		// 0 give 6 channels.
		song.channels = 0;
		for (qb_uint32 i = 0; i < AMIGA_CHANNELS; i++)
			song.channels += cursor.be16() ? 2 : 1;
		return MODULE_LOAD_OK;
	}

	void readSampleEntry(const qb_ubyte* entry, qb_uint32 instrument, XModule& module, qb_uint32 fileSize, qb_uint32& made)
	{
		// The instrument keeps its name even when its sample is empty.
		std::memcpy(module.instruments[instrument].name, entry, SAMPLE_NAME_SIZE);
		// No sample can be longer than the file that holds it.
		const qb_uint32 length = std::min(BigEndian::GET_DWORD(entry + 20), fileSize);
		// An empty entry makes no sample, so samples are numbered without gaps and instrument i
		// points at sample made, not at sample i.
		if (length == 0)
			return;
		TXMSample& sample = module.samples[made];
		std::memcpy(sample.name, entry, SAMPLE_NAME_SIZE);
		sample.length = length;
		// Loop start and length are stored in words and kept in bytes.
		sample.loopStart = BigEndian::GET_WORD(entry + 24) * 2u;
		sample.loopLength = BigEndian::GET_WORD(entry + 26) * 2u;
		sample.volume = LoaderToolkit::scaleVolume64(entry[29]);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		// A loop of one word (2 bytes) or less counts as none.
		sample.type = sample.loopLength > 2 ? TXMSample::TYPE_LOOP_FORWARD : 0;
		module.setSingleSampleInstrument(instrument, (qb_sint32)made);
		made++;
	}

	// Only the first list counts: a second one would give samples already
	// filled new lengths.
	void readSamples(XMFileBase& file, qb_uint32 length, XModule& module, OktSong& song)
	{
		if (song.samplesListed)
			return;
		song.samplesListed = true;
		const qb_uint32 fileSize = (qb_uint32)std::min<qb_uint64>(file.sizeWithBaseOffset(), UINT32_MAX);
		// Entries are 32 bytes each. A trailing part of an entry is ignored, and entries past the
		// model's instrument limit are not read.
		const qb_uint32 entries = length / SAMPLE_ENTRY_SIZE;
		const qb_uint32 kept = std::min(entries, XModule::MAX_INSTRUMENTS);
		const std::vector<qb_ubyte> bytes = readChunk(file, kept * SAMPLE_ENTRY_SIZE);
		qb_uint32 made = 0;
		// Entries beyond the model's instruments are passed over.
		for (qb_uint32 i = 0; i < kept && (i + 1) * SAMPLE_ENTRY_SIZE <= bytes.size(); i++)
			readSampleEntry(&bytes[i * SAMPLE_ENTRY_SIZE], i, module, fileSize, made);
		// The instrument count is the number of entries kept, even when a short chunk stopped the
		// loop early; the sample count covers only the samples made.
		module.header.instrumentCount = (qb_uword)kept;
		module.header.sampleCount = (qb_uword)made;
	}

	qb_sint32 readWordChunk(XMFileBase& file, qb_uint32 length, qb_uint32 limit, qb_uword& value)
	{
		if (length != WORD_CHUNK_SIZE)
			return MODULE_LOAD_MALFORMED;
		const std::vector<qb_ubyte> bytes = readChunk(file, length);
		ByteCursor cursor(bytes.data(), bytes.size());
		// The stored value is capped at limit, so SLEN and PLEN can never pass the model's pattern
		// and order counts.
		value = (qb_uword)std::min<qb_uint32>(cursor.be16(), limit);
		return MODULE_LOAD_OK;
	}

	qb_sint32 readOrders(XMFileBase& file, qb_uint32 length, XModule& module)
	{
		// Each order is one byte, and a list longer than the model holds is a broken file. The
		// order count comes separately, from PLEN.
		if (length > XModule::MAX_ORDERS)
			return MODULE_LOAD_MALFORMED;
		const std::vector<qb_ubyte> bytes = readChunk(file, length);
		std::copy(bytes.begin(), bytes.end(), module.header.orders);
		return MODULE_LOAD_OK;
	}

	qb_sint32 readPattern(XMFileBase& file, qb_uint32 length, XModule& module, OktSong& song)
	{
		// Cells are laid out by the channel count, which must be known.
		if (song.channels == 0)
			return MODULE_LOAD_MALFORMED;
		// A pattern uses no more than its row count and the cells of the
		// most rows a pattern holds.
		const qb_uint32 used = ROW_COUNT_SIZE + XModule::MAX_ROWS * song.channels * CELL_SIZE;
		// Bytes beyond that are never used and are not read.
		const std::vector<qb_ubyte> bytes = readChunk(file, std::min(length, used));
		// The body is counted even when its index is past the pattern count, so later bodies keep
		// their places.
		const qb_uint32 index = song.patternsRead++;
		if (index >= module.header.patternCount)
			return MODULE_LOAD_OK;
		ByteCursor cursor(bytes.data(), bytes.size());
		// An empty body gives a 64-row pattern with no events; otherwise the row count is held
		// between 1 and the model's maximum.
		const qb_uword rows = bytes.empty() ? EMPTY_PATTERN_ROWS
			: (qb_uword)std::clamp<qb_uint32>(cursor.be16(), 1, XModule::MAX_ROWS);
		TXMPattern& pattern = module.patterns[index];
		if (!pattern.allocate(rows, (qb_ubyte)song.channels, 1))
			return MODULE_LOAD_OUT_OF_MEMORY;
		song.patternFilled[index] = true;
		if (bytes.empty())
			return MODULE_LOAD_OK;
		// Cells are stored row by row, one per channel, four bytes each: note, instrument,
		// command, operand.
		for (qb_uint32 c = 0; c < (qb_uint32)rows * song.channels; c++)
		{
			qb_ubyte raw[CELL_SIZE];
			cursor.read(raw, CELL_SIZE);
			LoaderOKT::convertCell(raw, TXMCell(pattern.data + c * CELL_SIZE));
		}
		return MODULE_LOAD_OK;
	}

	// The chunk's bytes become the sample's first values; a short chunk
	// leaves the rest of the sample zero. A sample longer than any song's
	// is a broken file.
	qb_sint32 readSampleData(XMFileBase& file, qb_uint32 length, XModule& module, OktSong& song)
	{
		const qb_uint32 present = file.heldBytes(length);
		// Chunks beyond the listed samples are ignored; each accepted chunk fills the next sample
		// in list order.
		if (song.samplesFilled >= module.header.sampleCount)
			return MODULE_LOAD_OK;
		TXMSample& sample = module.samples[song.samplesFilled++];
		// The buffer covers both the listed length and the chunk's bytes. Example: a listed length
		// of 1000 and a chunk of 600 bytes give 1000 bytes, the last 400 of them zero.
		const qb_uint32 size = std::max(present, sample.length);
		if (size > XModule::MAX_SAMPLE_BYTES)
			return MODULE_LOAD_MALFORMED;
		sample.data = module.allocSampleMem(size);
		if (!sample.data)
			return MODULE_LOAD_OUT_OF_MEMORY;
		std::memset(sample.data, 0, size);
		if (!XModule::loadSample(file, sample.data, present, present, 0))
			return MODULE_LOAD_OUT_OF_MEMORY;
		return MODULE_LOAD_OK;
	}

	// Chunks of other IDs are passed over.
	qb_sint32 readChunkData(XMFileBase& file, const ChunkWalker& chunk, XModule& module, OktSong& song)
	{
		TModuleHeader& header = module.header;
		const qb_uint32 length = chunk.size();
		// CMOD must come before PBOD, and SLEN before the pattern bodies it lets through, since
		// readPattern checks both as each body arrives.
		if (chunk.is("CMOD"))
			return readChannels(file, length, song);
		if (chunk.is("SAMP"))
		{
			// A second sample list is ignored and causes no error.
			readSamples(file, length, module, song);
			return MODULE_LOAD_OK;
		}
		if (chunk.is("SPEE"))
			return readWordChunk(file, length, 0xFFFF, header.speed);
		if (chunk.is("SLEN"))
			return readWordChunk(file, length, XModule::MAX_PATTERNS, header.patternCount);
		if (chunk.is("PLEN"))
			return readWordChunk(file, length, XModule::MAX_ORDERS, header.orderCount);
		if (chunk.is("PATT"))
			return readOrders(file, length, module);
		if (chunk.is("PBOD"))
			return readPattern(file, length, module, song);
		if (chunk.is("SBOD"))
			return readSampleData(file, length, module, song);
		return MODULE_LOAD_OK;
	}

	// Patterns that no PBOD filled play as empty ones; samples that no SBOD
	// filled have no values.
	qb_sint32 finishSong(XModule& module, const OktSong& song)
	{
		for (qb_uint32 p = 0; p < module.header.patternCount; p++)
		{
			// An unfilled pattern gets 64 rows of the song's channels.
			if (!song.patternFilled[p] && !module.patterns[p].allocate(EMPTY_PATTERN_ROWS, (qb_ubyte)song.channels, 1))
				return MODULE_LOAD_OUT_OF_MEMORY;
		}
		for (qb_uint32 s = song.samplesFilled; s < module.header.sampleCount; s++)
			module.samples[s].length = 0;
		return MODULE_LOAD_OK;
	}
}

const char* LoaderOKT::identifyModule(const qb_ubyte* header)
{
	return std::memcmp(header, SIGNATURE, SIGNATURE_SIZE) == 0 ? FORMAT_NAME : nullptr;
}

void LoaderOKT::convertCell(const qb_ubyte* bytes, TXMCell cell)
{
	// The note wraps within a byte; what lands outside the model is no note.
	const qb_ubyte note = bytes[0] ? (qb_ubyte)(bytes[0] + NOTE_OFFSET) : 0;
	// Example: note byte 1 gives 37; a result above the model's last note is cleared.
	cell.note() = note <= XModule::NOTE_LAST ? note : 0;
	// The model numbers instruments from 1, so file instrument 0 becomes 1; a cell without a note
	// gets no instrument.
	cell.instrument() = cell.note() ? (qb_ubyte)(bytes[1] + 1) : 0;
	convertEffect(bytes[2], bytes[3], cell.effect(0), cell.operand(0));
}

qb_sint32 LoaderOKT::load(XMFileBase& file, XModule* module)
{
	if (!LoaderToolkit::clearModule(*module))
		return MODULE_LOAD_OUT_OF_MEMORY;

	TModuleHeader& header = module->header;
	// The 8 signature bytes are copied into the header, which leaves the file at the first chunk.
	file.readRecord(header.signature, SIGNATURE_SIZE);
	// Defaults for files without a SPEE chunk; the tempo is never read from the file.
	header.tempo = 125;
	header.speed = 6;
	header.mainVolume = 255;

	OktSong song;
	// The song ends where the file does, or at a blank chunk head.
	qb_sint32 result = LoaderToolkit::readChunks(file, [&](ChunkWalker& chunk) { return readChunkData(file, chunk, *module, song); });
	if (result != MODULE_LOAD_OK)
		return result;
	// A file without a CMOD chunk has no channel layout and is rejected.
	if (song.channels == 0)
		return MODULE_LOAD_MALFORMED;
	result = finishSong(*module, song);
	if (result != MODULE_LOAD_OK)
		return result;

	// Set only after the walk, once the count can no longer change.
	header.channelCount = (qb_uword)song.channels;
	std::strcpy(header.tracker, "Oktalyzer");
	module->setDefaultPanning();
	module->postProcessSamples(false);
	return MODULE_LOAD_OK;
}
