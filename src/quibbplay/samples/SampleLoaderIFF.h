// IFF sample files: "8SVX" (8-bit, plain or delta-compressed) and "16SV"
// (16-bit, plain; its values little-endian, as this tracker has always
// written them). One mono sample with loop, volume, rate and name is read,
// and a sample is written back in the same form.
#ifndef QUIBBPLAY_SAMPLELOADERIFF_H
#define QUIBBPLAY_SAMPLELOADERIFF_H

#include "quibbplay/samples/SampleLoaderAbstract.h"

class XMFile;

class SampleLoaderIFF : public SampleLoaderAbstract
{
public:
	// Compression codes of the VHDR chunk.
	static constexpr qb_ubyte COMPRESSION_NONE = 0;
	static constexpr qb_ubyte COMPRESSION_FIBONACCI = 1;
	static constexpr qb_ubyte COMPRESSION_EXPONENTIAL = 2;

	SampleLoaderIFF(const SYSCHAR* fileName, XModule& song);

	bool identifySample() override;
	// 1 for an 8SVX or 16SV file with a VHDR and a BODY chunk, else 0.
	qb_sint32 getNumChannels() override;
	qb_sint32 loadSample(qb_sint32 index, qb_sint32 channel) override;
	qb_sint32 saveSample(const SYSCHAR* fileName, qb_sint32 index) override;

private:
	struct TVoiceHeader
	{
		qb_uint32 oneShotSamples;
		qb_uint32 repeatSamples;
		qb_uint32 samplesPerCycle;
		qb_uword samplesPerSecond;
		qb_ubyte octaves;
		qb_ubyte compression;
		qb_uint32 volume;
	};

	struct TBody;

	static bool isSampleForm(const char* formType);
	static void readVoiceHeader(XMFile& file, TVoiceHeader& header);
	static qb_sint32 readBody(XMFile& file, qb_uint32 size, bool sixteenBit, TVoiceHeader& header, TBody& body);
};

#endif
