// A driver without a device whose sleep counts instead of sleeping, so that
// the master mixer's handshakes run deterministically: a hook stands for
// whatever the audio thread does while the caller waits.
#ifndef QUIBBPLAY_TESTS_FAKEAUDIODRIVER_H
#define QUIBBPLAY_TESTS_FAKEAUDIODRIVER_H

#include "quibbplay/audio/AudioDriverBase.h"

#include <functional>

class FakeAudioDriver : public AudioDriverBase
{
public:
	FakeAudioDriver() : grantedValues(0), reportedFrequency(0), sleeps(0), initCalls(0), requestedValues(0) {}

	qb_sint32 initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer) override
	{
		initCalls++;
		requestedValues = bufferSize;
		AudioDriverBase::initDevice(bufferSize, mixFrequency, mixer);
		if (reportedFrequency)
			this->mixFrequency = reportedFrequency;
		return grantedValues;
	}
	qb_sint32 closeDevice() override { return 0; }
	qb_sint32 start() override { return 0; }
	qb_sint32 stop() override { return 0; }
	qb_sint32 pause() override { return 0; }
	qb_sint32 resume() override { return 0; }
	const char* getDriverID() override { return "Fake"; }
	qb_sint32 getPreferredBufferSize() const override { return 2048; }
	void msleep(qb_uint32 milliseconds) override
	{
		sleeps++;
		if (onSleep)
			onSleep(sleeps);
	}

	// Runs one buffer the way a device's callback does.
	void callback(qb_sword* output) { fillBuffer(output, (qb_uint32)bufferSize); }

	qb_sint32 grantedValues;
	qb_uint32 reportedFrequency;
	qb_uint32 sleeps;
	qb_uint32 initCalls;
	qb_sint32 requestedValues;
	std::function<void(qb_uint32)> onSleep;
};

#endif
