// The same module bytes rendered by this system's replayer and by two
// replayers nobody here wrote (libopenmpt, libxmp), all at one rate, with
// nearest or linear interpolation and without volume ramping, as 16-bit
// interleaved stereo up to the song's end.
#ifndef QUIBBPEER_PEERRENDER_H
#define QUIBBPEER_PEERRENDER_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/mixer/MixerSettings.h"
#include "quibbplay/replayer/PlayModeSettings.h"

#include <vector>

class PeerRender
{
public:
	enum Interpolation
	{
		Nearest,
		Linear
	};
	// Both, for the comparisons that run with each.
	static constexpr Interpolation INTERPOLATIONS[] = {Nearest, Linear};
	static const char* name(Interpolation interpolation) { return interpolation == Linear ? "linear" : "nearest"; }

	typedef std::vector<qb_sword> Audio;

	// Empty when the bytes do not load. bufferFrames: the render buffer.
	static Audio quibb(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, Interpolation interpolation, qb_uint32 bufferFrames = 192,
		PlayModeSettings::PlayModes mode = PlayModeSettings::PlayModeAuto);
	// Ours with any resampler kind.
	static Audio quibb(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, MixerSettings::ResamplerTypes kind, qb_uint32 bufferFrames = 192,
		PlayModeSettings::PlayModes mode = PlayModeSettings::PlayModeAuto);
	static Audio openmpt(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, Interpolation interpolation);
	// libopenmpt with an interpolation filter of filterLength taps (1, 2, 4
	// or 8), or with its Amiga model ("a500", "a1200") when amigaType is
	// given: left plus right in 16-bit units, rendered in floating point so
	// that quantisation does not limit what a measurement sees.
	static std::vector<double> openmptMono(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, int filterLength,
		const char* amigaType = nullptr);
	// In libxmp's mode that matches ours (ProTracker, ScreamTracker 3, its
	// own choice by format for the automatic mode, else FastTracker 2); the
	// song ends where it first loops.
	static Audio xmp(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, Interpolation interpolation,
		PlayModeSettings::PlayModes mode = PlayModeSettings::PlayModeFastTracker2);
};

#endif
