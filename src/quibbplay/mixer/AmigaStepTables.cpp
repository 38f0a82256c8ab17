/*
 * Builds, on first use, TABLE_COUNT tables giving the part of a band-limited unit step not yet
 * heard at each clock tick of age. Each model starts from a Kaiser-windowed sinc cut at CUTOFF
 * over PAL_CLOCK and makes it minimum phase through the real cepstrum. It then optionally passes
 * through a one-pole low-pass and the LED filter, and is integrated into a table scaled to
 * UNIT_STEP. table() builds every model under std::call_once, so concurrent first callers wait for
 * a single build, and returns one model's row, which AmigaSlot::value indexes by a step's age.
 */
#include "quibbplay/mixer/AmigaStepTables.h"

#include <cmath>
#include <complex>
#include <mutex>
#include <vector>

namespace
{
	typedef std::complex<double> Complex;

	const double PI = 3.14159265358979323846;
	// Must be a power of two for the radix-2 fft, and no smaller than TABLE_LENGTH, since the taps
	// are copied into it.
	const int CEPSTRUM_SIZE = 16384;
	const double CUTOFF = 42000.0;
	// Each filter is first fed its first input this many times, so it starts as if that value had
	// always been present.
	const int PRIMING_RUNS = 10000;
	const double LED_CUTOFF = 3275.0;

	qb_sint32 winsinc_integral[AmigaStepTables::TABLE_COUNT][AmigaStepTables::TABLE_LENGTH];
	std::once_flag buildOnce;

	// In place, radix 2; inverse without the 1/n scale.
	void fft(std::vector<Complex>& a, bool inverse)
	{
		const size_t n = a.size();
		// Bit-reversal reordering; n must be a power of two.
		for (size_t i = 1, j = 0; i < n; i++)
		{
			size_t bit = n >> 1;
			for (; j & bit; bit >>= 1)
				j ^= bit;
			j ^= bit;
			if (i < j)
				std::swap(a[i], a[j]);
		}
		for (size_t len = 2; len <= n; len <<= 1)
		{
			// The angle is negative for the forward transform and positive for the inverse.
			const double angle = 2 * PI / (double)len * (inverse ? 1 : -1);
			for (size_t i = 0; i < n; i += len)
				for (size_t k = 0; k < len / 2; k++)
				{
					const Complex w = std::polar(1.0, angle * (double)k);
					const Complex u = a[i + k], v = a[i + k + len / 2] * w;
					a[i + k] = u + v;
					a[i + k + len / 2] = u - v;
				}
		}
	}

	void inverseFft(std::vector<Complex>& a)
	{
		fft(a, true);
		for (Complex& x : a)
			x /= (double)a.size();
	}

	// The modified Bessel function of order 0.
	double besselI0(double x)
	{
		double sum = 1, term = 1;
		// Sums ((x/2)^k / k!)^2 term by term, stopping when a term falls below 1e-18 of the sum or
		// after 99 terms.
		for (int k = 1; k < 100 && term > sum * 1e-18; k++)
		{
			term *= (x / (2 * k)) * (x / (2 * k));
			sum += term;
		}
		return sum;
	}

	std::vector<double> kaiserSinc(double beta)
	{
		const int half = AmigaStepTables::TABLE_LENGTH / 2;
		// The cutoff as a fraction of the clock rate. The centre tap takes the sinc's limit there,
		// which is c.
		const double c = CUTOFF / AmigaStepTables::PAL_CLOCK;
		std::vector<double> h(AmigaStepTables::TABLE_LENGTH);
		for (int i = 0; i < AmigaStepTables::TABLE_LENGTH; i++)
		{
			const double x = i - half;
			if (x == 0)
				h[i] = c;
			else
				h[i] = c * std::sin(PI * c * x) * besselI0(beta * std::sqrt(1 - x * x / ((double)half * half))) / (besselI0(beta) * PI * c * x);
		}
		return h;
	}

	// The same magnitude response with minimum phase, by the real cepstrum.
	std::vector<double> minimumPhase(const std::vector<double>& h)
	{
		std::vector<Complex> a(CEPSTRUM_SIZE);
		for (size_t i = 0; i < h.size(); i++)
			a[i] = h[i];
		fft(a, false);
		for (Complex& x : a)
			x = std::log(std::abs(x));
		inverseFft(a);
		// Folds the cepstrum: positive quefrencies are doubled, 0 and n/2 are kept, and negative
		// ones are zeroed.
		for (int i = 1; i < CEPSTRUM_SIZE; i++)
			a[i] = i < CEPSTRUM_SIZE / 2 ? a[i].real() * 2 : i == CEPSTRUM_SIZE / 2 ? a[i].real() : 0.0;
		a[0] = a[0].real();
		fft(a, false);
		for (Complex& x : a)
			x = std::exp(x);
		inverseFft(a);
		// Only the first TABLE_LENGTH taps of the minimum-phase response are kept.
		std::vector<double> out(h.size());
		for (size_t i = 0; i < out.size(); i++)
			out[i] = a[i].real();
		return out;
	}

	// The one-pole output low-pass, settled on its first input.
	void onePole(std::vector<double>& x, double cutoff)
	{
		const double omega = 2 * PI * cutoff / AmigaStepTables::PAL_CLOCK;
		// After priming, y equals x[0] to within rounding, so the response starts without a jump.
		const double b = omega / (1 + omega);
		double y = 0;
		for (int i = 0; i < PRIMING_RUNS; i++)
			y = b * x[0] + (1 - b) * y;
		for (double& v : x)
			v = y = b * v + (1 - b) * y;
	}

	// The LED filter: 1 / (s^2 + sqrt(2) 10^0.035 s + 1), bilinear with
	// prewarping, settled on its first input.
	void ledFilter(std::vector<double>& x)
	{
		const double k = 1 / std::tan(PI * LED_CUTOFF / AmigaStepTables::PAL_CLOCK);
		const double q = std::sqrt(2.0) * std::pow(10.0, 0.035);
		// a0 + a1 + a2 = 4, equal to the numerator 1 + 2 + 1, so the gain at DC is 1 and priming
		// settles y at x[0].
		const double a0 = k * k + q * k + 1, a1 = 2 - 2 * k * k, a2 = k * k - q * k + 1;
		double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
		auto run = [&](double in) {
			const double y = (in + 2 * x1 + x2 - a1 * y1 - a2 * y2) / a0;
			x2 = x1;
			x1 = in;
			y2 = y1;
			y1 = y;
			return y;
		};
		for (int i = 0; i < PRIMING_RUNS; i++)
			run(x[0]);
		for (double& v : x)
			v = run(v);
	}

	// The not yet heard part of a unit step, from the impulse response.
	void integrate(const std::vector<double>& h, qb_sint32* table)
	{
		std::vector<double> sum(h.size());
		double total = 0;
		for (size_t i = 0; i < h.size(); i++)
			sum[i] = total += h[i];
		for (double& s : sum)
			s -= total;
		// scale is total - h[0], so table[0] comes out as UNIT_STEP and the last entry as 0.
		const double scale = sum.back() - sum.front();
		for (size_t i = 0; i < h.size(); i++)
			table[i] = -(qb_sint32)std::lround(AmigaStepTables::UNIT_STEP * sum[i] / scale);
	}

	void build()
	{
		struct Model
		{
			double beta, cutoff;
			bool led;
		};
		// A one-pole cutoff of 0 skips that filter. Models 1 and 3 are models 0 and 2 with the LED
		// filter added.
		const Model models[AmigaStepTables::TABLE_COUNT] = {{8, 4900, false}, {8, 4900, true}, {9, 32000, false}, {9, 32000, true}, {9, 0, false}};
		for (int m = 0; m < AmigaStepTables::TABLE_COUNT; m++)
		{
			std::vector<double> h = minimumPhase(kaiserSinc(models[m].beta));
			if (models[m].cutoff > 0)
				onePole(h, models[m].cutoff);
			if (models[m].led)
				ledFilter(h);
			integrate(h, winsinc_integral[m]);
		}
	}
}

const qb_sint32* AmigaStepTables::table(int model)
{
	// model must lie in 0..TABLE_COUNT-1; it is not checked.
	std::call_once(buildOnce, build);
	return winsinc_integral[model];
}
