// Defaults shared by the audio drivers and the idle handshake through which
// the UI thread can make the audio thread stop pulling the mixer without
// stopping the device.
#ifndef QUIBBPLAY_AUDIODRIVERBASE_H
#define QUIBBPLAY_AUDIODRIVERBASE_H

#include "quibbplay/audio/AudioDriverInterface.h"

#include <atomic>

class AudioDriverBase : public AudioDriverInterface
{
public:
	AudioDriverBase();

	qb_sint32 initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer) override;
	qb_uint32 getMixFrequency() const override { return mixFrequency; }
	qb_sint32 getNumPlayedSamples() const override { return 0; }
	qb_sint32 getBufferPos() const override { return 0; }
	bool supportsTimeQuery() override { return false; }
	void advance() override {}
	qb_sint32 getPreferredSampleRate() const override { return 48000; }
	void msleep(qb_uint32 milliseconds) override;
	bool isMixerActive() override;
	void setIdle(bool idle) override;

	// How long the idle handshake waits for the audio thread, in
	// milliseconds: two buffer durations, within 1 ms and 5 s.
	static qb_uint32 handshakeTimeout(qb_uint32 frames, qb_uint32 rate);

protected:
	MasterMixer* mixer;
	// In 16-bit values of the stereo stream.
	qb_sint32 bufferSize;
	qb_uint32 mixFrequency;

	// Fills one device buffer on the audio thread: from the mixer while it
	// is active, else with silence.
	void fillBuffer(qb_sword* output, qb_uint32 values);

private:
	std::atomic<bool> idle;
	std::atomic<bool> idleRequest;
	// Set while fillBuffer runs, so that a caller whose idle request timed
	// out knows when the audio thread is provably outside the mixer.
	std::atomic<bool> inBuffer;
};

#endif
