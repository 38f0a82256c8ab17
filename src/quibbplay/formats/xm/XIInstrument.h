// A free-standing instrument: name, note map, two envelopes, auto-vibrato,
// fadeout and up to 16 samples with their data. It is the unit in which
// instruments move between songs and files: FastTracker 2 instrument files
// (XI) are read and written, Gravis UltraSound patches (GF1) are read.
//
// Sample data blocks have the layout of the song's sample memory, so a song
// can copy them byte for byte or adopt them (XModule::insertSamplePtr).
// Whether the object frees them depends on ownsData: an instrument built
// from a song shares the song's blocks, a loaded or copied one owns its own.
#ifndef QUIBBPLAY_XIINSTRUMENT_H
#define QUIBBPLAY_XIINSTRUMENT_H

#include "quibbplay/formats/xm/XMLayout.h"
#include "quibbplay/model/XModule.h"

class XMFile;

class XIInstrument
{
public:
	static constexpr qb_uint32 MAX_SAMPLES = 16;
	static constexpr qb_uint32 NOTES = XMLayout::NOTE_TABLE_SIZE;
	static constexpr qb_uint32 SIGNATURE_SIZE = 21;
	static constexpr qb_uint32 NAME_SIZE = XMLayout::NAME_SIZE;
	static constexpr qb_uint32 TRACKER_NAME_SIZE = XMLayout::TRACKER_SIZE;
	static constexpr qb_uint32 RESERVED_SIZE = 20;

	bool ownsData;
	// The first bytes of the last file loaded.
	char signature[SIGNATURE_SIZE];
	char name[NAME_SIZE];
	char trackerName[TRACKER_NAME_SIZE];
	// Sample number (0..15) for each note 0..95.
	qb_ubyte noteMap[NOTES];
	// Point values on the 0..256 scale.
	TEnvelope volumeEnvelope;
	TEnvelope panningEnvelope;
	qb_ubyte vibratoType;
	qb_ubyte vibratoSweep;
	// Stored doubled (file value x 2).
	qb_ubyte vibratoDepth;
	qb_ubyte vibratoRate;
	// Stored doubled (file value x 2).
	qb_uword fadeout;
	qb_uword reservedWord;
	qb_ubyte reserved[RESERVED_SIZE];
	qb_uword numSamples;
	// Lengths and loops in values, volumes 0..255.
	TXMSample samples[MAX_SAMPLES];

	XIInstrument();
	// Deep copies: the copy owns new blocks, even when the source did not.
	XIInstrument(const XIInstrument& source);
	XIInstrument& operator=(const XIInstrument& source);
	~XIInstrument();

	// Reads an XI file or a GF1 patch. 0 loaded; -8 neither (or a file that
	// cannot be opened, or one cut short inside its header, sample headers or
	// sample data); -7 when memory runs out.
	qb_sint32 load(const SYSCHAR* fileName);
	// Reads a GF1 patch from the start of the file: 0, -8 when cut short, or
	// -7.
	qb_sint32 loadPAT(XMFile& file);
	// Writes an XI file: 0, -1 when it could not be written completely or
	// -7 when memory ran out (an existing file is then left as it was).
	qb_sint32 save(const SYSCHAR* fileName);
	// Trims the sample count behind the last sample with data or a name.
	void clean();

	// The note (0-based, C-0 = 0) whose table range holds a GUS frequency in
	// thousandths of a hertz; 48 below the table.
	static qb_sint32 gusFreqToFT2Note(qb_uint32 frequency);

private:
	void freeOwnedBlocks();
	void copyFrom(const XIInstrument& source);
	qb_sint32 loadXI(XMFile& file);
	qb_sint32 saveXI(const SYSCHAR* fileName);
	// Reads the data of a sample whose length and loop are still in bytes,
	// then turns them into values.
	qb_sint32 loadSampleData(XMFile& file, TXMSample& sample, qb_sint32 flags);
};

#endif
