/*
 * Builds the benchmark XM in memory and serialises it with XMBuilder. Four instruments are made
 * from synthesized waves, and four 64-row patterns fill 32 channels from formulas over row,
 * channel and pattern. The order list plays those patterns twice.
 */
#include "BenchmarkSong.h"

#include "support/formats/XMBuilder.h"

#include <cmath>

namespace
{
	XMBuilder::Sample looped(qb_uint32 length, bool sixteenBit, qb_ubyte loopKind, double (*wave)(double))
	{
		XMBuilder::Sample sample;
		// Wave functions return values within [-1, 1], so 16-bit samples peak near ±20000 and
		// 8-bit ones near ±100, inside either width.
		const double scale = sixteenBit ? 20000 : 100;
		for (qb_uint32 i = 0; i < length; i++)
			sample.values.push_back((qb_sint32)(scale * wave((double)i / length)));
		sample.is16Bit = sixteenBit;
		sample.loopKind = loopKind;
		// A looped sample loops over its whole length; loopKind 0 leaves a one-shot without a
		// loop.
		sample.loopLength = loopKind ? length : 0;
		sample.volume = 40;
		return sample;
	}

	double sine(double t)
	{
		// Because t runs over [0, 1) across the sample, the sample holds eight whole periods and
		// its loop joins without a jump.
		return std::sin(2 * M_PI * 8 * t);
	}

	double square(double t)
	{
		return std::fmod(t * 4, 1.0) < 0.5 ? 1 : -1;
	}

	double saw(double t)
	{
		return 2 * std::fmod(t * 3, 1.0) - 1;
	}

	double noise(double t)
	{
		return std::sin(t * 12345.678) * std::cos(t * 991.0);
	}
}

std::vector<qb_ubyte> BenchmarkSong::bytes()
{
	XMBuilder::Song song;
	song.channels = 32;
	song.speed = 6;
	song.tempo = 125;
	XMBuilder::Instrument pad(looped(2048, true, 1, sine));
	pad.volumeEnvelope.points = {{0, 64}, {20, 40}, {40, 48}, {80, 0}};
	pad.volumeEnvelope.sustain = 2;
	// In XM, envelope flag bit 0 turns the envelope on and bit 1 its sustain, so the pad's volume
	// holds at point 2 ({40, 48}) until a key off.
	pad.volumeEnvelope.type = 1 | 2;
	pad.fadeout = 0x100;
	song.instruments = {pad, XMBuilder::Instrument(looped(256, false, 1, square)), XMBuilder::Instrument(looped(1000, true, 2, saw)),
		XMBuilder::Instrument(looped(4000, false, 0, noise))};
	for (qb_uint32 p = 0; p < 4; p++)
	{
		XMBuilder::Pattern pattern(64);
		for (qb_uint32 row = 0; row < 64; row++)
		{
			for (qb_uint32 channel = 0; channel < 32; channel++)
			{
				XMBuilder::Cell cell;
				// A note starts in every fourth cell along each diagonal. For example, row 1,
				// channel 3, pattern 0 gives 37 + 22 = 59 with instrument 4.
				if ((row + channel) % 4 == 0)
				{
					cell.note = (qb_ubyte)(37 + (row * 7 + channel * 5 + p * 3) % 36);
					cell.instrument = (qb_ubyte)(channel % 4 + 1);
				}
				else if (channel % 4 == 0 && (row + channel) % 8 == 2)
					cell.note = 97;
				// Key offs (97) fall on channels 0, 4, 8 …, which always play the enveloped pad,
				// where (row + channel) % 8 is 2 (e.g. channel 0, row 2). Cells holding neither a
				// note nor a key off are never set.
				if (!cell.isEmpty())
					pattern.set(row, channel, cell);
			}
		}
		song.patterns.push_back(pattern);
	}
	// At speed 6 and tempo 125 a row lasts 0.12 s, so 8 × 64 rows play for about 61 s.
	song.orders = {0, 1, 2, 3, 0, 1, 2, 3};
	return XMBuilder::bytes(song);
}
