// Measurements that compare renders of different replayers without
// comparing raw amplitudes, whose levels and pan laws differ: note onsets,
// the fundamental frequency of a held note, and loudness per tick after one
// gain fit.
#ifndef QUIBBPEER_SIGNALANALYSIS_H
#define QUIBBPEER_SIGNALANALYSIS_H

#include "quibbplay/core/BasicTypes.h"

#include <cstddef>
#include <vector>

class SignalAnalysis
{
public:
	typedef std::vector<double> Signal;

	// Left plus right.
	static Signal mono(const std::vector<qb_sword>& interleaved);
	// Frames where the signal rises above threshold after at least gap
	// frames at or below it (the first frame counts after silence).
	static std::vector<size_t> onsets(const Signal& x, double threshold, size_t gap);

	// A render counts as silent at or below this level, and a note starts
	// where it rises above it after ONSET_GAP silent frames.
	static constexpr double SILENCE = 50;
	static constexpr size_t ONSET_GAP = 200;
	// The notes' onsets by those measures.
	static std::vector<size_t> noteOnsets(const Signal& x);
	// The first of them; the signal's length when it is silent throughout.
	static size_t firstOnset(const Signal& x);
	// Cycles per frame between frames from and to, from the first and the
	// last rising zero crossing (interpolated); 0 without two crossings.
	static double frequency(const Signal& x, size_t from, size_t to);
	// Root mean square of count windows of window frames from start
	// (window may be fractional; each window starts at a rounded frame).
	static Signal rms(const Signal& x, double start, double window, size_t count);
	// g minimising the sum of (a - g b)^2.
	static double gainFit(const Signal& a, const Signal& b);
	// The largest |a - g b| relative to the largest a, for the fitted g.
	static double fittedError(const Signal& a, const Signal& b);
};

#endif
