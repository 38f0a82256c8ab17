/*
 * Computes one equaliser band's biquad coefficients from centre, bandwidth, sample rate and linear
 * gain, and runs stereo sample pairs through them. CalcCoeffs must run before Filter: until then
 * every coefficient is 0 and Filter outputs only the anti-denormal offset. Both channels share the
 * coefficients but keep separate histories.
 */
#include "editing/Equalizer.h"

#include <cmath>

namespace
{
	// Keeps the recursion out of denormal numbers as the input dies away;
	// the single-precision constant, widened.
	const double ANTI_DENORMAL = (double)1e-24f;
	const double PI = 3.14159265358979323846;
}

Equalizer::Equalizer() :
	b0(0.0), b1(0.0), b2(0.0), a0(0.0), a1(0.0), a2(0.0),
	left{0.0, 0.0, 0.0, 0.0},
	right{0.0, 0.0, 0.0, 0.0}
{
}

void Equalizer::CalcCoeffs(float centre, float bandwidth, float rate, float gain)
{
	const double B = 2.0 * std::tan(PI * (double)bandwidth / (double)rate);
	const double T = std::tan(PI * (double)centre / (double)rate);
	const double C = 2.0 * (1.0 - T * T) / (1.0 + T * T);
	// With gain 1, b0 is 1, b1 equals a1 and b2 equals a2 = 1 − 2B, so numerator and denominator
	// match and the band passes unchanged.
	b0 = 1.0 + ((double)gain - 1.0) * B;
	b1 = C * (B - 1.0);
	b2 = 1.0 - ((double)gain + 1.0) * B;
	a0 = 1.0;
	a1 = C * (B - 1.0);
	a2 = 1.0 - 2.0 * B;
}

double Equalizer::filterOne(double x, History& history) const
{
	const double y = b0 * x + b1 * history.x1 + b2 * history.x2 - a1 * history.y1 - a2 * history.y2 + ANTI_DENORMAL;
	// The history shifts only after y is formed, because y needs the previous inputs and outputs.
	history.x2 = history.x1;
	history.x1 = x;
	history.y2 = history.y1;
	history.y1 = y;
	return y;
}

void Equalizer::Filter(double inLeft, double inRight, double& outLeft, double& outRight)
{
	outLeft = filterOne(inLeft, left);
	outRight = filterOne(inRight, right);
}
