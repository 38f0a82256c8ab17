// A driver without a device whose sleep mixes one buffer: every pause or
// removal the master mixer waits for completes on the calling thread. It
// keeps what it mixed, interleaved left and right.
#ifndef QUIBBTEST_EDITING_STEPPINGDRIVER_H
#define QUIBBTEST_EDITING_STEPPINGDRIVER_H

#include "quibbplay/audio/AudioDriver_NULL.h"

#include <vector>

class SteppingDriver : public AudioDriver_NULL
{
public:
	void msleep(qb_uint32) override { advance(); }
	void advance() override
	{
		AudioDriver_NULL::advance();
		if (keep)
			values.insert(values.end(), outputBuffer.get(), outputBuffer.get() + bufferSize);
	}
	const char* getDriverID() override { return "Stepping"; }

	bool keep = true;
	std::vector<qb_sword> values;
};

#endif
