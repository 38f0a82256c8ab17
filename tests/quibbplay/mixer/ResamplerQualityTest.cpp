// How well each kind reproduces a sine: a 16-bit sine at -6 dBFS mixed at
// unity gain, fitted by least squares with a sine of the expected output
// frequency; SINAD is the fitted power over the residual's. The figures
// are those of a model of each interpolation, to 2 dB.
#include "support/audio/MixerTestSupport.h"
#include "support/audio/SineFit.h"
#include "quibbplay/mixer/ResamplerFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;

	const double PI = 3.14159265358979323846;
	const qb_uint32 FRAMES = 4096;

	// The left output of kind at the given step over a sine of tone cycles
	// per source sample; backwards over the same sine from the far end.
	std::vector<double> render(int kind, double step, double tone, bool backward)
	{
		const qb_uint32 length = 20000;
		std::vector<qb_sint32> values(length);
		for (qb_uint32 i = 0; i < length; i++)
			values[i] = (qb_sint32)std::lround(16384 * std::sin(2 * PI * tone * i));
		PreparedSample sample(values, true);
		Voice v;
		std::memset(&v, 0, sizeof(v));
		v.flags = Voice::FLAG_PLAYING | (qb_uint32)sample.mixerFlags() | (backward ? Voice::FLAG_BACKWARD : 0);
		v.sampleData = sample.data();
		v.sampleLength = v.loopEnd = sample.length();
		v.step = (qb_sint32)(step * 65536);
		v.reciprocalStep = 0xFFFFFFFFu / (qb_uint32)v.step;
		v.position = backward ? (qb_sint32)length - 200 : 200;
		v.gainLeft = v.gainRight = 32768 << 15;
		std::unique_ptr<ChannelMixer::ResamplerBase> r(ResamplerFactory::createResampler((MixerSettings::ResamplerTypes)kind));
		const std::vector<qb_sint32> left = mixBlockLeft(*r, v, FRAMES);
		return std::vector<double>(left.begin(), left.end());
	}

	// Radians per output frame of the tone at the step the voice takes.
	double outputOmega(double step, double tone) { return 2 * PI * tone * (qb_sint32)(step * 65536) / 65536.0; }

	struct Case
	{
		int kind;
		double step, tone, sinadDb;
	};
}

TEST(ResamplerQuality, SinadOfEachKind)
{
	const Case cases[] = {
		{0, 0.369, 0.2, 8.5}, {2, 0.369, 0.2, 23.0}, {4, 0.369, 0.2, 35.0}, {6, 0.369, 0.2, 48.0}, {20, 0.369, 0.2, 32.2},
		{8, 0.369, 0.2, 64.4}, {10, 0.369, 0.2, 53.6}, {4, 1.394, 0.1, 59.2}, {6, 1.394, 0.1, 75.2}, {8, 1.394, 0.1, 50.5},
		{10, 1.394, 0.1, 57.7},
	};
	for (const Case& c : cases)
		for (bool backward : {false, true})
		{
			const SineFit fit = SineFit::at(render(c.kind, c.step, c.tone, backward), outputOmega(c.step, c.tone));
			EXPECT_NEAR(fit.sinadDb, c.sinadDb, 2.0) << c.kind << " step " << c.step << (backward ? " backward" : "");
		}
}

TEST(ResamplerQuality, AliasOfATooHighTone)
{
	// Step 2.631 folds a tone of 0.3 cycles per sample onto 0.211 cycles
	// per frame; the sinc kinds remove it, the cubic hardly does.
	const Case cases[] = {{8, 2.631, 0.3, -37.6}, {10, 2.631, 0.3, -43.4}, {4, 2.631, 0.3, -1.3}};
	for (const Case& c : cases)
	{
		const SineFit fit = SineFit::at(render(c.kind, c.step, c.tone, false), outputOmega(c.step, c.tone));
		EXPECT_NEAR(20 * std::log10(fit.amplitude / 16384), c.sinadDb, 2.0) << c.kind;
	}
}
