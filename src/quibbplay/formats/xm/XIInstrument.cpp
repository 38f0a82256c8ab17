/*
 * Loads and saves free-standing instruments. load reads the first 21 bytes, sends GF1 patches to
 * loadPAT from the start of the file and XI files to loadXI, which keeps those bytes as the front
 * of its header buffer. Both readers fill the instrument fields and sample headers first, then
 * read each sample's data through loadSampleData, which allocates the block, sets ownsData and
 * turns byte lengths into value counts. Envelope points, vibrato depth and fadeout are held at a
 * larger scale than in the file: multiplied on reading, divided on writing. saveXI trims the
 * sample count with clean, writes to SafeSave's temporary path and reports success only when
 * commit succeeds.
 */
#include "quibbplay/formats/xm/XIInstrument.h"

#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/core/SafeSave.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/xm/XMLayout.h"
#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/core/XMFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// Exactly SIGNATURE_SIZE (21) characters, so load compares the whole signature buffer against
	// it.
	const char XI_SIGNATURE[] = "Extended Instrument: ";
	const char GF1_SIGNATURE[] = "GF1PATCH";
	// Only these first 8 bytes are compared; the rest of the 21 bytes read for the signature are
	// ignored for a patch.
	const qb_uint32 GF1_SIGNATURE_SIZE = 8;
	const char XI_TRACKER_NAME[] = "FastTracker v2.00   ";
	const qb_ubyte XI_NAME_TERMINATOR = 0x1A;
	const qb_uword XI_VERSION = 0x0102;

	// The XI header behind the signature (offsets from the file start).
	const qb_uint32 XI_HEADER_SIZE = 298;
	// Offsets count from the file start, signature included, because loadXI rebuilds the whole
	// header with the already-read signature at its front.
	const qb_uint32 XI_NAME = 21;
	const qb_uint32 XI_TERMINATOR = 43;
	const qb_uint32 XI_TRACKER = 44;
	const qb_uint32 XI_VERSION_AT = 64;
	// The XM instrument settings, from the note table on.
	const qb_uint32 XI_NOTE_MAP = 66;
	const qb_uint32 XI_VOLUME_POINTS = XI_NOTE_MAP + XMLayout::VOLUME_POINTS_AT;
	const qb_uint32 XI_PANNING_POINTS = XI_NOTE_MAP + XMLayout::PANNING_POINTS_AT;
	const qb_uint32 XI_ENVELOPE_BYTES = XI_NOTE_MAP + XMLayout::ENVELOPE_SETTINGS_AT;
	const qb_uint32 XI_VIBRATO_TYPE = XI_NOTE_MAP + XMLayout::VIBRATO_TYPE_AT;
	const qb_uint32 XI_VIBRATO_SWEEP = XI_NOTE_MAP + XMLayout::VIBRATO_SWEEP_AT;
	const qb_uint32 XI_VIBRATO_DEPTH = XI_NOTE_MAP + XMLayout::VIBRATO_DEPTH_AT;
	const qb_uint32 XI_VIBRATO_RATE = XI_NOTE_MAP + XMLayout::VIBRATO_RATE_AT;
	const qb_uint32 XI_FADEOUT = XI_NOTE_MAP + XMLayout::FADEOUT_AT;
	// The XM instrument's 22 reserved bytes: a word, then 20 bytes.
	const qb_uint32 XI_RESERVED_WORD = XI_NOTE_MAP + XMLayout::INSTRUMENT_RESERVED_AT;
	const qb_uint32 XI_RESERVED = XI_RESERVED_WORD + 2;
	const qb_uint32 XI_SAMPLE_COUNT = XI_NOTE_MAP + XMLayout::INSTRUMENT_EXTRA_SIZE;
	// Note map entries above this are cut to it on loading, so every mapped note names one of the
	// 16 sample slots.
	const qb_ubyte XI_MAX_NOTE_SAMPLE = 15;

	const qb_uint32 XI_SAMPLE_HEADER_SIZE = XMLayout::SAMPLE_HEADER_SIZE;

	// GF1 patch: one instrument, one layer, then a header and data for each
	// sample.
	const qb_uint32 GF1_HEADER_SIZE = 239;
	// Offsets count from the file start: load seeks back to 0 before loadPAT reads the header.
	const qb_uint32 GF1_MASTER_VOLUME = 87;
	const qb_uint32 GF1_INSTRUMENT_NAME = 131;
	const qb_uint32 GF1_INSTRUMENT_NAME_SIZE = 16;
	const qb_uint32 GF1_SAMPLE_COUNT = 198;
	const qb_uint32 GF1_MAX_MASTER_VOLUME = 127;

	const qb_uint32 GF1_SAMPLE_HEADER_SIZE = 96;
	const qb_uint32 GF1_WAVE_NAME_SIZE = 7;
	const qb_uint32 GF1_WAVE_SIZE = 8;
	const qb_uint32 GF1_LOOP_START = 12;
	const qb_uint32 GF1_LOOP_END = 16;
	const qb_uint32 GF1_SAMPLE_RATE = 20;
	const qb_uint32 GF1_LOW_FREQUENCY = 22;
	const qb_uint32 GF1_HIGH_FREQUENCY = 26;
	const qb_uint32 GF1_ROOT_FREQUENCY = 30;
	const qb_uint32 GF1_BALANCE = 36;
	const qb_uint32 GF1_MODES = 55;
	const qb_ubyte GF1_MODE_16BIT = 0x01;
	const qb_ubyte GF1_MODE_UNSIGNED = 0x02;
	const qb_ubyte GF1_MODE_LOOPING = 0x04;
	const qb_ubyte GF1_MODE_BIDIRECTIONAL = 0x08;
	// A balance of 0..14 becomes a panning of balance x 16 (7 gives 112); anything larger becomes
	// 255.
	const qb_ubyte GF1_MAX_BALANCE = 14;
	const qb_ubyte GF1_UNMAPPED = 0xFF;

	// Bounds for the relative note after the root note shift in loadPAT.
	const qb_sint32 MIN_RELATIVE_NOTE = -96;
	const qb_sint32 MAX_RELATIVE_NOTE = 95;
	const qb_sint32 LAST_NOTE = 95;

	// Note frequencies in thousandths of a hertz, C-0 to B-8, then the end
	// mark. floor() of the equal-tempered values, with the entries the GUS
	// tools have always used where they differ.
	const qb_uint32 GUS_NOTE_COUNT = 108;
	// The end mark makes the last range open-ended: every frequency from the B-8 entry up maps to
	// note 95.
	const qb_uint32 GUS_END_MARK = 0xFFFFFFFF;

	struct GusNoteTable
	{
		qb_uint32 frequencies[GUS_NOTE_COUNT + 1];

		GusNoteTable()
		{
			// Index 57 gives 440000 exactly; each step of 12 halves or doubles the value.
			for (qb_uint32 i = 0; i < GUS_NOTE_COUNT; i++)
				frequencies[i] = (qb_uint32)std::floor(440000.0 * std::pow(2.0, ((double)i - 57.0) / 12.0));
			frequencies[21] = 54999;
			frequencies[33] = 109999;
			frequencies[45] = 219999;
			frequencies[107] = 7902150;
			frequencies[GUS_NOTE_COUNT] = GUS_END_MARK;
		}
	};

	// Built once, on the first call, and shared by every later lookup.
	const GusNoteTable& gusNoteTable()
	{
		static const GusNoteTable table;
		return table;
	}

	// File y values are scaled by 4 onto the 0..256 scale, so 64 becomes 256.
	void readEnvelope(const qb_ubyte* points, TEnvelope& envelope)
	{
		for (qb_uint32 i = 0; i < XMLayout::ENVELOPE_POINTS; i++)
		{
			envelope.points[i].x = LittleEndian::GET_WORD(points + i * XMLayout::ENVELOPE_POINT_SIZE);
			envelope.points[i].y = (qb_uword)(LittleEndian::GET_WORD(points + i * XMLayout::ENVELOPE_POINT_SIZE + 2) * 4);
		}
	}

	// Dividing by 4 drops the low two bits: a y of 255 is written as 63 and read back as 252.
	void writeEnvelope(XMFile& file, const TEnvelope& envelope)
	{
		for (qb_uint32 i = 0; i < XMLayout::ENVELOPE_POINTS; i++)
		{
			file.writeWord(envelope.points[i].x);
			file.writeWord((qb_uword)(envelope.points[i].y / 4));
		}
	}
}

XIInstrument::XIInstrument()
{
	// Every field becomes zero: ownsData is false and all sample pointers are null, so
	// freeOwnedBlocks releases nothing until blocks are loaded or copied.
	std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

XIInstrument::XIInstrument(const XIInstrument& source) :
	XIInstrument()
{
	copyFrom(source);
}

XIInstrument& XIInstrument::operator=(const XIInstrument& source)
{
	// Without this check freeOwnedBlocks would release the source's own blocks before copyFrom
	// reads them.
	if (this != &source)
	{
		freeOwnedBlocks();
		copyFrom(source);
	}
	return *this;
}

XIInstrument::~XIInstrument()
{
	freeOwnedBlocks();
}

void XIInstrument::freeOwnedBlocks()
{
	// Pointers are cleared even when not owned, so blocks shared with a song are dropped without
	// being released.
	for (qb_uint32 i = 0; i < MAX_SAMPLES; i++)
	{
		if (ownsData)
			SampleBlock::release(samples[i].data);
		samples[i].data = nullptr;
	}
	ownsData = false;
}

void XIInstrument::copyFrom(const XIInstrument& source)
{
	std::memcpy(signature, source.signature, sizeof(signature));
	std::memcpy(name, source.name, sizeof(name));
	std::memcpy(trackerName, source.trackerName, sizeof(trackerName));
	std::memcpy(noteMap, source.noteMap, sizeof(noteMap));
	volumeEnvelope = source.volumeEnvelope;
	panningEnvelope = source.panningEnvelope;
	vibratoType = source.vibratoType;
	vibratoSweep = source.vibratoSweep;
	vibratoDepth = source.vibratoDepth;
	vibratoRate = source.vibratoRate;
	fadeout = source.fadeout;
	reservedWord = source.reservedWord;
	std::memcpy(reserved, source.reserved, sizeof(reserved));
	numSamples = source.numSamples;
	// Set whatever the source's ownsData was, since every block below is newly allocated.
	ownsData = true;

	for (qb_uint32 i = 0; i < MAX_SAMPLES; i++)
	{
		TXMSample& sample = samples[i];
		sample = source.samples[i];
		// The pitch envelope and the rate adjustment do not travel with an
		// instrument file.
		sample.pitchEnvelope = 0;
		sample.rateAdjust = 0;
		sample.reserved2 = 0;
		sample.data = nullptr;
		const qb_ubyte* from = source.samples[i].data;
		if (!from)
			continue;
		// The block header and overhead are copied along with the data, so the new block keeps the
		// same layout and length.
		const qb_uint32 bytes = SampleBlock::length(from);
		sample.data = SampleBlock::allocate(bytes);
		if (sample.data)
			std::memcpy(sample.data - SampleBlock::HEADER_SIZE, from - SampleBlock::HEADER_SIZE, (size_t)bytes + SampleBlock::OVERHEAD);
		else
			sample.length = 0;
	}
}

void XIInstrument::clean()
{
	// With data in slots 0 and 5 and names nowhere else, the count ends at 6; with no data or
	// names it stays 0.
	numSamples = 0;
	for (qb_uint32 i = 0; i < MAX_SAMPLES; i++)
	{
		char text[sizeof(samples[i].name) + 1];
		XModule::convertStr(text, samples[i].name, sizeof(samples[i].name), false);
		if (samples[i].data || text[0])
			numSamples = (qb_uword)(i + 1);
	}
}

qb_sint32 XIInstrument::gusFreqToFT2Note(qb_uint32 frequency)
{
	const qb_uint32* table = gusNoteTable().frequencies;
	// Finds the first range table[i-1]..table[i] holding the frequency and returns i - 13: 440000
	// matches at i = 57 and gives 44; table[0] itself gives -12.
	for (qb_uint32 i = 1; i <= GUS_NOTE_COUNT; i++)
	{
		if (table[i - 1] <= frequency && frequency <= table[i])
			return (qb_sint32)i - 13;
	}
	// Reached only for frequencies below table[0], since the end mark closes the top range.
	return 48;
}

qb_sint32 XIInstrument::load(const SYSCHAR* fileName)
{
	return OutOfMemory::failingWith(MODULE_LOAD_OUT_OF_MEMORY, [&]() -> qb_sint32 {
		XMFile file(fileName);
		// Returning before freeOwnedBlocks leaves the current instrument untouched when the file
		// cannot be opened.
		if (!file.isOpen())
			return MODULE_LOAD_MALFORMED;
		// From here on any failure leaves the instrument cleared or partly loaded.
		freeOwnedBlocks();
		std::memset(samples, 0, sizeof(samples));
		numSamples = 0;

		if (!file.readRecord(signature, SIGNATURE_SIZE))
			return MODULE_LOAD_MALFORMED;
		if (std::memcmp(signature, GF1_SIGNATURE, GF1_SIGNATURE_SIZE) == 0)
		{
			// loadPAT reads its header from byte 0, signature included.
			file.seek(0);
			return loadPAT(file);
		}
		// An XI file must match all 21 signature bytes.
		if (std::memcmp(signature, XI_SIGNATURE, SIGNATURE_SIZE) != 0)
			return MODULE_LOAD_MALFORMED;
		return loadXI(file);
	});
}

qb_sint32 XIInstrument::loadSampleData(XMFile& file, TXMSample& sample, qb_sint32 flags)
{
	// A file cut inside its sample data is refused rather than loaded with
	// a shortened or silent sample, as is one whose sample no song holds.
	const qb_uint32 bytes = sample.length;
	// Checked before allocating, so a cut file or an oversized sample never gets a block.
	if (bytes > file.bytesLeft() || bytes > XModule::MAX_SAMPLE_BYTES)
		return MODULE_LOAD_MALFORMED;
	const bool wide = (flags & XModule::DECODE_16BIT) != 0;
	sample.data = SampleBlock::allocate(bytes);
	if (!sample.data)
		return MODULE_LOAD_OUT_OF_MEMORY;
	// Set right after allocation so that the block is still released later if decoding below
	// fails.
	ownsData = true;
	// The block holds bytes, while the value count for 16-bit data is half of that.
	if (!XModule::loadSample(file, sample.data, bytes, wide ? bytes / 2 : bytes, flags))
		return MODULE_LOAD_OUT_OF_MEMORY;
	if (wide)
	{
		// A 16-bit sample of 1000 bytes with a loop start at 200 bytes ends with length 500 and
		// loop start 100.
		sample.length /= 2;
		sample.loopStart /= 2;
		sample.loopLength /= 2;
	}
	return MODULE_LOAD_OK;
}

qb_sint32 XIInstrument::loadXI(XMFile& file)
{
	qb_ubyte header[XI_HEADER_SIZE];
	// The signature was already consumed by load, so it is put back to keep the offsets absolute.
	std::memcpy(header, signature, SIGNATURE_SIZE);
	if (!file.readRecord(header + SIGNATURE_SIZE, XI_HEADER_SIZE - SIGNATURE_SIZE))
		return MODULE_LOAD_MALFORMED;

	std::memcpy(name, header + XI_NAME, NAME_SIZE);
	// A missing terminator marks the file as not an XI, even with the right signature.
	if (header[XI_TERMINATOR] != XI_NAME_TERMINATOR)
		return MODULE_LOAD_MALFORMED;
	std::memcpy(trackerName, header + XI_TRACKER, TRACKER_NAME_SIZE);
	if (LittleEndian::GET_WORD(header + XI_VERSION_AT) != XI_VERSION)
		return MODULE_LOAD_MALFORMED;

	// A stored sample number of 20 becomes 15.
	for (qb_uint32 i = 0; i < NOTES; i++)
		noteMap[i] = std::min(header[XI_NOTE_MAP + i], XI_MAX_NOTE_SAMPLE);

	// Cleared first so fields the file does not set start at zero.
	std::memset(&volumeEnvelope, 0, sizeof(volumeEnvelope));
	std::memset(&panningEnvelope, 0, sizeof(panningEnvelope));
	readEnvelope(header + XI_VOLUME_POINTS, volumeEnvelope);
	readEnvelope(header + XI_PANNING_POINTS, panningEnvelope);
	const qb_ubyte* envelopeBytes = header + XI_ENVELOPE_BYTES;
	// The ten bytes are ordered point counts, volume sustain and loop, panning sustain and loop,
	// then the two types.
	volumeEnvelope.pointCount = envelopeBytes[0];
	panningEnvelope.pointCount = envelopeBytes[1];
	volumeEnvelope.sustainStart = envelopeBytes[2];
	volumeEnvelope.loopStart = envelopeBytes[3];
	volumeEnvelope.loopEnd = envelopeBytes[4];
	panningEnvelope.sustainStart = envelopeBytes[5];
	panningEnvelope.loopStart = envelopeBytes[6];
	panningEnvelope.loopEnd = envelopeBytes[7];
	volumeEnvelope.type = envelopeBytes[8];
	panningEnvelope.type = envelopeBytes[9];

	vibratoType = header[XI_VIBRATO_TYPE];
	vibratoSweep = header[XI_VIBRATO_SWEEP];
	// Doubled on reading, so a file depth of 3 is held as 6; saveXI halves it again.
	vibratoDepth = (qb_ubyte)(header[XI_VIBRATO_DEPTH] * 2);
	vibratoRate = header[XI_VIBRATO_RATE];
	fadeout = (qb_uword)(LittleEndian::GET_WORD(header + XI_FADEOUT) * 2);
	reservedWord = LittleEndian::GET_WORD(header + XI_RESERVED_WORD);
	std::memcpy(reserved, header + XI_RESERVED, RESERVED_SIZE);
	// Headers beyond the 16th are read as sample data.
	numSamples = (qb_uword)std::min<qb_uint32>(LittleEndian::GET_WORD(header + XI_SAMPLE_COUNT), MAX_SAMPLES);

	// XI stores every sample header before any sample data, so the headers are read in their own
	// pass.
	for (qb_uint32 i = 0; i < numSamples; i++)
	{
		qb_ubyte record[XI_SAMPLE_HEADER_SIZE];
		if (!file.readRecord(record, XI_SAMPLE_HEADER_SIZE))
			return MODULE_LOAD_MALFORMED;
		TXMSample& sample = samples[i];
		LoaderToolkit::convertXMSampleHeader(record, sample);
		// The instrument-wide fadeout and vibrato are repeated in each sample.
		sample.fadeout = fadeout;
		sample.vibratoType = vibratoType;
		sample.vibratoSweep = vibratoSweep;
		sample.vibratoDepth = vibratoDepth;
		sample.vibratoRate = vibratoRate;
	}

	for (qb_uint32 i = 0; i < numSamples; i++)
	{
		TXMSample& sample = samples[i];
		if (sample.length == 0)
			continue;
		// XI sample data is delta coded; the 16-bit flag comes from the sample's type.
		const qb_sint32 flags = XModule::DECODE_DELTA | (sample.is16Bit() ? XModule::DECODE_16BIT : 0);
		qb_sint32 result = loadSampleData(file, sample, flags);
		if (result != MODULE_LOAD_OK)
			return result;
	}
	return MODULE_LOAD_OK;
}

qb_sint32 XIInstrument::loadPAT(XMFile& file)
{
	qb_ubyte header[GF1_HEADER_SIZE];
	if (!file.readRecord(header, GF1_HEADER_SIZE))
		return MODULE_LOAD_MALFORMED;
	std::memcpy(name, header + GF1_INSTRUMENT_NAME, GF1_INSTRUMENT_NAME_SIZE);
	// At most 16 samples are read; headers and data of further samples stay unread.
	numSamples = std::min<qb_uword>(header[GF1_SAMPLE_COUNT], MAX_SAMPLES);
	// 0xFF marks a note as free, so the first sample whose range covers a note keeps it.
	std::memset(noteMap, GF1_UNMAPPED, sizeof(noteMap));

	// One master volume 0..127 on the 0..255 scale for every sample.
	const qb_uint32 masterVolume = std::min<qb_uint32>(LittleEndian::GET_WORD(header + GF1_MASTER_VOLUME), GF1_MAX_MASTER_VOLUME);
	// Rounds 0..127 up onto 0..255: 127 gives 255, 64 gives 129.
	const qb_ubyte volume = (qb_ubyte)((masterVolume * 131588 + 0xFFFF) / 65536);

	qb_sint32 result = MODULE_LOAD_OK;
	// The loop ends on the first failure, but the note map is still completed below.
	for (qb_uint32 i = 0; i < numSamples && result == MODULE_LOAD_OK; i++)
	{
		qb_ubyte record[GF1_SAMPLE_HEADER_SIZE];
		if (!file.readRecord(record, GF1_SAMPLE_HEADER_SIZE))
		{
			result = MODULE_LOAD_MALFORMED;
			break;
		}
		TXMSample& sample = samples[i];

		// gusFreqToFT2Note can return -12..95, so both ends are clamped to notes 0..95.
		qb_sint32 low = std::max(0, std::min(gusFreqToFT2Note(LittleEndian::GET_DWORD(record + GF1_LOW_FREQUENCY)), LAST_NOTE));
		qb_sint32 high = std::max(0, std::min(gusFreqToFT2Note(LittleEndian::GET_DWORD(record + GF1_HIGH_FREQUENCY)), LAST_NOTE));
		// The upper note is excluded: low 36 and high 48 map notes 36..47, and equal notes map
		// none.
		for (qb_sint32 note = std::min(low, high); note < std::max(low, high); note++)
		{
			if (noteMap[note] == GF1_UNMAPPED)
				noteMap[note] = (qb_ubyte)i;
		}

		qb_ubyte modes = record[GF1_MODES];
		const qb_uint32 loopStart = LittleEndian::GET_DWORD(record + GF1_LOOP_START);
		const qb_uint32 loopEnd = LittleEndian::GET_DWORD(record + GF1_LOOP_END);
		sample.length = LittleEndian::GET_DWORD(record + GF1_WAVE_SIZE);
		sample.loopStart = loopStart;
		// A loop end before its start gives no loop and clears the looping mode below.
		sample.loopLength = loopEnd >= loopStart ? loopEnd - loopStart : 0;
		if (loopEnd < loopStart)
			modes &= ~GF1_MODE_LOOPING;

		sample.volume = volume;
		const qb_ubyte balance = record[GF1_BALANCE];
		sample.panning = balance <= GF1_MAX_BALANCE ? (qb_ubyte)(balance * 16) : 255;

		// The sample rate first yields finetune and relative note, which are then shifted by the
		// root note's distance from 48.
		XModule::convertc4spd(LittleEndian::GET_WORD(record + GF1_SAMPLE_RATE), &sample.finetune, &sample.relativeNote);
		const qb_sint32 rootNote = gusFreqToFT2Note(LittleEndian::GET_DWORD(record + GF1_ROOT_FREQUENCY));
		// A root note of 60 lowers the relative note by 12; the result is clamped to -96..95.
		const qb_sint32 relativeNote = sample.relativeNote - (rootNote - 48);
		sample.relativeNote = (qb_sbyte)std::max(MIN_RELATIVE_NOTE, std::min(relativeNote, MAX_RELATIVE_NOTE));

		sample.type = (modes & GF1_MODE_16BIT) ? TXMSample::TYPE_16BIT : 0;
		if (modes & GF1_MODE_LOOPING)
			sample.type |= (modes & GF1_MODE_BIDIRECTIONAL) ? TXMSample::TYPE_LOOP_PINGPONG : TXMSample::TYPE_LOOP_FORWARD;
		// The wave name is the first 7 bytes of each sample header.
		std::memcpy(sample.name, record, GF1_WAVE_NAME_SIZE);

		if (sample.length != 0)
		{
			// GF1 data is not delta coded; only the signedness and width flags apply.
			qb_sint32 flags = (modes & GF1_MODE_UNSIGNED) ? XModule::DECODE_UNSIGNED : 0;
			if (modes & GF1_MODE_16BIT)
				flags |= XModule::DECODE_16BIT;
			result = loadSampleData(file, sample, flags);
		}
	}

	// Notes no sample range covered fall back to sample 0.
	for (qb_uint32 note = 0; note < NOTES; note++)
	{
		if (noteMap[note] == GF1_UNMAPPED)
			noteMap[note] = 0;
	}
	return result;
}

qb_sint32 XIInstrument::save(const SYSCHAR* fileName)
{
	return OutOfMemory::failingWith(MODULE_LOAD_OUT_OF_MEMORY, [&] { return saveXI(fileName); });
}

qb_sint32 XIInstrument::saveXI(const SYSCHAR* fileName)
{
	SafeSave save(fileName);
	// -1 also covers the case where no temporary path could be made.
	if (!save.tempPath())
		return -1;
	XMFile file(save.tempPath(), true);

	// This changes numSamples on the object itself, not only in the file.
	clean();
	file.write(XI_SIGNATURE, 1, SIGNATURE_SIZE);
	file.write(name, 1, NAME_SIZE);
	file.writeByte(XI_NAME_TERMINATOR);
	// The fixed tracker name is written; the trackerName field is not used here.
	file.write(XI_TRACKER_NAME, 1, TRACKER_NAME_SIZE);
	file.writeWord(XI_VERSION);
	file.write(noteMap, 1, NOTES);
	writeEnvelope(file, volumeEnvelope);
	writeEnvelope(file, panningEnvelope);
	const qb_ubyte envelopeBytes[XMLayout::ENVELOPE_SETTINGS_SIZE] = {
		volumeEnvelope.pointCount, panningEnvelope.pointCount,
		volumeEnvelope.sustainStart, volumeEnvelope.loopStart, volumeEnvelope.loopEnd,
		panningEnvelope.sustainStart, panningEnvelope.loopStart, panningEnvelope.loopEnd,
		volumeEnvelope.type, panningEnvelope.type};
	file.write(envelopeBytes, 1, sizeof(envelopeBytes));
	file.writeByte(vibratoType);
	file.writeByte(vibratoSweep);
	file.writeByte((qb_ubyte)(vibratoDepth / 2));
	file.writeByte(vibratoRate);
	file.writeWord((qb_uword)(fadeout / 2));
	// Both the reserved word and the reserved bytes are written as zero, and the object's reserved
	// bytes are cleared too.
	file.writeWord(0);
	std::memset(reserved, 0, sizeof(reserved));
	file.write(reserved, 1, RESERVED_SIZE);
	file.writeWord(numSamples);

	// A header announces exactly the data that follows it.
	for (qb_uint32 i = 0; i < numSamples; i++)
	{
		const TXMSample& sample = samples[i];
		const qb_uint32 width = sample.is16Bit() ? 2 : 1;
		qb_uint32 loopStart, loopLength;
		sample.writableLoop(loopStart, loopLength);
		// Lengths and loops are held in values and written in bytes: 500 values of a 16-bit sample
		// become 1000.
		file.writeDword(sample.writableLength() * width);
		file.writeDword(loopStart * width);
		file.writeDword(loopLength * width);
		// Volume goes from 0..255 back to 0..64: 255 gives 64, 128 gives 32.
		file.writeByte((qb_ubyte)(sample.volume * 64 / 255));
		file.writeByte((qb_ubyte)sample.finetune);
		file.writeByte(sample.type);
		file.writeByte(sample.panning);
		file.writeByte((qb_ubyte)sample.relativeNote);
		file.writeByte(sample.reserved);
		file.write(sample.name, 1, NAME_SIZE);
	}
	// Sample data follows all headers, in the same order as in loadXI.
	for (qb_uint32 i = 0; i < numSamples; i++)
		samples[i].writeValues(file, true);

	// Reports 0 only when commit succeeds.
	return save.commit(file) ? 0 : -1;
}
