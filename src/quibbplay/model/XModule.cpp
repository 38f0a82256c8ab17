/*
 * Owns the song's storage: record tables allocated once per module, a pool of sample blocks, the
 * five envelope lists and the message. The constructor allocates and zeroes the tables, and the
 * destructor runs cleanUp before deleting them. cleanUp frees every envelope list, the message,
 * each pattern's cells and every pool slot, then zeroes the tables. createEmptySong frees only the
 * parts it is asked to clear and rebuilds the header through resetHeader. Sample blocks pass
 * through the pool (allocSampleMem, insertSamplePtr) so they can be released together;
 * postProcessSamples drops empty samples' blocks and prepares the others for the mixer.
 */
#include "quibbplay/model/XModule.h"

#include "quibbplay/model/SampleBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

XModule::XModule() :
	type(ModuleType_NONE),
	instruments(nullptr),
	samples(nullptr),
	patterns(nullptr),
	message(nullptr),
	messageSize(0),
	loaded(false),
	samplePoolCount(0),
	messageCursor(nullptr),
	numSubSongs(0)
{
	// Held until all three exist, so that memory running out loses none.
	std::unique_ptr<TModuleInstrument[]> instrumentTable(new TModuleInstrument[MAX_INSTRUMENTS]);
	std::unique_ptr<TXMSample[]> sampleTable(new TXMSample[MAX_SAMPLES]);
	std::unique_ptr<TXMPattern[]> patternTable(new TXMPattern[MAX_PATTERNS]);
	instruments = instrumentTable.release();
	samples = sampleTable.release();
	patterns = patternTable.release();
	// Must come before any cleanUp: new leaves the patterns' data pointers unset, and cleanUp
	// calls freeData on each of them.
	clearTables();
	std::memset(samplePool, 0, sizeof(samplePool));
	for (int kind = 0; kind < EnvelopeKindCount; kind++)
	{
		envelopes[kind] = nullptr;
		envelopeCapacity[kind] = 0;
		envelopeCount[kind] = 0;
	}
}

XModule::~XModule()
{
	cleanUp();
	delete[] instruments;
	delete[] samples;
	delete[] patterns;
}

void XModule::exchangeContents(XModule& other)
{
	std::swap(type, other.type);
	std::swap(header, other.header);
	// Samples swap by value, so their data pointers move with them; swapping the pool below keeps
	// each module's samples pointing into its own pool.
	std::swap_ranges(instruments, instruments + MAX_INSTRUMENTS, other.instruments);
	std::swap_ranges(samples, samples + MAX_SAMPLES, other.samples);
	// Field by field: a pattern's assignment copies its cells.
	for (qb_uint32 i = 0; i < MAX_PATTERNS; i++)
	{
		TXMPattern& mine = patterns[i];
		TXMPattern& theirs = other.patterns[i];
		std::swap(mine.headerSize, theirs.headerSize);
		std::swap(mine.packing, theirs.packing);
		std::swap(mine.rows, theirs.rows);
		std::swap(mine.effectColumns, theirs.effectColumns);
		std::swap(mine.channels, theirs.channels);
		std::swap(mine.packedSize, theirs.packedSize);
		std::swap(mine.data, theirs.data);
	}
	std::swap(message, other.message);
	std::swap(messageSize, other.messageSize);
	std::swap(messageCursor, other.messageCursor);
	// Swaps the whole five-entry arrays, so each list keeps its capacity and count.
	std::swap(envelopes, other.envelopes);
	std::swap(envelopeCapacity, other.envelopeCapacity);
	std::swap(envelopeCount, other.envelopeCount);
	std::swap(loaded, other.loaded);
	std::swap(samplePool, other.samplePool);
	std::swap(samplePoolCount, other.samplePoolCount);
	std::swap(subSongPositions, other.subSongPositions);
	std::swap(numSubSongs, other.numSubSongs);
}

void XModule::freeEnvelopeLists()
{
	for (int kind = 0; kind < EnvelopeKindCount; kind++)
	{
		std::free(envelopes[kind]);
		envelopes[kind] = nullptr;
		envelopeCapacity[kind] = 0;
		envelopeCount[kind] = 0;
	}
}

void XModule::freeMessage()
{
	delete[] message;
	message = nullptr;
	messageSize = 0;
	messageCursor = nullptr;
}

void XModule::freeSampleBlocks()
{
	for (qb_uint32 slot = 0; slot < MAX_SAMPLE_BLOCKS; slot++)
	{
		SampleBlock::release(samplePool[slot]);
		samplePool[slot] = nullptr;
	}
	samplePoolCount = 0;
}

bool XModule::cleanUp()
{
	freeEnvelopeLists();
	freeMessage();
	// Pattern buffers are freed before clearTables zeroes the pattern records; in the other order
	// their pointers would be lost.
	for (qb_uint32 i = 0; i < MAX_PATTERNS; i++)
		patterns[i].freeData();
	freeSampleBlocks();
	clearTables();
	loaded = false;
	numSubSongs = 0;
	return true;
}

// Zeroing drops the data pointers in samples and patterns without freeing them, so callers free
// those buffers first.
void XModule::clearTables()
{
	std::memset(&header, 0, sizeof(header));
	std::memset(instruments, 0, sizeof(TModuleInstrument) * MAX_INSTRUMENTS);
	std::memset(samples, 0, sizeof(TXMSample) * MAX_SAMPLES);
	std::memset(static_cast<void*>(patterns), 0, sizeof(TXMPattern) * MAX_PATTERNS);
	std::memset(subSongPositions, 0, sizeof(subSongPositions));
}

void XModule::resetAllSamples()
{
	// Any data pointers are lost here; createEmptySong calls this only after freeSampleBlocks has
	// released the pool.
	std::memset(samples, 0, sizeof(TXMSample) * MAX_SAMPLES);
	for (qb_uint32 i = 0; i < MAX_SAMPLES; i++)
	{
		samples[i].volume = 255;
		samples[i].panning = 128;
		samples[i].flags = TXMSample::FLAGS_DEFAULT;
		samples[i].fadeout = 0xFFFF;
	}
}

// With clearPatterns false the cells and the order list stay. `channels` only takes effect when
// both parts are cleared, because resetHeader rebuilds the whole header only then.
void XModule::createEmptySong(bool clearPatterns, bool clearInstruments, int channels)
{
	loaded = true;
	type = ModuleType_XM;

	if (clearPatterns)
	{
		for (qb_uint32 i = 0; i < MAX_PATTERNS; i++)
			patterns[i].freeData();
	}
	if (clearInstruments)
	{
		freeEnvelopeLists();
		freeMessage();
		freeSampleBlocks();
		std::memset(instruments, 0, sizeof(TModuleInstrument) * MAX_INSTRUMENTS);
		resetAllSamples();
	}
	resetHeader(clearPatterns, clearInstruments, channels);
	if (clearPatterns && clearInstruments)
		setDefaultPanning();
}

// Example: patternPart alone clears the orders and sets orderCount 1, leaving tempo, speed and
// counts as they were. Flags become the FastTracker 2 set in every case.
void XModule::resetHeader(bool patternPart, bool instrumentPart, int channels)
{
	if (patternPart && instrumentPart)
	{
		std::memset(&header, 0, sizeof(header));
		header.channelCount = (qb_uword)channels;
		header.frequencyTable = NEW_SONG_FREQUENCY_TABLE;
		header.mainVolume = NEW_SONG_MAIN_VOLUME;
		header.tempo = NEW_SONG_TEMPO;
		header.speed = NEW_SONG_SPEED;
	}
	if (patternPart)
	{
		std::memset(header.orders, 0, sizeof(header.orders));
		header.orderCount = 1;
		header.patternCount = 0;
		header.restartPosition = 0;
	}
	if (instrumentPart)
	{
		header.instrumentCount = NEW_SONG_INSTRUMENTS;
		header.sampleCount = NEW_SONG_SAMPLES;
		header.volumeEnvelopeCount = 0;
		header.panningEnvelopeCount = 0;
		header.frequencyEnvelopeCount = 0;
		header.vibratoEnvelopeCount = 0;
		header.pitchEnvelopeCount = 0;
	}
	header.flags = TModuleHeader::FLAGS_FASTTRACKER2;
}

void XModule::setDefaultPanning()
{
	// The cap of 256 matches the size of header.panning. With 8 channels the pannings are 64, 192,
	// 64, 192, and so on.
	for (qb_uint32 i = 0; i < header.channelCount && i < 256; i++)
		header.panning[i] = (i & 1) ? 192 : 64;
}

void XModule::allocateSongMessage(qb_uint32 size)
{
	freeMessage();
	if (size == 0)
		return;
	message = new char[size];
	std::memset(message, 0, size);
	messageSize = size;
}

void XModule::addSongMessageLine(const char* line)
{
	if (!message)
		allocateSongMessage(512);

	size_t used = std::strlen(message);
	// The 4 spare bytes cover the 0x0D separator and the terminator. Example: 510 bytes used plus
	// a 10-byte line needs 524, so a 512-byte message grows.
	size_t needed = used + std::strlen(line) + 4;
	if (messageSize < needed)
	{
		char* grown = new char[needed];
		std::memset(grown, 0, needed);
		std::memcpy(grown, message, used);
		delete[] message;
		message = grown;
		messageSize = (qb_uint32)needed;
		// The cursor pointed into the buffer just deleted.
		messageCursor = nullptr;
	}
	if (used > 0)
	{
		message[used++] = 0x0D;
		message[used] = 0;
	}
	std::strcpy(message + used, line);
}

// Sample memory --------------------------------------------------------------

// Puts a block into the first free slot below the count, or appends it;
// MAX_SAMPLE_BLOCKS when the pool is full.
qb_uint32 XModule::placeSampleBlock(qb_ubyte* p)
{
	for (qb_uint32 slot = 0; slot < samplePoolCount; slot++)
	{
		if (!samplePool[slot])
		{
			samplePool[slot] = p;
			return slot;
		}
	}
	if (samplePoolCount >= MAX_SAMPLE_BLOCKS)
		return MAX_SAMPLE_BLOCKS;
	samplePool[samplePoolCount] = p;
	// The slot index is returned before the count grows, so the first appended block gets slot 0.
	return samplePoolCount++;
}

qb_ubyte* XModule::allocSampleMem(qb_uint32 length)
{
	// A null block reserves a slot first. If SampleBlock::allocate then returns null, the slot
	// stays null and placeSampleBlock can reuse it.
	qb_uint32 slot = placeSampleBlock(nullptr);
	if (slot == MAX_SAMPLE_BLOCKS)
		return nullptr;
	qb_ubyte* p = SampleBlock::allocate(length);
	samplePool[slot] = p;
	return p;
}

void XModule::freeSampleMem(qb_ubyte* p, bool mustExist)
{
	bool found = false;
	for (qb_uint32 slot = 0; slot < samplePoolCount; slot++)
	{
		if (samplePool[slot] != p)
			continue;
		found = true;
		SampleBlock::release(p);
		samplePool[slot] = nullptr;
		// The count drops only when the freed slot is the last one. Holes below it stay and are
		// filled by later placements.
		if (slot == samplePoolCount - 1)
		{
			samplePoolCount--;
			break;
		}
	}
	if (mustExist)
		QB_ASSERT(found);
}

bool XModule::insertSamplePtr(qb_ubyte* p)
{
	return placeSampleBlock(p) != MAX_SAMPLE_BLOCKS;
}

void XModule::removeSamplePtr(qb_ubyte* p)
{
	// Clears every slot holding p without releasing the block, and leaves the count unchanged.
	for (qb_uint32 slot = 0; slot < samplePoolCount; slot++)
	{
		if (samplePool[slot] == p)
			samplePool[slot] = nullptr;
	}
}

void XModule::postProcessSamples(bool smooth)
{
	for (qb_uint32 i = 0; i < header.sampleCount && i < MAX_SAMPLES; i++)
	{
		TXMSample& sample = samples[i];
		if (sample.length == 0)
		{
			if (sample.data)
				freeSampleMem(sample.data, false);
			sample.data = nullptr;
		}
		else if (smooth)
			sample.smoothLooping();
		// An empty sample keeps no loop either (a reader may have cut its
		// length to what the file held).
		sample.postProcessSamples();
	}
}

TEnvelope* XModule::getEnvelope(EnvelopeKinds kind, qb_uint32 number) const
{
	// Numbers are 1-based: number 1 gives envelopes[kind][0], and 0 means no envelope.
	if (number == 0 || number > envelopeCount[kind])
		return nullptr;
	return &envelopes[kind][number - 1];
}
