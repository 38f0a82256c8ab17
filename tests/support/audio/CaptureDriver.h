// A device-less driver that keeps everything it renders in memory.
#ifndef QUIBBPLAY_TESTS_CAPTUREDRIVER_H
#define QUIBBPLAY_TESTS_CAPTUREDRIVER_H

#include "quibbplay/audio/AudioDriver_NULL.h"

#include <vector>

class CaptureDriver : public AudioDriver_NULL
{
public:
	void advance() override
	{
		AudioDriver_NULL::advance();
		values.insert(values.end(), outputBuffer.get(), outputBuffer.get() + bufferSize);
	}

	// Interleaved left and right.
	std::vector<qb_sword> values;
};

#endif
