/*
 * Sums an interleaved stereo render into one channel and measures it. Onsets come from counting
 * frames at or below a threshold, a pitch from interpolated rising zero crossings, and loudness
 * from windowed root mean squares. gainFit is the least-squares scale of b onto a, and fittedError
 * applies that scale before taking the worst residue. All functions are static and keep no state.
 */
#include "SignalAnalysis.h"

#include <algorithm>
#include <cmath>

SignalAnalysis::Signal SignalAnalysis::mono(const std::vector<qb_sword>& interleaved)
{
	// A trailing odd sample is dropped: 5 interleaved samples give 2 frames.
	Signal out(interleaved.size() / 2);
	for (size_t i = 0; i < out.size(); i++)
		out[i] = (double)interleaved[2 * i] + interleaved[2 * i + 1];
	return out;
}

std::vector<size_t> SignalAnalysis::onsets(const Signal& x, double threshold, size_t gap)
{
	std::vector<size_t> out;
	// Starting the count at gap lets a loud frame 0 count as an onset.
	size_t quiet = gap;
	for (size_t i = 0; i < x.size(); i++)
	{
		if (std::fabs(x[i]) <= threshold)
		{
			quiet++;
			continue;
		}
		// With gap 200, a loud frame 0, quiet frames 1..199 and a loud frame 200 give only the
		// onset 0, because quiet has reached just 199.
		if (quiet >= gap)
			out.push_back(i);
		quiet = 0;
	}
	return out;
}

std::vector<size_t> SignalAnalysis::noteOnsets(const Signal& x)
{
	return onsets(x, SILENCE, ONSET_GAP);
}

size_t SignalAnalysis::firstOnset(const Signal& x)
{
	const std::vector<size_t> all = noteOnsets(x);
	return all.empty() ? x.size() : all.front();
}

double SignalAnalysis::frequency(const Signal& x, size_t from, size_t to)
{
	to = std::min(to, x.size());
	double first = -1;
	double last = -1;
	size_t crossings = 0;
	for (size_t i = from + 1; i < to; i++)
	{
		if (x[i - 1] < 0 && x[i] >= 0)
		{
			// Linear interpolation between the two frames: x[i-1] = -3 and x[i] = 1 put the
			// crossing at i-1+0.75.
			const double t = (double)(i - 1) + (-x[i - 1]) / (x[i] - x[i - 1]);
			if (first < 0)
				first = t;
			last = t;
			crossings++;
		}
	}
	// crossings-1 whole cycles span last-first frames. Three crossings at 0 and 200 give 2/200 =
	// 0.01 cycles per frame.
	return crossings < 2 ? 0 : (double)(crossings - 1) / (last - first);
}

SignalAnalysis::Signal SignalAnalysis::rms(const Signal& x, double start, double window, size_t count)
{
	Signal out;
	for (size_t k = 0; k < count; k++)
	{
		const size_t a = (size_t)std::lround(start + window * (double)k);
		// Window edges are rounded separately, so fractional windows tile without gaps. Start 0
		// and window 2.5 give windows 0..3, 3..5 and 5..8.
		const size_t b = std::min((size_t)std::lround(start + window * (double)(k + 1)), x.size());
		double sum = 0;
		for (size_t i = a; i < b; i++)
			sum += x[i] * x[i];
		// Windows beyond the end, where b is clamped to a or below, report 0.
		out.push_back(b > a ? std::sqrt(sum / (double)(b - a)) : 0);
	}
	return out;
}

double SignalAnalysis::gainFit(const Signal& a, const Signal& b)
{
	double ab = 0;
	double bb = 0;
	for (size_t i = 0; i < std::min(a.size(), b.size()); i++)
	{
		ab += a[i] * b[i];
		bb += b[i] * b[i];
	}
	// Uses only the common length; an all-zero b gives 0.
	return bb > 0 ? ab / bb : 0;
}

double SignalAnalysis::fittedError(const Signal& a, const Signal& b)
{
	const double g = gainFit(a, b);
	double worst = 0;
	double peak = 0;
	for (size_t i = 0; i < std::min(a.size(), b.size()); i++)
	{
		worst = std::max(worst, std::fabs(a[i] - g * b[i]));
		peak = std::max(peak, std::fabs(a[i]));
	}
	// Dividing by a's peak makes the result independent of level; a silent a gives 0.
	return peak > 0 ? worst / peak : 0;
}
