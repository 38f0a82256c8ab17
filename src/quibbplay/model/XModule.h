// The player library's in-memory song. Every reader fills it, the writers
// store it, the replayer plays it and the editing core edits it in place.
#ifndef QUIBBPLAY_XMODULE_H
#define QUIBBPLAY_XMODULE_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/ModuleEffectCodes.h"
#include "quibbplay/model/ModuleLoadResults.h"
#include "quibbplay/model/TXMPattern.h"
#include "quibbplay/model/TXMSample.h"

#include <vector>

class XMFileBase;

struct TModuleHeader
{
	// Bits of `flags`: replay rules the readers choose per format.
	// Volume slides act on a row's first tick too.
	static constexpr qb_uint32 FLAG_SLIDES_ON_FIRST_TICK = 0x01;
	// A note cut at tick 0 does nothing.
	static constexpr qb_uint32 FLAG_NO_CUT_AT_FIRST_TICK = 0x02;
	// Set by the S3M and IT readers; nothing reads it yet.
	static constexpr qb_uint32 FLAG_SCREAM_TRACKER_FAMILY = 0x04;
	// Arpeggio writes its note's period into the channel.
	static constexpr qb_uint32 FLAG_ARPEGGIO_SETS_PERIOD = 0x08;
	// The automatic play mode follows FastTracker 2.
	static constexpr qb_uint32 FLAG_FASTTRACKER2_RULES = 0x10;
	// Vibrato leaves its last offset in the period at the row's end.
	static constexpr qb_uint32 FLAG_VIBRATO_KEEPS_OFFSET = 0x20;
	// Arpeggio notes are held to 96.
	static constexpr qb_uint32 FLAG_ARPEGGIO_NOTE_CAP = 0x40;
	// Tone portamento and vibrato of every column use column 1's memory
	// and state.
	static constexpr qb_uint32 FLAG_SHARE_COLUMN_1 = 0x80;
	// Envelopes with a nonzero speed run on their own clock.
	static constexpr qb_uint32 FLAG_ENVELOPES_OWN_CLOCK = 0x100;
	// The automatic play mode follows ProTracker.
	static constexpr qb_uint32 FLAG_PROTRACKER_RULES = 0x200;
	// The automatic play mode follows Scream Tracker 3; saved as XM, an
	// instrument number without a note also resets the volume.
	static constexpr qb_uint32 FLAG_SCREAM_TRACKER3_RULES = 0x400;
	// The automatic play mode swaps a playing voice's instrument as
	// ProTracker 2 does (set after loading, see postLoadAnalyser).
	static constexpr qb_uint32 FLAG_PROTRACKER2_SWAP = 0x800;
	// Set by the IT reader for IT's rules; nothing reads them yet.
	static constexpr qb_uint32 FLAG_IMPULSE_TRACKER = 0x11000;
	static constexpr qb_uint32 FLAG_IT_NEW_EFFECTS = 0x2000;
	static constexpr qb_uint32 FLAG_IT_SEPARATE_GXX_MEMORY = 0x4000;
	static constexpr qb_uint32 FLAG_IT_COMPATIBLE_GXX = 0x8000;
	// The rules of XM songs and new songs.
	static constexpr qb_uint32 FLAGS_FASTTRACKER2 = FLAG_SHARE_COLUMN_1 | FLAG_ARPEGGIO_NOTE_CAP |
		FLAG_VIBRATO_KEEPS_OFFSET | FLAG_FASTTRACKER2_RULES;

	char signature[17];
	char title[32];
	qb_ubyte titleTerminator;
	char tracker[32];
	qb_uword version;
	qb_uint32 headerSize;
	qb_uword orderCount;
	qb_uword restartPosition;
	qb_uword channelCount;
	qb_uword patternCount;
	qb_uword instrumentCount;
	qb_uword sampleCount;
	qb_uword volumeEnvelopeCount;
	qb_uword panningEnvelopeCount;
	qb_uword frequencyEnvelopeCount;
	qb_uword vibratoEnvelopeCount;
	qb_uword pitchEnvelopeCount;
	qb_uword frequencyTable;
	qb_ubyte reserved;
	qb_sbyte relativeNoteOffset;
	qb_uint32 flags;
	qb_uword speed;
	qb_uword tempo;
	qb_uword mainVolume;
	qb_ubyte orders[256];
	qb_ubyte panning[256];
};

// The song-structure commands change the order entries, the song length,
// the restart position and the channel count while the audio thread plays
// the song: the editor's writes of these fields and the replayer's reads go
// through these relaxed atomic accesses, which compile to plain moves.
template <typename Field, typename Value>
inline void storeSongField(Field& field, Value value)
{
	__atomic_store_n(&field, (Field)value, __ATOMIC_RELAXED);
}

template <typename Field>
inline Field loadSongField(const Field& field)
{
	return __atomic_load_n(&field, __ATOMIC_RELAXED);
}

struct TModuleInstrument
{
	// Flag bits.
	static constexpr qb_uword FLAG_NOTE_MAP = 0x01;
	static constexpr qb_uword FLAG_OWN_FADEOUT = 0x02;
	// Set by the IT reader with the two above; nothing reads them.
	static constexpr qb_uword FLAG_IT_MARKS = 0x0C;
	static constexpr qb_uword FLAGS_IT = FLAG_NOTE_MAP | FLAG_OWN_FADEOUT | FLAG_IT_MARKS;
	// Where the IT reader keeps the new-note action and the duplicate check
	// type and action (2 bits each).
	static constexpr qb_uint32 NEW_NOTE_ACTION_SHIFT = 4;
	static constexpr qb_uint32 DUPLICATE_CHECK_TYPE_SHIFT = 6;
	static constexpr qb_uint32 DUPLICATE_CHECK_ACTION_SHIFT = 8;

	qb_uint32 headerSize;
	char name[32];
	qb_ubyte type;
	qb_uword sampleCount;
	qb_uint32 sampleHeaderSize;
	qb_sword sampleMap[120];
	qb_uword flags;
	qb_ubyte noteMap[120];
	qb_uword fadeout;
	qb_uword volumeEnvelope;
	qb_uword panningEnvelope;
	qb_uword frequencyEnvelope;
	qb_uword vibratoEnvelope;
	qb_uword pitchEnvelope;
	qb_uword globalVolume;
	qb_ubyte filterCutoff;
	qb_ubyte filterResonance;
	qb_ubyte reserved[2];
};

struct TEnvelopePoint
{
	qb_uword x;
	qb_uword y;
};

struct TEnvelope
{
	// Type bits.
	static constexpr qb_ubyte TYPE_ON = 0x01;
	static constexpr qb_ubyte TYPE_SUSTAIN = 0x02;
	static constexpr qb_ubyte TYPE_LOOP = 0x04;
	static constexpr qb_ubyte TYPE_LOOP_WHILE_HELD = 0x08;
	static constexpr qb_ubyte TYPE_SUSTAIN_LOOP = 0x10;
	static constexpr qb_ubyte TYPE_FILTER = 0x80;

	TEnvelopePoint points[256];
	qb_ubyte pointCount;
	qb_ubyte sustainStart;
	qb_ubyte sustainEnd;
	qb_ubyte loopStart;
	qb_ubyte loopEnd;
	qb_ubyte type;
	qb_ubyte speed;
	qb_ubyte reserved;
};

class XModule
{
public:
	enum ModuleTypes
	{
		ModuleType_NONE = -1,
		ModuleType_669 = 1,
		ModuleType_AMF = 2,
		ModuleType_AMS = 3,
		ModuleType_CBA = 4,
		ModuleType_DBM = 5,
		ModuleType_DIGI = 6,
		ModuleType_DSM = 7,
		ModuleType_DSm = 8,
		ModuleType_DTM_1 = 9,
		ModuleType_DTM_2 = 10,
		ModuleType_FAR = 11,
		ModuleType_GDM = 12,
		ModuleType_GMC = 13,
		ModuleType_IMF = 14,
		ModuleType_IT = 15,
		ModuleType_MDL = 16,
		ModuleType_MOD = 17,
		ModuleType_MTM = 18,
		ModuleType_MXM = 19,
		ModuleType_OKT = 20,
		ModuleType_PLM = 21,
		ModuleType_PSM = 22,
		ModuleType_PTM = 23,
		ModuleType_S3M = 24,
		ModuleType_STM = 25,
		ModuleType_SFX = 26,
		ModuleType_UNI = 27,
		ModuleType_ULT = 28,
		ModuleType_XM = 29
	};

	// The five envelope lists, in the model's order.
	enum EnvelopeKinds
	{
		EnvelopeVolume = 0,
		EnvelopePanning,
		EnvelopeFrequency,
		EnvelopeVibrato,
		EnvelopePitch,
		EnvelopeKindCount
	};

	// Limits of the model.
	static constexpr qb_uint32 MAX_PATTERNS = 256;
	static constexpr qb_uint32 MAX_INSTRUMENTS = 256;
	static constexpr qb_uint32 MAX_SAMPLES = 4096;
	static constexpr qb_uint32 MAX_SAMPLE_BLOCKS = 4096;
	static constexpr qb_uint32 MAX_ORDERS = 256;
	static constexpr qb_uint32 MAX_ROWS = 256;
	static constexpr qb_uint32 MAX_CHANNELS = 32;
	static constexpr qb_uint32 MAX_XM_INSTRUMENT_SAMPLES = 16;
	static constexpr qb_uint32 MAX_ENVELOPE_POINTS = 256;
	static constexpr qb_uint32 MAX_SUBSONGS = 256;
	// The most data one sample holds, in bytes (128 Mi 16-bit values): more
	// than any song needs, and what other players load at most. A file that
	// claims a longer sample is damaged or hostile; decoders that expand
	// their input are held to it whatever the file claims.
	static constexpr qb_uint32 MAX_SAMPLE_BYTES = 0x10000000;
	// The most values a sample of that width holds.
	static constexpr qb_uint32 maxSampleLength(bool sixteenBit) { return sixteenBit ? MAX_SAMPLE_BYTES / 2 : MAX_SAMPLE_BYTES; }

	// Notes of pattern cells.
	static constexpr qb_ubyte NOTE_LAST = 120;
	static constexpr qb_ubyte NOTE_OFF = 121;
	static constexpr qb_ubyte NOTE_CUT = 122;
	static constexpr qb_ubyte NOTE_FADE = 123;

	static constexpr qb_uint32 IDENTIFY_HEADER_SIZE = 2048;

	class LoaderInterface
	{
	public:
		virtual ~LoaderInterface() {}
		// Recognises a format from the first 2048 bytes of a file (zero-filled
		// where the file is shorter); the short format name or null.
		virtual const char* identifyModule(const qb_ubyte* header) = 0;
		virtual qb_sint32 load(XMFileBase& file, XModule* module) = 0;
	};

	class LoaderManager;
	class SampleLoader;

	// Decode flags of loadSample.
	static constexpr qb_sint32 DECODE_DELTA = 0x001;
	static constexpr qb_sint32 DECODE_UNSIGNED = 0x002;
	static constexpr qb_sint32 DECODE_16BIT = 0x004;
	static constexpr qb_sint32 DECODE_MDL = 0x008;
	static constexpr qb_sint32 DECODE_BYTE_DELTA = 0x010;
	static constexpr qb_sint32 DECODE_BIG_ENDIAN = 0x020;
	static constexpr qb_sint32 DECODE_IT214 = 0x040;
	static constexpr qb_sint32 DECODE_IT215 = 0x080;
	static constexpr qb_sint32 DECODE_ADPCM = 0x100;

	// ProTracker finetunes 0..7, -8..-1 in 1/128 semitones.
	static const qb_sbyte modfinetunes[16];

	qb_sint32 type;
	TModuleHeader header;
	TModuleInstrument* instruments;
	TXMSample* samples;
	TXMPattern* patterns;

	// The song message: NUL-terminated, lines separated by 0x0D.
	char* message;
	qb_uint32 messageSize;

	// The five envelope lists, indexed by EnvelopeKinds.
	TEnvelope* envelopes[EnvelopeKindCount];
	qb_uint32 envelopeCapacity[EnvelopeKindCount];
	qb_uint32 envelopeCount[EnvelopeKindCount];

	XModule();
	~XModule();

	XModule(const XModule&) = delete;
	XModule& operator=(const XModule&) = delete;

	// Exchanges the whole song with another module's: header, tables,
	// patterns, sample blocks, envelopes and message. Each module keeps its
	// record arrays in place (only their contents move), so pointers into
	// them that others hold stay valid and now show the other song.
	void exchangeContents(XModule& other);

	bool isModuleLoaded() const { return loaded; }
	void setModuleLoaded(bool value) { loaded = value; }

	// Lifecycle and message.
	bool cleanUp();
	void createEmptySong(bool clearPatterns = true, bool clearInstruments = true, int channels = 8);
	void setDefaultPanning();
	// The message's memory is part of the song: these throw std::bad_alloc
	// when it runs out, which the load answers as out of memory.
	void allocateSongMessage(qb_uint32 size);
	void addSongMessageLine(const char* line);

	// Sample memory.
	qb_ubyte* allocSampleMem(qb_uint32 length);
	void freeSampleMem(qb_ubyte* p, bool mustExist = true);
	bool insertSamplePtr(qb_ubyte* p);
	void removeSamplePtr(qb_ubyte* p);
	void postProcessSamples(bool smooth = false);
	qb_uint32 getSamplePoolCount() const { return samplePoolCount; }
	qb_ubyte* getSamplePoolEntry(qb_uint32 slot) const { return slot < MAX_SAMPLE_BLOCKS ? samplePool[slot] : nullptr; }

	// Envelope number (1-based, as samples and instruments store it) to
	// envelope; null for 0 or a number outside the list.
	TEnvelope* getEnvelope(EnvelopeKinds kind, qb_uint32 number) const;

	// Loading through the registry.
	static const char* identifyModule(const qb_ubyte* header);
	// 0, or a ModuleLoadResults failure (-7 also when memory ran out on the
	// way), after which the song is only fit to be dropped or loaded anew.
	qb_sint32 loadModule(XMFileBase& file, bool buildSubsongs = true);
	qb_sint32 loadModule(const SYSCHAR* path, bool buildSubsongs = true);
	bool validate();
	void buildSubSongTable();
	qb_sint32 getNumSubSongs() const { return numSubSongs; }
	// First and last order position of a subsong; 0 for an index outside the table.
	qb_sint32 getSubSongPosStart(qb_sint32 index) const { return index >= 0 && index < numSubSongs ? subSongPositions[index][0] : 0; }
	qb_sint32 getSubSongPosEnd(qb_sint32 index) const { return index >= 0 && index < numSubSongs ? subSongPositions[index][1] : 0; }

	// Sample data decoding: `count` values from `size` bytes (the packed
	// size where the coding needs one, as the file gives it). Values the
	// file does not hold, or packed data from the first code that does not
	// decode, are silent. False when memory ran out on the way (or for a
	// count beyond any sample).
	static bool loadSample(XMFileBase& file, void* buffer, qb_uint32 size, qb_uint32 count, qb_sint32 flags);

	// Saving as a 31-instrument MOD file with 2 to 32 channels: 0; -8 for
	// a channel count (rounded up to even) of 0 or above 32, checked before
	// anything is written; -1 when the file could not be written completely
	// and -7 when memory ran out (an existing file is then left as it was).
	qb_sint32 saveProtrackerModule(const SYSCHAR* fileName);

	// Steps readers take on the song: sample data, rates and names,
	// envelope lists, order lists and the analysis after a load.
	// Sample data end with the file; -8 for a sample that the file holds
	// beyond MAX_SAMPLE_BYTES (or a slot beyond MAX_SAMPLES), -7 when
	// memory runs out.
	qb_sint32 loadModuleSample(XMFileBase& file, qb_sint32 index, qb_sint32 flags8 = 0, qb_sint32 flags16 = DECODE_16BIT, qb_uint32 size = 0);
	qb_sint32 loadModuleSamples(XMFileBase& file, qb_sint32 flags8 = 0, qb_sint32 flags16 = DECODE_16BIT);
	static qb_sint32 getc4spd(qb_sint32 relativeNote, qb_sint32 finetune);
	// The parts of that rate: 8363 shifted by the octave, times the
	// semitone and finetune factors (16.16 fixed point).
	static void c4spdFactors(qb_sint32 relativeNote, qb_sint32 finetune, qb_sint32& octave, qb_uint32& semitoneFactor,
		qb_uint32& finetuneFactor);
	static constexpr qb_sint32 C4SPD = 8363;
	static void convertc4spd(qb_uint32 rate, qb_sbyte* finetune, qb_sbyte* relativeNote);
	static void convertStr(char* dst, const char* src, qb_sint32 length, bool filter);
	bool addEnvelope(EnvelopeKinds kind, const TEnvelope& envelope);
	void removeOrderSkips();
	void postLoadAnalyser();

	// Song-level helpers shared by several readers (the conversions are in
	// the loader toolkit).
	// Instrument `instrument` plays sample `sample` on every note.
	void setSingleSampleInstrument(qb_uint32 instrument, qb_sint32 sample);
	// Channel pannings left, right, right, left, repeating over the song's channels.
	void setAmigaPanning();
	// The order list of a file up to its first `endMarker`, at most
	// MAX_ORDERS entries.
	void setOrderList(const qb_ubyte* orders, qb_uint32 count, qb_ubyte endMarker);
	// The longest song message a file gives: what a 16-bit length holds,
	// the most any format but a 32-bit text chunk can store.
	static constexpr qb_uint32 MAX_MESSAGE_BYTES = 0xFFFF;
	// The song message: `length` bytes from the current file position, as
	// many as the file still holds and at most MAX_MESSAGE_BYTES; the file
	// moves behind all of them.
	void loadSongMessage(XMFileBase& file, qb_uint32 length);
	// Options of the message-line cutters.
	static constexpr qb_uint32 MESSAGE_NUL_AS_BLANK = 0x01;
	static constexpr qb_uint32 MESSAGE_SKIP_EMPTY = 0x02;
	// A text of `length` bytes cut into lines of `width` bytes (the last
	// line takes what is left), each trimmed by convertStr without filtering
	// and added to the song message; with MESSAGE_NUL_AS_BLANK a NUL does
	// not end its line, with MESSAGE_SKIP_EMPTY empty lines are left out.
	void addSongMessageLines(const qb_ubyte* text, qb_uint32 length, qb_uint32 width, qb_uint32 options);
	// The same for `length` bytes from the current file position, as many
	// as the file still holds.
	void readSongMessageLines(XMFileBase& file, qb_uint32 length, qb_uint32 width, qb_uint32 options);
	// An order table of `count` bytes read from the file (zeros where the
	// file ends), used up to its first `endMarker`.
	void readOrderList(XMFileBase& file, qb_uint32 count, qb_ubyte endMarker);
	// The data of each sample k below the sample count at file offset
	// offsets[k]; a sample without an offset (0) has no data and becomes empty,
	// one at an offset past the file's end reads nothing.
	qb_sint32 loadModuleSamplesAt(XMFileBase& file, const std::vector<qb_uint64>& offsets, qb_sint32 flags8, qb_sint32 flags16);

	// Song-wide operations.
	qb_sint32 removeUnusedPatterns(bool evaluate);
	// 0 when the song fits a 4-channel MOD file, else the first problem:
	// 1 instruments, 2 linear frequencies, 3 samples, 4 envelopes or
	// vibrato or several samples an instrument, 5 patterns.
	qb_sint32 isPTCompatible() const;
	qb_sint32 getFirstSongMessageLineLength();
	qb_sint32 getNextSongMessageLineLength();
	void getSongMessageLine(char* buffer) const;
	void getTitle(char* buffer, bool filter) const;
	void getTracker(char* buffer, bool filter) const;
	void getSignature(char* buffer, bool filter) const;

	// Saving as XM: 0, -1 when the file could not be written completely or
	// -7 when memory ran out (an existing file is then left as it was).
	qb_sint32 saveExtendedModule(const SYSCHAR* fileName);
	qb_sint32 getNumUsedPatterns() const;
	qb_sint32 getNumUsedInstruments() const;
	// A sample of the table (an index outside it is none) with a name or
	// with data.
	bool isSampleUsed(qb_sint32 index) const;
	// Whether a fixed-width name field holds text once read as a C string.
	static bool hasName(const char* field, qb_sint32 length, bool filter);

private:
	bool loaded;
	qb_ubyte* samplePool[MAX_SAMPLE_BLOCKS];
	qb_uint32 samplePoolCount;
	const char* messageCursor;
	qb_ubyte subSongPositions[MAX_SUBSONGS][2];
	qb_sint32 numSubSongs;

	// What a new song's header and tables start with.
	static constexpr qb_uword NEW_SONG_INSTRUMENTS = 128;
	static constexpr qb_uword NEW_SONG_SAMPLES = 2048;
	static constexpr qb_uword NEW_SONG_FREQUENCY_TABLE = 1;
	static constexpr qb_uword NEW_SONG_MAIN_VOLUME = 255;
	static constexpr qb_uword NEW_SONG_TEMPO = 125;
	static constexpr qb_uword NEW_SONG_SPEED = 6;

	void freeEnvelopeLists();
	void freeSampleBlocks();
	void freeMessage();
	// Zeroes the header and the fixed tables; the pool and lists stay.
	void clearTables();
	void resetAllSamples();
	// The header of a new song for the parts createEmptySong clears.
	void resetHeader(bool patternPart, bool instrumentPart, int channels);
	qb_uint32 placeSampleBlock(qb_ubyte* p);
	qb_sint32 readModule(XMFileBase& file, bool buildSubsongs);
	bool closeSubSong(qb_sint32 highestOrder);
	void mergeSubSongs();
	const char* messageEnd() const;
};

#endif
