// A held sine through whole players: our replayer with each resampler kind
// and libopenmpt with each interpolation filter on the same XM, and an
// 8-bit sine MOD through our Amiga kinds and libopenmpt's Amiga model. Each
// render is measured by a least-squares sine fit, so the two players'
// levels and pitch tables need not agree.
#include "PeerRender.h"
#include "support/formats/ModBuilder.h"
#include "support/audio/SineFit.h"
#include "support/formats/XMBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
	typedef MixerSettings::ResamplerTypes Kind;
	typedef std::vector<double> Signal;

	const double PI = 3.14159265358979323846;
	const qb_uint32 RATE = 48000;
	const double XM_C4_RATE = 8363;
	// Frames skipped after the note starts, and frames measured.
	const size_t SETTLE = 4800;
	const size_t WINDOW = 8192;

	Signal mono(const PeerRender::Audio& audio)
	{
		Signal out(audio.size() / 2);
		for (size_t i = 0; i < out.size(); i++)
			out[i] = (double)audio[2 * i] + audio[2 * i + 1];
		return out;
	}

	// The measured part of a render: WINDOW frames, SETTLE after the first
	// audible one.
	Signal window(const Signal& x)
	{
		size_t start = 0;
		while (start < x.size() && std::fabs(x[start]) < 1)
			start++;
		start += SETTLE;
		EXPECT_GE(x.size(), start + WINDOW);
		if (x.size() < start + WINDOW)
			return Signal(WINDOW, 0.0);
		return Signal(x.begin() + (std::ptrdiff_t)start, x.begin() + (std::ptrdiff_t)(start + WINDOW));
	}

	// A two-channel XM holding one note for 16 rows: a looped 16-bit sine
	// at -6 dBFS of `tone` cycles per sample, pitched (note and finetune) as
	// near as the linear frequency table allows to `step` samples per frame.
	struct SineSong
	{
		std::vector<qb_ubyte> bytes;
		double step;
	};

	SineSong sineSong(double step, double tone)
	{
		const qb_uint32 LOOP = 1000;
		XMBuilder::Sample sample;
		sample.is16Bit = true;
		for (qb_uint32 i = 0; i < LOOP; i++)
			sample.values.push_back((qb_sint32)std::lround(16384 * std::sin(2 * PI * tone * i)));
		sample.loopKind = 1;
		sample.loopLength = LOOP;
		const double semitones = 12 * std::log2(step * RATE / XM_C4_RATE);
		const int whole = (int)std::lround(semitones);
		const int fine = (int)std::lround((semitones - whole) * 128);
		sample.finetune = (qb_sbyte)fine;
		XMBuilder::Song song;
		song.channels = 2;
		song.orders = {0};
		song.patterns.push_back(XMBuilder::Pattern(16).set(0, 0, XMBuilder::Cell{(qb_ubyte)(49 + whole), 1, 0, 0, 0}));
		song.instruments.push_back(XMBuilder::Instrument(sample));
		const double exact = XM_C4_RATE * std::pow(2.0, (whole + fine / 128.0) / 12) / RATE;
		return {XMBuilder::bytes(song), exact};
	}

	Signal ours(const std::vector<qb_ubyte>& bytes, Kind kind)
	{
		return window(mono(PeerRender::quibb(bytes, RATE, kind)));
	}

	Signal openmpt(const std::vector<qb_ubyte>& bytes, int filterLength, const char* amigaType = nullptr)
	{
		return window(PeerRender::openmptMono(bytes, RATE, filterLength, amigaType));
	}

	double decibels(double ratio) { return 20 * std::log10(ratio); }

	struct SinadCase
	{
		double step, tone;
		// Each kind's figure at the mixer alone; what libopenmpt's filters
		// of 4 and 8 taps reach at least (its windowed sinc does better than
		// its model promises).
		std::map<Kind, double> ours;
		std::map<int, double> openmpt;
	};
}

TEST(ResamplerPeer, SinadOfAHeldSine)
{
	using M = MixerSettings;
	const SinadCase cases[] = {
		{0.369, 0.2,
			{{M::ResamplerNearest, 8.5}, {M::ResamplerLinear, 23.0}, {M::ResamplerLagrange, 35.0}, {M::ResamplerSpline, 48.0},
				{M::ResamplerSpare, 32.2}, {M::ResamplerFastSinc, 64.4}, {M::ResamplerPreciseSinc, 53.6}},
			{{4, 30.1}, {8, 46.3}}},
		{1.394, 0.1,
			{{M::ResamplerLagrange, 59.2}, {M::ResamplerSpline, 75.2}, {M::ResamplerFastSinc, 50.5}, {M::ResamplerPreciseSinc, 57.7}},
			{{4, 49.8}, {8, 78.1}}},
	};
	for (const SinadCase& c : cases)
	{
		SCOPED_TRACE("step " + std::to_string(c.step));
		const SineSong song = sineSong(c.step, c.tone);
		const double omega = 2 * PI * c.tone * song.step;
		std::map<int, double> theirs;
		for (int length : {1, 2, 4, 8})
			theirs[length] = SineFit::near(openmpt(song.bytes, length), omega).sinadDb;
		for (const auto& [length, figure] : c.openmpt)
			EXPECT_GE(theirs[length], figure - 2.0) << "libopenmpt, " << length << " taps";
		// Nearest and linear are the same interpolation in both players.
		for (const auto& [kind, length] : {std::pair<Kind, int>{M::ResamplerNearest, 1}, {M::ResamplerLinear, 2}})
			EXPECT_NEAR(SineFit::near(ours(song.bytes, kind), omega).sinadDb, theirs[length], 1.0) << "kind " << kind;
		// The player's loop and level cost at most 3 dB of what the mixer
		// reaches alone.
		for (const auto& [kind, figure] : c.ours)
			EXPECT_GE(SineFit::near(ours(song.bytes, kind), omega).sinadDb, figure - 3.0) << "kind " << kind;
	}
}

TEST(ResamplerPeer, AliasOfATooHighTone)
{
	// Step 2.631 folds a tone of 0.3 cycles per sample onto 0.211 cycles per
	// frame. Levels are relative to each player's gain, measured on a tone
	// its best filter passes whole.
	using M = MixerSettings;
	const SineSong passed = sineSong(1.394, 0.1);
	const double passedOmega = 2 * PI * 0.1 * passed.step;
	const double ourGain = SineFit::near(ours(passed.bytes, M::ResamplerPreciseSinc), passedOmega).amplitude;
	const double theirGain = SineFit::near(openmpt(passed.bytes, 8), passedOmega).amplitude;

	const SineSong folded = sineSong(2.631, 0.3);
	const double omega = 2 * PI * (1 - 0.3 * folded.step);
	const std::pair<Kind, double> ourCases[] = {{M::ResamplerFastSinc, -37.6}, {M::ResamplerPreciseSinc, -43.4}, {M::ResamplerLagrange, -1.3}};
	for (const auto& [kind, level] : ourCases)
		EXPECT_NEAR(decibels(SineFit::near(ours(folded.bytes, kind), omega).amplitude / ourGain), level, 2.0) << "kind " << kind;
	const std::pair<int, double> theirCases[] = {{8, -21.0}, {4, -1.1}};
	for (const auto& [length, level] : theirCases)
		EXPECT_NEAR(decibels(SineFit::near(openmpt(folded.bytes, length), omega).amplitude / theirGain), level, 2.0)
			<< "libopenmpt, " << length << " taps";
}

namespace
{
	const double PAULA_CLOCK = 3546895;
	const uint16_t PERIOD = 214;
	const uint16_t SAMPLE_WORDS = 2000;

	// A MOD playing one looped 8-bit sine near `hertz` at period 214 for 16
	// rows, the LED filter switched by E0x on its first row.
	std::vector<uint8_t> amigaSine(double hertz, bool led, double& exactHertz)
	{
		const double sampleRate = PAULA_CLOCK / PERIOD;
		const size_t length = 2u * SAMPLE_WORDS;
		const double cycles = std::round(hertz / sampleRate * (double)length);
		exactHertz = cycles * sampleRate / (double)length;
		std::vector<uint8_t> data(length);
		for (size_t i = 0; i < length; i++)
			data[i] = (uint8_t)(int8_t)std::lround(100 * std::sin(2 * PI * cycles * (double)i / (double)length));
		ModBuilder mod;
		mod.samples[0] = modSample("sine", SAMPLE_WORDS, 0, 64, 0, SAMPLE_WORDS, data);
		mod.addPattern().cell(0, 0, PERIOD, 1, 0x0E, led ? 0x00 : 0x01);
		mod.cell(16, 0, 0, 0, 0x0D, 0);
		return mod.build();
	}

	struct AmigaCase
	{
		double hertz;
		// libopenmpt's attenuation against its render without the model.
		double a500, a500Led, a1200, a1200Led;
	};
}

TEST(ResamplerPeer, AmigaFiltersAgainstLibopenmpt)
{
	using M = MixerSettings;
	const AmigaCase cases[] = {
		{1000, -0.18, -0.35, 0.0, -0.17},
		{3000, -1.40, -4.40, -0.05, -3.05},
		{4400, -2.58, -9.48, -0.09, -6.98},
		{6600, -4.52, -17.28, -0.19, -12.95},
	};
	struct Model
	{
		const char* type;
		bool led;
		Kind kind;
		double AmigaCase::*figure;
	};
	const Model models[] = {
		{"a500", false, M::ResamplerAmiga500, &AmigaCase::a500},
		{"a500", true, M::ResamplerAmiga500Led, &AmigaCase::a500Led},
		{"a1200", false, M::ResamplerAmiga1200, &AmigaCase::a1200},
		{"a1200", true, M::ResamplerAmiga1200Led, &AmigaCase::a1200Led},
	};
	for (const AmigaCase& c : cases)
		for (const Model& model : models)
		{
			SCOPED_TRACE(std::string(model.type) + (model.led ? " LED " : " ") + std::to_string((int)c.hertz) + " Hz");
			double hertz = 0;
			const std::vector<uint8_t> bytes = amigaSine(c.hertz, model.led, hertz);
			const double omega = 2 * PI * hertz / RATE;
			const double ourPlain = SineFit::near(ours(bytes, M::ResamplerNearest), omega).amplitude;
			const double theirPlain = SineFit::near(openmpt(bytes, 1), omega).amplitude;
			const Signal ourModel = ours(bytes, model.kind);
			const Signal theirModel = openmpt(bytes, 1, model.type);
			const double theirs = decibels(SineFit::near(theirModel, omega).amplitude / theirPlain);
			EXPECT_NEAR(theirs, c.*model.figure, 0.6);
			EXPECT_NEAR(decibels(SineFit::near(ourModel, omega).amplitude / ourPlain), theirs, 0.6);
			if (c.hertz != 3000)
				continue;
			// The tone's first image above it, where the filters differ most.
			const double image = 2 * PI * (PAULA_CLOCK / PERIOD - hertz) / RATE;
			EXPECT_NEAR(decibels(SineFit::near(ourModel, image).amplitude / ourPlain),
				decibels(SineFit::near(theirModel, image).amplitude / theirPlain), 1.5);
		}
}
