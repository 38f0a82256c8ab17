// Raw sample data: any file is taken as signed 8-bit values. It is the last
// class SampleLoaderGeneric tries, so every file loads as something.
#ifndef QUIBBPLAY_SAMPLELOADERALL_H
#define QUIBBPLAY_SAMPLELOADERALL_H

#include "quibbplay/samples/SampleLoaderAbstract.h"

class SampleLoaderALL : public SampleLoaderAbstract
{
public:
	// Longer files are cut here.
	static constexpr qb_uint32 MAX_RAW_SIZE = 0x6400000;

	SampleLoaderALL(const SYSCHAR* fileName, XModule& song);

	bool identifySample() override;
	qb_sint32 loadSample(qb_sint32 index, qb_sint32 channel) override;
	// Every value, 16-bit samples as little-endian words, 8-bit ones as bytes.
	qb_sint32 saveSample(const SYSCHAR* fileName, qb_sint32 index) override;
};

#endif
