// A driver without a device: each advance() renders one buffer on the
// calling thread. Used to render offline, to measure a song's length and
// peak, and as the base of the file-writing driver.
#ifndef QUIBBPLAY_AUDIODRIVER_NULL_H
#define QUIBBPLAY_AUDIODRIVER_NULL_H

#include "quibbplay/audio/AudioDriverBase.h"

#include <memory>

class AudioDriver_NULL : public AudioDriverBase
{
public:
	AudioDriver_NULL();

	qb_sint32 initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer) override;
	qb_sint32 closeDevice() override { return 0; }
	qb_sint32 start() override { return 0; }
	qb_sint32 stop() override { return 0; }
	qb_sint32 pause() override { return 0; }
	qb_sint32 resume() override { return 0; }
	qb_sint32 getNumPlayedSamples() const override { return numPlayedSamples; }
	qb_sint32 getPreferredBufferSize() const override { return 0; }
	const char* getDriverID() override { return "NULL"; }
	// Counts one buffer of frames and, while the mixer is started, lets it
	// fill the output buffer. Needs a prior initDevice.
	void advance() override;

protected:
	qb_sint32 numPlayedSamples;
	std::unique_ptr<qb_sword[]> outputBuffer;
};

#endif
