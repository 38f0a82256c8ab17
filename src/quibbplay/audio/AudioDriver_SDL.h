// The sound output through SDL 1.2: signed 16-bit little-endian stereo,
// every buffer pulled from the master mixer in SDL's audio callback.
#ifndef QUIBBPLAY_AUDIODRIVER_SDL_H
#define QUIBBPLAY_AUDIODRIVER_SDL_H

#include "quibbplay/audio/AudioDriver_COMPENSATE.h"

#include <atomic>

struct SDL_AudioSpec;

class AudioDriver_SDL : public AudioDriver_COMPENSATE
{
public:
	// The SDL audio functions the driver calls. Tests replace them to play
	// devices that SDL's own drivers cannot imitate.
	struct AudioFunctions
	{
		int (*openAudio)(SDL_AudioSpec* desired, SDL_AudioSpec* obtained);
		void (*closeAudio)();
		void (*pauseAudio)(int pauseOn);
		char* (*audioDriverName)(char* name, int length);
	};
	static AudioFunctions audioFunctions;
	static const AudioFunctions SDL_FUNCTIONS;

	AudioDriver_SDL();

	qb_sint32 initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer) override;
	qb_sint32 closeDevice() override;
	qb_sint32 start() override;
	qb_sint32 stop() override;
	qb_sint32 pause() override;
	qb_sint32 resume() override;
	const char* getDriverID() override { return "SDLAudio"; }
	qb_sint32 getPreferredBufferSize() const override { return 2048; }

	// SDL's audio callback, with the driver as user data.
	static void fill_audio(void* userData, unsigned char* stream, int length);

private:
	std::atomic<bool> deviceStarted;
	// Set before the device starts, read by the audio thread; SDL's own
	// start gives no ordering the thread sanitizer can see.
	std::atomic<qb_sint32> obtainedFrames;

	void fillStream(unsigned char* stream, int length);
	qb_sint32 failOpen();
};

#endif
