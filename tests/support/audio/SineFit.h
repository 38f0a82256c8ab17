// Least-squares fit of a sine of known frequency to a signal: how loud the
// tone is in it and how far the rest (noise, distortion, images) lies below
// it. The resampler quality tests measure every interpolation with it, ours
// alone and against other players.
#ifndef QUIBBTESTS_SINEFIT_H
#define QUIBBTESTS_SINEFIT_H

#include <vector>

struct SineFit
{
	double amplitude;
	// The fitted sine's power over the residual's, in dB.
	double sinadDb;

	// a cos + b sin + c at omega radians per frame.
	static SineFit at(const std::vector<double>& x, double omega);
	// The fit at the frequency within ±1 % of omega that gives the largest
	// amplitude: for renders whose exact pitch comes from a replayer's tables.
	static SineFit near(const std::vector<double>& x, double omega);
	// The frequency near() settled on.
	static double strongestNear(const std::vector<double>& x, double omega);
};

#endif
