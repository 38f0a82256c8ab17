/*
 * Device-less driver: each advance counts one buffer's worth of frames and, while the mixer runs,
 * has it fill the driver's own buffer.
 */
#include "quibbplay/audio/AudioDriver_NULL.h"

#include "quibbplay/audio/MasterMixer.h"

AudioDriver_NULL::AudioDriver_NULL() :
	numPlayedSamples(0)
{
}

qb_sint32 AudioDriver_NULL::initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer)
{
	AudioDriverBase::initDevice(bufferSize, mixFrequency, mixer);
	numPlayedSamples = 0;
	// The buffer is zero-initialised; a size of zero or less gives an empty buffer.
	outputBuffer.reset(new qb_sword[bufferSize > 0 ? (size_t)bufferSize : 0]());
	return 0;
}

void AudioDriver_NULL::advance()
{
	QB_ASSERT(mixer && outputBuffer);
	// Frames are counted even while the mixer is stopped.
	numPlayedSamples += bufferSize / 2;
	if (mixer->isStarted())
		mixer->mixerHandler(outputBuffer.get());
}
