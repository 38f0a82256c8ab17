// The contract of an audio driver: it pulls finished 16-bit stereo buffers
// out of a master mixer and delivers them somewhere (a sound device, a file,
// memory or nowhere). Buffer sizes handed to a driver count 16-bit values,
// two per stereo frame.
#ifndef QUIBBPLAY_AUDIODRIVERINTERFACE_H
#define QUIBBPLAY_AUDIODRIVERINTERFACE_H

#include "quibbplay/core/BasicTypes.h"

class MasterMixer;

class AudioDriverInterface
{
public:
	virtual ~AudioDriverInterface() {}

	// Prepares the output for buffers of bufferSize 16-bit values at
	// mixFrequency, fed by mixer. Returns 0 when the size was taken, a
	// positive number of 16-bit values when the driver grants another size,
	// a negative value on failure.
	virtual qb_sint32 initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer) = 0;
	virtual qb_uint32 getMixFrequency() const = 0;
	virtual qb_sint32 closeDevice() = 0;
	virtual qb_sint32 start() = 0;
	virtual qb_sint32 stop() = 0;
	virtual qb_sint32 pause() = 0;
	virtual qb_sint32 resume() = 0;
	// Stereo frames delivered since the device was initialised.
	virtual qb_sint32 getNumPlayedSamples() const = 0;
	// The frame within the current buffer that is audible now.
	virtual qb_sint32 getBufferPos() const = 0;
	virtual bool supportsTimeQuery() = 0;
	virtual const char* getDriverID() = 0;
	// Drivers without a device render one buffer per call.
	virtual void advance() = 0;
	virtual qb_sint32 getPreferredSampleRate() const = 0;
	// In stereo frames.
	virtual qb_sint32 getPreferredBufferSize() const = 0;
	virtual void msleep(qb_uint32 milliseconds) = 0;
	// Asked on the audio thread before each buffer: pull the mixer, or
	// output silence.
	virtual bool isMixerActive() = 0;
	// Asks the audio thread to stop pulling the mixer (true) or lets it pull
	// again (false).
	virtual void setIdle(bool idle) = 0;
};

#endif
