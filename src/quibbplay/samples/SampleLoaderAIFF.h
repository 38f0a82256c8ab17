// Audio IFF sample files: "AIFF" and uncompressed "AIFC" files ("NONE",
// "twos" and the little-endian "sowt") with 8 or 16-bit values in one or
// two channels. The class only reads; its saveSample writes nothing.
#ifndef QUIBBPLAY_SAMPLELOADERAIFF_H
#define QUIBBPLAY_SAMPLELOADERAIFF_H

#include "quibbplay/samples/SampleLoaderAbstract.h"

class XMFile;

class SampleLoaderAIFF : public SampleLoaderAbstract
{
public:
	static const char* const channelNames[2];

	// Limits of the sample rate a file can give.
	static constexpr qb_uint32 MIN_SAMPLE_RATE = 1;
	static constexpr qb_uint32 MAX_SAMPLE_RATE = 1000000;

	SampleLoaderAIFF(const SYSCHAR* fileName, XModule& song);

	bool identifySample() override;
	// The channel count of the COMM chunk, as the file states it, or 0 when
	// the file is no AIFF file.
	qb_sint32 getNumChannels() override;
	const char* getChannelName(qb_sint32 index) override;
	qb_sint32 loadSample(qb_sint32 index, qb_sint32 channel) override;

	// An 80-bit IEEE 754 extended value (big-endian) as a whole sample rate,
	// the sign ignored, limited to MIN_SAMPLE_RATE..MAX_SAMPLE_RATE.
	static qb_uint32 extendedToRate(const qb_ubyte* extended);

private:
	static constexpr qb_uint32 COMM_READ_SIZE = 22;

	// What a walk over the file found.
	struct TChunks
	{
		bool form;
		bool aifc;
		bool formatVersion;
		bool common;
		bool soundData;
		// The COMM chunk's first bytes (zero beyond its end) and its size.
		qb_ubyte commonBytes[COMM_READ_SIZE];
		qb_uint32 commonSize;
		// Where the SSND chunk's data start, and its size.
		qb_uint64 soundDataStart;
		qb_uint32 soundDataSize;

		bool complete() const { return form && common && soundData && (!aifc || formatVersion); }
	};

	// Walks the chunks of the file; false when it does not start with "FORM".
	static bool walkChunks(XMFile& file, TChunks& chunks);
};

#endif
