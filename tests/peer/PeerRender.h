// The same module bytes rendered by this system's replayer and by two
// replayers nobody here wrote (libopenmpt, libxmp), all at one rate, with
// nearest or linear interpolation and without volume ramping, as 16-bit
// interleaved stereo up to the song's end.
#ifndef QUIBBPEER_PEERRENDER_H
#define QUIBBPEER_PEERRENDER_H

#include "quibbplay/core/BasicTypes.h"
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
	static Audio openmpt(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, Interpolation interpolation);
	// In libxmp's mode that matches ours (ProTracker, ScreamTracker 3, its
	// own choice by format for the automatic mode, else FastTracker 2); the
	// song ends where it first loops.
	static Audio xmp(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, Interpolation interpolation,
		PlayModeSettings::PlayModes mode = PlayModeSettings::PlayModeFastTracker2);
};

#endif
