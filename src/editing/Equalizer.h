// One band of the sample equaliser: a biquad over a stereo pair, in double
// precision.
#ifndef TRACKER_EDITING_EQUALIZER_H
#define TRACKER_EDITING_EQUALIZER_H

class Equalizer
{
public:
	Equalizer();

	// gain is linear (1 leaves the band alone).
	void CalcCoeffs(float centre, float bandwidth, float rate, float gain);
	void Filter(double inLeft, double inRight, double& outLeft, double& outRight);

	double getA0() const { return a0; }
	double getB0() const { return b0; }
	double getB1() const { return b1; }
	double getB2() const { return b2; }
	double getA1() const { return a1; }
	double getA2() const { return a2; }

private:
	struct History
	{
		double x1, x2, y1, y2;
	};

	double b0, b1, b2, a0, a1, a2;
	History left;
	History right;

	double filterOne(double x, History& history) const;
};

#endif
