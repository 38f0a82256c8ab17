// Offline rendering of a document's song: to a WAV file (the whole mix or
// one file per channel), into a 16-bit buffer, and silently to measure its
// length or peak. Every render runs on a private player, mixer and driver
// that exist only for the call, so the live player is never touched.
#ifndef TRACKER_EDITING_MODULESERVICES_H
#define TRACKER_EDITING_MODULESERVICES_H

#include "quibbplay/core/BasicTypes.h"

#include "base/UxString.h"

#include <memory>

class AudioDriverBase;
class PlayerGeneric;
class XModule;

class ModuleServices
{
public:
	struct WAVWriterParameters
	{
		int sampleRate = 44100;
		// The mixer's kind: resampler index x 2 + ramping.
		int resamplerType = 0;
		int playMode = 0;
		int mixerShift = 1;
		int mixerVolume = 256;
		int fromOrder = 0;
		// -1: to the end.
		int toOrder = -1;
		// One byte per song channel, non-zero mutes it; may be null.
		const qb_ubyte* muting = nullptr;
		// 256 channel pannings; may be null.
		const qb_ubyte* panning = nullptr;
		bool multiTrack = false;
	};

	static constexpr unsigned BUFFER_SIZE = 1024;

	explicit ModuleServices(XModule* module) : module(module), estimatedSongLength(-1) {}

	// Every render gives -7 when memory runs out on the way.
	// The frames of the (last) render; 0 when multi-track mutes every
	// channel. -1 when a file could not be written; multi-track export goes
	// on with the other channels after a failed file but still gives -1.
	int exportToWAV(const UxString& fileName, WAVWriterParameters& parameters);
	// Stereo (two values a frame) or mono into length 16-bit values; the
	// frames rendered, also those that did not fit.
	int exportToBuffer16Bit(WAVWriterParameters& parameters, qb_sword* buffer, unsigned length, bool mono);
	// At master volume 256.
	int estimateWaveLengthInSamples(WAVWriterParameters& parameters);
	// The master volume (at most 256) that brings the rendered peak to full
	// scale (the parameters' volume when memory runs out); the frames
	// rendered go to length when given.
	int estimateMixerVolume(WAVWriterParameters& parameters, int* length = nullptr);

	void estimateSongLength();
	// Seconds, -1 until estimated.
	int getEstimatedSongLength() const { return estimatedSongLength; }
	void resetEstimatedSongLength() { estimatedSongLength = -1; }

	// "song.wav" gives base "song" and extension ".wav"; a name without an
	// extension (none, or only a leading dot, or a separator after the
	// last dot) gives itself and "".
	static void splitExtension(const UxString& fileName, UxString& base, UxString& extension);

private:
	XModule* module;
	int estimatedSongLength;

	std::unique_ptr<PlayerGeneric> createPlayer(const WAVWriterParameters& parameters) const;
	int render(const WAVWriterParameters& parameters, PlayerGeneric& player, const SYSCHAR* fileName, const qb_ubyte* muting,
		AudioDriverBase* driver);
	int exportChannels(const UxString& fileName, WAVWriterParameters& parameters);
};

#endif
