// The fields of a version 0x104 XM file, taken apart byte by byte without
// the player library's reader, so that writer tests can check exactly what
// was written. Patterns are unpacked into events, the cells XMBuilder
// writes.
#ifndef QUIBBTEST_XMFILELAYOUT_H
#define QUIBBTEST_XMFILELAYOUT_H

#include "quibbplay/core/BasicTypes.h"
#include "XMBuilder.h"

#include <array>
#include <string>
#include <vector>

struct XMFileLayout
{
	typedef XMBuilder::Cell Event;

	struct Pattern
	{
		qb_uint32 headerLength = 0;
		qb_ubyte packing = 0;
		qb_uword rows = 0;
		std::vector<qb_ubyte> packed;
		// rows x channels events, row after row.
		std::vector<Event> events;

		const Event& at(qb_uint32 row, qb_uint32 channel, qb_uint32 channels) const { return events[row * channels + channel]; }
	};

	struct Sample
	{
		qb_uint32 length = 0;
		qb_uint32 loopStart = 0;
		qb_uint32 loopLength = 0;
		qb_ubyte volume = 0;
		qb_sbyte finetune = 0;
		qb_ubyte type = 0;
		qb_ubyte panning = 0;
		qb_sbyte relativeNote = 0;
		qb_ubyte reserved = 0;
		std::string name;
		// The raw (delta-coded) bytes.
		std::vector<qb_ubyte> data;
		// The values after undoing the delta coding.
		std::vector<qb_sint32> values() const;
	};

	struct Envelope
	{
		std::array<qb_uword, 24> points{};
		qb_ubyte count = 0;
		qb_ubyte sustain = 0;
		qb_ubyte loopStart = 0;
		qb_ubyte loopEnd = 0;
		qb_ubyte type = 0;
	};

	struct Instrument
	{
		qb_uint32 headerSize = 0;
		std::string name;
		qb_ubyte type = 0;
		qb_uword sampleCount = 0;
		qb_uint32 sampleHeaderSize = 0;
		std::array<qb_ubyte, 96> noteMap{};
		Envelope volume;
		Envelope panning;
		qb_ubyte vibratoType = 0;
		qb_ubyte vibratoSweep = 0;
		qb_ubyte vibratoDepth = 0;
		qb_ubyte vibratoRate = 0;
		qb_uword fadeout = 0;
		std::vector<Sample> samples;
	};

	std::string signature;
	std::array<qb_ubyte, 20> title{};
	qb_ubyte titleEnd = 0;
	std::string tracker;
	qb_uword version = 0;
	qb_uint32 headerSize = 0;
	qb_uword orderCount = 0;
	qb_uword restartPosition = 0;
	qb_uword channels = 0;
	qb_uword patternCount = 0;
	qb_uword instrumentCount = 0;
	qb_uword flags = 0;
	qb_uword speed = 0;
	qb_uword tempo = 0;
	std::array<qb_ubyte, 256> orders{};
	std::vector<Pattern> patterns;
	std::vector<Instrument> instruments;
	bool hasText = false;
	std::string text;
	// Bytes after everything above.
	size_t trailingBytes = 0;

	// Empty when the bytes hold a whole file of the layout, else what is
	// wrong with them.
	static std::string parse(const std::vector<qb_ubyte>& bytes, XMFileLayout& layout);
};

#endif
