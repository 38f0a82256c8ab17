// RIFF WAVE sample files: mono and stereo PCM of 8, 16, 24 and 32 bits and
// 32-bit float are read into one sample (a stereo file by one channel or
// mixed to mono) with the loop of a sampler chunk; a sample is written as a
// mono PCM file with a sampler chunk for its loop.
#ifndef QUIBBPLAY_SAMPLELOADERWAV_H
#define QUIBBPLAY_SAMPLELOADERWAV_H

#include "quibbplay/samples/SampleLoaderAbstract.h"

class XMFile;

class SampleLoaderWAV : public SampleLoaderAbstract
{
public:
	static const char* const channelNames[2];

	// Format codes of the format chunk.
	static constexpr qb_uword FORMAT_PCM = 1;
	static constexpr qb_uword FORMAT_FLOAT = 3;
	// The sub-format GUID's first word carries the real format.
	static constexpr qb_uword FORMAT_EXTENSIBLE = 0xFFFE;

	struct TWAVHeader
	{
		char riffTag[4];
		qb_uint32 riffSize;
		char waveTag[4];
		char fmtTag[4];
		qb_uint32 fmtSize;
		qb_uword format;
		qb_uword channels;
		qb_uint32 sampleRate;
		qb_uint32 byteRate;
		qb_uword blockAlign;
		qb_uword bitsPerSample;
		char dataTag[4];
		qb_uint32 dataSize;
	};

	struct TSamplerChunk
	{
		qb_uint32 manufacturer;
		qb_uint32 product;
		qb_uint32 samplePeriod;
		qb_uint32 midiUnityNote;
		qb_uint32 midiPitchFraction;
		qb_uint32 smpteFormat;
		qb_uint32 smpteOffset;
		qb_uint32 numSampleLoops;
		qb_uint32 samplerData;
	};

	struct TSampleLoop
	{
		qb_uint32 cuePointID;
		qb_uint32 type;
		qb_uint32 start;
		qb_uint32 end;
		qb_uint32 fraction;
		qb_uint32 playCount;
	};

	SampleLoaderWAV(const SYSCHAR* fileName, XModule& song);

	bool identifySample() override;
	// 1 or 2, or 0 when the file is no WAV file this class reads.
	qb_sint32 getNumChannels() override;
	const char* getChannelName(qb_sint32 index) override;
	qb_sint32 loadSample(qb_sint32 index, qb_sint32 channel) override;
	qb_sint32 saveSample(const SYSCHAR* fileName, qb_sint32 index) override;

	// Chunk readers, each called with the file just behind the chunk's size
	// field; the format and data chunks find their size in the header
	// record (fmtSize, dataSize). The walk moves on to the chunk's end.
	qb_sint32 parseFMTChunk(XMFile& file, TWAVHeader& header);
	qb_sint32 parseDATAChunk(XMFile& file, TWAVHeader& header, qb_sint32 index, qb_sint32 channel);
	qb_sint32 parseSMPLChunk(XMFile& file, TWAVHeader& header, TSamplerChunk& sampler, TSampleLoop& loop);

private:
	// Opens the walk: RIFF, WAVE and the format chunk. Leaves the file
	// behind the format chunk; false when the file is no WAV file this
	// class reads.
	bool findFormat(XMFile& file, TWAVHeader& header);
};

#endif
