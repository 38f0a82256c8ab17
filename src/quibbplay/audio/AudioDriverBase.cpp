#include "quibbplay/audio/AudioDriverBase.h"

#include "quibbplay/audio/MasterMixer.h"

#include <cstring>
#include <unistd.h>

AudioDriverBase::AudioDriverBase() :
	mixer(nullptr),
	bufferSize(0),
	mixFrequency(1),
	idle(false),
	idleRequest(false),
	inBuffer(false)
{
}

qb_sint32 AudioDriverBase::initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer)
{
	this->bufferSize = bufferSize;
	this->mixFrequency = mixFrequency;
	this->mixer = mixer;
	return 0;
}

void AudioDriverBase::msleep(qb_uint32 milliseconds)
{
	::usleep((useconds_t)milliseconds * 1000);
}

bool AudioDriverBase::isMixerActive()
{
	if (idle.load())
		return false;
	if (idleRequest.load())
	{
		idle.store(true);
		idleRequest.store(false);
		return false;
	}
	return mixer && mixer->isStarted();
}

qb_uint32 AudioDriverBase::handshakeTimeout(qb_uint32 frames, qb_uint32 rate)
{
	double milliseconds = rate ? 2.0 * ((double)frames / rate * 1000.0) : 5000.0;
	if (milliseconds < 1.0)
		milliseconds = 1.0;
	if (milliseconds > 5000.0)
		milliseconds = 5000.0;
	return (qb_uint32)milliseconds;
}

void AudioDriverBase::setIdle(bool idle)
{
	if (!mixer)
		return;
	if (!idle)
	{
		idleRequest.store(false);
		this->idle.store(false);
		return;
	}
	if (idleRequest.load() || this->idle.load())
		return;
	idleRequest.store(true);
	qb_uint32 timeout = handshakeTimeout((qb_uint32)(bufferSize / 2), mixFrequency);
	for (qb_uint32 slept = 0; slept <= timeout; slept += 10)
	{
		msleep(10);
		if (this->idle.load())
			return;
	}
	// The audio thread did not answer in time. It may still be inside the
	// mixer, so the caller takes over only once it has left: any buffer it
	// begins afterwards sees the request and stays silent.
	while (inBuffer.load() && !this->idle.load())
		msleep(10);
	this->idle.store(true);
}

void AudioDriverBase::fillBuffer(qb_sword* output, qb_uint32 values)
{
	inBuffer.store(true);
	if (isMixerActive())
		mixer->mixerHandler(output);
	else
		std::memset(output, 0, (size_t)values * sizeof(qb_sword));
	inBuffer.store(false);
}
