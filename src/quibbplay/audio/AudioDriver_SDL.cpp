/*
 * SDL audio driver. initDevice opens the device with the callback fill_audio, which passes each
 * SDL buffer to fillStream on the audio thread, and start, stop, pause and resume toggle SDL's
 * pause state. All SDL calls go through the audioFunctions table, which starts out as the real SDL
 * functions and can be replaced. The frame count SDL grants is stored atomically and checked on
 * every callback before the base class fills the buffer.
 */
#include "quibbplay/audio/AudioDriver_SDL.h"

#include <SDL.h>

#include <cstdio>

const AudioDriver_SDL::AudioFunctions AudioDriver_SDL::SDL_FUNCTIONS = {
	SDL_OpenAudio, SDL_CloseAudio, SDL_PauseAudio, SDL_AudioDriverName
};

// A mutable copy of the table; every SDL call below goes through it.
AudioDriver_SDL::AudioFunctions AudioDriver_SDL::audioFunctions = AudioDriver_SDL::SDL_FUNCTIONS;

AudioDriver_SDL::AudioDriver_SDL() :
	deviceStarted(false),
	obtainedFrames(0)
{
}

// A device left open after a failed attempt would make every retry fail.
qb_sint32 AudioDriver_SDL::failOpen()
{
	audioFunctions.closeAudio();
	return -1;
}

qb_sint32 AudioDriver_SDL::initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer)
{
	AudioDriverBase::initDevice(bufferSize, mixFrequency, mixer);

	SDL_AudioSpec requested;
	SDL_AudioSpec obtained;
	requested.freq = (int)mixFrequency;
	requested.format = AUDIO_S16LSB;
	requested.channels = 2;
	// SDL counts frames, which here are half the 16-bit values; the result is truncated to Uint16.
	requested.samples = (Uint16)(bufferSize / 2);
	requested.callback = fill_audio;
	requested.userdata = this;
	// Prefilled so obtained holds the request's values before SDL writes to it.
	obtained = requested;

	if (audioFunctions.openAudio(&requested, &obtained) < 0)
	{
		std::fprintf(stderr, "SDL: Failed to open audio device! (buffer = %d bytes)..\n", requested.samples * 4);
		std::fprintf(stderr, "SDL: Try setting \"Force 2^n sizes\" in the config menu and restarting.\n");
		return failOpen();
	}

	char name[32];
	const char* driverName = audioFunctions.audioDriverName(name, sizeof(name));
	std::printf("SDL: Using audio driver: %s\n", driverName ? driverName : "");

	if (obtained.format != requested.format)
	{
		std::fprintf(stderr, "SDL: Audio driver doesn't support 16-bit signed samples!\n");
		return failOpen();
	}
	if (obtained.channels != 2)
	{
		std::fprintf(stderr, "SDL: Failed to obtain requested audio format.  Suggested format:\n");
		std::fprintf(stderr, "SDL: Frequency: %d\nChannels: %d\n", obtained.freq, obtained.channels);
		return failOpen();
	}
	// From here on the driver reports the device's actual frequency.
	if ((qb_uint32)obtained.freq != mixFrequency)
		this->mixFrequency = (qb_uint32)obtained.freq;

	std::printf("SDL: Buffer size = %i samples (requested %i)\n", obtained.samples, requested.samples);
	obtainedFrames.store(obtained.samples, std::memory_order_relaxed);

	// Otherwise it returns the granted size in 16-bit values: a request of 2048 values (1024
	// frames) granted 512 frames returns 1024.
	if (bufferSize / 2 == obtained.samples)
		return 0;
	return obtained.samples * obtained.channels;
}

qb_sint32 AudioDriver_SDL::closeDevice()
{
	audioFunctions.closeAudio();
	deviceStarted = false;
	return 0;
}

qb_sint32 AudioDriver_SDL::start()
{
	audioFunctions.pauseAudio(0);
	deviceStarted = true;
	return 0;
}

qb_sint32 AudioDriver_SDL::stop()
{
	audioFunctions.pauseAudio(1);
	deviceStarted = false;
	return 0;
}

qb_sint32 AudioDriver_SDL::pause()
{
	audioFunctions.pauseAudio(1);
	return 0;
}

qb_sint32 AudioDriver_SDL::resume()
{
	audioFunctions.pauseAudio(0);
	return 0;
}

void AudioDriver_SDL::fill_audio(void* userData, unsigned char* stream, int length)
{
	static_cast<AudioDriver_SDL*>(userData)->fillStream(stream, length);
}

void AudioDriver_SDL::fillStream(unsigned char* stream, int length)
{
	const qb_sint32 frames = obtainedFrames.load(std::memory_order_relaxed);
	// Four bytes per stereo frame of 16-bit samples. On a mismatch the stream is left as SDL gave
	// it.
	if (length / 4 != frames)
	{
		std::fprintf(stderr, "SDL: Invalid buffer size: %i (should be %i), skipping..\n", length / 4, frames);
		return;
	}
	// Before start, or after stop or close, nothing is counted or written.
	if (!deviceStarted)
		return;
	numPlayedSamples.fetch_add(length / 4, std::memory_order_relaxed);
	// length / 2 is the number of 16-bit values in the stream.
	fillBuffer(reinterpret_cast<qb_sword*>(stream), (qb_uint32)(length / 2));
}
