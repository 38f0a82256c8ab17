// The sample tools against sox (dither off) on the same 16-bit values:
// cutting and moving values exactly, levels and generators within two
// steps, an equaliser band against sox's biquad of the same coefficients
// and resampling against sox's rate.
#include "SampleToolsFixture.h"

#include "editing/C4Speed.h"
#include "editing/EQConstants.h"
#include "editing/Equalizer.h"

#include <cmath>
#include <functional>
#include <sstream>

namespace
{
	// The rate of a sample at relative note 0 and finetune 0, used for every WAV header and for
	// sox's generated input.
	const qb_uint32 RATE = 8363;
	const double PI = 3.14159265358979323846;

	// Writes the low `size` bytes of the value, lowest first; a negative value cast to unsigned
	// keeps its two's complement low bytes, so -2 written in two bytes is 0xFE, 0xFF.
	void putWord(Bytes& bytes, qb_uint32 value, int size)
	{
		for (int i = 0; i < size; i++)
			bytes.push_back((qb_ubyte)(value >> (8 * i)));
	}

	// A mono 16-bit PCM WAV file of the values.
	Bytes wavFile(const Values& values, qb_uint32 rate)
	{
		// A standard 44-byte header: the RIFF size counts the 36 header bytes after it plus the
		// data, then a 16-byte fmt chunk of PCM format 1, one channel, rate * 2 bytes a second and
		// two-byte frames of 16 bits.
		const qb_uint32 dataBytes = (qb_uint32)values.size() * 2;
		Bytes bytes = {'R', 'I', 'F', 'F'};
		putWord(bytes, 36 + dataBytes, 4);
		bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
		putWord(bytes, 16, 4);
		putWord(bytes, 1, 2);
		putWord(bytes, 1, 2);
		putWord(bytes, rate, 4);
		putWord(bytes, rate * 2, 4);
		putWord(bytes, 2, 2);
		putWord(bytes, 16, 2);
		bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
		putWord(bytes, dataBytes, 4);
		for (qb_sint32 value : values)
			putWord(bytes, (qb_uint32)value, 2);
		return bytes;
	}

	// Each little-endian pair becomes a signed 16-bit value through the qb_sword cast; an odd byte
	// at the end is dropped.
	Values rawWords(const Bytes& bytes)
	{
		Values values;
		for (size_t at = 0; at + 1 < bytes.size(); at += 2)
			values.push_back((qb_sword)(bytes[at] | bytes[at + 1] << 8));
		return values;
	}

	// A low tone with a little of a second one, well inside full scale.
	Values testSignal(size_t count)
	{
		// The two amplitudes add to at most 25000, so no value reaches the 16-bit limit.
		Values values;
		for (size_t i = 0; i < count; i++)
			values.push_back((qb_sint32)std::lround(20000.0 * std::sin(2.0 * PI * i / 37.0) + 5000.0 * std::sin(2.0 * PI * i / 5.3)));
		return values;
	}
}

class SampleToolsSoxTest : public SampleToolsFixture
{
protected:
	void SetUp() override
	{
		SampleToolsFixture::SetUp();
		// Skipping in SetUp also skips the test body.
		if (!soxAvailable())
			GTEST_SKIP() << "sox is not installed";
	}

	// sox with dither off over the inputs (each written as a WAV file, or
	// "-n" for none) and the effects; its output as 16-bit values.
	Values sox(const std::vector<Values>& inputs, const std::string& effects, qb_uint32 outputRate = RATE)
	{
		// -D turns sox's dither off. Without inputs sox reads its null input at RATE, which the
		// synth effect fills; several inputs are joined end to end in order, which the paste
		// reference uses.
		std::string command = "sox -D";
		if (inputs.empty())
			command += " -r " + std::to_string(RATE) + " -n";
		for (size_t i = 0; i < inputs.size(); i++)
		{
			const std::string path = directory.file("in" + std::to_string(i) + ".wav");
			TempDirectory::writeFile(path, wavFile(inputs[i], RATE));
			command += " '" + path + "'";
		}
		const std::string output = directory.file("out.raw");
		// The output is headerless signed 16-bit mono at outputRate, read back as values by
		// rawWords.
		command += " -r " + std::to_string(outputRate) + " -t raw -e signed -b 16 -c 1 '" + output + "' " + effects;
		EXPECT_TRUE(runQuietly(command)) << command;
		return rawWords(readFileBytes(output));
	}

	static Values slice(const Values& values, size_t from, size_t to)
	{
		return Values(values.begin() + (std::ptrdiff_t)from, values.begin() + (std::ptrdiff_t)to);
	}
};

TEST_F(SampleToolsSoxTest, CuttingAndMovingValuesIsExact)
{
	const Values input = testSignal(100);
	const FilterParameters three = ints({3});
	struct Case
	{
		const char* name;
		std::function<void()> run;
		std::function<Values()> reference;
	};
	// "pad 3s@10s" inserts three zero samples at sample 10, "trim 10s 20s" keeps 20 samples from
	// 10, and "trim 0 =10s =30s" keeps [0, 10) and everything from 30, which is what a cut of [10,
	// 30) leaves. The paste reference is [0, 20), then the copied [60, 70), then [20, 100).
	const Case cases[] = {
		{"reverse", [&] { select(-1, -1); editor.tool_reverseSample(nullptr); }, [&] { return sox({input}, "reverse"); }},
		{"insert silence", [&] { select(10, 10); editor.tool_generateSilence(&three); }, [&] { return sox({input}, "pad 3s@10s"); }},
		{"crop", [&] { select(10, 30); editor.cropSample(); }, [&] { return sox({input}, "trim 10s 20s"); }},
		{"cut", [&] { select(10, 30); editor.cut(); }, [&] { return sox({input}, "trim 0 =10s =30s"); }},
		{"paste", [&]
			{
				select(60, 70);
				editor.copy();
				select(20, 20);
				editor.paste();
			},
			[&] { return sox({slice(input, 0, 20), slice(input, 60, 70), slice(input, 20, 100)}, ""); }},
	};
	for (const Case& c : cases)
	{
		load(input, true);
		c.run();
		EXPECT_EQ(c.reference(), valuesOf(sample(0))) << c.name;
	}
}

TEST_F(SampleToolsSoxTest, LevelsAndGeneratorsWithinTwoSteps)
{
	const Values input = testSignal(400);
	// The scale's start and end factors are both 0.5, so the scale is constant and matches sox's
	// vol 0.5.
	const FilterParameters half = floats({0.5f, 0.5f});
	const FilterParameters offset = floats({0.1f});
	const FilterParameters sine = floats({1.0f, 4.0f});
	const FilterParameters square = floats({1.0f, 4.0f});
	const Values silence(400, 0);
	struct Case
	{
		const char* name;
		const Values& start;
		std::function<void()> run;
		std::function<Values()> reference;
	};
	const Case cases[] = {
		{"constant scale", input, [&] { editor.tool_scaleSample(&half); }, [&] { return sox({input}, "vol 0.5"); }},
		{"normalise", input, [&] { editor.tool_normalizeSample(nullptr); }, [&] { return sox({input}, "gain -n"); }},
		{"DC offset", input, [&] { editor.tool_DCOffsetSample(&offset); }, [&] { return sox({input}, "dcshift 0.1"); }},
		// Four periods over 400 values: 8363 / 100 Hz.
		{"sine", silence, [&] { editor.tool_generateSine(&sine); }, [&] { return sox({}, "synth 400s sine 83.63"); }},
		{"square", silence, [&] { editor.tool_generateSquare(&square); }, [&] { return sox({}, "synth 400s square 83.63"); }},
	};
	for (const Case& c : cases)
	{
		load(c.start, true);
		c.run();
		const Values want = c.reference();
		const Values got = valuesOf(sample(0));
		ASSERT_EQ(want.size(), got.size()) << c.name;
		for (size_t i = 0; i < want.size(); i++)
			EXPECT_NEAR(want[i], got[i], 2) << c.name << ", value " << i;
	}
}

TEST_F(SampleToolsSoxTest, AnEqualiserBandIsSoxsBiquadOfItsCoefficients)
{
	const Values input = testSignal(2000);
	load(input, true);
	const FilterParameters gains = floats({0.9f, 0.5f, 0.5f});
	editor.tool_eqSample(&gains);
	// The sample's own rate, with the band's centre and bandwidth scaled by rate / 44100. The
	// first gain of 0.9 maps to (2 · 0.9 - 1) · 12 = 9.6 dB, a linear gain of 10^(9.6 / 20).
	const float rate = getc4spd(0, 0);
	const float m = rate / 44100.0f;
	Equalizer band;
	band.CalcCoeffs(EQConstants::EQ3bands[0] * m, EQConstants::EQ3bandwidths[0] * m, rate,
		std::pow(10.0f, ((2.0f * 0.9f - 1.0f) * 12.0f) / 20.0f));
	std::ostringstream effect;
	// Seventeen significant digits carry each double coefficient to sox unchanged; a0 is written
	// as 1.
	effect.precision(17);
	effect << "biquad " << band.getB0() << ' ' << band.getB1() << ' ' << band.getB2() << " 1 " << band.getA1() << ' ' << band.getA2();
	const Values want = sox({input}, effect.str());
	const Values got = valuesOf(sample(0));
	ASSERT_EQ(want.size(), got.size());
	for (size_t i = 0; i < want.size(); i++)
		EXPECT_NEAR(want[i], got[i], 4) << "value " << i;
}

TEST_F(SampleToolsSoxTest, ResamplingMatchesSoxsRate)
{
	// A low tone (one period in 80 values) taken from 8363 to 22050 Hz.
	Values input;
	for (size_t i = 0; i < 4000; i++)
		input.push_back((qb_sint32)std::lround(16000.0 * std::sin(2.0 * PI * i / 80.0)));
	load(input, true);
	FilterParameters parameters(3);
	parameters.setParameter(0, 22050.0f);
	// Parameter 1 chooses the interpolation the sample is resampled with; the reference is sox's
	// rate effect at very high quality.
	parameters.setParameter(1, (qb_sint32)1);
	editor.tool_resampleSample(&parameters);
	const Values want = sox({input}, "rate -v", 22050);
	const Values got = valuesOf(sample(0));
	EXPECT_NEAR((double)want.size(), (double)got.size(), 1.0);
	// Away from the ends, where sox's filter has no values to work on.
	double error = 0.0;
	double signal = 0.0;
	for (size_t i = 200; i + 200 < std::min(want.size(), got.size()); i++)
	{
		error += std::pow((double)want[i] - got[i], 2.0);
		signal += std::pow((double)want[i], 2.0);
	}
	// The error energy must stay below a thousandth of the signal energy, that is under -30 dB,
	// over the values at least 200 from either end.
	EXPECT_LT(10.0 * std::log10(error / signal), -30.0);
}
