/*
 * Fits a cos + b sin + c at a fixed angular frequency by least squares and reports the amplitude
 * and the SINAD. strongestNear searches around a frequency for the largest amplitude, and near
 * fits at the frequency it found.
 */
#include "SineFit.h"

#include <cmath>

SineFit SineFit::at(const std::vector<double>& x, double omega)
{
	// m is the augmented 3×4 normal-equation system: the Gram matrix of cos, sin and 1 with the
	// projections of x in column 3.
	double m[3][4] = {};
	for (size_t n = 0; n < x.size(); n++)
	{
		const double basis[3] = {std::cos(omega * (double)n), std::sin(omega * (double)n), 1.0};
		for (int i = 0; i < 3; i++)
		{
			for (int j = 0; j < 3; j++)
				m[i][j] += basis[i] * basis[j];
			m[i][3] += basis[i] * x[n];
		}
	}
	// Gauss-Jordan elimination clears each column from the other rows, leaving a diagonal system
	// in which each unknown takes one division.
	for (int i = 0; i < 3; i++)
		for (int r = 0; r < 3; r++)
		{
			if (r == i)
				continue;
			const double f = m[r][i] / m[i][i];
			for (int c = 0; c < 4; c++)
				m[r][c] -= f * m[i][c];
		}
	const double a = m[0][3] / m[0][0], b = m[1][3] / m[1][1], c = m[2][3] / m[2][2];
	double signal = 0, residual = 0;
	for (size_t n = 0; n < x.size(); n++)
	{
		const double fitted = a * std::cos(omega * (double)n) + b * std::sin(omega * (double)n);
		signal += fitted * fitted;
		residual += (x[n] - fitted - c) * (x[n] - fitted - c);
	}
	// The constant c goes into neither the signal nor the residual. A signal that is exactly sine
	// plus offset leaves a residual of 0 and an infinite dB.
	return SineFit{std::sqrt(a * a + b * b), 10 * std::log10(signal / residual)};
}

double SineFit::strongestNear(const std::vector<double>& x, double omega)
{
	// A grid finds the main lobe, golden sections then narrow it down.
	const int GRID = 80;
	double best = omega;
	double bestAmplitude = -1;
	for (int i = -GRID; i <= GRID; i++)
	{
		// 161 fits, in steps of 0.0125 % of omega, from −1 % to +1 %.
		const double w = omega * (1 + 0.01 * i / GRID);
		const double amplitude = at(x, w).amplitude;
		if (amplitude > bestAmplitude)
		{
			bestAmplitude = amplitude;
			best = w;
		}
	}
	const double ratio = (std::sqrt(5.0) - 1) / 2;
	// Brackets one grid step on either side of the best grid point.
	double low = best - omega * 0.01 / GRID, high = best + omega * 0.01 / GRID;
	// 40 golden-section steps shrink the bracket to about 0.618^40 ≈ 4e-9 of its width.
	for (int i = 0; i < 40; i++)
	{
		const double a = high - ratio * (high - low), b = low + ratio * (high - low);
		// Keeps the side holding the larger amplitude, narrowing in on the peak within the
		// bracket.
		if (at(x, a).amplitude > at(x, b).amplitude)
			high = b;
		else
			low = a;
	}
	return (low + high) / 2;
}

SineFit SineFit::near(const std::vector<double>& x, double omega)
{
	return at(x, strongestNear(x, omega));
}
